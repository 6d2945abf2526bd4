/*
 * Drives the main window's statistics page through its widgets on the hand-built business: the
 * toolbar command, the button panel, the date and name filters, the commission inputs, the detail
 * buttons that open a register and the chart button. The fixture stores the data, then creates and
 * shows a main window. The helpers find children by object name and record a failure for any that
 * is missing. Chart windows open as separate top-level windows, so TearDown deletes them before
 * closing the main window.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/list_grid.h"
#include "guidance/comparison_chart.h"
#include "statistics_business.h"
#include "workbench/financing_register_page.h"
#include "workbench/loan_register_page.h"
#include "workbench/main_window.h"
#include "workbench/statistics_pages.h"

namespace kelvane::test {
namespace {

class StatisticsPageJourney : public StatisticsBusiness {
  protected:
    void SetUp() override {
        StatisticsBusiness::SetUp();
        ASSERT_TRUE(window_.FormCreate());
        window_.show();
        QApplication::processEvents();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmMapAuto*>(w))
                delete w;
        window_.close();
    }
    template <typename T>
    T* find(const char* name) {
        // Returns null after recording a failure that names the object, so a missing widget shows
        // up by name.
        T* found = window_.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Matches the caption exactly, read as UTF-8, among the push buttons under Panel11.
    QPushButton* panelButton(const char* caption) {
        for (QPushButton* b : find<QWidget>("Panel11")->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption))
                return b;
        ADD_FAILURE() << caption;
        return nullptr;
    }
    QWidget* shownReport() { return find<QTabWidget>("PageControl2")->currentWidget(); }

    TfrmJDMain window_;
};

TEST_F(StatisticsPageJourney, ButtonBarAndNavigationComputeTheirReports) {
    // The toolbar's "统计" computes the loan daily report of today: every loan
    // line of the business is due by now.
    ASSERT_TRUE(window_.runCommand(QStringLiteral("统计")));
    EXPECT_EQ(window_.pageControl()->currentIndex(), TfrmJDMain::PageStatistics);
    ListGrid* loans = find<ListGrid>("DBGridEh5");
    // One row per borrower, 丙 included.
    ASSERT_EQ(loans->model()->sourceRowCount(), 3);
    EXPECT_EQ(loans->footer()->cellText(0), QStringLiteral("合计3条"));
    // Today no line is still to come, so the current row's not-yet-due principal is empty rather
    // than 0.
    EXPECT_EQ(loans->currentValue(QStringLiteral("BJLift")), QVariant());

    // Another reference day, then Enter in the name filter.
    find<QDateEdit>("dtDKJZ")->setDate(QDate(2026, 3, 10));
    QLineEdit* name = find<QLineEdit>("EditDKRBClientName");
    name->setText(QStringLiteral("甲"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(loans->model()->sourceRowCount(), 1);
    // On 03-10, 甲's overdue principal is what is left of the partly repaid line: 300 − 100 = 200.
    EXPECT_DOUBLE_EQ(loans->currentValue(QStringLiteral("DQDGHBJ")).toDouble(), 200);

    const std::pair<const char*, const char*> bar[] = {{"拆借日报", "DBGridEh6"},
                                                       {"资金日报", "DBGridEh7"},
                                                       {"利润分析", "DBGridEh10"},
                                                       {"融资提成计算表", "DBGridEh14"}};
    for (const auto& [caption, grid] : bar) {
        panelButton(caption)->click();
        // Each button must bring up the page that holds its grid and run that grid's query.
        EXPECT_EQ(shownReport()->findChild<ListGrid*>(), find<ListGrid>(grid)) << caption;
        EXPECT_TRUE(find<ListGrid>(grid)->hasQueried()) << caption;
    }
    // The fund report has its fixed 18 rows, and the profit analysis gives one total row.
    EXPECT_EQ(find<ListGrid>("DBGridEh7")->model()->sourceRowCount(), 18);
    EXPECT_EQ(find<ListGrid>("DBGridEh10")->model()->sourceRowCount(), 1);

    // The navigation items hide the bar.
    ASSERT_TRUE(window_.runCommand(QStringLiteral("资金日报")));
    EXPECT_TRUE(find<QWidget>("Panel11")->isHidden());
    EXPECT_EQ(shownReport(), window_.statisticsReport(2));
}

TEST_F(StatisticsPageJourney, CommissionFollowsItsInputs) {
    panelButton("融资提成计算表")->click();
    find<QDateEdit>("dtTCStart")->setDate(QDate(2026, 3, 1));
    find<QDateEdit>("dtTCEnd")->setDate(QDate(2026, 3, 31));
    // Button70 runs the query for the March period.
    find<QPushButton>("Button70")->click();
    ListGrid* grid = find<ListGrid>("DBGridEh14");
    ASSERT_EQ(grid->model()->sourceRowCount(), 2);
    EXPECT_EQ(grid->footer()->cellText(0), QStringLiteral("合计"));
    EXPECT_EQ(grid->footer()->cellText(2), QStringLiteral("2条"));
    EXPECT_EQ(grid->model()->text(0, 5), QStringLiteral("3月"));  // the term of R4
    // 3.00 + 0.08 of the interest, shown in the money format.
    EXPECT_EQ(grid->footer()->cellText(9), QStringLiteral("3.08"));

    auto* method = find<QComboBox>("cmbCalcStyle");
    method->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is sent by hand to make the window recompute.
    Q_EMIT method->activated(1);
    // Of principal, the commissions are 20 for R4 and 200 for R1.
    EXPECT_EQ(grid->footer()->cellText(9), QStringLiteral("220.00"));

    QComboBox* handler = find<QComboBox>("cmbYWJBTC");
    handler->setEditText(QStringLiteral("钱"));
    // Enter in the editable handler box reruns the query, leaving R4 as the only financing with
    // that handler.
    QTest::keyClick(handler->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(grid->model()->sourceRowCount(), 1);
    EXPECT_EQ(grid->currentValue(QStringLiteral("BillID")), QStringLiteral("R4"));
}

TEST_F(StatisticsPageJourney, DetailShowsThePartysContractsInTheirRegister) {
    ASSERT_TRUE(window_.runCommand(QStringLiteral("贷款日报")));
    ListGrid* loans = find<ListGrid>("DBGridEh5");
    // The current row of the loan report is moved to 乙 before the detail button is pressed,
    // because the detail follows the current row.
    ASSERT_TRUE(loans->locate(QStringLiteral("Name"), QStringLiteral("乙")));
    find<QPushButton>("Button34")->click();
    EXPECT_EQ(window_.pageControl()->currentIndex(), TfrmJDMain::PageLoans);
    const LoanRegisterFilter f = window_.loanRegister()->filter();
    EXPECT_EQ(f.clientName, QStringLiteral("乙"));
    // Every other filter of the register is opened wide, so it lists all of 乙's contracts, of
    // which there is one.
    EXPECT_EQ(f.repaidState, LoanRegisterFilter::AnyRepaid);
    EXPECT_TRUE(f.includeBadDebt);
    EXPECT_FALSE(f.byDate);
    EXPECT_FALSE(f.dueSoon);
    EXPECT_EQ(window_.loanRegister()->grid()->model()->sourceRowCount(), 1);

    ASSERT_TRUE(window_.runCommand(QStringLiteral("拆借日报")));
    ListGrid* lenders = find<ListGrid>("DBGridEh6");
    ASSERT_TRUE(lenders->locate(QStringLiteral("ClientName"), QStringLiteral("李")));
    // The financing detail button does the same for the current row of the lender report.
    find<QPushButton>("Button35")->click();
    EXPECT_EQ(window_.pageControl()->currentIndex(), TfrmJDMain::PageFinancing);
    const FinancingRegisterFilter lender = window_.financingRegister()->filter();
    EXPECT_EQ(lender.lender, QStringLiteral("李"));
    EXPECT_FALSE(lender.byDate);
    // Every contract of the lender but the voided one.
    EXPECT_EQ(window_.financingRegister()->grid()->model()->sourceRowCount(), 2);
}

TEST_F(StatisticsPageJourney, ChartAnalysisDrawsTheReportsRows) {
    ASSERT_TRUE(window_.runCommand(QStringLiteral("贷款日报")));
    find<QPushButton>("Button47")->click();
    TfrmMapAuto* chart = nullptr;
    // The chart is looked up among the top-level widgets, and the last one found is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TfrmMapAuto*>(w))
            chart = c;
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("贷款分析"));
    EXPECT_TRUE(chart->windowFlags() & Qt::WindowStaysOnTopHint);
    const QVector<ChartPoint> points = chart->points();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0].label, QStringLiteral("甲"));
    // 甲's value is the principal of L1, its only effective loan.
    EXPECT_DOUBLE_EQ(points[0].value, 1000);
    EXPECT_DOUBLE_EQ(points[2].value, 0);  // 丙 has no loans: drawn as 0
}

}  // namespace
}  // namespace kelvane::test
