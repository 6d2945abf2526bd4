/*
 * Tests the payment schedule page against financing contracts in TRZMain with monthly lines in
 * TRZDetail. SetUp inserts one lender and three contracts (effective R1, wasted R2, pre-registered
 * R3), each with three lines, presets the date range and clicks Button20 to query, so only R1's
 * lines are listed. listed() reads BillID/SortIdx through sourceRowAt, giving them in display
 * order, and selectShownRows selects by display row. Button69 confirms the selected lines in a
 * batch and rereads the list.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "grid/list_grid.h"
#include "test_support.h"
#include "workbench/payment_schedule_page.h"

using namespace kelvane;

namespace {

// One effective contract with three monthly lines, one wasted contract, and a
// pre-registered one; the page is driven by its controls' names.
class PaymentSchedulePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
            "Insert into TProvider (ID, ClientName, ClientCode) values (1, '钱二', 'QE')")));
        const struct {
            const char* bill;
            int check, waste;
        } contracts[] = {{"R1", 1, 0}, {"R2", 1, 1}, {"R3", 0, 0}};
        for (const auto& k : contracts) {
            ASSERT_TRUE(DM().ExecASQL(
                QStringLiteral("Insert into TRZMain (BillID, ClientID, Total, CheckStu, WasteStu, "
                               "RZStart, RZEnd) values (?, 1, 3000, ?, ?, '2026-01-15', "
                               "'2026-04-15')"),
                {QLatin1String(k.bill), k.check, k.waste}));
            const qint64 id = DM().db().lastInsertId();
            // Line i falls on the 15th of month 1+i and carries BJLift 4000-1000*i: i=1 gives
            // 2026-02-15 with 3000, and i=3 gives 2026-04-15 with 1000.
            for (int i = 1; i <= 3; ++i)
                ASSERT_TRUE(DM().ExecASQL(
                    QStringLiteral(
                        "Insert into TRZDetail (MainID, BillID, SortIdx, YDDate, BJLift, "
                        "PayBJ, PayLX, PayTotal, GHStu) values (?, ?, ?, ?, ?, 1000, "
                        "30, 1030, 0)"),
                    {id, QLatin1String(k.bill), i, QDate(2026, 1 + i, 15), 4000 - 1000 * i}));
        }
        // The range runs from 2026-02-01 to 2026-04-30, covering all three line dates.
        page.presetRange(QDate(2026, 2, 1));
        page.findChild<QDateEdit*>(QStringLiteral("dtCKEndRZ"))->setDate(QDate(2026, 4, 30));
        page.findChild<QPushButton*>(QStringLiteral("Button20"))->click();
    }
    QStringList listed() const {
        QStringList out;
        const ListGridModel* m = page.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(m->sourceRowAt(r), QStringLiteral("BillID")).toString() + u'/' +
                       m->value(m->sourceRowAt(r), QStringLiteral("SortIdx")).toString();
        return out;
    }
    // The rows are display indexes in the view; the previous selection is cleared first so batches
    // do not accumulate.
    void selectShownRows(std::initializer_list<int> rows) {
        QTableView* view = page.grid()->view();
        view->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    test::TempHome home;
    PaymentSchedulePage page;
};

}  // namespace

TEST_F(PaymentSchedulePageTest, BatchConfirmationOfSelectedRowsRereadsTheList) {
    EXPECT_EQ(listed(), (QStringList{"R1/1", "R1/2", "R1/3"}));

    // The second line alone is refused: the first is still unpaid.
    selectShownRows({1});
    home.prompts().answerQuestion(true);
    page.findChild<QPushButton*>(QStringLiteral("Button69"))->click();
    EXPECT_EQ(home.prompts().messages().last(),
              QStringLiteral("单号：R1,顾客：钱二 在2026-03-15 之前，还有1笔利息未支付！"));
    EXPECT_EQ(listed().size(), 3);

    selectShownRows({0, 1});
    home.prompts().answerQuestion(true);
    page.findChild<QPushButton*>(QStringLiteral("Button69"))->click();
    EXPECT_EQ(listed(), QStringList{"R1/3"});
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral(
                  "Select group_concat(printf('%d:%.2f',GHStu,GHTotal)) from TRZDetail where "
                  "BillID='R1'")),
              QStringLiteral("1:1030.00,1:1030.00,0:0.00"));

    // A No to the question changes nothing.
    selectShownRows({0});
    home.prompts().answerQuestion(false);
    page.findChild<QPushButton*>(QStringLiteral("Button69"))->click();
    EXPECT_EQ(listed(), QStringList{"R1/3"});

    selectShownRows({0});
    home.prompts().answerQuestion(true);
    page.findChild<QPushButton*>(QStringLiteral("Button69"))->click();
    // Once the last line is paid the list is empty, and the contract is marked finished with
    // FinStu 1.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select FinStu from TRZMain where BillID='R1'")),
              QStringLiteral("1"));
}

TEST_F(PaymentSchedulePageTest, FiltersNarrowTheList) {
    auto* lender = page.findChild<QLineEdit*>(QStringLiteral("EditClientName1RZ"));
    // The lender box matches the code QE and is applied by Return; a name matching no lender
    // empties the list.
    lender->setText(QStringLiteral("QE"));
    QTest::keyClick(lender, Qt::Key_Return);
    EXPECT_EQ(listed().size(), 3);
    lender->setText(QStringLiteral("赵"));
    QTest::keyClick(lender, Qt::Key_Return);
    EXPECT_TRUE(listed().isEmpty());
    lender->clear();
    page.findChild<QDateEdit*>(QStringLiteral("dtCKStartRZ"))->setDate(QDate(2026, 3, 1));
    page.findChild<QPushButton*>(QStringLiteral("Button20"))->click();
    EXPECT_EQ(listed(), (QStringList{"R1/2", "R1/3"}));
    page.findChild<QCheckBox*>(QStringLiteral("chkIncludeOldRZ"))->click();
    EXPECT_EQ(listed().size(), 3);
}
