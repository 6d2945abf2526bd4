#pragma once

#include <QList>
#include <QString>

#include "frame/database.h"
#include "frame/store_failure.h"

namespace kelvane {

struct Region {
    QString code;  // provinceID, cityID
    QString name;
};

// Read access to the regions database DB/ZYDBSS.dat, on its own connection.
class RegionStore {
  public:
    // Opens the file of the program folder with the database key.
    // False when the file does not open; failure then says why.
    bool open(StoreFailure* failure = nullptr);
    bool provinces(QList<Region>& out);
    bool cities(const QString& provinceID, QList<Region>& out);
    bool areas(const QString& cityID, QList<Region>& out);

  private:
    bool read(const QString& sql, const SqlParams& params, QList<Region>& out);
    Database db_;
};

// The location text of a pick: the given parts joined by a backslash.
QString regionText(const QString& province, const QString& city = QString(),
                   const QString& area = QString());

}  // namespace kelvane
