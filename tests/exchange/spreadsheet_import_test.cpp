/*
 * Tests spreadsheet import of borrowers and lenders. The steps are: read a workbook sheet, map
 * import fields to sheet columns by title or by hand, plan the import by checking every row
 * against the database, then store the plan in one transaction. Planning yields either a refusal
 * of the whole import or the accepted records, with rejected rows and their reasons. Storing
 * reports progress through a callback that may cancel. Nothing is kept unless all records go in.
 * The same steps are then checked through the command-line import, which prints a JSON report and
 * returns an exit status.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "exchange/spreadsheet_import.h"
#include "frame/data_module.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Fixture workbooks are read from the source tree, not from a copy in the build folder.
QString fixture(const char* name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/exchange/fixtures/") +
           QString::fromUtf8(name);
}

// A workbook that fails to open fails the test. A missing sheet becomes an empty table.
SheetTable readSheet(const char* file, int index) {
    WorkbookReader reader;
    EXPECT_TRUE(reader.open(fixture(file)));
    return reader.readSheet(index).value_or(SheetTable());
}

ColumnMapping mappingByTitles(ImportKind kind, const SheetTable& sheet) {
    ColumnMapping mapping;
    mapByTitles(kind, sheetTitles(sheet), mapping);
    return mapping;
}

// The name is bound as a query parameter.
QString value(const char* sql, const QString& name) {
    return DM().GetDataBySQL(QString::fromUtf8(sql), {name});
}

int borrowerCount() {
    return DM().GetDataBySQL("Select count(*) from TBuy").toInt();
}

// Each format gets its own home, so the .xls and .xlsx runs both start with no borrowers.
class BorrowerImport : public ::testing::TestWithParam<const char*> {
  protected:
    test::TempHome home;
};

}  // namespace

TEST_P(BorrowerImport, ChecksEveryRowThenStoresTheValidOnes) {
    const SheetTable sheet = readSheet(GetParam(), 0);
    const ColumnMapping mapping = mappingByTitles(ImportKind::Borrowers, sheet);
    // Titles equal to the labels map by themselves; fields without a column stay out.
    EXPECT_EQ(mapping, ColumnMapping({0, 1, 2, 3, 4, 5, -1, -1, 6, -1, -1, -1, -1, 7, 8}));

    ImportPlan plan = planImport(DM().db(), ImportKind::Borrowers, sheet, mapping);
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    // Row numbers are those of the sheet, with the titles in row 1. The four accepted rows, three
    // rejected rows and one empty row together make up rows 2 to 9.
    EXPECT_EQ(plan.sourceRows, QList<int>({2, 3, 7, 9}));
    EXPECT_EQ(plan.emptyRows, 1);
    ASSERT_EQ(plan.rejected.size(), 3);
    const QList<std::pair<int, QString>> rejected{{5, "借款人名称为空"},
                                                  {6, "联系地址超过100个字符（有120个）"},
                                                  {8, "借款人名称“张三”与第2行重复"}};
    for (int i = 0; i < rejected.size(); ++i) {
        EXPECT_EQ(plan.rejected.at(i).row, rejected.at(i).first);
        EXPECT_EQ(plan.rejected.at(i).reason, rejected.at(i).second);
    }

    QList<int> reported;
    // The callback sees records done out of the four to store, with the rejected rows not counted.
    // Returning true lets storing go on.
    const ImportOutcome outcome = storeImport(DM().db(), plan, [&](int done, int total) {
        reported << done;
        EXPECT_EQ(total, 4);
        return true;
    });
    ASSERT_TRUE(outcome.stored) << outcome.error.toStdString();
    EXPECT_EQ(outcome.imported, 4);
    EXPECT_EQ(reported.last(), 4);
    EXPECT_EQ(borrowerCount(), 4);

    const struct {
        const char* name;
        const char* column;
        const char* stored;
    } rows[] = {
        {"张三", "Code", "ZS"},
        {"张三", "Sex", "0"},
        {"张三", "Mobile", "13800138000"},
        {"张三", "SFCode", "110101199001011234"},
        {"李四", "Sex", "1"},
        {"李四", "Tel", " "},  // mapped, empty: one space
        {"李四", "Company", "合并单位"},
        {"李四", "SFCode", " "},  // covered by the merged range
        {"李四", "Desp", "2024-03-05"},
        {"李四", "City", ""},  // not mapped: nothing written
        {"某某贸易有限公司", "Sex", "2"},
        {"某某贸易有限公司", "SFCode", "00123"},
        {"孙八", "Sex", "2"},
        {"孙八", "ClientType", "1"},
        {"孙八", "TrackStu", "1"},
        {"孙八", "UserType", "0"},
    };
    for (const auto& r : rows) {
        const QString sql = QStringLiteral("Select %1 from TBuy where Name=?").arg(r.column);
        EXPECT_EQ(DM().GetDataBySQL(sql, {QString::fromUtf8(r.name)}), QString::fromUtf8(r.stored))
            << r.name << ' ' << r.column;
    }

    // The same sheet again: every name is now taken, nothing more is stored.
    ImportPlan again = planImport(DM().db(), ImportKind::Borrowers, sheet, mapping);
    EXPECT_EQ(again.recordCount(), 0);
    EXPECT_EQ(again.rejected.size(), 7);
    EXPECT_EQ(again.rejected.first().reason, "借款人名称“张三”已经存在");
    EXPECT_FALSE(storeImport(DM().db(), again).stored);
    EXPECT_EQ(borrowerCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, BorrowerImport,
                         ::testing::Values("parties.xls", "parties.xlsx"));

TEST(SpreadsheetImport, StoresAllOrNothing) {
    test::TempHome home;
    const SheetTable sheet = readSheet("parties.xlsx", 0);
    const ColumnMapping mapping = mappingByTitles(ImportKind::Borrowers, sheet);

    // The last record fails in the database: the ones before it go too.
    ASSERT_TRUE(
        DM().ExecASQL("Create trigger refuse_sun before insert on TBuy when NEW.Name='孙八' "
                      "begin select raise(abort, 'refused'); end"));
    ImportPlan plan = planImport(DM().db(), ImportKind::Borrowers, sheet, mapping);
    ImportOutcome outcome = storeImport(DM().db(), plan);
    EXPECT_FALSE(outcome.stored);
    EXPECT_TRUE(outcome.error.startsWith("第9行")) << outcome.error.toStdString();
    EXPECT_EQ(borrowerCount(), 0);
    ASSERT_TRUE(DM().ExecASQL("Drop trigger refuse_sun"));

    // A cancel while storing leaves nothing either; the plan can be stored later.
    outcome = storeImport(DM().db(), plan, [](int done, int) { return done < 4; });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(borrowerCount(), 0);
    outcome = storeImport(DM().db(), plan);
    EXPECT_TRUE(outcome.stored) << outcome.error.toStdString();
    EXPECT_EQ(borrowerCount(), 4);
}

TEST(SpreadsheetImport, RefusesWhatCannotBeImportedAtAll) {
    test::TempHome home;
    const SheetTable borrowers = readSheet("parties.xlsx", 0);
    ColumnMapping noName = mappingByTitles(ImportKind::Borrowers, borrowers);
    // Field 0 is the borrower name, and leaving it unmapped refuses the whole import.
    noName[0] = -1;
    const ColumnMapping lenderMapping =
        mappingByTitles(ImportKind::Lenders, readSheet("parties.xlsx", 2));
    // The cases are: no name column, sheet 1 with no data rows, and a lender class code that is
    // not in TProviderClass.
    const struct {
        ImportKind kind;
        SheetTable sheet;
        ColumnMapping mapping;
        QString lenderClass;
        const char* refusal;
    } cases[] = {
        {ImportKind::Borrowers, borrowers, noName, {}, "请为“借款人名称”指定对应的Excel列！"},
        {ImportKind::Borrowers,
         readSheet("parties.xlsx", 1),
         {},
         {},
         "工作表中没有可以导入的数据行！"},
        {ImportKind::Lenders, readSheet("parties.xlsx", 2), lenderMapping, "0009",
         "请选择一个出借人分类！"},
    };
    for (const auto& c : cases) {
        ImportPlan plan = planImport(DM().db(), c.kind, c.sheet, c.mapping, c.lenderClass);
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_FALSE(storeImport(DM().db(), plan).stored);
    }
    EXPECT_EQ(borrowerCount(), 0);
}

TEST(SpreadsheetImport, LendersAreFiledUnderTheGivenClass) {
    test::TempHome home;
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TProviderClass (TypeCode,TypeName,ParTypeCode,nLeveal) "
                      "values ('0001','个人','',0)"));
    const SheetTable sheet = readSheet("parties.xls", 2);
    // Lenders have twelve fields. Those without a matching title stay at -1.
    ColumnMapping mapping = mappingByTitles(ImportKind::Lenders, sheet);
    EXPECT_EQ(mapping, ColumnMapping({0, 1, 2, -1, 3, -1, -1, -1, -1, 4, -1, -1}));
    // Every stored lender gets the given class code as its TypeCode.
    ImportPlan plan = planImport(DM().db(), ImportKind::Lenders, sheet, mapping, "0001");
    ASSERT_TRUE(storeImport(DM().db(), plan).stored);
    EXPECT_EQ(value("Select TypeCode from TProvider where ClientName=?", "周出借"), "0001");
    EXPECT_EQ(value("Select ClientCode from TProvider where ClientName=?", "周出借"), "ZCJ");
    EXPECT_EQ(value("Select MobileCode from TProvider where ClientName=?", "周出借"),
              "13700137000");
    EXPECT_EQ(value("Select Sex from TProvider where ClientName=?", "吴出借"), "1");
    EXPECT_EQ(value("Select MobileCode from TProvider where ClientName=?", "吴出借"), " ");
}

TEST(SpreadsheetImport, ManualMappingByTitleOrLetters) {
    // A title can name a column, and so can its letter in either case. C matches both ways, to
    // column 2. D lies past the three columns, and an unknown title gives -1.
    const QStringList titles{"姓名", "电话", "C"};
    EXPECT_EQ(columnNamed(titles, "电话"), 1);
    EXPECT_EQ(columnNamed(titles, "a"), 0);
    EXPECT_EQ(columnNamed(titles, "C"), 2);
    EXPECT_EQ(columnNamed(titles, "D"), -1);
    EXPECT_EQ(columnNamed(titles, "地址"), -1);

    // Mapping by titles keeps what it finds no title for.
    ColumnMapping mapping(importFields(ImportKind::Borrowers).size(), -1);
    mapping[3] = 1;
    mapByTitles(ImportKind::Borrowers, {"借款人名称", "x"}, mapping);
    EXPECT_EQ(mapping.at(0), 0);
    EXPECT_EQ(mapping.at(3), 1);
}

TEST(ImportCommand, ReportsRowsAndExitStatus) {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    // init creates the home that the import commands below write into.
    ASSERT_EQ(test::runCli({"init", "--home", home}), 0);
    const QStringList import{"import", "--home",    home,
                             "--kind", "borrowers", fixture("parties.xlsx")};
    QString out;
    QString err;
    // 联系电话 read from the mobile column, 联系地址 from nowhere: row 6 passes.
    ASSERT_EQ(test::runCli(import + QStringList{"--map", "联系电话=联系手机", "--map", "联系地址="},
                           &out, &err),
              0)
        << err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(report["imported"].toInt(), 5);
    EXPECT_EQ(report["sheet"].toString(), "借款人");
    const QJsonArray rejected = report["rejected"].toArray();
    ASSERT_EQ(rejected.size(), 2);
    EXPECT_EQ(rejected[0].toObject()["row"].toInt(), 5);
    EXPECT_EQ(rejected[1].toObject()["reason"].toString(), "借款人名称“张三”与第2行重复");

    // Nothing left to import: exit 1, the rows still reported.
    EXPECT_EQ(test::runCli(import, &out, &err), 1);
    EXPECT_EQ(QJsonDocument::fromJson(out.toUtf8()).object()["rejected"].toArray().size(), 7);

    // Each case lists the exit status the command must return: 1 or 2, depending on the arguments
    // given.
    const struct {
        QStringList arguments;
        int code;
    } cases[] = {
        {{"import", "--home", home, "--kind", "borrowers", fixture("make_fixtures.py")}, 1},
        {import + QStringList{"--sheet", "2"}, 1},
        {import + QStringList{"--sheet", "4"}, 1},
        {import + QStringList{"--map", "电话=A"}, 2},
        {import + QStringList{"--map", "联系电话=ZZ"}, 1},
        {{"import", "--home", home, "--kind", "lenders", fixture("parties.xlsx")}, 2},
        {{"import", "--home", home, "--kind", "clients", fixture("parties.xlsx")}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::runCli(c.arguments, &out, &err), c.code)
            << c.arguments.join(' ').toStdString();
}
