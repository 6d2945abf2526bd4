#pragma once

#include <QString>

#include "frame/data_module.h"
#include "frame/database.h"

namespace kelvane::bench {

// Steps every row of a statement and reads every value, as a caller would.
inline qint64 drain(const char* sql) {
    Statement st(DM().db(), QString::fromUtf8(sql));
    qint64 values = 0;
    const int columns = st.columnCount();
    while (st.next())
        for (int c = 0; c < columns; ++c)
            values += st.value(c).isValid();
    return values;
}

}  // namespace kelvane::bench
