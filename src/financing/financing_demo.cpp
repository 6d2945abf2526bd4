/*
 * Fills a database with random financing demo data. addDemoFinancing() builds a FinancingDemo that
 * adds lender classes first, then lenders filed under them, then contracts. Each contract's lines
 * come from generateSchedule, and a contract that is checked and not wasted is marked paid up to
 * the business day. The order matters: addLenders reads classes_ by position, and addContract
 * picks from lenders_. All random choices draw from the one DemoRandom passed in.
 */
#include "financing/financing_demo.h"

#include <QSet>

#include <cmath>

#include "financing/financing_schedule.h"
#include "financing/financing_store.h"
#include "frame/class_code.h"
#include "frame/database.h"
#include "frame/date_text.h"
#include "loans/demo_people.h"
#include "parties/pinyin_code.h"

namespace kelvane {

namespace {

class FinancingDemo {
  public:
    FinancingDemo(Database& db, DemoRandom& rng, const QDate& today, const QStringList& handlers)
        : db_(db), rng_(rng), today_(today), handlers_(handlers), store_(db) {}

    bool addClasses(QString* error);
    bool addLenders(int count, QString* error);
    bool addContract(FinancingDemoSummary& summary, QString* error);

  private:
    LoanTerms termsFor(ScheduleMethod method, int& count);
    void pay(FinancingContract& c);

    Database& db_;
    DemoRandom& rng_;
    const QDate today_;
    const QStringList& handlers_;
    FinancingStore store_;
    // classes_ is filled by addClasses(): [0] is the individual root, [1] the organisation root
    // and [2] the friends class under [0].
    QStringList classes_;
    QList<Lender> lenders_;
    DemoBillNumbers billNumbers_{u'R'};
};

bool FinancingDemo::addClasses(QString* error) {
    const char* const roots[] = {"个人出借人", "机构出借人"};
    for (const char* name : roots) {
        // Both roots get a code with no parent and level 0.
        const QString code = newClassCode(db_, ClassTable::ProviderClass, QString());
        if (code.isEmpty() || !insertClass(db_, ClassTable::ProviderClass, code,
                                           QString::fromUtf8(name), QString(), 0)) {
            *error = QStringLiteral("cannot add a lender class");
            return false;
        }
        classes_ << code;
    }
    // The friends class is placed under the first root, at level 1.
    const QString friends = newClassCode(db_, ClassTable::ProviderClass, classes_.first());
    if (friends.isEmpty() || !insertClass(db_, ClassTable::ProviderClass, friends,
                                          QStringLiteral("亲友"), classes_.first(), 1)) {
        *error = QStringLiteral("cannot add a lender class");
        return false;
    }
    classes_ << friends;
    return true;
}

bool FinancingDemo::addLenders(int count, QString* error) {
    // names is local, so names are unique only within this call.
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
        Lender l;
        const bool organisation = rng_.chance(0.15);
        QString name = organisation ? rng_.pick(kCities) + personName(rng_).left(2) +
                                          QStringLiteral("投资有限公司")
                                    : personName(rng_);
        // Lender names are unique: a repeated name gets a number.
        for (int n = 2; names.contains(name); ++n)
            name = name.left(name.size() - (n > 2 ? 1 : 0)) + QString::number(n % 10);
        names << name;
        l.ClientName = name;
        // The code is the pinyin of the name, cut to 30 characters.
        l.ClientCode = GetPYCode(name).left(30);
        // Organisations go under class [1]; people go under [0] or the friends class [2].
        l.TypeCode =
            organisation ? classes_[1] : rng_.pick(QList<QString>{classes_[0], classes_[2]});
        // Organisations get Sex 2; people get 0 or 1.
        l.Sex = organisation ? 2 : rng_.between(0, 1);
        l.MainType = rng_.chance(0.05) ? 1 : 0;
        l.ZJCode = organisation ? QString() : identityNumber(rng_);
        l.MobileCode = mobileNumber(rng_);
        l.Address = rng_.pick(kCities) + rng_.pick(kStreets);
        l.Bank = rng_.pick(kBanks);
        l.KHR = name;
        l.BankNo = QStringLiteral("6228") + rng_.digits(15);
        if (!store_.saveLender(l, error))
            return false;
        lenders_ << l;
    }
    return true;
}

LoanTerms FinancingDemo::termsFor(ScheduleMethod method, int& count) {
    LoanTerms t;
    // A roll under 60 gives months, 60–69 days, 70–79 quarters, 80–89 years and the rest a custom
    // step. Annuity contracts are forced to months.
    const int roll = rng_.between(0, 99);
    t.LLType = roll < 60   ? UnitMonth
               : roll < 70 ? UnitDay
               : roll < 80 ? UnitQuarter
               : roll < 90 ? UnitYear
                           : UnitCustom;
    if (method == ScheduleMethod::Annuity)
        t.LLType = UnitMonth;
    // StepSays is only set for the custom unit.
    t.StepSays = t.LLType == UnitCustom ? rng_.pick(QList<int>{15, 30, 60}) : 0;
    // A monthly rate of 0.5 to 2 percent in the contract's unit.
    t.LLRate =
        std::round(rateInUnit(t.LLType, rng_.between(50, 200) / 100.0, t.StepSays) * 100000) /
        100000;
    t.Total = 10000.0 * rng_.between(1, 100);  // entered in ten-thousands
    t.SRJX = rng_.chance(0.1);
    // The start falls up to three years before the business day.
    t.JDStart = today_.addDays(-rng_.between(0, 3 * 365));
    // count is returned as the number of periods, and the end date is derived from it in the
    // chosen unit.
    switch (t.LLType) {
        case UnitDay:
            count = rng_.between(30, 90);
            t.JDEnd = t.JDStart.addDays(count);
            break;
        case UnitQuarter:
            count = rng_.between(1, 8);
            t.JDEnd = t.JDStart.addMonths(3 * count);
            break;
        case UnitYear:
            count = rng_.between(1, 3);
            t.JDEnd = t.JDStart.addYears(count);
            break;
        case UnitCustom:
            count = rng_.between(2, 12);
            t.JDEnd = t.JDStart.addDays(qint64(count) * t.StepSays);
            break;
        default:
            count = rng_.between(2, 24);
            t.JDEnd = t.JDStart.addMonths(count);
            break;
    }
    // A one-off contract runs at least a whole period of its unit.
    if (method == ScheduleMethod::Once || method == ScheduleMethod::InterestFirst)
        t.JDEnd = qMax(t.JDEnd, t.JDStart.addDays(unitDays(t.LLType, t.StepSays) + 1));
    return t;
}

// Payments made when due up to the business day; some contracts stop being paid.
void FinancingDemo::pay(FinancingContract& c) {
    const bool stops = rng_.chance(0.1);
    // One contract in ten stops at a random line. Otherwise stopAt equals the line count, and only
    // due dates limit the payments.
    const int stopAt = stops ? rng_.between(0, int(c.lines.size()) - 1) : int(c.lines.size());
    bool allPaid = true;
    for (int i = 0; i < c.lines.size(); ++i) {
        FinancingLine& l = c.lines[i];
        // Lines are paid in order and the loop breaks at the first future or stopped line. Later
        // lines stay unpaid even when they are due.
        if (l.YDDate > today_ || i >= stopAt) {
            allPaid = false;
            break;
        }
        l.GHStu = Repaid;
        l.GHTotal = l.PayTotal;
        l.GHBJ = l.PayBJ;
        l.GHLX = l.PayLX;
        l.GHDate = wallClock(l.YDDate, QTime(rng_.between(8, 17), rng_.between(0, 59)));
        // YiHTotal adds up the paid principal, starting from whatever the contract already held.
        c.main.YiHTotal += l.PayBJ;
    }
    // FinStu is 1 only when every line was paid. A contract with no lines counts as fully paid.
    c.main.FinStu = allPaid ? 1 : 0;
}

bool FinancingDemo::addContract(FinancingDemoSummary& summary, QString* error) {
    const ScheduleMethod method = kScheduleMethods[rng_.between(0, 6)];
    int count = 1;
    const LoanTerms terms = termsFor(method, count);
    QList<LoanLine> scheduled;
    ScheduleState state;
    const ScheduleOutcome outcome = generateSchedule(
        method, terms, scheduled, state, acceptedDialogs(count), financingScheduleRules(0, true));
    // A refused schedule aborts the whole demo run, and its refusal becomes the error.
    if (outcome.result != ScheduleOutcome::Done) {
        *error = outcome.refusal;
        return false;
    }
    // This needs at least one lender; addDemoFinancing always adds ten or more first.
    const Lender& lender = lenders_[rng_.between(0, int(lenders_.size()) - 1)];
    FinancingContract c;
    FinancingMain& m = c.main;
    m.BillID = billNumbers_.next(terms.JDStart);
    m.ClientID = lender.ID;
    m.OcrDate = wallClock(terms.JDStart, QTime(rng_.between(8, 17), rng_.between(0, 59)));
    m.RZStart = terms.JDStart;
    m.RZEnd = outcome.JDEnd;
    m.Total = terms.Total;
    m.LLType = terms.LLType;
    m.StepSays = terms.StepSays;
    m.LLRate = terms.LLRate;
    m.TCRate = rng_.chance(0.3) ? rng_.between(1, 10) / 10.0 : 0;
    m.SRJX = terms.SRJX ? 1 : 0;
    m.MainType = lender.MainType;
    m.YWJB = rng_.pick(handlers_);
    // A status under 3 leaves the contract unchecked, 3–4 makes it checked and wasted, and the
    // rest are checked only. Only the last group gets payments.
    const int status = rng_.between(0, 99);
    m.CheckStu = status < 3 ? 0 : 1;
    m.WasteStu = status >= 3 && status < 5 ? 1 : 0;
    takeScheduleLines(c.lines, scheduled);
    // Each line copies the lender's bank details.
    for (FinancingLine& l : c.lines) {
        l.Bank = lender.Bank;
        l.KHR = lender.KHR;
        l.BankNo = lender.BankNo;
    }
    if (m.CheckStu == 1 && m.WasteStu == 0)
        pay(c);
    // The contract is stored after pay(), so the stored lines carry their payment state.
    if (!store_.append(c, error))
        return false;
    ++summary.contracts;
    summary.lines += int(c.lines.size());
    return true;
}

}  // namespace

bool addDemoFinancing(Database& db, DemoRandom& rng, const QDate& today, int contracts,
                      const QStringList& handlers, FinancingDemoSummary& summary, QString* error) {
    FinancingDemo demo(db, rng, today, handlers);
    // There is one lender per ten contracts, but at least ten: 500 contracts give 50 lenders, and
    // 30 give 10.
    const int lenders = qMax(10, contracts / 10);
    if (!demo.addClasses(error) || !demo.addLenders(lenders, error))
        return false;
    summary.lenders = lenders;
    // The summary counts only stored contracts. The first failure stops the run, and earlier
    // contracts remain in the database.
    for (int i = 0; i < contracts; ++i)
        if (!demo.addContract(summary, error))
            return false;
    return true;
}

}  // namespace kelvane
