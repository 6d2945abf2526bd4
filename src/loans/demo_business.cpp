/*
 * Fills an empty database with synthetic lending data drawn from one seeded random source, so the
 * same seed and business day give the same rows. fillDemoBusiness checks the day, then
 * DemoWriter::run widens the SQLite page cache around fill. fill opens one transaction, refuses a
 * database with loans, adds employees, accounts and borrowers through the stores that own them,
 * drops the bulk tables' indexes, writes the loans, adds financing and posts the ledger movements,
 * then recreates the indexes and commits. The order is needed: accounts name the first employee,
 * loans draw from employees_ and borrowers_, and postDemoMovements reads every row already
 * written.
 */
#include "loans/demo_business.h"

#include <QStringList>

#include <cmath>

#include "financing/financing_demo.h"
#include "frame/class_code.h"
#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/input_limits.h"
#include "frame/number_format.h"
#include "ledger/adjustments.h"
#include "ledger/bank_accounts.h"
#include "loans/demo_ledger.h"
#include "loans/demo_people.h"
#include "loans/loan_store.h"
#include "loans/loan_totals.h"
#include "loans/schedule.h"
#include "parties/borrower_store.h"
#include "parties/employee_store.h"
#include "parties/pinyin_code.h"

namespace kelvane {

namespace {

// Each list is split on single spaces, and each word is one choice for rng_.pick.
const QStringList kUses = QString::fromUtf8(
                              "经营周转 购车 房屋装修 进货 婚庆 子女教育 医疗 购房首付 "
                              "农业生产 临时周转")
                              .split(u' ');
const QStringList kIndustries =
    QString::fromUtf8("批发零售 制造业 建筑业 餐饮住宿 交通运输 农林牧渔 居民服务 个体经营")
        .split(u' ');
const QStringList kClientTypes = QString::fromUtf8("个人 个体工商户 小微企业").split(u' ');
const QStringList kCreditForms = QString::fromUtf8("信用 保证 抵押 质押").split(u' ');
const QStringList kAssets = QString::fromUtf8("房产 车辆 机器设备 存货 土地使用权").split(u' ');

// Returns false so callers can write return failed(...), appending the database's last error
// message; with a null error only the result reports the failure.
bool failed(QString* error, const QString& what) {
    if (error)
        *error = what + QStringLiteral(": ") + DM().db().lastErrorMessage();
    return false;
}

// What a loan copies from an employee: id and name, plus the two rates that become YWYRate or
// DLRRate.
struct Person {
    qint64 id;
    QString name;
    double salesRate;
    double agentRate;
};

// Every value comes from rng_ in a fixed order of draws, so adding, removing or reordering a draw
// changes every later row for the same seed. options_ is a reference, so the options must outlive
// the writer.
class DemoWriter {
  public:
    explicit DemoWriter(const DemoOptions& options)
        : db_(DM().db()), options_(options), rng_(options.seed), store_(db_), borrowerStore_(db_) {}

    bool run(DemoSummary& summary, QString* error);

  private:
    bool fill(DemoSummary& summary, QString* error);
    bool dropIndexes(QStringList& recreate, QString* error);
    bool addEmployees(QString* error);
    bool addAccounts(QString* error);
    bool addBorrowers(int count, QString* error);
    bool addLoan(DemoSummary& summary, QString* error);
    LoanTerms termsFor(ScheduleMethod method, int& count);
    void settle(LoanContract& c);

    Database& db_;
    const DemoOptions& options_;
    DemoRandom rng_;
    LoanStore store_;
    BorrowerRowStore borrowerStore_;
    QList<Person> employees_;
    QList<qint64> borrowers_;
    DemoBillNumbers billNumbers_{u'D'};
};

// Employees, accounts and borrowers go through the routines of the subsystems
// that own them, so the demo rows are exactly what their windows would store.
bool DemoWriter::addEmployees(QString* error) {
    // An empty code counts as failure before the department row is inserted.
    const QString department = newClassCode(db_, ClassTable::EmpClass, QString());
    if (department.isEmpty() ||
        !insertClass(db_, ClassTable::EmpClass, department, QStringLiteral("业务部"), QString(), 0))
        return failed(error, QStringLiteral("cannot add the department"));
    // Twelve employees are needed: addLoan takes salesmen from indexes 0 to 8 and agents from 9 to
    // 11, and fill takes handlers from the first nine.
    for (int i = 1; i <= 12; ++i) {
        Employee e;
        e.typeCode = department;
        e.userName = personName(rng_);
        e.sex = rng_.between(0, 1);
        e.mobilePhone = mobileNumber(rng_);
        // Rates in tenths: 0.5 to 3.0 for yctcRate, 0.5 to 2.0 for dltcRate.
        e.yctcRate = rng_.between(5, 30) / 10.0;
        e.dltcRate = rng_.between(5, 20) / 10.0;
        if (!storeEmployee(e))
            return failed(error, QStringLiteral("cannot add an employee"));
        // e.id is read after storeEmployee, so the person keeps whatever id the store left in e.
        employees_ << Person{e.id, e.userName, e.yctcRate, e.dltcRate};
    }
    return true;
}

// The business's accounts, each opened with its starting capital as an
// adjustment, so that balances and movements agree.
bool DemoWriter::addAccounts(QString* error) {
    const QStringList names{QStringLiteral("现金"), QStringLiteral("中国工商银行"),
                            QStringLiteral("中国建设银行"), QStringLiteral("农村信用社")};
    // The opening lies 3*365+1 days back at 8:00, one day before the earliest loan start termsFor
    // can draw, so capital comes before every loan.
    const QDateTime opening(options_.today.addDays(-3 * 365 - 1), QTime(8, 0));
    for (const QString& name : names) {
        TBank bank;
        bank.BankName = name;
        // The first name is the cash box: no account number and 200,000 capital; banks get "6222"
        // plus 15 digits.
        bank.BankNo = name == names.first() ? QString() : QStringLiteral("6222") + rng_.digits(15);
        bank.KHRName = QStringLiteral("本公司");
        if (!saveBank(bank))
            return failed(error, QStringLiteral("cannot add an account"));
        TBankTZ capital;
        capital.BillID = nextAdjustmentNumber(opening.date());
        capital.OcrTime = opening;
        capital.BankID = bank.ID;
        // A bank's capital is whole millions, e.g. a draw of 7 gives 7,000,000.
        capital.Total = name == names.first() ? 200000.0 : 1000000.0 * rng_.between(5, 20);
        capital.Desp = QStringLiteral("期初资金");
        // Relies on addEmployees having run; employees_ must not be empty.
        capital.YWJB = employees_.first().name;
        if (capital.BillID.isEmpty() || !saveAdjustment(capital))
            return failed(error, QStringLiteral("cannot open an account"));
    }
    return true;
}

bool DemoWriter::addBorrowers(int count, QString* error) {
    borrowers_.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const QString name = personName(rng_);
        const QString city = rng_.pick(kCities);
        Borrower b;
        b.Name = name;
        b.Code = GetPYCode(name);
        b.NameJC = name;
        b.City = city;
        b.LinkName = name;
        b.Tel = QStringLiteral("0571-") + rng_.digits(8);
        b.Mobile = mobileNumber(rng_);
        b.Address = city + rng_.pick(kStreets) + QString::number(rng_.between(1, 999)) +
                    QStringLiteral("号");
        // Four borrowers in ten get an employer; the rest get a single space.
        b.Company = rng_.chance(0.4) ? city + rng_.pick(kIndustries) + QStringLiteral("公司")
                                     : QStringLiteral(" ");
        b.ClientType = 1;
        b.SFCode = identityNumber(rng_);
        b.Sex = rng_.between(0, 1);
        b.Bank = rng_.pick(kBanks);
        b.BankNo = QStringLiteral("6217") + rng_.digits(15);
        if (!borrowerStore_.append(b))
            return failed(error, QStringLiteral("cannot add a borrower"));
        borrowers_ << b.id;
    }
    return true;
}

// A loan's unit, rate, amount and term; `count` receives the number of periods
// the operator would accept in the dialog.
LoanTerms DemoWriter::termsFor(ScheduleMethod method, int& count) {
    LoanTerms t;
    const int roll = rng_.between(0, 99);
    // The roll maps to 50% month, 10% day, 10% quarter, 8% year, 7% ten days, 8% fifteen days, 7%
    // custom; it is reused below for FDJX.
    t.LLType = roll < 50   ? UnitMonth
               : roll < 60 ? UnitDay
               : roll < 70 ? UnitQuarter
               : roll < 78 ? UnitYear
               : roll < 85 ? UnitTenDays
               : roll < 93 ? UnitFifteenDays
                           : UnitCustom;
    if (method == ScheduleMethod::Annuity)
        t.LLType = UnitMonth;
    // Only the custom unit has a period length in days.
    t.StepSays = t.LLType == UnitCustom ? rng_.pick(QList<int>{7, 14, 20, 45, 60}) : 0;
    // A monthly rate of 0.8 to 3 percent, expressed in the loan's unit.
    const double monthly = rng_.between(80, 300) / 100.0;
    // The rate is kept to four decimals.
    t.LLRate = std::round(rateInUnit(t.LLType, monthly, t.StepSays) * 10000) / 10000;
    // 5,000 to 500,000 in whole thousands, small loans the most frequent.
    t.Total = 1000.0 * std::round(5 * std::exp(rng_.unit() * std::log(100.0)));
    // roll % 20 is 0 for five rolls and 1 for five, so about 5% each get FDJX 1 and 2.
    t.FDJX = method == ScheduleMethod::Annuity ? 0 : (roll % 20 == 0 ? 1 : roll % 20 == 1 ? 2 : 0);
    t.SRJX = rng_.chance(0.1);
    t.JDStart = options_.today.addDays(-rng_.between(0, 3 * 365));
    switch (t.LLType) {
        case UnitDay:
            count = rng_.between(5, 30);
            // For daily loans, single and interest-first schedules run 7 to 90 days; others end
            // after count days.
            t.JDEnd = t.JDStart.addDays(method == ScheduleMethod::Once ||
                                                method == ScheduleMethod::InterestFirst
                                            ? rng_.between(7, 90)
                                            : count);
            break;
        case UnitMonth:
            count = method == ScheduleMethod::Annuity ? rng_.between(3, 36) : rng_.between(1, 24);
            t.JDEnd = t.JDStart.addMonths(count);
            break;
        case UnitQuarter:
            count = rng_.between(1, 8);
            t.JDEnd = t.JDStart.addMonths(3 * count);
            break;
        case UnitYear:
            count = rng_.between(1, 3);
            t.JDEnd = t.JDStart.addYears(count);
            break;
        // Ten-day, fifteen-day and custom units: count periods of unitDays each.
        default:
            count = rng_.between(2, 12);
            t.JDEnd = t.JDStart.addDays(qint64(count) * unitDays(t.LLType, t.StepSays));
            break;
    }
    return t;
}

// Repayments up to the business day: most borrowers pay every line when due,
// some stop paying (overdue lines), some paid part of a line.
void DemoWriter::settle(LoanContract& c) {
    // Bands: below 78 every due line is paid; 78 to 89 stop at stopAt; 90 and up pay stopAt in
    // part; 97 and 98 set SZStu 1, 99 sets 2.
    const int behaviour = rng_.between(0, 99);
    const bool stops = behaviour >= 78;
    const int stopAt = stops ? rng_.between(0, int(c.lines.size()) - 1) : int(c.lines.size());
    const bool partial = behaviour >= 90;
    for (int i = 0; i < c.lines.size(); ++i) {
        LoanLine& l = c.lines[i];
        // Lines are in due order, so the first line not yet due or past stopAt ends the
        // repayments.
        if (l.YDDate > options_.today || i > stopAt)
            break;
        // Paid 0 to 3 days late, never after the business day.
        const QDate paid = qMin(l.YDDate.addDays(rng_.between(0, 3)), options_.today);
        double amount = l.PayTotal;
        if (i == stopAt) {
            // A stopping borrower leaves stopAt unpaid; a line under 2 is never split.
            if (!partial || l.PayTotal < 2)
                break;
            // Interest is covered first: PayTotal 1000 with a draw of 35 gives 350, GHLX =
            // min(350, PayLX), the rest principal.
            amount = std::floor(l.PayTotal * rng_.between(20, 80) / 100.0);
            l.GHStu = PartlyRepaid;
            l.GHLX = qMin(amount, l.PayLX);
            l.GHBJ = amount - l.GHLX;
        } else {
            l.GHStu = Repaid;
            l.GHLX = l.PayLX;
            l.GHBJ = l.PayBJ;
            l.YCGHLXGHStu = 1;
        }
        l.GHTotal = amount;
        l.GHDate = wallClock(paid, QTime(rng_.between(8, 17), rng_.between(0, 59)));
        l.Desp = QStringLiteral(">") + shortDateText(paid) + QStringLiteral("还") +
                 wholeMoneyText(amount) + QStringLiteral(";");
    }
    if (behaviour >= 97)
        c.loan.SZStu = behaviour >= 99 ? 2 : 1;
}

bool DemoWriter::addLoan(DemoSummary& summary, QString* error) {
    // Seven methods, indexes 0 to 6.
    const ScheduleMethod method = kScheduleMethods[rng_.between(0, 6)];
    int count = 1;
    LoanTerms terms = termsFor(method, count);

    LoanContract c;
    ScheduleState state;
    // acceptedDialogs(count) answers the schedule's questions as an operator would; a refusal text
    // is passed to the caller.
    const ScheduleOutcome outcome =
        generateSchedule(method, terms, c.lines, state, acceptedDialogs(count));
    if (outcome.result != ScheduleOutcome::Done) {
        if (error)
            *error = outcome.refusal;
        return false;
    }

    Loan& l = c.loan;
    const Person& salesman = employees_[rng_.between(0, 8)];
    l.BillID = billNumbers_.next(terms.JDStart);
    l.ClientID = borrowers_[rng_.between(0, int(borrowers_.size()) - 1)];
    l.OcrDate = wallClock(terms.JDStart, QTime(rng_.between(8, 17), rng_.between(0, 59)));
    l.JDStart = terms.JDStart;
    l.JDEnd = outcome.JDEnd;
    l.Total = terms.Total;
    l.LLType = terms.LLType;
    l.LLRate = terms.LLRate;
    // The overdue rate is 1.5 times the rate, four decimals.
    l.LLRateYQ = std::round(terms.LLRate * 1.5 * 10000) / 10000;
    l.StepSays = terms.StepSays;
    l.FDJX = terms.FDJX;
    l.SRJX = terms.SRJX ? 1 : 0;
    l.YQLXCalc = rng_.between(0, 2);
    l.UseFor = rng_.pick(kUses);
    l.Industry = rng_.pick(kIndustries);
    l.ClientType = rng_.pick(kClientTypes);
    l.XYXT = rng_.pick(kCreditForms);
    // Only the third credit form carries mortgage assets; the second gets a guarantor below.
    l.MortgageAssets = l.XYXT == kCreditForms[2] ? rng_.pick(kAssets) : QString();
    l.YWJB = salesman.name;
    l.YWYID = salesman.id;
    l.YWYRate = salesman.salesRate;
    l.DLR = QStringLiteral(" ");
    if (rng_.chance(0.25)) {
        const Person& agent = employees_[rng_.between(9, 11)];
        l.DLR = agent.name;
        l.DLRID = agent.id;
        l.DLRRate = agent.agentRate;
    }
    l.desp = QStringLiteral(" ");
    // Statuses 0 to 2 stay unchecked, 3 and 4 are voided; only checked, unvoided loans get
    // repayments, the same rows the ledger reads as payouts.
    const int status = rng_.between(0, 99);
    l.CheckStu = status < 3 ? 0 : 1;
    l.WasteStu = status >= 3 && status < 5 ? 1 : 0;
    if (l.CheckStu == 1 && l.WasteStu == 0)
        settle(c);
    if (l.XYXT == kCreditForms[1]) {
        LoanParty guarantor;
        guarantor.UType = 1;
        guarantor.Name = personName(rng_);
        guarantor.SFCode = identityNumber(rng_);
        guarantor.Tele = mobileNumber(rng_);
        guarantor.Address = rng_.pick(kCities) + rng_.pick(kStreets);
        c.parties << guarantor;
    }
    // Runs after settle and the parties, so the stored totals include the repayments.
    applyTotals(c);
    if (!store_.append(c, error))
        return false;
    ++summary.loans;
    summary.lines += int(c.lines.size());
    return true;
}

bool DemoWriter::run(DemoSummary& summary, QString* error) {
    // Keep the pages of one big transaction in memory (up to 512 MB) instead of
    // spilling and re-reading them: the indexes are filled in random order.
    const QString cacheSize = QStringLiteral("PRAGMA cache_size");
    QueryResult current;
    db_.select(cacheSize, {}, current);
    // With no row the previous size is taken as -2000.
    const qint64 previousCache = current.rows.isEmpty() ? -2000 : current.rows[0][0].toLongLong();
    // A negative size counts KiB: 524288 KiB is 512 MB.
    db_.exec(cacheSize + QStringLiteral("=-524288"));
    const bool done = fill(summary, error);
    // The previous size is restored whether fill succeeded or not.
    db_.exec(cacheSize + QStringLiteral("=%1").arg(previousCache));
    return done;
}

// Filling empty tables and building their indexes afterwards is much quicker
// than keeping the indexes up to date row by row. The index texts come from the
// database's own schema; everything happens inside the caller's transaction.
bool DemoWriter::dropIndexes(QStringList& recreate, QString* error) {
    QueryResult found;
    // sql is not null leaves out SQLite's automatic indexes, which have no statement text to
    // recreate.
    if (!db_.select(
            QStringLiteral("Select name, sql from sqlite_master where type='index' and "
                           "sql is not null and tbl_name in "
                           "('TDKMain','TDKYDDetail','TDKJKDBRInfo','TRZDetail','TBankDetail')"),
            {}, found, error))
        return false;
    QStringList names;
    for (const QVariantList& row : found.rows) {
        names << row[0].toString();
        recreate << row[1].toString();
    }
    // Names are collected first, so dropping starts after the select has been read.
    for (const QString& name : names)
        if (!db_.exec(QStringLiteral("Drop index \"%1\"").arg(name), {}, error))
            return false;
    return true;
}

bool DemoWriter::fill(DemoSummary& summary, QString* error) {
    Transaction tx(db_);
    if (!tx.active()) {
        if (error)
            *error = db_.lastErrorMessage();
        return false;
    }
    // Asked inside the write transaction: no other writer can add loans between
    // this answer and the fill.
    QueryResult existing;
    if (!db_.select(QStringLiteral("Select count(*) from TDKMain"), {}, existing, error))
        return false;
    // An empty answer is refused like a nonzero count.
    if (existing.rows.isEmpty() || existing.rows[0][0].toLongLong() > 0) {
        if (error)
            *error = QStringLiteral("the database already holds loans");
        return false;
    }
    QStringList indexes;
    // A quarter as many borrowers as loans, at least 20: 1000 loans give 250, 40 give 20.
    const int borrowerCount = qMax(20, options_.loans / 4);
    // The small tables are filled with their indexes in place; the bulk tables' indexes go only
    // just before the loans.
    if (!addEmployees(error) || !addAccounts(error) || !addBorrowers(borrowerCount, error) ||
        !dropIndexes(indexes, error))
        return false;
    for (int i = 0; i < options_.loans; ++i)
        if (!addLoan(summary, error))
            return false;
    // The money the business borrows: a contract for every five loans.
    QStringList handlers;
    // The first nine employees, the salesmen, handle financing.
    for (int i = 0; i < 9; ++i)
        handlers << employees_[i].name;
    FinancingDemoSummary financing;
    // One financing contract per five loans, at least 5.
    if (!addDemoFinancing(db_, rng_, options_.today, qMax(5, options_.loans / 5), handlers,
                          financing, error))
        return false;
    summary.lenders = financing.lenders;
    summary.financing = financing.contracts;
    summary.financingLines = financing.lines;
    // Posted last, so the ledger sees every adjustment, loan and financing row.
    if (!postDemoMovements(db_, options_.today, error))
        return false;
    // The dropped indexes come back inside the same transaction, before the commit.
    for (const QString& sql : indexes)
        if (!db_.exec(sql, {}, error))
            return false;
    if (!tx.commit()) {
        if (error)
            *error = db_.lastErrorMessage();
        return false;
    }
    summary.borrowers = borrowerCount;
    summary.employees = int(employees_.size());
    // Matches the four names in addAccounts.
    summary.accounts = 4;
    return true;
}

}  // namespace

// Valid days lie four years inside both date limits.
QString demoDayRefusal(const QDate& today) {
    // Four years each side cover the loans, their lines and the accounts' opening.
    if (today.isValid() && today >= kEarliestDate.addYears(4) && today <= kLatestDate.addYears(-4))
        return QString();
    return QStringLiteral("the demo's business day lies from %1 to %2")
        .arg(kEarliestDate.addYears(4).toString(Qt::ISODate),
             kLatestDate.addYears(-4).toString(Qt::ISODate));
}

bool fillDemoBusiness(const DemoOptions& options, DemoSummary* summary, QString* error) {
    const QString badDay = demoDayRefusal(options.today);
    if (!badDay.isEmpty()) {
        if (error)
            *error = badDay;
        return false;
    }
    // The caller's summary is written only on success.
    DemoSummary done;
    DemoWriter writer(options);
    if (!writer.run(done, error))
        return false;
    if (summary)
        *summary = done;
    return true;
}

}  // namespace kelvane
