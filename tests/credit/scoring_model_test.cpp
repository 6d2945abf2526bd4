/*
 * Exercises the scoring model without windows. It covers the text layout of an item's options in
 * Detail and the name-and-range text of an option cell. It also covers the model file format with
 * its refusals, replacement of the whole item table, hierarchical item codes, and grading a
 * borrower by the total of their item scores. Each test builds its data in its own temporary home
 * through the data module's database.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "credit/borrower_evaluation.h"
#include "credit/scoring_model.h"
#include "frame/class_code.h"
#include "frame/data_module.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Items are given as code, parent code, level, name, remarks (Desp) and option Detail. This is the
// same order the window test uses.
QList<ScoringItem> twoLevelModel() {
    return {
        {"0001", "", 0, "资产状况", "", ""},
        {"00010001", "0001", 1, "房产", "自有住房", "有房产,5,10,\r无房产,0,0,\r"},
        {"0002", "", 0, "信用记录", "", "良好,3,3,\r有逾期,-5,-1,\r"},
    };
}

// Reads a single count(*) result as a number.
int count(const char* sql) {
    return DM().GetDataBySQL(QString::fromUtf8(sql)).toInt();
}

}  // namespace

TEST(ScoringModel, OptionsInTheStoredLayout) {
    const QList<ScoreOption> options{{"有房产", "5", "10"}, {"有逾期", "-5", "-1"}};
    // Every option ends with a comma and a CR, so an item's options are one string that splits on
    // CR.
    EXPECT_EQ(scoreOptionsDetail(options), "有房产,5,10,\r有逾期,-5,-1,\r");
    const QList<ScoreOption> back = parseScoreOptions(scoreOptionsDetail(options));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(1).low, "-5");
    EXPECT_EQ(back.at(1).high, "-1");
    // An item with no option still stores its one empty row.
    EXPECT_EQ(scoreOptionsDetail({ScoreOption{}}), ",,,\r");
    EXPECT_TRUE(parseScoreOptions(",,,\r").first().isBlank());
    // An empty Detail yields no options at all, unlike the stored empty row.
    EXPECT_TRUE(parseScoreOptions("").isEmpty());
    // CR LF line ends of another editor read the same.
    EXPECT_EQ(parseScoreOptions("甲,1,2,\r\n乙,3,4,\r\n").at(1).name, "乙");
    // The half-width comma becomes a full-width one and each CR or LF becomes a space. A stored
    // name therefore can never break the comma and CR layout.
    EXPECT_EQ(storableOptionName("有房,有车\r\n"), "有房，有车  ");
}

// A cell is the option name, a newline and <low-high>. A minus in front of either number is part
// of that number.
TEST(ScoringModel, ScoreRangesOfOptionCells) {
    const struct {
        const char* cell;
        std::optional<std::pair<int, int>> range;
    } cases[] = {
        {"有房产\n<5-10>", std::pair{5, 10}}, {"有逾期\n<-5--1>", std::pair{-5, -1}},
        {"良好\n<3-3>", std::pair{3, 3}},     {"一般\n<-2-4>", std::pair{-2, 4}},
        {"倒置\n<10-5>", std::pair{10, 5}},   {"无范围\n<>", std::nullopt},
        {"缺上限\n<5->", std::nullopt},       {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto range = parseScoreRange(c.cell);
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.cell;
        if (range) {
            EXPECT_EQ(range->low, c.range->first) << c.cell;
            EXPECT_EQ(range->high, c.range->second) << c.cell;
        }
    }
    EXPECT_EQ(optionCellText({"有逾期", "-5", "-1"}), "有逾期\n<-5--1>");
    // The name is the part of the cell before the newline.
    EXPECT_EQ(optionNameOfCell("有逾期\n<-5--1>"), "有逾期");
}

TEST(ScoringModel, ModelFilesRoundTripAndBadOnesChangeNothing) {
    test::TempHome home;
    ASSERT_TRUE(replaceScoringModel(DM().db(), twoLevelModel()));
    // The score for item 0002 is kept in place to show that replacing the model later leaves
    // borrowers' scores alone.
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TXYClassPJ (ClientID,TypeCode,StyleName,Score) "
                      "values (1,'0002','良好','3')"));
    QList<ScoringItem> items;
    ASSERT_TRUE(readScoringItems(DM().db(), items));
    QTemporaryDir dir;
    const QString path = dir.filePath("model.PJMod");
    ASSERT_TRUE(writeModelFile(path, items));
    const auto read = readModelFile(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3);
    EXPECT_EQ(read->at(1).Detail, "有房产,5,10,\r无房产,0,0,\r");
    EXPECT_EQ(read->at(1).Desp, "自有住房");

    const QByteArray good = test::readBytes(path);
    QByteArray misplaced = good;
    // Moving 房产 under 0002 while its parent field still names 0001 makes an inconsistent file,
    // which the reader must refuse.
    misplaced.replace("\"00010001\"", "\"00020001\"");  // the parent says 0001
    // The refused cases are: half a file, JSON with another format tag, the misplaced item, and
    // text that is not JSON. Each must also fill the error text.
    const QList<QByteArray> bad{good.left(good.size() / 2), "{\"format\":\"other\"}", misplaced,
                                "not json at all"};
    for (const QByteArray& bytes : bad) {
        ASSERT_TRUE(test::writeBytes(path, bytes));
        QString error;
        EXPECT_FALSE(readModelFile(path, &error)) << bytes.left(40).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(readModelFile(dir.filePath("missing.PJMod")));

    // Importing a model replaces the items; a borrower's scores stay with the codes.
    ASSERT_TRUE(replaceScoringModel(DM().db(), {{"0001", "", 0, "新项目", "", "甲,1,2,\r"}}));
    EXPECT_EQ(count("Select count(*) from TXYClassBase"), 1);
    EXPECT_EQ(count("Select count(*) from TXYClassPJ"), 1);
}

// The model a new program folder offers at the first opening of the item tree.
TEST(ScoringModel, TheShippedModelReadsAndLoads) {
    test::TempHome home;
    // The shipped model lives in the home's DB folder. Every option in it must format into a cell
    // that parses back to a range.
    const auto model = readModelFile(home.file("DB/默认评分模型.PJMod"));
    ASSERT_TRUE(model);
    ASSERT_TRUE(replaceScoringModel(DM().db(), *model));
    QList<ScoringItem> items;
    ASSERT_TRUE(readScoringItems(DM().db(), items));
    EXPECT_EQ(items.size(), model->size());
    for (const ScoringItem& item : items) {
        for (const ScoreOption& option : parseScoreOptions(item.Detail))
            EXPECT_TRUE(parseScoreRange(optionCellText(option))) << item.TypeName.toStdString();
    }
}

TEST(ScoringModel, ItemCodesAndDepth) {
    test::TempHome home;
    Database& db = DM().db();
    // Asks for the next free code under the parent and inserts an item there, with the level the
    // caller passes.
    const auto add = [&db](const QString& parent, int level) {
        const QString code = newClassCode(db, ClassTable::XYClassBase, parent);
        EXPECT_TRUE(insertClass(db, ClassTable::XYClassBase, code, "项", parent, level));
        return code;
    };
    EXPECT_EQ(add("", 0), "0001");
    EXPECT_EQ(add("", 0), "0002");
    ASSERT_TRUE(deleteClass(db, ClassTable::XYClassBase, "0002"));
    // After 0002 is deleted, the next root again gets 0002. A child code is its parent's code plus
    // four digits.
    EXPECT_EQ(add("", 0), "0002");
    EXPECT_EQ(add("0001", 1), "00010001");
    EXPECT_EQ(add("00010001", 2), "000100010001");

    // The item editor's save writes name, remarks and options of that item only.
    ScoringItem item = *loadScoringItem(db, "00010001");
    item.TypeName = "房产";
    item.Detail = scoreOptionsDetail({{"有房产", "5", "10"}});
    ASSERT_TRUE(saveScoringItem(db, item));
    EXPECT_EQ(loadScoringItem(db, "00010001")->Detail, "有房产,5,10,\r");
    EXPECT_EQ(loadScoringItem(db, "0001")->TypeName, "项");
    EXPECT_FALSE(loadScoringItem(db, "0009"));
}

// Grades 0–60 and 60–100: a grade holds totals above its lower bound up to its
// upper one.
TEST(BorrowerEvaluation, TheTotalFallsIntoOneGrade) {
    test::TempHome home;
    Database& db = DM().db();
    CreditGrade low{-1, "一般", 0, 60, 10000};
    CreditGrade high{-1, "优良", 60, 100, 50000};
    ASSERT_TRUE(saveCreditGrade(db, low));
    ASSERT_TRUE(saveCreditGrade(db, high));
    ASSERT_TRUE(DM().ExecASQL("Insert into TBuy (ID,Name,ClientType) values (7,'张三',1)"));

    // For each case, grade is the ID saveEvaluation should pick, or 0 for none, and stored is the
    // number of TXYClassPJ rows left for the borrower.
    const struct {
        QList<ItemScore> scores;
        qint64 grade;
        int stored;
    } cases[] = {
        {{{"0001", "有房产", "10"}, {"0002", "良好", "50"}}, low.ID, 2},
        {{{"0001", "有房产", "10"}, {"0002", "良好", "51"}}, high.ID, 2},
        {{{"0001", "有房产", "101"}}, 0, 1},
        {{{"0001", "有房产", "5"}, {"0002", "有逾期", "-5"}}, 0, 2},  // 0 is not above 0
        {{{"0001", "", ""}, {"0002", "", ""}}, 0, 0},                 // every score cleared
    };
    // Each save replaces the borrower's earlier rows, since counts never accumulate across cases.
    // It also writes the chosen grade, or 0, into TBuy.XYPJID.
    for (const auto& c : cases) {
        qint64 grade = -1;
        ASSERT_TRUE(saveEvaluation(db, 7, c.scores, &grade));
        // On failure the message prints the total the grade was chosen from.
        EXPECT_EQ(grade, c.grade) << totalScore(c.scores);
        EXPECT_EQ(DM().GetDataBySQL("Select XYPJID from TBuy where ID=7").toLongLong(), c.grade);
        EXPECT_EQ(count("Select count(*) from TXYClassPJ where ClientID=7"), c.stored);
    }

    // A grade a borrower holds cannot go; one nobody holds can.
    QList<ItemScore> scores{{"0001", "有房产", "70"}};
    // A total of 70 gives the borrower 优良. Without the out parameter the grade is still written,
    // which is why high is refused below.
    ASSERT_TRUE(saveEvaluation(db, 7, scores));
    QList<ItemScore> back;
    ASSERT_TRUE(readItemScores(db, 7, back));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().styleName, "有房产");
    EXPECT_FALSE(creditGradeDeleteRefusal(db, high.ID).isEmpty());
    EXPECT_TRUE(creditGradeDeleteRefusal(db, low.ID).isEmpty());
    ASSERT_TRUE(deleteCreditGrade(db, low.ID));
    QList<CreditGrade> grades;
    ASSERT_TRUE(readCreditGrades(db, grades));
    ASSERT_EQ(grades.size(), 1);
    EXPECT_EQ(grades.first().StandardName, "优良");
}
