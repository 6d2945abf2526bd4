/*
 * Drives the schedule-parameter dialog and the runScheduleMethod flow that opens it. base builds
 * the starting parameters: a three-period monthly equal-principal schedule from a given date, with
 * or without kept lines. The tests change widgets, click OK and read back parameters() or the
 * recorded prompts. The flow tests pre-answer the clearing question through the prompt recorder
 * and answer the modal dialog from a zero-delay timer.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "example_loan.h"
#include "frame/input_limits.h"
#include "frame/process_state.h"
#include "loans/schedule_dialog.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Reports a missing widget but still returns the lookup's result, null included.
template <typename T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// hasKeptLines decides whether the first date can be edited, as the first two tests show.
ScheduleParameters base(const QDate& date, bool kept = false) {
    ScheduleParameters p;
    p.style = StyleEqualPrincipal;
    p.unit = UnitMonth;
    p.count = 3;
    p.date = date;
    p.stepDays = 0;
    p.hasKeptLines = kept;
    return p;
}

}  // namespace

class ScheduleDialogTest : public ::testing::Test {
  protected:
    test::TempHome home;
};

TEST_F(ScheduleDialogTest, ProposesTheFirstDateAndChecksItsChoices) {
    TfrmDKSet dialog(base(QDate(2024, 1, 9)));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("贷款约定生成参数设置"));
    auto* style = child<QComboBox>(dialog, "cmbHDStyle");
    auto* first = child<QDateEdit>(dialog, "dtJDStart");
    auto* unit = child<QComboBox>(dialog, "cmbZQ");
    auto* days = child<QLineEdit>(dialog, "EditStepSays");
    auto* count = child<QComboBox>(dialog, "cmbFQCount");
    auto* typed = child<QLineEdit>(dialog, "EditTotal");
    auto* ok = child<QPushButton>(dialog, "cmdEnsure");
    EXPECT_FALSE(style->isEnabled());
    EXPECT_EQ(style->currentText(), QStringLiteral("等额本金"));
    EXPECT_FALSE(first->isEnabled());  // no kept line
    // The first date is proposed one period after the base: a month after 2024-01-09 is
    // 2024-02-09, a quarter is 2024-04-09, and a custom 20 days is 2024-01-29.
    EXPECT_EQ(first->date(), QDate(2024, 2, 9));
    EXPECT_EQ(count->currentText(), "3");
    // The count list offers 999 choices.
    EXPECT_EQ(count->count(), 999);
    EXPECT_FALSE(days->isEnabled());

    unit->setCurrentIndex(UnitQuarter);
    EXPECT_EQ(first->date(), QDate(2024, 4, 9));
    unit->setCurrentIndex(UnitCustom);
    EXPECT_TRUE(days->isEnabled());
    // A custom period without days is refused and the dialog stays open.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(home.prompts().messages(), QStringList{kNoCustomPeriod});
    EXPECT_TRUE(dialog.isVisible());
    days->clear();
    QTest::keyClicks(days, "20");
    EXPECT_EQ(first->date(), QDate(2024, 1, 29));

    // Typing a count selects it; an empty text means one period; 0 is refused.
    typed->clear();
    QTest::keyClicks(typed, "24");
    EXPECT_EQ(count->currentText(), "24");
    // Clearing the typed count turns it into "1" and selects the first entry.
    typed->selectAll();
    QTest::keyClick(typed, Qt::Key_Backspace);
    EXPECT_EQ(typed->text(), "1");
    EXPECT_EQ(count->currentIndex(), 0);
    typed->clear();
    // A count of 0 is refused with kNoPeriodCount.
    QTest::keyClicks(typed, "0");
    home.prompts().clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(home.prompts().messages(), QStringList{kNoPeriodCount});
    typed->clear();
    QTest::keyClicks(typed, "6");

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ScheduleParameters chosen = dialog.parameters();
    EXPECT_EQ(chosen.unit, UnitCustom);
    EXPECT_EQ(chosen.count, 6);
    EXPECT_EQ(chosen.stepDays, 20);
    EXPECT_EQ(chosen.date, QDate(2024, 1, 29));
}

TEST_F(ScheduleDialogTest, FirstDateMayNotLieMoreThanThirtyDaysBeforeTheBase) {
    TfrmDKSet dialog(base(QDate(2024, 3, 9), true));
    dialog.show();
    auto* first = child<QDateEdit>(dialog, "dtJDStart");
    EXPECT_TRUE(first->isEnabled());
    // 2024-02-07 is 31 days before 2024-03-09 (February 2024 has 29 days), one day too early.
    first->setDate(QDate(2024, 2, 7));
    QTest::mouseClick(child<QPushButton>(dialog, "cmdEnsure"), Qt::LeftButton);
    EXPECT_EQ(home.prompts().messages(), QStringList{kFirstDateTooEarly});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    first->setDate(QDate(2024, 2, 8));  // exactly 30 days before passes
    QTest::mouseClick(child<QPushButton>(dialog, "cmdEnsure"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The editor's journey: press a schedule button, answer the clearing question,
// accept the monthly dialog with another count, get the lines.
TEST_F(ScheduleDialogTest, ScheduleButtonAsksThenWritesTheLines) {
    // The annuity method fixes the period to monthly, which is why the unit list is disabled, and
    // shows its style; typing 3 yields three lines, the first paying 1040.26.
    LoanTerms t = test::exampleLoan();
    home.prompts().answerQuestion(true);
    bool sawMonthly = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmDKSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawMonthly = !child<QComboBox>(*dialog, "cmbZQ")->isEnabled();
        EXPECT_EQ(child<QComboBox>(*dialog, "cmbHDStyle")->currentText(),
                  QStringLiteral("等额本息"));
        auto* typed = child<QLineEdit>(*dialog, "EditTotal");
        typed->clear();
        QTest::keyClicks(typed, "3");
        QTest::mouseClick(child<QPushButton>(*dialog, "cmdEnsure"), Qt::LeftButton);
    });
    QList<LoanLine> lines;
    const ScheduleOutcome o = runScheduleMethod(nullptr, ScheduleMethod::Annuity, t, lines);
    EXPECT_EQ(o.result, ScheduleOutcome::Done);
    EXPECT_TRUE(sawMonthly);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_DOUBLE_EQ(lines[0].PayTotal, 1040.26);
    // The only prompt shown is the clearing question, which was answered yes beforehand.
    ASSERT_EQ(home.prompts().shown().size(), 1u);
    EXPECT_EQ(home.prompts().shown().front().text, kClearUnpaidQuestion);
    // The run records its anchor date and advance-payment flag in the shared process state.
    EXPECT_EQ(state().schedule.AnchorDate, QDate(2024, 1, 10));
    EXPECT_FALSE(state().schedule.PayInAdvance);

    // A refusal is shown to the operator and changes nothing.
    home.prompts().clear();
    t.FDJX = 1;
    // No timer is armed this time, so the tiered-rate refusal has to come before the dialog opens.
    EXPECT_EQ(runScheduleMethod(nullptr, ScheduleMethod::Annuity, t, lines).result,
              ScheduleOutcome::Refused);
    EXPECT_EQ(home.prompts().messages(), QStringList{kAnnuityNotTiered});
    EXPECT_EQ(lines.size(), 3);
}

// The windows take no date outside 1900-01-01 to 9999-12-31, and a schedule
// over the line limit is refused with a message and leaves the lines alone.
TEST_F(ScheduleDialogTest, DatesAndLinesStayWithinTheirLimits) {
    TfrmDKSet dialog(base(QDate(9999, 12, 20), true));
    auto* first = child<QDateEdit>(dialog, "dtJDStart");
    // One month after 9999-12-20 would fall in the year 10000, so the date is held at kLatestDate;
    // a date before the range goes up to kEarliestDate.
    EXPECT_EQ(first->date(), kLatestDate);  // one month on would be in 10000
    first->setDate(QDate(1, 1, 1));
    EXPECT_EQ(first->date(), kEarliestDate);

    LoanTerms t = test::exampleLoan();
    t.LLType = UnitDay;
    t.LLRate = 0.1;
    QList<LoanLine> lines;
    // 3000 repaid lines, one per day; 999 more requested on top must exceed the line limit.
    for (int i = 0; i < 3000; ++i)
        lines << test::loanLine(QDate(2014, 1, 1).addDays(i), 3000, 0, 1, Repaid);
    home.prompts().answerQuestion(true);
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<TfrmDKSet*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        auto* typed = child<QLineEdit>(*shown, "EditTotal");
        typed->clear();
        QTest::keyClicks(typed, "999");
        QTest::mouseClick(child<QPushButton>(*shown, "cmdEnsure"), Qt::LeftButton);
    });
    const ScheduleOutcome o = runScheduleMethod(nullptr, ScheduleMethod::EqualPrincipal, t, lines);
    EXPECT_EQ(o.result, ScheduleOutcome::Refused);
    EXPECT_EQ(home.prompts().messages(), QStringList{kTooManyLines});
    // The refused schedule leaves all 3000 lines in place.
    EXPECT_EQ(lines.size(), 3000);
}
