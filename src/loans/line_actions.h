#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include "frame/process_state.h"
#include "loans/loan_records.h"
#include "loans/schedule.h"

class QWidget;

namespace kelvane {

// The loan editor's single-line actions on its in-memory lines: add, change and
// delete the last line, adjust a line's amounts and remark, clear unpaid lines.
// Nothing here touches the database; the lines reach it with the next save, and
// the caller recomputes the totals (loanTotals) after every change.

inline const QString kNoLineToChange = QStringLiteral("没有可修改的还贷记录！");
inline const QString kRepaidLineNotChangeable =
    QStringLiteral("没有可修改的还贷记录！已经归还的记录不能修改！");
inline const QString kNoLineToDelete = QStringLiteral("没有可删除的还贷记录！");
inline const QString kRepaidLineNotDeletable =
    QStringLiteral("没有可删除的还贷记录！已经归还的记录不能删除！");
inline const QString kDeleteLastLineQuestion = QStringLiteral(
    "您确认删除选定的还贷约定吗？\n注意：删除/修改始终修改删除最后一条，"
    "并不是您开始选择的那一条！");
inline const QString kNoLineToAdjust = QStringLiteral("没有需要调整的记录！");
inline const QString kOnlyUnpaidAdjustable = QStringLiteral("只有未归还的记录才能调整利息！");
inline const QString kRemarkPromptTitle = QStringLiteral("请输入新的备注信息");
inline const QString kRemarkPromptLabel = QStringLiteral("请输入新的备注信息：");
inline const QString kClearUnpaidLinesQuestion =
    QStringLiteral("您确认清除所有未确认为归还的约定吗？\n注意：产生延期利息的记录也会被清除掉！");
inline const QString kClearUnpaidWithoutExtensionQuestion =
    QStringLiteral("您确认清除所有未确认为归还的约定（不包含有延期利息的约定）吗？");

// What the line editor TfrmDKYDEdit is opened with.
struct LineEditorInput {
    int FDJX = 0;            // cmbFDJX, the principal basis
    int LLType = UnitMonth;  // cmbLLType
    double rate = 0;         // EditLLRate
    int stepDays = 0;        // StepDays of the schedule state, shown in EditStepSays
    int monthLXType = 0;     // TPara.MonthLXType, for the interest of the period
    double principal = 0;    // P, shown in EditBJTotal
    double loanTotal = 0;    // the loan amount (tier of the tiered basis)
    QDate previousDate;      // dtLastDate
    QDate date;              // dtGH: the proposed date
    bool firstDay = false;   // first-day flag: one more interest day and a hint
};

// What the line editor gives back when confirmed.
struct LineEditorValues {
    double interest = 0;  // EditLX
    double amount = 0;    // EditTotal
    QDate date;           // dtGH
};

// The line editor's confirmation check: the amount must cover the interest and
// may not exceed principal + interest by a cent or more. Empty when it passes.
QString checkLineEditorAmounts(const LineEditorInput& input, const LineEditorValues& values);

// A line action's plan: refused with a message, or the dialog to show.
struct LineEditPlan {
    QString refusal;  // non-empty: show it (warning) and stop
    LineEditorInput input;
    bool refused() const { return !refusal.isEmpty(); }
};

// Adding a line: takes StepDays from the editor (terms.StepSays) into
// `schedule`, refuses a custom unit without days, and proposes the line.
LineEditPlan planAppendLine(const LoanTerms& terms, const QList<LoanLine>& lines,
                            ScheduleState& schedule);
// Appends the confirmed line; pushes JDEnd out to its date when it falls later.
void appendLine(QList<LoanLine>& lines, const LineEditorInput& input,
                const LineEditorValues& values, QDate& JDEnd);

// Changing a line: always the last line, whichever line is selected. Refuses
// with no line or a repaid last line.
LineEditPlan planChangeLastLine(const LoanTerms& terms, const QList<LoanLine>& lines,
                                ScheduleState& schedule);
// Rewrites the last line; a line whose new amount equals what was already
// received on it becomes repaid.
void changeLastLine(QList<LoanLine>& lines, const LineEditorInput& input,
                    const LineEditorValues& values, QDate& JDEnd);

// The refusal for deleting the last line, empty when allowed.
QString checkDeleteLastLine(const QList<LoanLine>& lines);
void deleteLastLine(QList<LoanLine>& lines);

// The three amounts of the "其他功能" menu that can be adjusted on an unpaid line.
enum class LineAmount {
    Interest,           // "调整应还利息": PayLX (and PayTotal)
    OverdueFee,         // "调整逾期手续费": OutTimeCust
    ExtensionInterest,  // "调整延期利息": YCGHLX
};

// The refusal for adjusting line `row` (the grid's current line), empty when
// allowed.
QString checkAdjustLine(const QList<LoanLine>& lines, int row);
QString adjustPrompt(LineAmount which);
inline const QString kAdjustMask = QStringLiteral("99999999.99");
double lineAmount(const LoanLine& line, LineAmount which);
void adjustLine(LoanLine& line, LineAmount which, double value);

// The refusal of changing line `row`'s remark when there is no line to change,
// empty otherwise.
QString checkChangeRemark(const QList<LoanLine>& lines, int row);
// "修改备注": shows the refusal, or asks for line `row`'s new remark; nothing
// when refused or cancelled.
std::optional<QString> askLineRemark(QWidget* parent, const QList<LoanLine>& lines, int row);

// Removes lines from the end while the last one is unpaid; with keepExtensionInterest it also stops
// at an unpaid line carrying extension interest (YCGHLX above 0).
void clearUnpaidLines(QList<LoanLine>& lines, bool keepExtensionInterest);

}  // namespace kelvane
