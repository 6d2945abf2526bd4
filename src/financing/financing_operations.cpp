#include "financing/financing_operations.h"

#include <cmath>

#include "financing/financing_store.h"
#include "frame/data_module.h"
#include "frame/number_format.h"
#include "frame/process_state.h"
#include "ledger/posting.h"

namespace kelvane {

namespace {

FinancingOutcome refused(const QString& refusal) {
    return {false, refusal, {}};
}

FinancingPosting postingOf(const FinancingMain& m) {
    return {m.ID, m.BillID, m.ClientID, m.Total, m.Desp, m.YWJB};
}

}  // namespace

QString checkFinancingSchedule(const FinancingContract& c) {
    if (c.lines.isEmpty())
        return c.main.RZEnd.isValid()
                   ? QStringLiteral("请至少指定一条支付约定！\r除非不指定到期日期（活期）！")
                   : QString();
    const double left = c.lines.last().BJLift - c.lines.last().PayBJ;
    if (left >= 0.01)
        return QStringLiteral("还有剩余本金：") + formatNumber(left, QStringLiteral("0.00")) +
               QStringLiteral(" 元未指定支付约定！");
    return QString();
}

bool financingCompletes(const FinancingContract& c) {
    if (c.lines.isEmpty())
        return false;
    for (const FinancingLine& l : c.lines)
        if (l.GHStu != Repaid)
            return false;
    return true;
}

bool financingSaveReceivesFunds(const FinancingContract& c) {
    return c.main.ID <= 0 && state().params.PreRec != 1;
}

void applyFinancingTotals(FinancingContract& c) {
    double paid = 0;
    for (const FinancingLine& l : c.lines)
        if (l.GHStu == Repaid)
            paid += l.PayBJ;
    c.main.YiHTotal = paid;
    c.main.FinStu = financingCompletes(c) ? 1 : 0;
    if (c.main.RZEnd.isValid())
        c.main.RZEnd = c.lines.isEmpty() ? c.main.RZStart : c.lines.last().YDDate;
}

FinancingOutcome saveFinancing(FinancingContract& contract, const XJPostRecord& journal) {
    if (contract.lines.isEmpty() && contract.main.RZEnd.isValid())
        return refused(QStringLiteral("请至少指定一条还贷约定！\r除非不指定到期日期（活期）！"));
    if (contract.main.ClientID <= 0)
        return refused(QStringLiteral("请指定贷款顾客！"));
    if (contract.main.BillID.trimmed().isEmpty())
        return refused(QStringLiteral("请输入单号！"));

    Database& db = DM().db();
    FinancingStore store(db);
    QString error;
    const std::optional<Lender> lender = store.loadLender(contract.main.ClientID, &error);
    if (!lender)
        return refused(error.isEmpty() ? QStringLiteral("请指定贷款顾客！") : error);

    FinancingContract changed = contract;
    FinancingMain& m = changed.main;
    m.BillID = m.BillID.trimmed();
    m.WasteStu = 0;
    const bool receives = financingSaveReceivesFunds(changed);
    if (m.ID <= 0) {
        m.JTStu = 0;
        m.CheckStu = receives ? 1 : 0;
    }
    applyFinancingTotals(changed);
    for (FinancingLine& l : changed.lines)
        if (l.BankNo.isEmpty()) {
            l.Bank = lender->Bank;
            l.BankNo = lender->BankNo;
            l.KHR = lender->KHR;
        }

    FinancingOutcome outcome;
    Transaction tx(db);
    bool ok = tx.active() && store.save(changed, &error);
    if (!ok && error == kFinancingNumberTaken)
        return refused(error);
    if (ok && receives && !postFinancingReceipt(journal, postingOf(changed.main))) {
        ok = false;
        error = QStringLiteral("现金银行/现金明细记帐失败");
    }
    if (ok && !tx.commit()) {
        ok = false;
        error = db.lastErrorMessage();
    }
    if (!ok) {
        tx.rollback();
        outcome.error = error.isEmpty() ? db.lastErrorMessage() : error;
        return outcome;
    }
    contract = std::move(changed);
    outcome.stored = true;
    return outcome;
}

QString financingStoreFailure(const QString& error) {
    return QStringLiteral("存储数据库发生错误！\r错误原因：") + error + u'\r';
}

}  // namespace kelvane
