/*
 * Decides whether a loan contract may be deleted or withdrawn. Each check returns the refusal text
 * to show, or an empty string when the action is allowed, and both read UseXJBank from the shared
 * process state.
 */
#include "loans/register_rules.h"

#include "frame/process_state.h"

namespace kelvane {

QString deleteRefusal(int paidLines, int checkStu) {
    if (paidLines > 0)
        return QStringLiteral("选定贷款单存在已归还记录，不能删除！");
    if (state().params.UseXJBank == 1 && checkStu != 0)
        return QStringLiteral("你启用了现金银行功能，已经预登记审核生效的单据不能删除，只能废弃！");
    return QString();
}

QString wasteRefusal(int wasteStu, int paidLines) {
    if (state().params.UseXJBank == 0)
        return QStringLiteral(
            "您没有启用现金银行，有归还的单据，可直接标志为坏帐，没有回款的 ，可直接删除！");
    if (wasteStu == 1)
        return QStringLiteral("选定贷款业务已经废弃！");
    if (paidLines > 0)
        return QStringLiteral(
            "选定贷款单存在已归还记录，不能废弃，只能标记为坏帐，（或撤消已归还后再废弃）！");
    return QString();
}

}  // namespace kelvane
