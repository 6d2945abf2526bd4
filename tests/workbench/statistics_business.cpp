/*
 * Builds the hand-made business from the fixture's description in the test database, using a few
 * insert helpers. SetUp adds the parties first and passes the IDs that exec returns to the
 * contracts; the contract IDs in turn go to their repayment lines. Each contract gets its bill
 * number in a second statement, because the number is made from the ID the insert just produced.
 * numberAt reads a report cell by field name for the report tests.
 */
#include "statistics_business.h"

#include "frame/database.h"

namespace kelvane::test {

// Records a failure with the database's own error text but carries on. It returns the last
// inserted ID, which callers use only after an insert.
qint64 StatisticsBusiness::exec(const QString& sql, const QVariantList& params) {
    EXPECT_TRUE(DM().db().exec(sql, params)) << DM().db().lastErrorMessage().toStdString();
    return DM().db().lastInsertId();
}

// The bill number is D followed by the new row ID, so a loan stored as ID 3 becomes D3; loanLine
// rebuilds the same text for its lines.
qint64 StatisticsBusiness::loan(qint64 client, double total, int checkStu, int wasteStu) {
    const qint64 id = exec(QStringLiteral("insert into TDKMain (ClientID, Total, CheckStu, "
                                          "WasteStu) values (?, ?, ?, ?)"),
                           {client, total, checkStu, wasteStu});
    exec(QStringLiteral("update TDKMain set BillID=? where ID=?"),
         {QStringLiteral("D%1").arg(id), id});
    return id;
}

// The agreed and repaid totals are the sums of their parts, so callers give only principal and
// interest. A null paidOn binds as an empty repayment date, and fees and extension go to
// OutTimeCust and YCGHLX.
void StatisticsBusiness::loanLine(qint64 loan, const char* due, double principal, double interest,
                                  int state, double paidPrincipal, double paidInterest,
                                  const char* paidOn, double fees, double extension) {
    exec(QStringLiteral(
             "insert into TDKYDDetail (MainID, BillID, YDDate, PayBJ, PayLX, PayTotal, GHStu, GHBJ,"
             " GHLX, GHTotal, GHDate, OutTimeCust, YCGHLX) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
             " ?, ?, ?)"),
         {loan, QStringLiteral("D%1").arg(loan), QString::fromLatin1(due), principal, interest,
          principal + interest, state, paidPrincipal, paidInterest, paidPrincipal + paidInterest,
          paidOn ? QVariant(QString::fromLatin1(paidOn)) : QVariant(), fees, extension});
}

// Dates are ASCII text, while handler and project are read as UTF-8 because they carry Chinese
// text; the bill number is R followed by the ID.
qint64 StatisticsBusiness::financing(qint64 lender, double total, int checkStu, int wasteStu,
                                     const char* start, const char* end, int rateUnit, double rate,
                                     double repaid, double commission, const char* handler,
                                     const char* project) {
    const qint64 id = exec(
        QStringLiteral("insert into TRZMain (ClientID, Total, CheckStu, WasteStu, RZStart, RZEnd,"
                       " LLType, LLRate, YiHTotal, TCRate, YWJB, TZDirect) values (?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?, ?, ?, ?)"),
        {lender, total, checkStu, wasteStu, QString::fromLatin1(start), QString::fromLatin1(end),
         rateUnit, rate, repaid, commission, QString::fromUtf8(handler),
         QString::fromUtf8(project)});
    exec(QStringLiteral("update TRZMain set BillID=? where ID=?"),
         {QStringLiteral("R%1").arg(id), id});
    return id;
}

void StatisticsBusiness::financingLine(qint64 financing, const char* due, double principal,
                                       double interest, int state, const char* paidOn) {
    // Financing lines are repaid whole: state 1 copies the agreed principal and interest into the
    // repaid columns, and any other state stores 0. So a 0 + 150 line in state 1 stores 0, 150 and
    // 150.
    const bool paid = state == 1;
    exec(QStringLiteral("insert into TRZDetail (MainID, BillID, YDDate, PayBJ, PayLX, PayTotal,"
                        " GHStu, GHBJ, GHLX, GHTotal, GHDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?,"
                        " ?, ?)"),
         {financing, QStringLiteral("R%1").arg(financing), QString::fromLatin1(due), principal,
          interest, principal + interest, state, paid ? principal : 0.0, paid ? interest : 0.0,
          paid ? principal + interest : 0.0,
          paidOn ? QVariant(QString::fromLatin1(paidOn)) : QVariant()});
}

void StatisticsBusiness::SetUp() {
    const auto borrower = [this](const char* name, const char* code) {
        return exec(QStringLiteral("insert into TBuy (Name, Code) values (?, ?)"),
                    {QString::fromUtf8(name), QString::fromLatin1(code)});
    };
    const qint64 jia = borrower("甲", "JIA");
    const qint64 yi = borrower("乙", "YI");
    // The third borrower is not kept: it gets no loan, so the reports show it with empty values.
    borrower("丙", "BING");

    const qint64 l1 = loan(jia, 1000, 1, 0);
    loanLine(l1, "2026-02-10", 300, 30, 1, 300, 30, "2026-02-10", 5, 2);
    loanLine(l1, "2026-03-10", 300, 20, 2, 100, 20, "2026-02-12");
    loanLine(l1, "2026-03-11", 400, 10, 0);
    // The checkStu/wasteStu pairs 0/0, 1/1 and 1/0 give the pre-registered, voided and effective
    // loans of the description.
    loanLine(loan(jia, 500, 0, 0), "2026-01-01", 500, 50, 1, 500, 50, "2026-01-01");
    loanLine(loan(jia, 700, 1, 1), "2026-01-01", 700, 70, 1, 700, 70, "2026-01-05");
    loanLine(loan(yi, 200, 1, 0), "2026-04-01", 200, 8, 0);

    const auto lender = [this](const char* name, const char* code, int mainType) {
        return exec(
            QStringLiteral(
                "insert into TProvider (ClientName, ClientCode, MainType) values (?, ?, ?)"),
            {QString::fromUtf8(name), QString::fromLatin1(code), mainType});
    };
    const qint64 zhang = lender("张", "ZH", 1);
    const qint64 li = lender("李", "LI", 0);
    lender("王", "WANG", 0);

    const qint64 f1 =
        financing(zhang, 10000, 1, 0, "2026-01-15", "2026-06-15", 1, 1.5, 0, 2, "赵", "项目A");
    // The time of 18:30 on the last day of a period still falls within that period in the profit
    // analysis.
    financingLine(f1, "2026-02-15", 0, 150, 1, "2026-02-15 18:30:00");
    financingLine(f1, "2026-03-10", 0, 150, 0);
    financingLine(f1, "2026-06-15", 10000, 150, 0);
    financingLine(financing(li, 5000, 1, 1, "2026-01-01", "2026-02-01", 1, 1, 0, 0, "", ""),
                  "2026-02-01", 5000, 100, 1, "2026-02-01");
    financingLine(financing(li, 2000, 0, 0, "2026-01-01", "2026-02-01", 1, 1, 0, 0, "", ""),
                  "2026-02-01", 2000, 40, 0);
    financingLine(
        financing(li, 3000, 1, 0, "2025-12-01", "2026-03-05", 3, 36.5, 1000, 1, "钱", "项目B"),
        "2026-03-05", 3000, 90, 0);
}

std::optional<double> numberAt(const GridRows& rows, int row, const char* field) {
    const QVariant v = rows.rows.at(row).at(rows.fields.indexOf(QLatin1String(field)));
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

}  // namespace kelvane::test
