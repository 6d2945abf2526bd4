#pragma once

#include <QDate>
#include <QVariant>

#include <array>
#include <cmath>
#include <functional>

namespace kelvane {

class Database;

// Sums over schedule lines (loan or financing) split by what is due on a
// reference day, read in one pass inside the database. The reports describe
// each figure as a rule: which lines it takes and what it takes of them.
enum class When { Always, Due, NotDue };
enum class State {
    Any,
    Touched,  // repaid or partly repaid (GHStu<>0)
    Open,     // not fully repaid (GHStu<>1)
    Repaid,   // fully repaid (GHStu=1)
};
enum class Amount {
    AgreedPrincipal,  // PayBJ
    PaidPrincipal,    // GHBJ
    OpenPrincipal,    // PayBJ-GHBJ
    AgreedInterest,   // PayLX
    PaidInterest,     // GHLX
    OpenInterest,     // PayLX-GHLX
};

struct SummedField {
    When when;
    State state;
    Amount amount;
};

// A compensated sum (Neumaier), empty until a value is added: a figure over no
// line shows an empty value, not 0.
class Sum {
  public:
    void add(double x) {
        const double t = value_ + x;
        compensation_ += std::abs(value_) >= std::abs(x) ? (value_ - t) + x : (x - t) + value_;
        value_ = t;
        empty_ = false;
    }
    bool empty() const { return empty_; }
    double value() const { return value_ + compensation_; }
    // Null while empty.
    QVariant result() const;

  private:
    double value_ = 0;
    double compensation_ = 0;
    bool empty_ = true;
};

// The lines of a group (a party, the whole business), summed by kind: due or
// not, and unpaid, repaid or partly repaid. Any other state counts with the
// partly repaid ones, as neither unpaid nor repaid.
class LineTotals {
  public:
    void add(bool due, qint64 state, double agreedPrincipal, double paidPrincipal,
             double agreedInterest, double paidInterest) {
        Kind& kind = kinds_[std::size_t((due ? 3 : 0) + (state == 0 ? 0 : state == 1 ? 1 : 2))];
        kind.amounts[0].add(agreedPrincipal);
        kind.amounts[1].add(paidPrincipal);
        kind.amounts[2].add(agreedInterest);
        kind.amounts[3].add(paidInterest);
    }
    // A figure: null when no line of the group qualifies.
    QVariant field(const SummedField& rule) const;

  private:
    static constexpr int kKinds = 6;
    // Compensated: the whole business's lines make one group in the fund report.
    struct Kind {
        Sum amounts[4];  // agreed and paid principal, agreed and paid interest
        double amount(Amount a) const;
    };
    std::array<Kind, kKinds> kinds_;
};

// Passes every line of `linesTable` (TDKYDDetail or TRZDetail) to the totals
// `totalsOf` gives for its contract (nullptr: the line is not counted). A line
// is due when its agreed date is on or before `reference`. `totalsOf` is asked
// once for each run of lines of one contract.
bool sumScheduleLines(Database& db, const char* linesTable, const QDate& reference,
                      const std::function<LineTotals*(qint64 contract)>& totalsOf);

}  // namespace kelvane
