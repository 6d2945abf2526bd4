/*
 * Evaluates figure rules against LineTotals and streams schedule lines into per-contract totals.
 * sumScheduleLines reads every line once, asks its caller for the LineTotals of each contract, and
 * adds the line to one of six kinds. field later sums the kinds a rule selects, reading one of the
 * four compensated sums or a difference of two.
 */
#include "workbench/statistics/line_sums.h"

#include "frame/database.h"
#include "frame/row_pass.h"

namespace kelvane {

namespace {

// A kind as LineTotals::add numbers them.
bool qualifies(const SummedField& rule, int kind) {
    // Kinds 3 to 5 are due, and kind % 3 gives the state: 0 unpaid, 1 repaid, 2 partly repaid or
    // any other value; for example kind 5 is a due, partly repaid line.
    const bool due = kind >= 3;
    const int state = kind % 3;
    if ((rule.when == When::Due && !due) || (rule.when == When::NotDue && due))
        return false;
    switch (rule.state) {
        case State::Any:
            return true;
        case State::Touched:
            return state != 0;
        case State::Open:
            return state != 1;
        case State::Repaid:
            return state == 1;
    }
    return false;
}

}  // namespace

QVariant Sum::result() const {
    return empty_ ? QVariant() : QVariant(value());
}

double LineTotals::Kind::amount(Amount a) const {
    switch (a) {
        case Amount::AgreedPrincipal:
            return amounts[0].value();
        case Amount::PaidPrincipal:
            return amounts[1].value();
        case Amount::OpenPrincipal:
            return amounts[0].value() - amounts[1].value();
        case Amount::AgreedInterest:
            return amounts[2].value();
        case Amount::PaidInterest:
            return amounts[3].value();
        case Amount::OpenInterest:
            return amounts[2].value() - amounts[3].value();
    }
    return 0;
}

QVariant LineTotals::field(const SummedField& rule) const {
    Sum sum;
    // A kind counts only once a line has been added to it; all four sums fill together, so
    // amounts[0] is enough to tell. If no kind qualifies, the result stays null.
    for (int k = 0; k < kKinds; ++k)
        if (qualifies(rule, k) && !kinds_[std::size_t(k)].amounts[0].empty())
            sum.add(kinds_[std::size_t(k)].amount(rule.amount));
    return sum.result();
}

bool sumScheduleLines(Database& db, const char* linesTable, const QDate& reference,
                      const std::function<LineTotals*(qint64 contract)>& totalsOf) {
    // A contract's lines mostly follow each other in the table.
    qint64 contract = -1;
    LineTotals* totals = nullptr;
    // The database compares the stored date text with the day after the
    // reference day: a line is due when its date is before it.
    return passRows(
        db,
        QStringLiteral("select %1(MainID, YDDate<?1, GHStu, PayBJ, GHBJ, PayLX, GHLX) from %2")
            .arg(QLatin1String(kEachRow), QLatin1String(linesTable)),
        {reference.addDays(1)}, [&](const PassedRow& line) {
            // totalsOf is called only when MainID changes; the starting -1 forces a lookup on the
            // first line.
            if (line.integer(0) != contract) {
                contract = line.integer(0);
                totals = totalsOf(contract);
            }
            if (totals)
                totals->add(line.integer(1) != 0, line.integer(2), line.real(3), line.real(4),
                            line.real(5), line.real(6));
        });
}

}  // namespace kelvane
