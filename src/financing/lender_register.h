#pragma once

#include <QString>

#include <QVector>
#include <optional>

#include "financing/financing_records.h"
#include "grid/grid_columns.h"
#include "grid/grid_rows.h"
#include "loans/printed_form.h"

namespace kelvane {

class Database;

// The lenders of a class (only those filed directly under it), or of every class
// when the code is empty, whose name or short code contains the filter; ordered
// by short code, with the sex as text (SexName).
bool queryLenders(Database& db, const QString& classCode, const QString& nameFilter,
                  GridRows& rows);
// The columns of the lender list, in order.
QVector<GridColumn> lenderColumns();

// Why a lender class may not be deleted beyond its sub-classes; empty when it may.
QString lenderClassDeleteRefusal(Database& db, const QString& classCode);

// What the lender editor refuses before storing; empty when it may store.
QString checkLender(const Lender& lender);

// Why a lender may not be deleted: a financing contract names it (or the check
// failed); empty when it may.
QString lenderDeleteRefusal(Database& db, qint64 lenderId);
// Deletes the lender; false on a database error.
bool deleteLender(Database& db, qint64 lenderId);
// What a failed deletion says.
inline const QString kLenderDeleteFailed =
    QStringLiteral("删除融资人资料发生错误，可能该融资人资料已经被使用！不能删除");

// A lender as a loan's outside lender: its particulars copied, amount 0.
OutsideLender outsideLenderOf(const Lender& lender);

// "证件打印": the identity-document list of the lenders shown (each with every
// field of its row and SexName), with the TPara row as "TPara.<column>".
inline const PrintedForm kLenderIdentityForm{"RPT/Cust/ProvZJ.rav", "", false};
std::optional<ReportData> lenderIdentityReport(Database& db, const QList<QVariantMap>& lenders,
                                               QString* error = nullptr);

// Files a lender under another class; false on a database error.
bool moveLender(Database& db, qint64 lenderId, const QString& classCode);

}  // namespace kelvane
