/*
 * Checks the data by running a series of queries against an open Database, each through collect.
 * collect turns every returned row into one finding line, or a failed query into a "check could
 * not run" line. The order is the integrity check, the foreign-key check, three queries on loan
 * and financing amounts, and two on account balances. All findings build up in one list, so an
 * empty result means every check ran and found nothing.
 */
#include "maintenance/data_check.h"

#include "frame/database.h"

namespace kelvane {

namespace {

// Runs a query whose every row is a finding, formatted by describe.
template <typename Describe>
void collect(Database& db, const QString& sql, QStringList& findings, Describe describe) {
    QueryResult result;
    QString error;
    // A query that fails adds one finding and returns, and the later checks still run.
    if (!db.select(sql, {}, result, &error)) {
        findings << QStringLiteral("check could not run: %1").arg(error);
        return;
    }
    for (const QVariantList& row : result.rows)
        findings << describe(row);
}

}  // namespace

QStringList checkDatabase(Database& db) {
    QStringList findings;
    collect(db, QStringLiteral("PRAGMA integrity_check"), findings, [](const QVariantList& row) {
        return QStringLiteral("integrity: %1").arg(row.value(0).toString());
    });
    // When the database is sound, integrity_check returns the single row "ok". Dropping that row
    // keeps a clean result empty. The comparison is against the whole list, so it must come before
    // any other check adds lines.
    if (findings == QStringList{QStringLiteral("integrity: ok")})
        findings.clear();
    // Each foreign_key_check row gives the child table, its rowid, the parent table and the
    // constraint index. Only the first three are shown.
    collect(db, QStringLiteral("PRAGMA foreign_key_check"), findings, [](const QVariantList& row) {
        return QStringLiteral("foreign key: %1 row %2 refers to a missing %3 row")
            .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString());
    });
    // The left join keeps loans without lines, and the outer COALESCE makes their sum 0. So a loan
    // with YingHTotal 100.00 and no lines is reported. Lines of 50 + 30.004 + 20 = 100.004 differ
    // by only 0.004 and pass.
    collect(
        db,
        QStringLiteral("Select m.BillID, m.YingHTotal, "
                       "COALESCE(Sum(COALESCE(d.PayTotal,0)+COALESCE(d.YCGHLX,0)+COALESCE(d."
                       "OutTimeCust,0)),0) "
                       "from TDKMain m left join TDKYDDetail d on d.MainID=m.ID "
                       "group by m.ID, m.BillID, m.YingHTotal "
                       "having Abs(COALESCE(m.YingHTotal,0) - COALESCE(Sum(COALESCE(d.PayTotal,0)+"
                       "COALESCE(d.YCGHLX,0)+COALESCE(d.OutTimeCust,0)),0)) > 0.01"),
        findings, [](const QVariantList& row) {
            return QStringLiteral("loan %1: YingHTotal %2 but its lines sum to %3")
                .arg(row.value(0).toString())
                .arg(row.value(1).toDouble(), 0, 'f', 2)
                .arg(row.value(2).toDouble(), 0, 'f', 2);
        });
    // Only lines with GHStu=1 count toward the principal paid back. Lines with any other state add
    // 0.
    collect(db,
            QStringLiteral("Select m.BillID, m.YiHTotal, COALESCE(Sum(case when d.GHStu=1 then "
                           "d.PayBJ else 0 end),0) from TRZMain m left join TRZDetail d on "
                           "d.MainID=m.ID group by m.ID, m.BillID, m.YiHTotal having "
                           "Abs(COALESCE(m.YiHTotal,0) - COALESCE(Sum(case when d.GHStu=1 then "
                           "d.PayBJ else 0 end),0)) > 0.01"),
            findings, [](const QVariantList& row) {
                return QStringLiteral(
                           "financing %1: YiHTotal %2 but its paid lines' principal "
                           "is %3")
                    .arg(row.value(0).toString())
                    .arg(row.value(1).toDouble(), 0, 'f', 2)
                    .arg(row.value(2).toDouble(), 0, 'f', 2);
            });
    // A paid line (GHStu=1) must have GHTotal equal to PayTotal within 0.01. An unpaid line
    // (GHStu=0) must have GHTotal at zero within 0.005. Lines with any other GHStu are not
    // checked.
    collect(
        db,
        QStringLiteral("Select BillID, SortIdx from TRZDetail where (GHStu=1 and "
                       "Abs(COALESCE(GHTotal,0)-COALESCE(PayTotal,0))>0.01) or (GHStu=0 and "
                       "Abs(COALESCE(GHTotal,0))>0.005)"),
        findings, [](const QVariantList& row) {
            return QStringLiteral("financing %1 line %2: its state does not match what was paid")
                .arg(row.value(0).toString(), row.value(1).toString());
        });
    // An account's latest movement is its TBankDetail row with the highest ID. d.ID is null when
    // the account has no movement at all, and then the account is reported.
    collect(db,
            QStringLiteral(
                "Select t.BankID, t.Total, d.Total from TBankTotal t "
                "left join TBankDetail d on d.ID=(Select Max(x.ID) from TBankDetail x "
                "where x.BankID=t.BankID) "
                "where d.ID is null or Abs(COALESCE(t.Total,0)-COALESCE(d.Total,0)) > 0.005"),
            findings, [](const QVariantList& row) {
                // A null third column comes from the left join finding no movement.
                if (row.value(2).isNull())
                    return QStringLiteral("account %1: balance %2 without any movement")
                        .arg(row.value(0).toString())
                        .arg(row.value(1).toDouble(), 0, 'f', 2);
                return QStringLiteral("account %1: balance %2 but its latest movement says %3")
                    .arg(row.value(0).toString())
                    .arg(row.value(1).toDouble(), 0, 'f', 2)
                    .arg(row.value(2).toDouble(), 0, 'f', 2);
            });
    // This is the reverse of the previous check: movements whose BankID has no TBankTotal row.
    // Distinct makes one finding per account.
    collect(db,
            QStringLiteral("Select Distinct d.BankID from TBankDetail d where not exists "
                           "(Select 1 from TBankTotal t where t.BankID=d.BankID)"),
            findings, [](const QVariantList& row) {
                return QStringLiteral("account %1: movements but no balance")
                    .arg(row.value(0).toString());
            });
    return findings;
}

}  // namespace kelvane
