/*
 * Drives the repayment dialogs through QTest: the line editor, the repayment entry, the number
 * input and the early-repayment dialog. Widgets are found by object name, fields are rewritten
 * with retype and buttons clicked with press. Messages go to the TempHome's prompt recorder, which
 * checks clear first where they count. The Ask* and InputAFloat helpers run modally, so a
 * zero-delay timer finds the active modal widget once the dialog's loop has started and clicks
 * through it. The test then checks what the helper returned and wrote back.
 */
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "example_loan.h"
#include "loans/early_repayment_dialog.h"
#include "loans/input_float_dialog.h"
#include "loans/line_editor_dialog.h"
#include "loans/repayment_dialog.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using test::child;

namespace {

// Select-all and Backspace clear the field by key events, then the text is typed key by key, so
// the dialog sees the whole change as user editing.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The ASSERT returns from this helper, so a missing button fails the test without a click.
void press(QWidget& dialog, const char* name) {
    QAbstractButton* b = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// A month at 2 % on 1000 from 2024-02-09 to 2024-03-10: 20 of interest.
LineEditorInput monthLine() {
    LineEditorInput in;
    in.LLType = UnitMonth;
    in.rate = 2;
    in.principal = 1000;
    in.loanTotal = 3000;
    // 2024-02-09 to 2024-03-10 spans 30 days (February has 29), the full month that the 15-day
    // test halves.
    in.previousDate = QDate(2024, 2, 9);
    in.date = QDate(2024, 3, 10);
    return in;
}

// The entry dialog shows PayBJ + PayLX + YCGHLX as due: 1000 + 60 + 5 = 1065; BJLift appears as
// the remaining 2000.00.
RepaymentDue lineDue() {
    RepaymentDue due;
    due.BJLift = 2000;
    due.PayBJ = 1000;
    due.PayLX = 60;
    due.YCGHLX = 5;
    return due;
}

}  // namespace

// Each test gets its own TempHome, which records the prompts the dialogs raise.
class RepaymentDialogs : public ::testing::Test {
  protected:
    test::TempHome home;
};

TEST_F(RepaymentDialogs, LineEditorChecksTheAmountAgainstInterestAndPrincipal) {
    TfrmDKYDEdit dialog(monthLine());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增/修改贷款/融资约定"));
    auto* lx = child<QLineEdit>(&dialog, "EditLX");
    auto* total = child<QLineEdit>(&dialog, "EditTotal");
    EXPECT_EQ(child<QLineEdit>(&dialog, "EditBJTotal")->text(), "1000.00");
    EXPECT_FALSE(child<QDateEdit>(&dialog, "dtLastDate")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&dialog, "EditLLRate")->isEnabled());
    EXPECT_EQ(child<QLabel>(&dialog, "lblHint")->text(), QString());
    EXPECT_EQ(lx->text(), "20.00");

    // SpeedButton1 sets the amount to principal plus interest (1020.00); SpeedButton2 sets it to
    // the interest alone (20.00).
    press(dialog, "SpeedButton1");
    EXPECT_EQ(total->text(), "1020.00");
    press(dialog, "SpeedButton2");
    EXPECT_EQ(total->text(), "20.00");

    // The amount must lie between the interest (20) and principal plus interest (1020), with both
    // bounds allowed; the refused cases come first, so only the last click leaves the dialog
    // accepted.
    const struct {
        const char* typed;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"19.99", "归还金额至少需大于等于产生的利息额度！"},
        {"1020.01", "归还金额不能大于本金+利息的金额！"},
        {"1020.00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        home.prompts().clear();
        retype(total, QString::fromLatin1(c.typed));
        press(dialog, "cmdEnsure");
        EXPECT_EQ(home.prompts().messages(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message == nullptr);
    }
    const LineEditorValues v = dialog.values();
    EXPECT_DOUBLE_EQ(v.interest, 20);
    EXPECT_DOUBLE_EQ(v.amount, 1020);
    EXPECT_EQ(v.date, QDate(2024, 3, 10));
}

TEST_F(RepaymentDialogs, LineEditorDateButtonsAndPaste) {
    TfrmDKYDEdit dialog(monthLine());
    dialog.show();
    auto* lx = child<QLineEdit>(&dialog, "EditLX");
    auto* date = child<QDateEdit>(&dialog, "dtGH");
    EXPECT_EQ(child<QToolButton>(&dialog, "SpeedButton3")->toolTip(),
              QStringLiteral("归还日期=上期日期，一般用于提前计算利息后，定位提前付息日期"));
    // Feb 9 to Feb 24 is 15 days, half of the 30-day month, so the interest is half of 20.
    date->setDate(QDate(2024, 2, 24));  // 15 days: half a month, by the day
    EXPECT_EQ(lx->text(), "10.00");
    // SpeedButton3 moves the date back to the previous line's date, so no days bear interest.
    press(dialog, "SpeedButton3");
    EXPECT_EQ(date->date(), QDate(2024, 2, 9));
    EXPECT_EQ(lx->text(), "0.00");

    QApplication::clipboard()->setText(QStringLiteral("12.5"));
    // SpeedButton5 pastes clipboard text that parses as a number as it is; other text gives "0"
    // and a message.
    press(dialog, "SpeedButton5");
    EXPECT_EQ(lx->text(), "12.5");
    EXPECT_TRUE(home.prompts().messages().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    press(dialog, "SpeedButton5");
    EXPECT_EQ(lx->text(), "0");
    EXPECT_EQ(home.prompts().messages(), QStringList{QStringLiteral("您粘贴的数据不是数值！")});
    lx->setText(QStringLiteral("33.00"));
    // SpeedButton4 copies the interest field's text to the clipboard.
    press(dialog, "SpeedButton4");
    EXPECT_EQ(QApplication::clipboard()->text(), "33.00");
}

// "首尾计息" on the first line: the hint and one more interest day.
TEST_F(RepaymentDialogs, FirstDayFlagAddsTheHintAndADay) {
    // From 2024-01-10 to 2024-02-09 is 30 days, so 3000 at 2 % a month gives 60; the first-day
    // flag adds one day at 2/30 % on 3000, which is 2, giving 62.
    for (const bool firstDay : {false, true}) {
        SCOPED_TRACE(firstDay);
        LineEditorInput in = monthLine();
        in.monthLXType = 1;  // actual days, so one day shows in the interest
        in.firstDay = firstDay;
        in.previousDate = QDate(2024, 1, 10);
        in.date = QDate(2024, 2, 9);
        in.principal = 3000;
        TfrmDKYDEdit dialog(in);
        dialog.show();
        EXPECT_EQ(child<QLabel>(&dialog, "lblHint")->text(),
                  firstDay ? QStringLiteral("采用首日计息，多计算1天利息！") : QString());
        EXPECT_EQ(child<QLineEdit>(&dialog, "EditLX")->text(), firstDay ? "62.00" : "60.00");
    }
}

TEST_F(RepaymentDialogs, AskLineEditorReturnsTheConfirmedValues) {
    // Fires once AskDKYDEdit's modal loop runs; an ASSERT inside the lambda only leaves the
    // lambda.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmDKYDEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        press(*dialog, "SpeedButton1");
        press(*dialog, "cmdEnsure");
    });
    LineEditorValues v;
    ASSERT_TRUE(AskDKYDEdit(nullptr, monthLine(), v));
    EXPECT_DOUBLE_EQ(v.amount, 1020);
    EXPECT_DOUBLE_EQ(v.interest, 20);

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmDKYDEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        press(*dialog, "cmdCancel");
    });
    // Cancelling makes the helper return false.
    EXPECT_FALSE(AskDKYDEdit(nullptr, monthLine(), v));
}

// Both mode buttons are disabled: the mode follows the amount typed. Below what is due means a
// part repayment; the exact amount means full; more than due is reset to the due amount with
// kPayMoreEarly.
TEST_F(RepaymentDialogs, RepaymentEntrySwitchesModeByTheAmount) {
    TfrmDKGHEn dialog(lineDue());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("贷款归还确认"));
    auto* total = child<QLineEdit>(&dialog, "EditTotal");
    auto* fee = child<QLineEdit>(&dialog, "EditOutTimeCust");
    auto* full = child<QRadioButton>(&dialog, "rbBB");
    auto* part = child<QRadioButton>(&dialog, "rbBF");
    auto* due = child<QLabel>(&dialog, "lblYHTotal");
    EXPECT_EQ(child<QLabel>(&dialog, "lblBJLift")->text(), "2000.00");
    EXPECT_EQ(child<QLabel>(&dialog, "lblHasGH")->text(), QStringLiteral("已归还：0.00"));
    EXPECT_EQ(due->text(), "1065.00");
    EXPECT_EQ(total->text(), "1065.00");
    EXPECT_TRUE(full->isChecked());
    EXPECT_FALSE(full->isEnabled());
    EXPECT_FALSE(part->isEnabled());

    const struct {
        const char* typed;
        bool partial;
        const char* shown;  // the amount field afterwards
        bool warned;
    } cases[] = {
        {"100", true, "100", false},
        {"1065", false, "1065", false},  // the exact amount is a full repayment
        {"1065.01", false, "1065.00", true},
        {"1064.99", true, "1064.99", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        home.prompts().clear();
        retype(total, QString::fromLatin1(c.typed));
        EXPECT_EQ(part->isChecked(), c.partial);
        EXPECT_EQ(full->isChecked(), !c.partial);
        EXPECT_EQ(total->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(home.prompts().messages(), c.warned ? QStringList{kPayMoreEarly} : QStringList{});
    }

    // A fee raises what is due and puts the amount back to it.
    retype(fee, QStringLiteral("10"));
    // A fee of 10 raises the due amount to 1065 + 10 = 1075, and the amount is reset to match,
    // which makes it a full repayment again.
    EXPECT_EQ(due->text(), "1075.00");
    EXPECT_EQ(total->text(), "1075.00");
    EXPECT_TRUE(full->isChecked());

    home.prompts().clear();
    // A zero amount is refused with kEnterPaidAmount and the dialog stays unaccepted.
    retype(total, QStringLiteral("0"));
    press(dialog, "cmdEnsure");
    EXPECT_EQ(home.prompts().messages(), QStringList{kEnterPaidAmount});
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    retype(total, QStringLiteral("300"));
    press(dialog, "cmdEnsure");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const RepaymentEntry e = dialog.entry();
    EXPECT_DOUBLE_EQ(e.amount, 300);
    EXPECT_EQ(e.mode, RepayInPart);
    EXPECT_DOUBLE_EQ(e.fee, 10);
    // The date is never set here, so the entry carries today's date.
    EXPECT_EQ(e.date.date(), QDate::currentDate());
}

// 30 already received and a fee of 2.5 shown up front; accepting as is books 1065 + 2.5 − 30 =
// 1037.5 as a full repayment.
TEST_F(RepaymentDialogs, RepaymentEntryCountsWhatWasAlreadyReceived) {
    RepaymentDue d = lineDue();
    d.GHTotal = 30;
    d.OutTimeCust = 2.5;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmDKGHEn*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(child<QLabel>(dialog, "lblHasGH")->text(), QStringLiteral("已归还：30.00"));
        EXPECT_EQ(child<QLineEdit>(dialog, "EditOutTimeCust")->text(), "2.50");
        press(*dialog, "cmdEnsure");
    });
    RepaymentEntry e;
    ASSERT_TRUE(AskDKGHEn(nullptr, d, e));
    EXPECT_DOUBLE_EQ(e.amount, 1037.5);
    EXPECT_EQ(e.mode, RepayInFull);
    EXPECT_DOUBLE_EQ(e.fee, 2.5);
}

TEST_F(RepaymentDialogs, InputAFloatReadsBackTheNormalisedNumber) {
    const struct {
        bool confirm;
        const char* typed;
        double value;
    } cases[] = {{true, "45.6", 45.6}, {true, "", 0}, {false, "99", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // c is captured by reference; the timer fires inside InputAFloat's loop, while c is still
        // alive.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<TfrmInputAFloat*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("请输入新的利息金额"));
            auto* edit = child<QLineEdit>(dialog, "EditFloat");
            // The starting value 12.345 is shown rounded to two decimals.
            EXPECT_EQ(edit->text(), "12.35");
            retype(edit, QString::fromLatin1(c.typed));
            press(*dialog, c.confirm ? "cmdEnsure" : "cmdCancel");
        });
        double value = 12.345;
        EXPECT_EQ(InputAFloat(nullptr, QStringLiteral("请输入新的利息金额"),
                              QStringLiteral("99999999.99"), value),
                  c.confirm);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST_F(RepaymentDialogs, EarlyRepaymentDialogOffersTheDayRateInterest) {
    const LoanTerms t = test::exampleLoan();
    LoanLine first;
    first.YDDate = QDate(2024, 2, 9);
    first.BJLift = 3000;
    first.PayBJ = 1000;
    first.GHStu = Repaid;
    // Remaining principal 2000, proposed interest 28.4 and date 2024-03-01, after one repaid line
    // due 2024-02-09.
    TfrmTQGHEdit dialog(earlyRepaymentContext(t), 2000, 28.4, QDate(2024, 3, 1), {first});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("提前归还/支付确认"));
    auto* total = child<QLineEdit>(&dialog, "EditTotal");
    auto* interest = child<QLineEdit>(&dialog, "EditGHLX");
    auto* principal = child<QLineEdit>(&dialog, "EditGHBJ");
    auto* memo = child<QPlainTextEdit>(&dialog, "MemoLX");
    EXPECT_EQ(child<QLabel>(&dialog, "lblGHLX")->text(), "28.40");
    EXPECT_EQ(total->text(), "2028.40");
    // Recomputed on showing; the principal part stops at what is left, the rest
    // of the total stays interest.
    EXPECT_EQ(interest->text(), "28.40");
    EXPECT_EQ(principal->text(), "2000.00");
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("利息累计：88")));

    // A later date: 30 days since the repaid line.
    child<QDateEdit>(&dialog, "dtRec")->setDate(QDate(2024, 3, 10));
    // 2024-02-09 to 2024-03-10 is 30 days: 2000 × 2/30 % × 30 = 40; the total stays 2028.40, so
    // the principal drops to 1988.40.
    EXPECT_EQ(interest->text(), "40.00");
    EXPECT_EQ(principal->text(), "1988.40");
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("利息累计：100")));

    // Leaving the principal sets the total; leaving the total sets the principal.
    retype(principal, QStringLiteral("2000"));
    // Emitted by hand because typing keys does not leave the field; principal 2000 + interest 40
    // gives 2040.
    Q_EMIT principal->editingFinished();
    EXPECT_EQ(total->text(), "2040.00");
    retype(total, QStringLiteral("1000"));
    Q_EMIT total->editingFinished();
    // Total 1000 − interest 40 leaves 960 of principal.
    EXPECT_EQ(principal->text(), "960.00");

    // A principal typed above what is left is refused.
    retype(principal, QStringLiteral("2000.01"));
    Q_EMIT principal->editingFinished();
    // 2000.01 is above the 2000 left, so OK is refused with kPrincipalAboveRemaining.
    press(dialog, "cmdEnsure");
    EXPECT_EQ(home.prompts().messages(), QStringList{kPrincipalAboveRemaining});

    retype(total, QStringLiteral("0"));
    press(dialog, "cmdEnsure");
    // The prompts were not cleared, so the second refusal is added after the first.
    EXPECT_EQ(home.prompts().messages(), (QStringList{kPrincipalAboveRemaining, kEnterPaidAmount}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(RepaymentDialogs, AskEarlyRepaymentReturnsTheBookedValues) {
    const LoanTerms t = test::exampleLoan();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmTQGHEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        press(*dialog, "cmdEnsure");
    });
    double principal = 3000;
    double interest = 42;
    QDate date(2024, 1, 31);
    // Principal, interest and date are in/out arguments; accepting without edits must leave them
    // as given.
    ASSERT_TRUE(AskTQGHEdit(nullptr, earlyRepaymentContext(t), principal, interest, date, {}));
    EXPECT_DOUBLE_EQ(interest, 42);  // 21 days at 2/30 % a day on 3000
    EXPECT_DOUBLE_EQ(principal, 3000);
    EXPECT_EQ(date, QDate(2024, 1, 31));
}
