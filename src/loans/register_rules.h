#pragma once

#include <QString>

namespace kelvane {

// What the loan and financing registers refuse before deleting or withdrawing a
// contract, and what they ask; both registers keep the same rules and texts.

// A contract with money on any line, or an effective one while the account
// ledger is on, is not deleted. Empty when it may be.
QString deleteRefusal(int paidLines, int checkStu);
// Withdrawing ("废弃标记") needs the account ledger, a contract not yet withdrawn
// and no money on any line. Empty when it may be withdrawn.
QString wasteRefusal(int wasteStu, int paidLines);

inline const QString kDeleteQuestion = QStringLiteral("您确认删除选定的贷款记录吗？");
inline const QString kWasteReversalQuestion = QStringLiteral(
    "你启用了现金银行，并且本单已经预登记生效？\n一旦作废，将生成对应将本笔资金反向"
    "收入银行帐户的操作，你确认继续吗？");
inline const QString kWasteQuestion = QStringLiteral("您确认废弃选定的贷款记录吗？");
inline const QString kRegisterStoreFailed = QStringLiteral("删除数据发生错误！");

}  // namespace kelvane
