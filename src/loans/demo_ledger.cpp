#include "loans/demo_ledger.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/database.h"
#include "frame/date_text.h"
#include "frame/statement_cache.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_tables.h"
#include "ledger/posting.h"

namespace kelvane {

namespace {

// The kinds of event, in the order they go when they happen at the same moment:
// the opening adjustments before anything else.
enum Kind { Opening, LoanPayout, LoanRepayment, FinancingIn, FinancingPayment, KindCount };
// The largest sum paid in cash, and the most the cash box holds.
constexpr double kCashLimit = 20000;
constexpr double kCashCeiling = 500000;

// The movements of a contract (or an adjustment), as the posting routines word
// them: its own event (payout, receipt, adjustment) and the payments on its lines.
struct Source {
    TBankDetail own;
    TBankDetail paid;
    qint64 bankId = 0;  // adjustments only
};

struct Event {
    qint64 moment;  // yyyyMMddHHmmss: orders like the stored text
    int kind;
    qint64 id;   // the row that made it, for a stable order
    int source;  // index into the sources
    double amount;
    int slot = 0;  // the account
};

qint64 momentKey(const QString& text) {
    qint64 key = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c.isDigit()) {
            key = key * 10 + c.digitValue();
            if (++digits == 14)
                break;
        }
    }
    for (; digits < 14; ++digits)
        key *= 10;
    return key;
}

QDateTime momentOf(qint64 key) {
    const int second = int(key % 100), minute = int(key / 100 % 100), hour = int(key / 10000 % 100);
    const qint64 day = key / 1000000;
    return wallClock(QDate(int(day / 10000), int(day / 100 % 100), int(day % 100)),
                     QTime(hour, minute, second));
}

bool failed(Database& db, QString* error, const QString& what) {
    if (error)
        *error = what + QStringLiteral(": ") + db.lastErrorMessage();
    return false;
}

class DemoLedger {
  public:
    DemoLedger(Database& db, const QDate& today)
        : db_(db), before_(momentKey(today.addDays(1).toString(Qt::ISODate))) {}

    bool run(QString* error);

  private:
    bool readAccounts();
    // Contracts (or adjustments) with the event they make themselves; `sources`
    // remembers where each one's texts went.
    bool readContracts(const QString& sql, Kind kind, QHash<qint64, int>& sources);
    // Lines paid so far, each an event of its contract.
    bool readPaidLines(const QString& sql, Kind kind, const QHash<qint64, int>& sources);
    void add(const QString& moment, Kind kind, qint64 id, int source, double amount);
    const TBankDetail& movementOf(const Event& e) const {
        const Source& s = sources_[std::size_t(e.source)];
        return e.kind == LoanRepayment || e.kind == FinancingPayment ? s.paid : s.own;
    }
    double signedAmount(const Event& e) const {
        return movementOf(e).CustType == CashIncome ? e.amount : -e.amount;
    }
    void chooseAccounts();
    bool raiseOpenings();
    bool store();

    Database& db_;
    const qint64 before_;
    QList<qint64> accounts_;
    std::vector<Source> sources_;
    std::vector<Event> events_;
};

bool DemoLedger::readAccounts() {
    Statement st(db_, QStringLiteral("Select ID from TBank order by ID"));
    while (st.next())
        accounts_ << st.integer(0);
    return st.ok();
}

void DemoLedger::add(const QString& moment, Kind kind, qint64 id, int source, double amount) {
    const qint64 key = momentKey(moment);
    if (key < before_)
        events_.push_back({key, kind, id, source, amount});
}

bool DemoLedger::readContracts(const QString& sql, Kind kind, QHash<qint64, int>& sources) {
    // Columns: ID, moment, amount, BillID, ClientID, ProvID, Desp, YWJB, BankID.
    Statement st(db_, sql);
    while (st.next()) {
        Source source;
        if (kind == Opening) {
            source.own = adjustmentMovement(st.text(3), st.text(6), st.text(7));
            source.bankId = st.integer(8);
        } else if (kind == LoanPayout) {
            const LoanPosting loan{st.integer(0), st.text(3), st.integer(4),
                                   st.real(2),    st.text(6), st.text(7)};
            source.own = loanPayoutMovement(loan);
            source.paid = loanRepaymentMovement(loan, RepaymentKind::Normal);
        } else {
            const FinancingPosting financing{st.integer(0), st.text(3), st.integer(5),
                                             st.real(2),    st.text(6), st.text(7)};
            source.own = financingReceiptMovement(financing);
            source.paid = financingPaymentMovement(financing);
        }
        sources.insert(st.integer(0), int(sources_.size()));
        add(st.text(1), kind, st.integer(0), int(sources_.size()), st.real(2));
        sources_.push_back(std::move(source));
    }
    return st.ok();
}

bool DemoLedger::readPaidLines(const QString& sql, Kind kind, const QHash<qint64, int>& sources) {
    // Columns: ID, MainID, moment, amount.
    Statement st(db_, sql);
    while (st.next()) {
        const int source = sources.value(st.integer(1), -1);
        if (source >= 0)
            add(st.text(2), kind, st.integer(0), source, st.real(3));
    }
    return st.ok();
}

// The same rule for every event in time order, so the history is the same on
// every run: small sums through the cash box while it holds what a cash box
// would, everything else through the banks in turn.
void DemoLedger::chooseAccounts() {
    double cash = 0;
    quint64 turn = 0;
    for (Event& e : events_) {
        if (e.kind == Opening) {
            e.slot = std::max(0, int(accounts_.indexOf(sources_[std::size_t(e.source)].bankId)));
        } else {
            const double change = signedAmount(e);
            const bool byCash =
                accounts_.size() == 1 ||
                (e.amount < kCashLimit && cash + change >= 0 && cash + change <= kCashCeiling);
            e.slot = byCash ? 0 : 1 + int(turn++ % quint64(accounts_.size() - 1));
        }
        if (e.slot == 0)
            cash += signedAmount(e);
    }
}

// Each account's opening capital raised, where needed, so that its balance never
// goes below zero.
bool DemoLedger::raiseOpenings() {
    std::vector<double> balance(std::size_t(accounts_.size()), 0.0);
    std::vector<double> lowest(balance);
    for (const Event& e : events_) {
        double& b = balance[std::size_t(e.slot)];
        b += signedAmount(e);
        lowest[std::size_t(e.slot)] = std::min(lowest[std::size_t(e.slot)], b);
    }
    for (Event& e : events_) {
        const double shortfall = -lowest[std::size_t(e.slot)];
        if (e.kind != Opening || shortfall <= 0)
            continue;
        // A round sum with a little to spare, once per account.
        e.amount += std::ceil(shortfall * 1.05 / 100000) * 100000;
        lowest[std::size_t(e.slot)] = 0;
        if (!db_.exec(QStringLiteral("Update TBankTZ set Total=? where ID=?"), {e.amount, e.id}))
            return false;
    }
    return true;
}

bool DemoLedger::store() {
    if (!db_.exec(QStringLiteral("Delete from TBankDetail")) ||
        !db_.exec(QStringLiteral("Delete from TBankTotal")))
        return false;
    std::vector<TBankDetail> latest(std::size_t(accounts_.size()));
    StatementCache statements(db_);
    for (const Event& e : events_) {
        TBankDetail& last = latest[std::size_t(e.slot)];
        TBankDetail m = movementOf(e);
        m.BankID = accounts_[e.slot];
        m.OcrTime = momentOf(e.moment);
        setMovementAmount(m, last.Total, e.amount);
        if (!bankDetailTable().insert(statements, m))
            return false;
        last = m;
    }
    for (int slot = 0; slot < accounts_.size(); ++slot) {
        const TBankDetail& last = latest[std::size_t(slot)];
        if (!db_.exec(QStringLiteral("Insert into TBankTotal (BankID,Total,InComeTotal,OutTotal) "
                                     "values (?,?,?,?)"),
                      {accounts_[slot], last.Total, last.IncomeTotal, last.OutTotal}))
            return false;
    }
    return true;
}

bool DemoLedger::run(QString* error) {
    if (!readAccounts())
        return failed(db_, error, QStringLiteral("cannot read the accounts"));
    if (accounts_.isEmpty())
        return true;
    QHash<qint64, int> adjustments, loans, financings;
    if (!readContracts(QStringLiteral("Select ID, OcrTime, Total, BillID, 0, 0, Desp, YWJB, "
                                      "BankID from TBankTZ"),
                       Opening, adjustments) ||
        !readContracts(QStringLiteral("Select ID, OcrDate, Total, BillID, ClientID, 0, desp, YWJB, "
                                      "0 from TDKMain where CheckStu=1 and WasteStu=0"),
                       LoanPayout, loans) ||
        !readPaidLines(QStringLiteral("Select ID, MainID, GHDate, GHTotal from TDKYDDetail "
                                      "where GHTotal>0"),
                       LoanRepayment, loans) ||
        !readContracts(QStringLiteral("Select ID, OcrDate, Total, BillID, 0, ClientID, Desp, YWJB, "
                                      "0 from TRZMain where CheckStu=1 and WasteStu=0"),
                       FinancingIn, financings) ||
        !readPaidLines(QStringLiteral("Select ID, MainID, GHDate, GHTotal from TRZDetail "
                                      "where GHTotal>0"),
                       FinancingPayment, financings))
        return failed(db_, error, QStringLiteral("cannot read the business events"));
    std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        if (a.moment != b.moment)
            return a.moment < b.moment;
        return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
    });
    chooseAccounts();
    if (!raiseOpenings())
        return failed(db_, error, QStringLiteral("cannot raise an opening capital"));
    if (!store())
        return failed(db_, error, QStringLiteral("cannot post the movements"));
    return true;
}

}  // namespace

bool postDemoMovements(Database& db, const QDate& today, QString* error) {
    return DemoLedger(db, today).run(error);
}

}  // namespace kelvane
