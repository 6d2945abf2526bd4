/*
 * Checks the financing register three ways. First, queryFinancingRegister is compared with a
 * statement that uses one subquery per column, over a generated demo book. Second, the maturity
 * column's display is checked. Third, the financing-register command is run with JSON and default
 * text output. The comparison reduces each row to five fields through keyed, so both statements
 * need only agree on those values and on row order, not on which columns they return.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "financing/financing_register_query.h"
#include "frame/data_module.h"
#include "frame/database.h"
#include "grid/grid_columns.h"
#include "loans/demo_business.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// The register as the statement of the screens wrote it: one subquery per column.
const char* const kReference =
    "select TRZMain.ID, (Select ClientName from TProvider where ID=TRZMain.ClientID) as "
    "ClientName, (Select BankNo from TProvider where ID=TRZMain.ClientID) as BankNo, (Select "
    "YDDate from TRZDetail where MainID=TRZMain.ID and GHStu=0 order by YDDate,ID Asc limit 1) "
    "as YDDate, (Select PayTotal from TRZDetail where MainID=TRZMain.ID and GHStu=0 order by "
    "YDDate,ID Asc limit 1) as PayTotal from TRZMain where 1=1 ";

// Projects each row to ID, ClientName, BankNo, YDDate and PayTotal joined by '|'. Each field is
// looked up by name in rows.fields, so the two results may order or add columns differently.
QStringList keyed(const GridRows& rows) {
    QStringList out;
    const QStringList fields{"ID", "ClientName", "BankNo", "YDDate", "PayTotal"};
    for (const QVariantList& row : rows.rows) {
        QStringList cells;
        for (const QString& f : fields)
            cells << row[rows.fields.indexOf(f)].toString();
        out << cells.join(u'|');
    }
    return out;
}

}  // namespace

// The set-based statement returns the rows of the screens' statement for the
// filters that decide which contracts show.
TEST(FinancingRegister, ReturnsTheRowsOfTheScreensStatement) {
    // TempHome gives the test its own home and database, which fillDemoBusiness then fills with
    // 500 loans from a fixed seed.
    test::TempHome home;
    DemoOptions options;
    options.loans = 500;
    options.seed = 9;
    options.today = QDate(2026, 6, 30);
    DemoSummary summary;
    QString error;
    ASSERT_TRUE(fillDemoBusiness(options, &summary, &error)) << error.toStdString();
    const QDate today = options.today;
    // Each case pairs a filter with the where text appended to kReference that should select the
    // same contracts. With defaults, only open, unwasted contracts show.
    const struct {
        const char* what;
        FinancingRegisterFilter filter;
        const char* where;
    } cases[] = {
        {"defaults", FinancingRegisterFilter::defaults(today), " and FinStu=0 and WasteStu=0"},
        {"everything",
         [] {
             FinancingRegisterFilter f;
             f.paid = FinancingRegisterFilter::AnyPaid;
             f.includeWasted = true;
             return f;
         }(),
         ""},
        {"due soon",
         [] {
             // The cutoff in the expected where text is ten days after today, matching the 10
             // passed to queryFinancingRegister below.
             FinancingRegisterFilter f;
             f.dueSoon = true;
             f.paid = FinancingRegisterFilter::AnyPaid;
             return f;
         }(),
         " and BillID in (Select Distinct BillID from TRZDetail where YDDate<'2026-07-10' and "
         "GHStu=0) and FinStu=0 and WasteStu=0"},
    };
    for (const auto& c : cases) {
        GridRows ours;
        ASSERT_TRUE(queryFinancingRegister(DM().db(), c.filter, today, 10, ours)) << c.what;
        GridRows reference;
        // The reference is sorted by BillID descending, so queryFinancingRegister must return its
        // rows in that order for the keyed lists to match.
        ASSERT_TRUE(queryGridRows(DM().db(),
                                  QLatin1String(kReference) + QLatin1String(c.where) +
                                      QStringLiteral(" Order by BillID desc"),
                                  {}, reference));
        // A non-empty reference keeps the comparison from passing on two empty results.
        EXPECT_FALSE(reference.rows.isEmpty()) << c.what;
        EXPECT_EQ(keyed(ours), keyed(reference)) << c.what;
    }
}

TEST(FinancingRegister, AContractWithoutMaturityShowsOnDemand) {
    const QVector<GridColumn> columns = financingRegisterColumns();
    const auto end = std::find_if(columns.cbegin(), columns.cend(),
                                  [](const GridColumn& c) { return c.field == "RZEnd"; });
    ASSERT_NE(end, columns.cend());
    // A null RZEnd renders as the on-demand label instead of a blank, while a date string passes
    // through unchanged.
    EXPECT_EQ(displayText(*end, QVariant(), QString()), QStringLiteral("活期"));
    EXPECT_EQ(displayText(*end, QStringLiteral("2026-12-31"), QString()),
              QStringLiteral("2026-12-31"));
}

TEST(FinancingRegister, TheCommandPrintsThePagesDefaultRowsInTheGridsColumns) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("f"));
    // The key goes into the environment of every runCli call, so each run opens the same home with
    // the same key.
    const QStringList key{"KELVANE_DB_KEY=financing-register-key"};
    ASSERT_EQ(test::runCli({"demo", "--home", home, "--loans", "100"}, nullptr, nullptr, key), 0);
    QString out, err;
    ASSERT_EQ(
        test::runCli({"financing-register", "--home", home, "--format", "json"}, &out, &err, key),
        0)
        << err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(out.toUtf8()).array();
    ASSERT_FALSE(rows.isEmpty());
    // Every JSON row having FinStu and WasteStu of 0 shows the command applies the register's
    // default filter.
    for (const QJsonValue& row : rows) {
        EXPECT_EQ(row[QStringLiteral("FinStu")].toInt(), 0);
        EXPECT_EQ(row[QStringLiteral("WasteStu")].toInt(), 0);
    }
    ASSERT_EQ(test::runCli({"financing-register", "--home", home}, &out, &err, key), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("CheckStu,BillID,ClientName,MainType,")));
    // The text output is one header line plus one line per row, so it must hold as many rows as
    // the JSON output did.
    EXPECT_EQ(out.trimmed().split(u'\n').size(), rows.size() + 1);
}
