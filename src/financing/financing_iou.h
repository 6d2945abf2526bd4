#pragma once

#include <QString>

#include "financing/financing_records.h"

namespace kelvane {

// The text IOU of a financing contract ("文本借条"): the template (DB/JTModel1.TXT)
// with its placeholders filled: "[出借人]", "[借款日期]", "[截止日期]" (or
// "出借人要求归还时" without maturity), "[利率]", "[利率类别]", "[借款金额]",
// "[借款金额大写]" and "[还款总额]" (the scheduled total).
QString financingIouText(const QString& templateText, const FinancingMain& contract,
                         const QString& lenderName, double scheduledTotal);

}  // namespace kelvane
