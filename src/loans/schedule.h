#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "frame/process_state.h"
#include "loans/loan_records.h"

namespace kelvane {

// The seven repayment methods, one per button of the loan editor.
enum class ScheduleMethod {
    Once,                     // Button6 "一次归还本息"
    InterestFirst,            // Button13 "一次性先付息"
    EqualPrincipal,           // Button1 "等额本金-后付"
    EqualPrincipalAdvance,    // Button7 "等额本金-先付"
    Annuity,                  // Button5 "等额本息"
    PeriodicInterest,         // Button11 "分期付息-后息"
    PeriodicInterestAdvance,  // Button12 "分期付息-先息"
};

// The seven methods in the order of the editor's buttons.
inline constexpr ScheduleMethod kScheduleMethods[] = {ScheduleMethod::Once,
                                                      ScheduleMethod::InterestFirst,
                                                      ScheduleMethod::EqualPrincipal,
                                                      ScheduleMethod::EqualPrincipalAdvance,
                                                      ScheduleMethod::Annuity,
                                                      ScheduleMethod::PeriodicInterest,
                                                      ScheduleMethod::PeriodicInterestAdvance};

// Items of the dialog's style box cmbHDStyle.
enum ScheduleStyle { StyleEqualPrincipal = 0, StyleAnnuity = 1, StyleInterestOnly = 2 };

// Messages of schedule generation, shared with the dialog.
inline const QString kNoCustomPeriod = QStringLiteral("你选择自定义还款周期，但没指定具体周期！");
inline const QString kAnnuityNotTiered = QStringLiteral("等额本息不采用分档计息！");
inline const QString kShorterThanMonth = QStringLiteral("借贷周期小于1月，请使用日利率！");
inline const QString kShorterThanQuarter = QStringLiteral("借贷周期小于1季度，请使用日/月利率！");
inline const QString kShorterThanYear =
    QStringLiteral("借贷周期小于1年，将按年息/365*天数计算利息！");
inline const QString kClearUnpaidQuestion = QStringLiteral(
    "未归还的约定，是否清除掉？\n注意，如果先付息和后付息交叉,原来是先付息，新的为后付息，"
    "需要手工调整第一期的利息[其他功能-调整应还利息]。");
inline const QString kFirstDateTooEarly =
    QStringLiteral("首次归还日期不能小于放款日期，或最近的还款日期！");
inline const QString kNoPeriodCount = QStringLiteral("分期数必须至少为1期！");

// The most lines a loan's schedule may hold: ten years of daily instalments
// (3,653 days) fit, every real loan is far shorter, and a typing slip in a
// date or a count cannot build millions of lines.
inline constexpr int kMaxScheduleLines = 3660;
inline const QString kTooManyLines =
    QStringLiteral("还款约定最多%1期，请减少分期数或选择更长的还贷周期！").arg(kMaxScheduleLines);
inline const QString kBeyondLatestDate =
    QStringLiteral("还款日期将超过9999-12-31，请缩短借款期限或减少分期数！");

// The loan editor's inputs a schedule is built from.
struct LoanTerms {
    QDate JDStart;  // dtJDStart
    QDate JDEnd;    // dtJDEnd
    double Total = 0;
    int LLType = UnitMonth;
    double LLRate = 0;  // percent per LLType unit
    int StepSays = 0;   // custom period N of the loan
    int FDJX = 0;
    bool SRJX = false;    // first day bears interest
    int monthLXType = 0;  // TPara.MonthLXType
};

// What TfrmDKSet is shown with and gives back.
struct ScheduleParameters {
    int style = StyleEqualPrincipal;
    int unit = UnitMonth;       // cmbZQ
    int count = 1;              // cmbFQCount
    QDate date;                 // in: the base date (last date covered); out: the first due date
    int stepDays = 0;           // EditStepSays of the dialog
    bool hasKeptLines = false;  // enables the first-date picker
    bool monthly = false;       // unit fixed to month
};

// The questions a run may put to the operator.
struct ScheduleDialogs {
    std::function<bool()> askClearUnpaid;                    // Yes clears the unpaid tail
    std::function<bool(ScheduleParameters&)> askParameters;  // false when cancelled
    // Whether monthly interest is to fall on the settlement day (none: No).
    std::function<bool(int day)> askSettlementDay;
};

// Where the schedules of loans and of financing contracts differ; everything
// else, the interest of a period and the stepping of dates included, is one rule.
struct ScheduleRules {
    // The one-off methods refuse terms shorter than these (days), and warn below
    // a year.
    int shortestMonthTerm = 27;
    int shortestQuarterTerm = 89;
    int shortestYearTerm = 359;
    // "一次性先付息" dates its interest line on the start date even when paid
    // lines remain.
    bool interestLineOnStartDate = false;
    // "分期付息-后息" steps every instalment from the base date instead of taking
    // the dialog's first date.
    bool periodicStepsFromBase = false;
    // "等额本金-后付" counts a new schedule's first interest from the start date
    // itself rather than the day before.
    bool equalPrincipalFromStartDate = false;
    // Day of month on which monthly interest-only schedules may settle (0: none);
    // with it the last instalment falls on the maturity date when there is one.
    int settlementDay = 0;
    bool hasMaturity = true;
};

// Answers for runs without an operator (scripts, generated data): Yes to the
// clearing and settlement-day questions, and the dialog accepted with its proposed first date,
// changing only the count and unit given.
ScheduleDialogs acceptedDialogs(std::optional<int> count = std::nullopt,
                                std::optional<int> unit = std::nullopt);

struct ScheduleOutcome {
    enum Result { Done, Refused, Cancelled };
    Result result = Done;
    QString refusal;      // the message of a refusal
    QStringList notices;  // shown to the operator, generation went on
    QDate JDEnd;          // the due date, pushed out to the last line's date
};

// Runs a method on the editor's lines: may clear the unpaid tail, appends the
// new lines and updates the schedule state. Cancelling the dialog keeps a
// clearing already done, as the editor always did; a refusal leaves the lines
// and the state as they were. Terms out of range, more than kMaxScheduleLines
// lines, a date past kLatestDate and amounts that are not finite are refused.
ScheduleOutcome generateSchedule(ScheduleMethod method, const LoanTerms& terms,
                                 QList<LoanLine>& lines, ScheduleState& state,
                                 const ScheduleDialogs& dialogs,
                                 const ScheduleRules& rules = ScheduleRules());

// Next due date after `date` for a unit; monthly dates take their day from the
// anchor date (one day earlier when interest is paid in arrears).
QDate GetNextDate(int unit, const QDate& date, const ScheduleState& state);

// The loan editor's month-term box: the due date `months` months after the
// loan date, stepped month by month like a schedule; the loan date becomes the
// anchor.
QDate monthTermEnd(const QDate& start, int months, ScheduleState& state);

// The dialog's own rule: as GetNextDate, but a month keeps the base date's day.
QDate dialogNextDate(int unit, const QDate& base, int stepDays);

// Nominal length of a unit in days, for counting periods.
int unitDays(int unit, int stepDays);

// Rate conversion: a rate per loan unit to percent per month, and back to a unit.
double monthlyRate(int unit, double rate, int stepDays);
double rateInUnit(int unit, double monthly, int stepDays);

bool paysInAdvance(ScheduleMethod method);

}  // namespace kelvane
