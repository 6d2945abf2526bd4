/*
 * Checks the helpers that turn a measure line and list values into chart points. It then opens the
 * comparison chart window over a three-row list model and checks the series drawn as the measure,
 * the chart kind and the legend change, as the list is rerun or emptied, and as the picture is
 * saved and printed. The fixture fills the model for each test with one row lacking a principal
 * and one lacking interest, so empty values reach every chart kind. TempHome keeps saved pictures
 * and scripted prompt answers in a temporary folder.
 */
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include "grid/list_grid_model.h"
#include "guidance/chart_points.h"
#include "guidance/comparison_chart.h"
#include "test_support.h"

namespace kelvane::test {
namespace {

// A measure line is caption<field, split at the first < only, so the field keeps any later <. A
// line without < is taken whole as the field.
TEST(ChartPoints, MeasureLinesSplitAtTheFirstMark) {
    EXPECT_EQ(measureColumn(QStringLiteral("本金总额<BJTotal")), QStringLiteral("BJTotal"));
    EXPECT_EQ(measureCaption(QStringLiteral("本金总额<BJTotal")), QStringLiteral("本金总额"));
    EXPECT_EQ(measureColumn(QStringLiteral("a<b<c")), QStringLiteral("b<c"));
    EXPECT_EQ(measureColumn(QStringLiteral("BJTotal")), QStringLiteral("BJTotal"));
}

TEST(ChartPoints, EveryRowInOrderUpToTheLimitThenTheLargest) {
    const QVector<QString> labels{"a", "b", "c", "d"};
    const QVector<QVariant> values{3.0, QVariant(), QStringLiteral("x"), 7.5};
    // With a limit of 4 and four rows, every row comes back in input order.
    QVector<ChartPoint> points = chartPoints(labels, values, 4, true);
    ASSERT_EQ(points.size(), 4);
    const double expected[] = {3, 0, 0, 7.5};  // empty and non-numeric values draw as 0
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].label, labels[i]);
        EXPECT_DOUBLE_EQ(points[i].value, expected[i]);
    }

    // Over the limit, points go largest first. With limit 2, d (7.5) and a (3) are kept, and the
    // rest (1 + 2 = 3) merge into one point labelled with their count. With the last flag false
    // the rest is dropped instead.
    points = chartPoints(labels, {3.0, 1.0, 2.0, 7.5}, 2, true);
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0].label, "d");
    EXPECT_EQ(points[1].label, "a");
    EXPECT_EQ(points[2].label, QStringLiteral("其他(2)"));
    EXPECT_DOUBLE_EQ(points[2].value, 3);
    EXPECT_EQ(chartPoints(labels, {3.0, 1.0, 2.0, 7.5}, 2, false).size(), 2);
    EXPECT_TRUE(chartPoints({}, {}, 2, true).isEmpty());
}

class ComparisonChart : public ::testing::Test {
  protected:
    // Columns carry only field names, enough for the chart to read values by field.
    ComparisonChart() : model_({columnOf("Name"), columnOf("BJTotal"), columnOf("LXTotal")}) {
        GridRows rows;
        rows.fields = {"Name", "BJTotal", "LXTotal"};
        rows.rows = {{"甲", 1000.0, 60.0}, {"乙", 200.0, QVariant()}, {"丙", QVariant(), 10.0}};
        model_.setRows(rows);
    }
    static GridColumn columnOf(const char* field) {
        GridColumn c;
        c.field = QLatin1String(field);
        return c;
    }
    // The chart has no parent, so each test closes it at the end.
    TfrmMapAuto* open(ChartKind kind) {
        return OpenMapAuto(nullptr, QStringLiteral("贷款分析"), QStringLiteral("Name"),
                           {QStringLiteral("本金总额<BJTotal"), QStringLiteral("利息总额<LXTotal")},
                           kind, &model_);
    }

    TempHome home_;
    ListGridModel model_;
};

TEST_F(ComparisonChart, DrawsTheChosenMeasureInTheChosenKind) {
    TfrmMapAuto* chart = open(ChartKind::Bar);
    auto* measure = chart->findChild<QComboBox*>(QStringLiteral("cmbCountItem"));
    auto* kind = chart->findChild<QComboBox*>(QStringLiteral("cmbMapType"));
    EXPECT_EQ(measure->currentText(), QStringLiteral("本金总额<BJTotal"));
    EXPECT_EQ(kind->currentText(), QStringLiteral("柱状图"));
    EXPECT_EQ(chart->chart()->title(), QStringLiteral("贷款分析"));

    // Bars run across and the set fills bottom-up. Row 甲 (1000) sits at index 2, and 丙, with no
    // principal, at index 0 drawn as 0.
    auto* bars = qobject_cast<QHorizontalBarSeries*>(chart->chart()->series().value(0));
    ASSERT_TRUE(bars);
    // Drawn across with the first row on top.
    const QBarSet* set = bars->barSets().value(0);
    ASSERT_EQ(set->count(), 3);
    EXPECT_DOUBLE_EQ(set->at(2), 1000);
    EXPECT_DOUBLE_EQ(set->at(0), 0);

    measure->setCurrentIndex(1);
    kind->setCurrentIndex(int(ChartKind::Pie));
    auto* pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0));
    ASSERT_TRUE(pie);
    EXPECT_EQ(measure->currentIndex(), 1);  // the kind switch keeps the measure
    ASSERT_EQ(pie->count(), 3);
    // For interest, 60 + 0 + 10 = 70 and 60 / 70 = 85.71%. 乙's missing interest counts as 0,
    // giving 0.00%.
    EXPECT_EQ(pie->slices()[0]->label(), QStringLiteral("甲 85.71%"));
    EXPECT_EQ(pie->slices()[1]->label(), QStringLiteral("乙 0.00%"));

    kind->setCurrentIndex(int(ChartKind::Line));
    auto* line = qobject_cast<QLineSeries*>(chart->chart()->series().value(0));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->count(), 3);
    // Line points keep row order: 乙's missing interest is drawn as 0, and 丙 has 10.
    EXPECT_DOUBLE_EQ(line->at(1).y(), 0);
    EXPECT_DOUBLE_EQ(line->at(2).y(), 10);

    auto* legend = chart->findChild<QCheckBox*>(QStringLiteral("chkLegend"));
    EXPECT_TRUE(legend->isChecked());
    legend->setChecked(false);
    EXPECT_FALSE(chart->chart()->legend()->isVisible());
    chart->close();
}

// A chart left open draws the list again when its report is run again.
TEST_F(ComparisonChart, FollowsItsListWhenTheReportIsRunAgain) {
    TfrmMapAuto* chart = open(ChartKind::Pie);
    GridRows rows;
    rows.fields = {"Name", "BJTotal", "LXTotal"};
    rows.rows = {{"丁", 300.0, 1.0}, {"戊", 100.0, 2.0}};
    // Setting new rows redraws the open chart. For the principal measure, 300 / (300 + 100) gives
    // 丁 75.00%.
    model_.setRows(rows);
    const QVector<ChartPoint> points = chart->points();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].label, QStringLiteral("丁"));
    auto* pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0));
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices()[0]->label(), QStringLiteral("丁 75.00%"));
    // Clearing the rows redraws an empty pie rather than keeping the old slices.
    model_.clearRows();
    pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0));
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->count(), 0);
    chart->close();
}

TEST_F(ComparisonChart, AnEmptyListDrawsAnEmptyChart) {
    // The list is empty before the chart opens, so its very first draw has no rows.
    model_.clearRows();
    TfrmMapAuto* chart = open(ChartKind::Pie);
    auto* pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0));
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->count(), 0);
    chart->close();
}

TEST_F(ComparisonChart, SavesThePictureAsBitmapOrPngAndPrintsIt) {
    TfrmMapAuto* chart = open(ChartKind::Bar);
    const QString bmp = home_.file(QStringLiteral("chart.bmp"));
    const QString png = home_.file(QStringLiteral("chart.png"));
    // The file prompt is answered before the click. Saving picks the format from the extension, as
    // the BM and PNG signatures show.
    home_.prompts().answerFile(bmp);
    chart->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    ASSERT_EQ(home_.prompts().shown().back().text, QStringLiteral("选择存储位置以及图片文件名称"));
    EXPECT_TRUE(readBytes(bmp).startsWith("BM"));
    ASSERT_TRUE(chart->savePicture(png));
    EXPECT_TRUE(readBytes(png).startsWith("\x89PNG"));

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = home_.file(QStringLiteral("chart.pdf"));
    printer.setOutputFileName(pdf);
    // With a PDF output file the printed result can be checked by its %PDF header.
    chart->printTo(&printer);
    EXPECT_TRUE(readBytes(pdf).startsWith("%PDF"));
    chart->close();
}

}  // namespace
}  // namespace kelvane::test
