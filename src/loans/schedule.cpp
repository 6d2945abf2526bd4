/*
 * Generates a loan's repayment schedule lines for each ScheduleMethod. generateSchedule snapshots
 * the lines and state. buildSchedule then checks the terms, runs either the single-period path
 * (Once, InterestFirst) or the dialog path, and checks the written lines. A refusal restores the
 * snapshot; a cancellation or a finished run keeps the changes. The dialog path asks through
 * ScheduleDialogs callbacks, and one writer per method appends lines through LineWriter.
 * ScheduleState holds the step days, the in-advance flag and the anchor that GetNextDate reads,
 * and it is shared by the writers and the date stepping.
 */
#include "loans/schedule.h"

#include <cmath>

#include "frame/date_text.h"
#include "frame/input_limits.h"
#include "frame/number_format.h"
#include "loans/interest.h"
#include "loans/loan_totals.h"

namespace kelvane {

namespace {

// A month's date with the day lowered to the month's last day when it does not
// exist (31 -> 30 -> 29 -> 28).
QDate clampedDate(int year, int month, int day) {
    // For example, 2024, month 2, day 31 gives 2024-02-29.
    return QDate(year, month, qMin(day, QDate(year, month, 1).daysInMonth()));
}

QDate stepMonths(const QDate& date, int months, int day) {
    // Stepping from the 1st avoids addMonths clamping the day; the wanted day is applied after the
    // step. From 2024-01-31 with day 31, one month gives 2024-02-29 and two months give
    // 2024-03-31.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    return clampedDate(first.year(), first.month(), day);
}

bool isDialogMethod(ScheduleMethod method) {
    // Once and InterestFirst ask nothing and go through runSinglePeriod; every other method goes
    // through runWithDialog.
    return method != ScheduleMethod::Once && method != ScheduleMethod::InterestFirst;
}

int styleOf(ScheduleMethod method) {
    switch (method) {
        case ScheduleMethod::EqualPrincipal:
            return StyleEqualPrincipal;
        case ScheduleMethod::Annuity:
            return StyleAnnuity;
        default:
            // Every method that is neither equal principal nor annuity, the periodic-interest ones
            // included, gets the interest-only style.
            return StyleInterestOnly;
    }
}

// Appends lines to the editor's set the way every method writes them.
class LineWriter {
  public:
    LineWriter(QList<LoanLine>& lines, QDate& jdEnd) : lines_(lines), jdEnd_(jdEnd) {}

    void add(const QDate& date, double bjLift, double payBJ, double payLX, double payTotal,
             qint64 jxDays) {
        LoanLine l;
        // SortIdx numbers lines from 1 in append order and continues after any kept lines.
        l.SortIdx = int(lines_.size()) + 1;
        l.YDDate = date;
        // GHDate starts from the due date; applyRepayment later overwrites it with the actual
        // repayment date.
        l.GHDate = wallClock(date);
        l.BJLift = bjLift;
        l.PayBJ = payBJ;
        l.PayLX = payLX;
        l.PayTotal = payTotal;
        l.JXDays = int(jxDays);
        lines_.append(l);
        // JDEnd only moves later, so the outcome ends on the latest due date written or on the
        // terms' end, whichever is later.
        if (jdEnd_ < date)
            jdEnd_ = date;
    }

  private:
    QList<LoanLine>& lines_;
    QDate& jdEnd_;
};

struct Run {
    const LoanTerms& terms;
    const ScheduleRules& rules;
    QList<LoanLine>& lines;
    ScheduleState& state;
    ScheduleOutcome outcome;
    InterestBasis basis;

    // The outcome starts from the terms' end date. The basis copies what GetLX reads from the
    // terms: FDJX, the loan total, the step days and the month interest type.
    Run(const LoanTerms& t, const ScheduleRules& r, QList<LoanLine>& l, ScheduleState& s)
        : terms(t), rules(r), lines(l), state(s) {
        outcome.JDEnd = t.JDEnd;
        basis.FDJX = t.FDJX;
        basis.loanTotal = t.Total;
        basis.stepDays = t.StepSays;
        basis.monthLXType = t.monthLXType;
    }

    ScheduleOutcome refuse(const QString& message) {
        outcome.result = ScheduleOutcome::Refused;
        outcome.refusal = message;
        return outcome;
    }

    // Periods start at the loan start when no lines are kept, otherwise at the due date of the
    // last kept line.
    QDate lastDate() const { return lines.isEmpty() ? terms.JDStart : lines.last().YDDate; }
    // First day of interest: one day earlier when the first day counts.
    QDate firstStart(const QDate& d) const { return terms.SRJX ? d.addDays(-1) : d; }
};

// Button6 and Button13: one period over the whole term, at the loan's own unit.
ScheduleOutcome runSinglePeriod(ScheduleMethod method, Run& run) {
    const LoanTerms& t = run.terms;
    // State is set before the checks, so a refusal still leaves it changed until generateSchedule
    // restores it.
    run.state.StepDays = t.StepSays;
    run.state.PayInAdvance = paysInAdvance(method);
    // Without a period length the interest would be undefined.
    if (t.LLType == UnitCustom && t.StepSays == 0)
        return run.refuse(kNoCustomPeriod);
    // The term in days is compared with the rule thresholds. A year term that is too short only
    // adds a notice, and the schedule is still written.
    const qint64 d = t.JDStart.daysTo(t.JDEnd);
    const ScheduleRules& r = run.rules;
    if (d < r.shortestMonthTerm && (t.LLType == UnitMonth || t.LLType == UnitQuarter))
        return run.refuse(kShorterThanMonth);
    if (d < r.shortestQuarterTerm && t.LLType == UnitQuarter)
        return run.refuse(kShorterThanQuarter);
    if (d < r.shortestYearTerm && t.LLType == UnitYear)
        run.outcome.notices << kShorterThanYear;

    // Unpaid trailing lines are dropped without asking, unlike the dialog path;
    // principalToSchedule then gives what is left to schedule after the kept lines.
    removeUnpaidTail(run.lines);
    const double p = principalToSchedule(t.Total, run.lines);
    const QDate l = run.lastDate();
    const double lx = GetLX(t.LLType, p, run.firstStart(l), t.JDEnd, t.LLRate, run.basis);
    // The first day counts when SRJX is set. For example, 1 March to 31 March gives 30 days, or 31
    // with SRJX.
    const qint64 days = l.daysTo(t.JDEnd) + (t.SRJX ? 1 : 0);
    LineWriter out(run.lines, run.outcome.JDEnd);
    // Once writes a single line carrying principal and interest. InterestFirst writes an interest
    // line, dated by rule at the start or at the last kept date, and then a principal-only line at
    // the end.
    if (method == ScheduleMethod::Once) {
        out.add(t.JDEnd, p, p, lx, lx + p, days);
    } else {
        out.add(r.interestLineOnStartDate ? t.JDStart : l, p, 0, lx, lx, days);
        out.add(t.JDEnd, p, p, 0, p, 0);
    }
    return run.outcome;
}

// One interest period of a schedule: from `start` to the due date `end`.
struct Period {
    QDate start;
    QDate end;
};

// In arrears the first period ends on the dialog's first date and starts at the
// base (a day earlier when the first day counts on a new schedule); the others
// step from the previous due date.
QList<Period> arrearsPeriods(const Run& run, const ScheduleParameters& q, const QDate& base,
                             bool noLineBefore) {
    QList<Period> periods;
    periods.reserve(q.count);
    // For example, a new schedule with base 2024-01-14 and SRJX starts its first period on
    // 2024-01-13, which ends on the dialog date q.date.
    periods.append({noLineBefore ? run.firstStart(base) : base, q.date});
    for (int i = 1; i < q.count; ++i) {
        const QDate prev = periods.last().end;
        // Later periods ignore the dialog date and step with GetNextDate, which reads the shared
        // anchor and in-advance flag.
        periods.append({prev, GetNextDate(q.unit, prev, run.state)});
    }
    return periods;
}

// Due dates stepped from a date with GetNextDate, for the in-advance methods and
// the annuity; the dialog's first date is not used by them.
QList<Period> steppedPeriods(const Run& run, const ScheduleParameters& q, const QDate& from) {
    QList<Period> periods;
    periods.reserve(q.count);
    QDate prev = from;
    // Unlike arrearsPeriods, the first period starts at `from` itself and ends one step later.
    for (int i = 0; i < q.count; ++i) {
        const QDate next = GetNextDate(q.unit, prev, run.state);
        periods.append({prev, next});
        prev = next;
    }
    return periods;
}

void writeEqualPrincipal(Run& run, const ScheduleParameters& q, double p, double rate,
                         const QDate& base, bool noLineBefore) {
    LineWriter out(run.lines, run.outcome.JDEnd);
    // Principal is split equally, e.g. 12000 over 12 periods gives 1000 each. Remaining principal
    // runs 12000, 11000, and so on, and each period's interest is charged on that remainder.
    const double b = p / q.count;
    // The day before the start is the base of a new schedule; some rules count
    // the first interest from the start itself.
    const QDate from =
        run.rules.equalPrincipalFromStartDate && noLineBefore ? base.addDays(1) : base;
    const QList<Period> periods = arrearsPeriods(run, q, from, noLineBefore);
    for (int i = 0; i < q.count; ++i) {
        const Period& d = periods[i];
        const double bjLift = p - b * i;
        const double lx = GetLX(q.unit, bjLift, d.start, d.end, rate, run.basis);
        out.add(d.end, bjLift, b, lx, b + lx, d.start.daysTo(d.end));
    }
}

// Interest line at the start of a new schedule in advance: one nominal period.
void writeAdvanceInterestLine(Run& run, LineWriter& out, const ScheduleParameters& q, double p,
                              double rate, const QDate& l) {
    // Nominal length of one unit, e.g. 30 days for a month, rather than the calendar length to the
    // next due date.
    const int a = unitDays(q.unit, run.state.StepDays);
    const double lx = GetLX(q.unit, p, run.firstStart(l), l.addDays(a), rate, run.basis);
    out.add(l, p, 0, lx, lx, a + (run.terms.SRJX ? 1 : 0));
}

// The interest charged on a due date is that of the period ending there; the
// last line carries principal only.
void writeEqualPrincipalAdvance(Run& run, const ScheduleParameters& q, double p, double rate,
                                const QDate& l, bool noLineBefore) {
    LineWriter out(run.lines, run.outcome.JDEnd);
    const double b = p / q.count;
    // Only a new schedule gets the up-front interest line.
    if (noLineBefore)
        writeAdvanceInterestLine(run, out, q, p, rate, l);
    const QList<Period> periods = steppedPeriods(run, q, l);
    for (int k = 1; k <= q.count; ++k) {
        const Period& d = periods[k - 1];
        const double bjLift = p - b * (k - 1);
        const bool last = k == q.count;
        // With interest charged in advance, the last due date carries no interest and counts zero
        // days.
        const double lx = last ? 0 : GetLX(q.unit, bjLift, d.start, d.end, rate, run.basis);
        out.add(d.end, bjLift, b, lx, b + lx, last ? 0 : d.start.daysTo(d.end));
    }
}

// Annuity, always monthly: the last line takes what is left, and PayTotal is
// rounded to cents while principal and interest stay unrounded.
void writeAnnuity(Run& run, const ScheduleParameters& q, double p, double monthly,
                  const QDate& base) {
    LineWriter out(run.lines, run.outcome.JDEnd);
    // monthly is divided by 100 for the formula, and e * 100 passes the same figure back to GetLX.
    const double e = monthly / 100;
    // With no interest the instalment is the limit of the formula: P / n.
    double instalment = p / q.count;
    if (e != 0) {
        const double growth = std::pow(1 + e, q.count);
        // P·e·(1+e)^n / ((1+e)^n − 1). For example, P = 12000, e = 0.01 and n = 12 give about
        // 1066.19 a month.
        instalment = growth * p * e / (growth - 1);
    }
    double c = p;
    const QList<Period> periods = steppedPeriods(run, q, base);
    for (int i = 0; i < q.count; ++i) {
        const Period& d = periods[i];
        const double lx = GetLX(UnitMonth, c, d.start, d.end, e * 100, run.basis);
        const bool last = i == q.count - 1;
        // Principal is the instalment minus this period's interest, which GetLX computes from the
        // actual dates. The last line pays off whatever remains in c, plus its interest.
        const double payBJ = last ? c : instalment - lx;
        const double payTotal = last ? c + lx : instalment;
        out.add(d.end, c, payBJ, lx, roundForDisplay(payTotal, 2), d.start.daysTo(d.end));
        // c is the running remaining principal and becomes the next line's BJLift.
        c -= payBJ;
    }
}

// The month's settlement day, or the month's last day when it has fewer days.
QDate settlementDate(const QDate& month, int day) {
    return clampedDate(month.year(), month.month(), day);
}

// With a settlement day accepted, a new start off that day first gets an
// interest-only line up to the next settlement day, from which the instalments
// then step. Returns the date the instalments step from.
QDate settleFirst(Run& run, LineWriter& out, const ScheduleParameters& q, double p, double rate,
                  const QDate& base, const ScheduleDialogs& dialogs) {
    // Applies only with a configured settlement day, a monthly unit and acceptance through
    // askSettlementDay; a missing callback counts as no.
    const int day = run.rules.settlementDay;
    if (day == 0 || q.unit != UnitMonth || !dialogs.askSettlementDay ||
        !dialogs.askSettlementDay(day))
        return base;
    // Once the settlement day is accepted, later monthly steps are treated as in advance, so
    // GetNextDate keeps the anchor day instead of the day before it.
    run.state.PayInAdvance = true;
    const QDate start = run.terms.JDStart;
    // A start already on the settlement day needs no extra line.
    if (start.day() == day)
        return base;
    // If the settlement day is still ahead this month, it is used this month; otherwise it is
    // found from 30 days later. For example, with day 10, a start on 5 March gives 10 March and a
    // start on 20 March gives 10 April.
    const QDate s =
        start.day() < day ? settlementDate(start, day) : settlementDate(start.addDays(30), day);
    const double lx = GetLX(q.unit, p, run.firstStart(base), s, rate, run.basis);
    out.add(s, p, 0, lx, lx, base.daysTo(s) + (run.terms.SRJX ? 1 : 0));
    // Anchoring to s makes the later monthly steps land on the settlement day.
    run.state.AnchorDate = s;
    return s;
}

QList<Period> periodicPeriods(Run& run, LineWriter& out, const ScheduleParameters& q, double p,
                              double rate, const QDate& base, bool noLineBefore,
                              const ScheduleDialogs& dialogs) {
    // Without this rule, periodic interest uses the arrears periods and no settlement question is
    // asked.
    if (!run.rules.periodicStepsFromBase)
        return arrearsPeriods(run, q, base, noLineBefore);
    QList<Period> periods;
    periods.reserve(q.count);
    QDate prev = settleFirst(run, out, q, p, rate, base, dialogs);
    for (int i = 0; i < q.count; ++i) {
        // With a maturity rule and a settlement day, the last period ends on the loan's end date
        // instead of a stepped date.
        const bool onMaturity =
            i == q.count - 1 && run.rules.hasMaturity && run.rules.settlementDay != 0;
        const QDate next = onMaturity ? run.terms.JDEnd : GetNextDate(q.unit, prev, run.state);
        periods.append({prev, next});
        prev = next;
    }
    return periods;
}

void writePeriodicInterest(Run& run, const ScheduleParameters& q, double p, double rate,
                           const QDate& base, bool noLineBefore, const ScheduleDialogs& dialogs) {
    LineWriter out(run.lines, run.outcome.JDEnd);
    const QList<Period> periods =
        periodicPeriods(run, out, q, p, rate, base, noLineBefore, dialogs);
    for (int i = 0; i < q.count; ++i) {
        const Period& d = periods[i];
        // Every line charges interest on the full principal, and the principal is repaid whole on
        // the last line.
        const double payBJ = i == q.count - 1 ? p : 0;
        const double lx = GetLX(q.unit, p, d.start, d.end, rate, run.basis);
        out.add(d.end, p, payBJ, lx, payBJ + lx, d.start.daysTo(d.end));
    }
}

void writePeriodicInterestAdvance(Run& run, const ScheduleParameters& q, double p, double rate,
                                  const QDate& l, bool noLineBefore) {
    LineWriter out(run.lines, run.outcome.JDEnd);
    if (noLineBefore)
        writeAdvanceInterestLine(run, out, q, p, rate, l);
    const QList<Period> periods = steppedPeriods(run, q, l);
    for (int k = 1; k <= q.count; ++k) {
        const Period& d = periods[k - 1];
        // In advance, each due date but the last charges interest; the last repays principal only.
        if (k < q.count) {
            const double lx = GetLX(q.unit, p, d.start, d.end, rate, run.basis);
            out.add(d.end, p, 0, lx, lx, d.start.daysTo(d.end));
        } else {
            out.add(d.end, p, p, 0, p, 0);
        }
    }
}

// What the written lines break, or an empty text when they hold.
QString writtenLinesRefusal(const QList<LoanLine>& lines) {
    // The whole list is checked, kept lines included.
    if (lines.size() > kMaxScheduleLines)
        return kTooManyLines;
    for (const LoanLine& l : lines) {
        if (l.YDDate > kLatestDate)
            return kBeyondLatestDate;
        // Any non-finite amount on any line refuses the whole run.
        if (!std::isfinite(l.BJLift) || !std::isfinite(l.PayBJ) || !std::isfinite(l.PayLX) ||
            !std::isfinite(l.PayTotal))
            return kNotFiniteResult;
    }
    return QString();
}

// Terms the editor or a script passed in that no schedule can be built from.
QString termsRefusal(const LoanTerms& t) {
    // Checked before any dialog is shown, so terms out of range never lead to a question.
    if (!dateInRange(t.JDStart) || !dateInRange(t.JDEnd))
        return kDateOutOfRange;
    if (!amountInRange(t.Total))
        return kAmountOutOfRange;
    if (!rateInRange(t.LLRate))
        return kRateOutOfRange;
    return QString();
}

ScheduleOutcome runWithDialog(ScheduleMethod method, Run& run, const ScheduleDialogs& dialogs) {
    const LoanTerms& t = run.terms;
    ScheduleState& s = run.state;
    const bool annuity = method == ScheduleMethod::Annuity;
    const bool advance = paysInAdvance(method);
    // The terms' period length is only the starting value; the dialog may change it, and the
    // result is copied into state and basis afterwards.
    s.StepDays = t.StepSays;
    if (s.StepDays == 0 && t.LLType == UnitCustom)
        return run.refuse(kNoCustomPeriod);
    s.PayInAdvance = advance;
    // Annuity is refused when FDJX is non-zero.
    if (annuity && t.FDJX != 0)
        return run.refuse(kAnnuityNotTiered);
    // Annuity always offers 12 periods. Other methods divide the term by the unit's nominal days
    // and round half to even: 365 days in months gives 12.17, so 12, and 75 days gives 2.5, so 2.
    const int proposed = annuity ? 12
                                 : int(roundHalfEven(double(t.JDStart.daysTo(t.JDEnd)) /
                                                     unitDays(t.LLType, s.StepDays)));

    // Clearing unpaid lines is asked before the parameters; a later cancel keeps the removal.
    if (dialogs.askClearUnpaid())
        removeUnpaidTail(run.lines);

    const bool noLineBefore = run.lines.isEmpty();
    const QDate l = run.lastDate();
    QDate base = l;
    s.AnchorDate = l;
    // In arrears, a new schedule's base is the day before the start, and kept lines anchor on the
    // day after the last due date. With GetNextDate's one-day shift, a loan starting 15 January
    // gets its due dates on the 14th of each month.
    if (!advance) {
        if (noLineBefore)
            base = l.addDays(-1);
        else
            s.AnchorDate = l.addDays(1);
    }

    ScheduleParameters q;
    q.style = styleOf(method);
    // Annuity is monthly whatever the loan's unit is, and the unit is forced back to a month after
    // the dialog.
    q.unit = annuity ? int(UnitMonth) : t.LLType;
    q.count = proposed;
    q.date = base;
    q.stepDays = s.StepDays;
    q.hasKeptLines = !noLineBefore;
    q.monthly = annuity;
    if (!dialogs.askParameters(q)) {
        run.outcome.result = ScheduleOutcome::Cancelled;
        return run.outcome;
    }
    if (annuity)
        q.unit = UnitMonth;
    // From here on, the dialog's step days replace those of the terms for date stepping and
    // interest.
    s.StepDays = q.stepDays;
    run.basis.stepDays = q.stepDays;
    // A count of 0 or a custom period without days has no schedule to make.
    if (q.count < 1)
        return run.refuse(kNoPeriodCount);
    if (q.count > kMaxScheduleLines)
        return run.refuse(kTooManyLines);
    if (q.unit == UnitCustom && q.stepDays <= 0)
        return run.refuse(kNoCustomPeriod);

    const double p = principalToSchedule(t.Total, run.lines);
    // The loan's rate is first brought to a monthly rate, then into the schedule's unit; e.g. 6 a
    // year becomes 0.5 a month and 1.5 a quarter.
    const double m = monthlyRate(t.LLType, t.LLRate, t.StepSays);
    const double rate = rateInUnit(q.unit, m, q.stepDays);
    switch (method) {
        case ScheduleMethod::EqualPrincipal:
            writeEqualPrincipal(run, q, p, rate, base, noLineBefore);
            break;
        case ScheduleMethod::EqualPrincipalAdvance:
            writeEqualPrincipalAdvance(run, q, p, rate, l, noLineBefore);
            break;
        case ScheduleMethod::Annuity:
            // Annuity gets the monthly rate m instead of rate, because its unit is always a month.
            writeAnnuity(run, q, p, m, base);
            break;
        case ScheduleMethod::PeriodicInterest:
            writePeriodicInterest(run, q, p, rate, base, noLineBefore, dialogs);
            break;
        case ScheduleMethod::PeriodicInterestAdvance:
            writePeriodicInterestAdvance(run, q, p, rate, l, noLineBefore);
            break;
        // Once and InterestFirst do not reach this switch; isDialogMethod sends them to
        // runSinglePeriod.
        default:
            break;
    }
    return run.outcome;
}

// A run checked at both ends: the terms before anything is asked, the written
// lines before they are handed back.
ScheduleOutcome buildSchedule(ScheduleMethod method, const LoanTerms& terms, QList<LoanLine>& lines,
                              ScheduleState& state, const ScheduleDialogs& dialogs,
                              const ScheduleRules& rules) {
    Run run(terms, rules, lines, state);
    const QString badTerms = termsRefusal(terms);
    if (!badTerms.isEmpty())
        return run.refuse(badTerms);
    const ScheduleOutcome outcome =
        isDialogMethod(method) ? runWithDialog(method, run, dialogs) : runSinglePeriod(method, run);
    // Lines are checked only after a Done run; a refused or cancelled outcome passes through
    // unchanged.
    const QString badLines =
        outcome.result == ScheduleOutcome::Done ? writtenLinesRefusal(lines) : QString();
    if (badLines.isEmpty())
        return outcome;
    ScheduleOutcome refused;
    refused.result = ScheduleOutcome::Refused;
    refused.refusal = badLines;
    // The refusal drops the notices and the extended JDEnd and reports the terms' end instead;
    // generateSchedule restores the lines and state.
    refused.JDEnd = terms.JDEnd;
    return refused;
}

}  // namespace

bool paysInAdvance(ScheduleMethod method) {
    return method == ScheduleMethod::InterestFirst ||
           method == ScheduleMethod::EqualPrincipalAdvance ||
           method == ScheduleMethod::PeriodicInterestAdvance;
}

int unitDays(int unit, int stepDays) {
    // Nominal days per unit: a month is 30 and a quarter 91 whatever the calendar says, and a
    // custom unit uses stepDays.
    switch (unit) {
        case UnitDay:
            return 1;
        case UnitMonth:
            return 30;
        case UnitQuarter:
            return 91;
        case UnitYear:
            return 365;
        case UnitTenDays:
            return 10;
        case UnitFifteenDays:
            return 15;
        default:
            return stepDays;
    }
}

double monthlyRate(int unit, double rate, int stepDays) {
    // The inverse of rateInUnit, e.g. 0.02 a day gives 0.6 a month; a custom period of 10 days at
    // 1 gives 3 a month.
    switch (unit) {
        case UnitDay:
            return rate * 30;
        case UnitMonth:
            return rate;
        case UnitQuarter:
            return rate / 3;
        case UnitYear:
            return rate / 12;
        case UnitTenDays:
            return rate * 3;
        case UnitFifteenDays:
            return rate * 2;
        default:
            return rate * 30 / stepDays;
    }
}

double rateInUnit(int unit, double monthly, int stepDays) {
    switch (unit) {
        case UnitDay:
            return monthly / 30;
        case UnitMonth:
            return monthly;
        case UnitQuarter:
            return monthly * 3;
        case UnitYear:
            return monthly * 12;
        case UnitTenDays:
            return monthly / 3;
        case UnitFifteenDays:
            return monthly / 2;
        default:
            // For a custom period this equals monthly * stepDays / 30, undoing monthlyRate.
            return monthly / (30.0 / stepDays);
    }
}

QDate GetNextDate(int unit, const QDate& date, const ScheduleState& state) {
    switch (unit) {
        case UnitMonth: {
            // Before any method or the month-term box set an anchor, keep the date's day.
            int day = state.AnchorDate.isValid() ? state.AnchorDate.day() : date.day();
            // In arrears the due day is one before the anchor day, and 1 wraps to 31. An anchor on
            // the 1st therefore gives month ends, clamped by stepMonths.
            if (!state.PayInAdvance) {
                day -= 1;
                if (day == 0)
                    day = 31;
            }
            return stepMonths(date, 1, day);
        }
        case UnitQuarter:
            // Quarters and years keep the date's own day, clamped, so once a 31st drops to 30,
            // later steps start from the 30th.
            return stepMonths(date, 3, date.day());
        case UnitYear:
            return stepMonths(date, 12, date.day());
        default:
            // Other units add their nominal days.
            return date.addDays(unitDays(unit, state.StepDays));
    }
}

QDate monthTermEnd(const QDate& start, int months, ScheduleState& state) {
    // Overwrites the anchor with the start. With PayInAdvance false, a start on 15 January and 3
    // months give 14 April.
    state.AnchorDate = start;
    QDate end = start;
    for (int i = 0; i < months; ++i)
        end = GetNextDate(UnitMonth, end, state);
    return end;
}

QDate dialogNextDate(int unit, const QDate& base, int stepDays) {
    // The dialog's proposed first date keeps the base's own day, with no anchor or in-advance
    // shift; other units step with a fresh state that carries only StepDays.
    if (unit == UnitMonth)
        return stepMonths(base, 1, base.day());
    ScheduleState s;
    s.StepDays = stepDays;
    return GetNextDate(unit, base, s);
}

ScheduleDialogs acceptedDialogs(std::optional<int> count, std::optional<int> unit) {
    // Answers every question without a user. The given count and unit replace the proposals, the
    // unit only when the run is not monthly-only, and the first date becomes one step after the
    // proposed base.
    ScheduleDialogs dialogs;
    dialogs.askClearUnpaid = [] { return true; };
    dialogs.askSettlementDay = [](int) { return true; };
    dialogs.askParameters = [count, unit](ScheduleParameters& q) {
        if (count)
            q.count = *count;
        if (unit && !q.monthly)
            q.unit = *unit;
        q.date = dialogNextDate(q.unit, q.date, q.stepDays);
        return true;
    };
    return dialogs;
}

ScheduleOutcome generateSchedule(ScheduleMethod method, const LoanTerms& terms,
                                 QList<LoanLine>& lines, ScheduleState& state,
                                 const ScheduleDialogs& dialogs, const ScheduleRules& rules) {
    // Copies are kept so that a refusal from any stage, the late line check included, leaves lines
    // and state as they were.
    const QList<LoanLine> linesBefore = lines;
    const ScheduleState stateBefore = state;
    ScheduleOutcome outcome = buildSchedule(method, terms, lines, state, dialogs, rules);
    if (outcome.result == ScheduleOutcome::Refused) {
        lines = linesBefore;
        state = stateBefore;
    }
    return outcome;
}

}  // namespace kelvane
