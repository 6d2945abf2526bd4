/*
 * Checks queryLoanRegister, which turns a LoanRegisterFilter into rows of the loan register,
 * against two borrowers and six loans in distinct states; it also checks the CSV the register
 * command prints. SetUp inserts rows with plain SQL so each status column can take any
 * combination, and loan() and line() bind their values as parameters. Every query is made for the
 * fixed day kToday, so date filters and due-soon results do not depend on the clock.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "loans/loan_register_query.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// D003 was entered on this day, and D006's open line falls due five days later.
const QDate kToday(2026, 6, 15);

// A small business: two borrowers, six loans in every state, their lines.
class LoanRegister : public ::testing::Test {
  protected:
    void SetUp() override {
        exec(
            "Insert into TBuy (ID, Name, Code, Mobile, ZDGZStu) values (1, '王芳', 'WF', "
            "'13800000001', 2)");
        exec("Insert into TBuy (ID, Name, Code, Mobile) values (2, '李强', 'LQ', '13900000002')");
        // BillID, client, JDStart, OcrDate, Total, YingH, YiH, FinStu, CheckStu, SZStu, WasteStu,
        // YWJB, DLR
        loan(1, "D001", 1, "2026-05-01", "2026-04-30", 10000, 10600, 5300, 0, 1, 0, 0, "张三",
             "赵六");
        loan(2, "D002", 2, "2026-06-10", "2026-06-10", 5000, 5200, 5200, 1, 1, 0, 0, "李四", "");
        loan(3, "D003", 1, "2026-06-14", "2026-06-15", 3000, 3100, 0, 0, 0, 0, 0, "张三", "");
        loan(4, "D004", 2, "2026-01-05", "2026-01-05", 8000, 8800, 0, 0, 1, 2, 0, "王五", "");
        loan(5, "D005", 2, "2026-03-01", "2026-03-01", 2000, 2100, 0, 0, 1, 0, 1, "王五", "");
        loan(6, "D006", 1, "2025-12-31", "2026-01-01", 1000, 1050, 0, 0, 1, 0, 0, "张三", "");
        // MainID, BillID, SortIdx, YDDate, PayBJ, PayLX, GHBJ, GHLX, GHStu, YCGHLX, OutTimeCust
        line(1, "D001", 1, "2026-05-31", 5000, 300, 5000, 300, 1, 0, 0);
        line(1, "D001", 2, "2026-06-30", 5000, 300, 1000, 300, 2, 12.5, 1.5);
        line(2, "D002", 1, "2026-06-20", 5000, 200, 5000, 200, 1, 0, 0);
        line(3, "D003", 1, "2026-07-14", 3000, 100, 0, 0, 0, 0, 0);
        line(4, "D004", 1, "2026-02-05", 8000, 800, 0, 0, 0, 40, 0);
        line(5, "D005", 1, "2026-04-01", 2000, 100, 0, 0, 0, 0, 0);
        line(6, "D006", 1, "2026-06-20", 1000, 50, 0, 0, 0, 0, 0);
    }

    void exec(const char* sql, const QVariantList& params = {}) {
        // A failed statement stops only this helper, with the SQL in the message; the test goes
        // on.
        ASSERT_TRUE(DM().ExecASQL(QString::fromUtf8(sql), params)) << sql;
    }
    void loan(int id, const char* bill, int client, const char* start, const char* entered,
              double total, double yingH, double yiH, int fin, int check, int sz, int waste,
              const char* handler, const char* agent) {
        exec(
            "Insert into TDKMain (ID, BillID, ClientID, JDStart, OcrDate, Total, YingHTotal, "
            "YiHTotal, FinStu, CheckStu, SZStu, WasteStu, YWJB, DLR) values "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {id, bill, client, start, entered, total, yingH, yiH, fin, check, sz, waste,
             QString::fromUtf8(handler), QString::fromUtf8(agent)});
    }
    void line(int main, const char* bill, int idx, const char* due, double bj, double lx,
              double ghbj, double ghlx, int stu, double yc, double fee) {
        // PayTotal and GHTotal are derived as principal plus interest; for D001's second line they
        // are 5000 + 300 = 5300 and 1000 + 300 = 1300.
        exec(
            "Insert into TDKYDDetail (MainID, BillID, SortIdx, YDDate, PayBJ, PayLX, PayTotal, "
            "GHBJ, GHLX, GHTotal, GHStu, YCGHLX, OutTimeCust) values (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {main, bill, idx, due, bj, lx, bj + lx, ghbj, ghlx, ghbj + ghlx, stu, yc, fee});
    }

    GridRows query(const LoanRegisterFilter& f) {
        GridRows rows;
        // A failed query is reported, and the empty rows it leaves make the comparisons fail as
        // well.
        EXPECT_TRUE(queryLoanRegister(DM().db(), f, kToday, 10, rows));
        return rows;
    }
    QStringList bills(const LoanRegisterFilter& f) {
        const GridRows rows = query(f);
        // The BillID column is found by name, so the check does not depend on column order.
        const int c = int(rows.fields.indexOf("BillID"));
        QStringList out;
        for (const QVariantList& r : rows.rows)
            out << r[c].toString();
        return out;
    }

    test::TempHome home;
};

}  // namespace

TEST_F(LoanRegister, FilterSettingsSelectTheRightLoans) {
    struct Case {
        const char* what;
        std::function<void(LoanRegisterFilter&)> set;
        QStringList expected;
    };
    // Each case starts from LoanRegisterFilter::defaults(kToday) and changes only what it sets;
    // expected numbers come in descending BillID order. The defaults leave out D002 as repaid,
    // D004 as bad debt and D005 as wasted.
    const Case cases[] = {
        {"defaults: open, normal, not wasted",
         [](LoanRegisterFilter&) {},
         {"D006", "D003", "D001"}},
        {"all repaid states",
         [](LoanRegisterFilter& f) { f.repaidState = 2; },
         {"D006", "D003", "D002", "D001"}},
        {"fully repaid", [](LoanRegisterFilter& f) { f.repaidState = 1; }, {"D002"}},
        {"bad debt and wasted included",
         [](LoanRegisterFilter& f) {
             f.includeBadDebt = true;
             f.includeWasted = true;
         },
         {"D006", "D005", "D004", "D003", "D001"}},
        {"pre-registered", [](LoanRegisterFilter& f) { f.effective = 0; }, {"D003"}},
        {"effective", [](LoanRegisterFilter& f) { f.effective = 1; }, {"D006", "D001"}},
        {"loan date range includes its whole end day",
         [](LoanRegisterFilter& f) {
             // D003 starts on June 14, the end day itself, and still counts.
             f.byDate = true;
             f.start = QDate(2026, 5, 1);
             f.end = QDate(2026, 6, 14);
         },
         {"D003", "D001"}},
        {"entry date range",
         [](LoanRegisterFilter& f) {
             // By entry date, D006 (entered 01-01) and D001 (entered 04-30) fall inside, though
             // their loan dates of 2025-12-31 and 05-01 would not.
             f.byDate = true;
             f.dateType = LoanRegisterFilter::EntryDate;
             f.start = QDate(2026, 1, 1);
             f.end = QDate(2026, 4, 30);
         },
         {"D006", "D001"}},
        {"number contains", [](LoanRegisterFilter& f) { f.billId = "03"; }, {"D003"}},
        {"borrower by name",
         [](LoanRegisterFilter& f) { f.clientName = "王"; },
         {"D006", "D003", "D001"}},
        {"borrower by short code",
         [](LoanRegisterFilter& f) {
             // "lq" matches borrower 2's code LQ regardless of case. repaidState 2 is needed
             // because D002, fully repaid, is borrower 2's only loan that is neither bad debt nor
             // wasted.
             f.clientName = "lq";
             f.repaidState = 2;
         },
         {"D002"}},
        {"handler contains",
         [](LoanRegisterFilter& f) { f.handler = "张"; },
         {"D006", "D003", "D001"}},
        {"agent contains", [](LoanRegisterFilter& f) { f.agent = "赵"; }, {"D001"}},
        {"a quote in a filter is just text", [](LoanRegisterFilter& f) { f.billId = "D'"; }, {}},
        {"due soon ignores the date range and the repaid list",
         [](LoanRegisterFilter& f) {
             // Only D006 comes back: its open line falls due on 06-20, five days after kToday.
             // D001's next open line is 06-30, and D002's 06-20 line is already repaid. The 2020
             // range and the fully repaid setting have no effect.
             f.dueSoon = true;
             f.byDate = true;
             f.start = QDate(2020, 1, 1);
             f.end = QDate(2020, 1, 2);
             f.repaidState = 1;
         },
         {"D006"}},
    };
    for (const Case& c : cases) {
        LoanRegisterFilter f = LoanRegisterFilter::defaults(kToday);
        c.set(f);
        EXPECT_EQ(bills(f), c.expected) << c.what;
    }
}

// What a user types into a filter is found as typed: "%" and "_" are text.
TEST_F(LoanRegister, WildcardCharactersInFiltersAreText) {
    // Loan 8 puts "_" and "%" into a number and a handler name; it is open, effective, normal and
    // not wasted, so the defaults show it. Read as LIKE wildcards, "D_" would also match D001 and
    // the rest, and "%" in agent would match every loan.
    loan(8, "D_0%8", 2, "2026-06-01", "2026-06-01", 900, 900, 0, 0, 1, 0, 0, "王_五", "");
    const struct {
        void (*set)(LoanRegisterFilter&);
        QStringList expected;
    } cases[] = {
        {[](LoanRegisterFilter& f) { f.billId = "%"; }, {"D_0%8"}},
        {[](LoanRegisterFilter& f) { f.billId = "_0%"; }, {"D_0%8"}},
        {[](LoanRegisterFilter& f) { f.billId = "D_"; }, {"D_0%8"}},
        {[](LoanRegisterFilter& f) { f.handler = "_"; }, {"D_0%8"}},
        {[](LoanRegisterFilter& f) { f.agent = "%"; }, {}},
        {[](LoanRegisterFilter& f) { f.clientName = "_"; }, {}},
    };
    for (const auto& c : cases) {
        LoanRegisterFilter f = LoanRegisterFilter::defaults(kToday);
        c.set(f);
        EXPECT_EQ(bills(f), c.expected) << f.billId.toStdString() << f.handler.toStdString();
    }
}

// The register's CSV: text a spreadsheet would run as a formula is escaped,
// numbers stay numbers, and a stored value that is not finite prints as nothing.
TEST_F(LoanRegister, CsvEscapesFormulasAndKeepsNumbers) {
    // The name starting with "=", and UseFor values starting with "@" or "-" followed by more
    // text, must come out prefixed with an apostrophe and quoted. Industry "+1" and "-7" and the
    // number -12.5 stay as stored. 1e999, which SQLite stores as infinity, must print as an empty
    // cell.
    exec("Update TBuy Set Name='=HYPERLINK(\"http://x\")' where ID=1");
    exec("Update TDKMain Set UseFor='@SUM(A1)', Industry='+1', Total=-12.5 where ID=1");
    exec("Update TDKMain Set UseFor='-2+3', Industry='-7', Total=1e999 where ID=3");
    QString out, err;
    ASSERT_EQ(test::runCli({"register", "--home", home.path()}, &out, &err), 0)
        << err.toStdString();
    // Skipping empty parts drops the blank final line; the first remaining line is the header.
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).split(',');
    // Finds the line whose first cell is the given number, or returns an empty string.
    const auto row = [&](const QString& bill) {
        for (const QString& l : lines)
            if (l.startsWith(bill + ','))
                return l;
        return QString();
    };
    const auto cell = [&](const QString& bill, const char* field) {
        // No cell of these rows holds a separator of its own.
        return row(bill).split(',').value(int(header.indexOf(field)));
    };
    // Inner double quotes are doubled inside the quoted cell, as CSV requires.
    EXPECT_EQ(cell("D001", "ClientName"), R"x("'=HYPERLINK(""http://x"")")x");
    EXPECT_EQ(cell("D001", "UseFor"), R"x("'@SUM(A1)")x");
    EXPECT_EQ(cell("D001", "Industry"), "+1");
    EXPECT_EQ(cell("D001", "Total"), "-12.5");
    EXPECT_EQ(cell("D003", "UseFor"), R"x("'-2+3")x");
    EXPECT_EQ(cell("D003", "Industry"), "-7");
    EXPECT_EQ(cell("D003", "Total"), "");
    EXPECT_FALSE(out.contains("inf"));
}

TEST_F(LoanRegister, NearestOpenLineAndSums) {
    LoanRegisterFilter f = LoanRegisterFilter::defaults(kToday);
    f.billId = "D001";
    const GridRows rows = query(f);
    ASSERT_EQ(rows.rows.size(), 1);
    auto v = [&](const char* field) { return rows.rows[0][rows.fields.indexOf(field)]; };
    // The partly repaid line is the earliest open one.
    EXPECT_EQ(v("YDDate").toString(), "2026-06-30");
    EXPECT_DOUBLE_EQ(v("PayTotal").toDouble(), 5300 - 1300);
    EXPECT_DOUBLE_EQ(v("YCGHLX").toDouble(), 14);
    // DHBJ sums the principal still due over all lines: (5000 − 5000) + (5000 − 1000) = 4000. All
    // interest is paid, so DHLX is 0.
    EXPECT_DOUBLE_EQ(v("DHBJ").toDouble(), 4000);
    EXPECT_DOUBLE_EQ(v("DHLX").toDouble(), 0);
    // YCGHLXTotal counts only lines not repaid, again 14. ML is YingHTotal − Total = 10600 − 10000
    // = 600, and MLFin sums PayLX + YCGHLX over repaid lines, 300 + 0 = 300. DHTotal 5300 equals
    // YingHTotal 10600 minus YiHTotal 5300.
    EXPECT_DOUBLE_EQ(v("YCGHLXTotal").toDouble(), 14);
    EXPECT_DOUBLE_EQ(v("ML").toDouble(), 600);
    EXPECT_DOUBLE_EQ(v("MLFin").toDouble(), 300);
    EXPECT_DOUBLE_EQ(v("DHTotal").toDouble(), 5300);
    EXPECT_EQ(v("ClientName").toString(), "王芳");
    // The borrower's Mobile comes back under the field name Mobil, and ZDGZStu is taken from TBuy.
    EXPECT_EQ(v("Mobil").toString(), "13800000001");
    EXPECT_EQ(v("ZDGZStu").toInt(), 2);
}

TEST_F(LoanRegister, RowsAgreeWithTheReferenceStatement) {
    // A loan without lines, and two open lines on one day (the lower ID is nearest).
    loan(7, "D007", 3, "2026-06-01", "2026-06-01", 700, 700, 0, 0, 1, 0, 0, "", "");
    // This open D006 line (GHStu 2) shares the 06-20 due date of the existing one, so the nearest
    // line depends on the ID tie-break.
    line(6, "D006", 2, "2026-06-20", 10, 1, 0, 0, 2, 3, 0);
    // The register's statement written out plainly, with correlated subqueries.
    const QString reference =
        "select TDKMain.ID, BillID,"
        "(Select Name from TBuy where ID=TDKMain.ClientID) as ClientName,"
        "(Select Sum(PayBJ-GHBJ) from TDKYDDetail where MainID=TDKMain.ID) as DHBJ,"
        "(Select Sum(PayLX-GHLX) from TDKYDDetail where MainID=TDKMain.ID) as DHLX,"
        "(Select Sum(YCGHLX+OutTimeCust) from TDKYDDetail where MainID=TDKMain.ID and GHStu<>1) as "
        "YCGHLXTotal,"
        "YingHTotal-Total as ML,"
        "(Select Sum(PayLX+YCGHLX) from TDKYDDetail where GHStu=1 and MainID=TDKMain.ID) as MLFin,"
        "(Select YDDate from TDKYDDetail where MainID=TDKMain.ID and (GHStu=0 Or GHStu=2) order by "
        "YDDate,ID Asc limit 1) as YDDate,"
        "(Select (PayTotal-GHTotal) from TDKYDDetail where MainID=TDKMain.ID and (GHStu=0 Or "
        "GHStu=2) order by YDDate,ID Asc limit 1) as PayTotal,"
        "(Select YCGHLX+OutTimeCust from TDKYDDetail where MainID=TDKMain.ID and (GHStu=0 Or "
        "GHStu=2) order by YDDate,ID Asc limit 1) as YCGHLX "
        "from TDKMain where 1=1 Order by BillID desc";
    QueryResult expected;
    ASSERT_TRUE(DM().db().select(reference, {}, expected));
    // Allowing every repaid state, bad debt and wasted loans matches the reference's "where 1=1",
    // which selects all seven loans.
    LoanRegisterFilter all = LoanRegisterFilter::defaults(kToday);
    all.repaidState = 2;
    all.includeBadDebt = true;
    all.includeWasted = true;
    const GridRows got = query(all);
    // Columns are matched by name, so the register may return more fields or a different order.
    // Rows must agree one for one, both being sorted by BillID descending.
    ASSERT_EQ(got.rows.size(), expected.rows.size());
    for (int r = 0; r < expected.rows.size(); ++r)
        for (int c = 0; c < expected.columns.size(); ++c)
            EXPECT_EQ(got.rows[r][got.fields.indexOf(expected.columns[c])], expected.rows[r][c])
                << expected.columns[c].toStdString() << " row " << r;
}
