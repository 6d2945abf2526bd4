/*
 * Implements the single-line actions as plan, check and apply steps around dialogs the caller
 * shows. A plan function validates the request and fills a LineEditorInput for the line editor;
 * the caller shows the editor and passes the confirmed LineEditorValues to the matching apply
 * function. Check functions return a refusal text, empty when the action is allowed. appendLine
 * and changeLastLine both go through writeDues and may move JDEnd later.
 */
#include "loans/line_actions.h"

#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "loans/loan_totals.h"

namespace kelvane {

namespace {

// StepDays follows the editor's custom period; a custom unit needs one.
QString takeStepDays(const LoanTerms& terms, ScheduleState& schedule) {
    // StepDays is written before the check, so even a refused plan leaves the editor's period in
    // the schedule state.
    schedule.StepDays = terms.StepSays;
    if (terms.LLType == UnitCustom && schedule.StepDays == 0)
        return kNoCustomPeriod;
    return QString();
}

LineEditorInput inputFor(const LoanTerms& terms, const ScheduleState& schedule) {
    LineEditorInput in;
    in.FDJX = terms.FDJX;
    in.LLType = terms.LLType;
    in.rate = terms.LLRate;
    in.stepDays = schedule.StepDays;
    in.monthLXType = terms.monthLXType;
    in.loanTotal = terms.Total;
    return in;
}

// The columns "增加" and "修改" both write from the dialog's values.
void writeDues(LoanLine& line, const LineEditorInput& input, const LineEditorValues& values) {
    line.BJLift = input.principal;
    line.YDDate = values.date;
    line.PayLX = values.interest;
    line.PayBJ = values.amount - values.interest;
    line.PayTotal = values.amount;
    // JXDays counts from the previous date as given, without the first-day extra day.
    line.JXDays = int(input.previousDate.daysTo(values.date));
    // Rewriting the dues resets the overdue and extension state, so a changed line loses any
    // extension interest it carried.
    line.YQDealStu = 0;
    line.YCGHLXGHStu = 0;
    line.YCGHLX = 0;
}

void pushOutEnd(QDate& JDEnd, const QDate& date) {
    if (JDEnd < date)
        JDEnd = date;
}

bool validRow(const QList<LoanLine>& lines, int row) {
    return row >= 0 && row < lines.size();
}

}  // namespace

QString checkLineEditorAmounts(const LineEditorInput& input, const LineEditorValues& values) {
    if (values.amount < values.interest)
        return QStringLiteral("归还金额至少需大于等于产生的利息额度！");
    // In cents, so that 1020.01 against 1000 + 20 counts as the cent it shows.
    if (roundForDisplay(values.amount - (values.interest + input.principal), 2) >= 0.01)
        return QStringLiteral("归还金额不能大于本金+利息的金额！");
    return QString();
}

LineEditPlan planAppendLine(const LoanTerms& terms, const QList<LoanLine>& lines,
                            ScheduleState& schedule) {
    LineEditPlan plan;
    plan.refusal = takeStepDays(terms, schedule);
    if (plan.refused())
        return plan;
    plan.input = inputFor(terms, schedule);
    plan.input.principal = principalToSchedule(terms.Total, lines);
    // The first line starts at the loan start, and each later line starts at the last line's due
    // date. The proposed due date is one unit after that start.
    plan.input.previousDate = lines.isEmpty() ? terms.JDStart : lines.last().YDDate;
    plan.input.date = plan.input.previousDate.addDays(unitDays(terms.LLType, schedule.StepDays));
    // Only the very first line gets the extra first day, and only when the terms ask for it.
    plan.input.firstDay = lines.isEmpty() && terms.SRJX;
    return plan;
}

void appendLine(QList<LoanLine>& lines, const LineEditorInput& input,
                const LineEditorValues& values, QDate& JDEnd) {
    LoanLine line;
    // SortIdx is 1-based: the fourth line gets 4.
    line.SortIdx = int(lines.size()) + 1;
    writeDues(line, input, values);
    // The received date starts as the due date at midnight, with nothing received.
    line.GHDate = values.date.startOfDay();
    line.GHStu = Unpaid;
    line.GHTotal = 0;
    line.NeedGH = 0;
    line.OutTimeCust = 0;
    lines.append(line);
    pushOutEnd(JDEnd, values.date);
}

LineEditPlan planChangeLastLine(const LoanTerms& terms, const QList<LoanLine>& lines,
                                ScheduleState& schedule) {
    LineEditPlan plan;
    if (lines.isEmpty()) {
        plan.refusal = kNoLineToChange;
        return plan;
    }
    if (lines.last().GHStu == Repaid) {
        plan.refusal = kRepaidLineNotChangeable;
        return plan;
    }
    plan.refusal = takeStepDays(terms, schedule);
    if (plan.refused())
        return plan;
    plan.input = inputFor(terms, schedule);
    plan.input.principal = lines.last().BJLift;
    plan.input.date = lines.last().YDDate;
    // The previous date is the due date of the line before the last one, or the loan start when
    // only one line exists.
    plan.input.previousDate = lines.size() == 1 ? terms.JDStart : lines[lines.size() - 2].YDDate;
    plan.input.firstDay = false;
    return plan;
}

void changeLastLine(QList<LoanLine>& lines, const LineEditorInput& input,
                    const LineEditorValues& values, QDate& JDEnd) {
    if (lines.isEmpty())
        return;
    LoanLine& line = lines.last();
    line.SortIdx = int(lines.size());
    writeDues(line, input, values);
    // What is still owed is the new amount less what was already received. Example: 500 received
    // and a new amount of 500 leave 0, which makes the line repaid. A new amount below the
    // receipts leaves NeedGH negative and the status unchanged.
    line.NeedGH = values.amount - line.GHTotal;
    // Compared in cents: a line that has received exactly its new amount is
    // repaid, with its dues as received like every repaid line.
    if (roundForDisplay(line.NeedGH, 2) == 0) {
        line.NeedGH = 0;
        line.GHStu = Repaid;
        line.GHLX = line.PayLX;
        line.GHBJ = line.PayBJ;
    }
    pushOutEnd(JDEnd, values.date);
}

QString checkDeleteLastLine(const QList<LoanLine>& lines) {
    if (lines.isEmpty())
        return kNoLineToDelete;
    // Any status other than Unpaid refuses the deletion, not only Repaid.
    if (lines.last().GHStu != Unpaid)
        return kRepaidLineNotDeletable;
    return QString();
}

void deleteLastLine(QList<LoanLine>& lines) {
    if (!lines.isEmpty())
        lines.removeLast();
}

QString checkAdjustLine(const QList<LoanLine>& lines, int row) {
    if (!validRow(lines, row))
        return kNoLineToAdjust;
    if (lines[row].GHStu != Unpaid)
        return kOnlyUnpaidAdjustable;
    return QString();
}

QString adjustPrompt(LineAmount which) {
    switch (which) {
        case LineAmount::Interest:
            return QStringLiteral("请输入新的利息金额");
        case LineAmount::OverdueFee:
            return QStringLiteral("请输入新的预期手续费金额");
        case LineAmount::ExtensionInterest:
            break;
    }
    return QStringLiteral("请输入新的延期利息");
}

double lineAmount(const LoanLine& line, LineAmount which) {
    switch (which) {
        case LineAmount::Interest:
            return line.PayLX;
        case LineAmount::OverdueFee:
            return line.OutTimeCust;
        case LineAmount::ExtensionInterest:
            break;
    }
    return line.YCGHLX;
}

void adjustLine(LoanLine& line, LineAmount which, double value) {
    switch (which) {
        case LineAmount::Interest:
            line.PayLX = value;
            // PayTotal is rebuilt from the kept principal part, so the total moves with the new
            // interest.
            line.PayTotal = line.PayBJ + value;
            return;
        case LineAmount::OverdueFee:
            line.OutTimeCust = value;
            return;
        case LineAmount::ExtensionInterest:
            line.YCGHLX = value;
            return;
    }
}

QString checkChangeRemark(const QList<LoanLine>& lines, int row) {
    return validRow(lines, row) ? QString() : kNoLineToAdjust;
}

std::optional<QString> askLineRemark(QWidget* parent, const QList<LoanLine>& lines, int row) {
    const QString refusal = checkChangeRemark(lines, row);
    if (!refusal.isEmpty()) {
        prompts().message(parent, refusal, PromptService::Icon::Warning);
        return std::nullopt;
    }
    return prompts().text(parent, kRemarkPromptTitle, kRemarkPromptLabel, lines[row].Desp);
}

void clearUnpaidLines(QList<LoanLine>& lines, bool keepExtensionInterest) {
    // Stops at the first line from the end that is not unpaid, so unpaid lines before a repaid one
    // stay. Example: with lines Repaid, Unpaid, Unpaid with YCGHLX 5, Unpaid, keeping extension
    // interest removes only the last line; without it, all three unpaid lines go.
    while (!lines.isEmpty() && lines.last().GHStu == Unpaid &&
           !(keepExtensionInterest && lines.last().YCGHLX > 0))
        lines.removeLast();
}

}  // namespace kelvane
