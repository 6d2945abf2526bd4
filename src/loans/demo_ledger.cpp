#include "loans/demo_ledger.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>

#include "frame/database.h"
#include "frame/date_text.h"
#include "frame/statement_cache.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_tables.h"

namespace kelvane {

namespace {

// Every business event of the demo that moves money, in the order it happened.
// K orders events of the same moment: the opening adjustments before anything.
const char* const kEvents =
    "select T, K, ID, Amount, BillID, ClientID, ProvID, Desp, YWJB, BankID from ("
    " select OcrTime as T, 0 as K, ID, Total as Amount, BillID, 0 as ClientID, 0 as ProvID,"
    "  Desp, YWJB, BankID from TBankTZ"
    " union all select OcrDate, 1, ID, Total, BillID, ClientID, 0, desp, YWJB, 0 from TDKMain"
    "  where CheckStu=1 and WasteStu=0"
    " union all select d.GHDate, 2, d.ID, d.GHTotal, m.BillID, m.ClientID, 0, '正常还贷', '', 0"
    "  from TDKYDDetail d join TDKMain m on m.ID=d.MainID where d.GHTotal>0"
    " union all select OcrDate, 3, ID, Total, BillID, 0, ClientID, Desp, YWJB, 0 from TRZMain"
    "  where CheckStu=1 and WasteStu=0"
    " union all select d.GHDate, 4, d.ID, d.GHTotal, r.BillID, 0, r.ClientID, '', '', 0"
    "  from TRZDetail d join TRZMain r on r.ID=d.MainID where d.GHTotal>0"
    ") where T<? order by T, K, ID";

constexpr int kBillTypes[] = {BankAdjustment, BankLoanPayout, BankLoanRepayment, BankFinancingIn,
                              BankFinancingPay};
constexpr bool kOutflow[] = {false, true, false, false, true};
// Smaller sums go through the cash box, larger ones through the banks in turn.
constexpr double kCashLimit = 20000;

// Which account each event uses: the same answer on every pass over the
// events, since they come in the same order.
class AccountChoice {
  public:
    explicit AccountChoice(QList<qint64> accounts) : accounts_(std::move(accounts)) {}
    bool empty() const { return accounts_.isEmpty(); }
    int count() const { return int(accounts_.size()); }
    qint64 id(int slot) const { return accounts_[slot]; }
    int slotOf(qint64 bankId) const { return std::max(0, int(accounts_.indexOf(bankId))); }
    int next(double amount) {
        if (amount < kCashLimit || accounts_.size() == 1)
            return 0;
        return 1 + int(turn_++ % (accounts_.size() - 1));
    }

  private:
    QList<qint64> accounts_;
    quint64 turn_ = 0;
};

bool failed(Database& db, QString* error, const QString& what) {
    if (error)
        *error = what + QStringLiteral(": ") + db.lastErrorMessage();
    return false;
}

// Runs the events in order, telling `visit` the account slot and the signed
// amount of each. The choice is taken by value: every pass starts it afresh.
template <typename Visit>
bool walkEvents(Database& db, const QDate& today, AccountChoice choice, Visit visit) {
    Statement st(db, QLatin1String(kEvents), {today.addDays(1)});
    while (st.next()) {
        const int kind = int(st.integer(1));
        const double amount = st.real(3);
        const int slot = kind == 0 ? choice.slotOf(st.integer(9)) : choice.next(amount);
        if (!visit(st, kind, slot, kOutflow[kind] ? -amount : amount))
            return false;
    }
    return st.ok();
}

}  // namespace

bool postDemoMovements(Database& db, const QDate& today, QString* error) {
    QList<qint64> accounts;
    {
        Statement st(db, QStringLiteral("Select ID from TBank order by ID"));
        while (st.next())
            accounts << st.integer(0);
        if (!st.ok())
            return failed(db, error, QStringLiteral("cannot read the accounts"));
    }
    const AccountChoice choice(accounts);
    if (choice.empty())
        return true;

    // First pass: how low each account would go with its opening capital.
    std::vector<double> balance(std::size_t(choice.count()), 0.0);
    std::vector<double> lowest(std::size_t(choice.count()), 0.0);
    if (!walkEvents(db, today, choice, [&](Statement&, int, int slot, double signedAmount) {
            balance[std::size_t(slot)] += signedAmount;
            lowest[std::size_t(slot)] =
                std::min(lowest[std::size_t(slot)], balance[std::size_t(slot)]);
            return true;
        }))
        return failed(db, error, QStringLiteral("cannot read the business events"));
    for (int slot = 0; slot < choice.count(); ++slot) {
        const double shortfall = -lowest[std::size_t(slot)];
        if (shortfall <= 0)
            continue;
        // Raised to a round sum with a little to spare.
        const double raise = std::ceil(shortfall * 1.05 / 100000) * 100000;
        if (!db.exec(QStringLiteral("Update TBankTZ set Total=Total+? where ID=(Select min(ID) "
                                    "from TBankTZ where BankID=?)"),
                     {raise, choice.id(slot)}))
            return failed(db, error, QStringLiteral("cannot raise an opening capital"));
    }

    // Second pass: the movements themselves, with their running balances.
    if (!db.exec(QStringLiteral("Delete from TBankDetail")) ||
        !db.exec(QStringLiteral("Delete from TBankTotal")))
        return failed(db, error, QStringLiteral("cannot clear the movements"));
    std::fill(balance.begin(), balance.end(), 0.0);
    std::vector<TBankDetail> latest(std::size_t(choice.count()));
    StatementCache statements(db);
    if (!walkEvents(db, today, choice,
                    [&](Statement& event, int kind, int slot, double signedAmount) {
                        TBankDetail m;
                        m.BankID = choice.id(slot);
                        m.OcrTime = momentFromText(event.text(0));
                        m.BillType = kBillTypes[kind];
                        m.BillID = event.text(4);
                        m.ClientID = event.integer(5);
                        m.ProvID = event.integer(6);
                        m.Desp = event.text(7);
                        m.YWJB = event.text(8);
                        m.CustType = kOutflow[kind] ? CashOutflow : CashIncome;
                        m.PreTotal = balance[std::size_t(slot)];
                        m.IncomeTotal = signedAmount >= 0 ? signedAmount : 0.0;
                        m.OutTotal = signedAmount < 0 ? -signedAmount : 0.0;
                        m.Total = m.PreTotal + signedAmount;
                        balance[std::size_t(slot)] = m.Total;
                        latest[std::size_t(slot)] = m;
                        return bankDetailTable().insert(statements, m);
                    }))
        return failed(db, error, QStringLiteral("cannot post the movements"));
    for (int slot = 0; slot < choice.count(); ++slot) {
        const TBankDetail& last = latest[std::size_t(slot)];
        if (!db.exec(
                QStringLiteral("Insert into TBankTotal (BankID,Total,InComeTotal,OutTotal) "
                               "values (?,?,?,?)"),
                {choice.id(slot), balance[std::size_t(slot)], last.IncomeTotal, last.OutTotal}))
            return failed(db, error, QStringLiteral("cannot store a balance"));
    }
    return true;
}

}  // namespace kelvane
