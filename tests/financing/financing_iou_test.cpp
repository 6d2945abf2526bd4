/*
 * Checks that every bracketed placeholder of an IOU template is filled, for a dated contract and
 * for a demand one.
 */
#include <gtest/gtest.h>

#include "financing/financing_iou.h"

using namespace kelvane;

TEST(FinancingIou, FillsEveryPlaceholderOfTheTemplate) {
    const QString model = QStringLiteral(
        "今借到[出借人]人民币[借款金额大写]（￥[借款金额]元），借款日期[借款日期]，"
        "归还日期[截止日期]，利率[利率]/[利率类别]，到期还款总额[还款总额]元。");
    FinancingMain m;
    m.RZStart = QDate(2024, 1, 5);
    m.RZEnd = QDate(2025, 1, 5);
    m.Total = 125000;
    m.LLType = UnitMonth;
    m.LLRate = 1.2;
    // The capital-figure amount, zero-padded dates, a two-decimal rate with its unit, and a total
    // of 143000.4 printed as 143000.
    EXPECT_EQ(financingIouText(model, m, QStringLiteral("钱二"), 143000.4),
              QStringLiteral("今借到钱二人民币壹拾贰万伍仟（￥125000元），借款日期2024年01月05日，"
                             "归还日期2025年01月05日，利率1.20%/月，到期还款总额143000元。"));

    m.RZEnd = QDate();
    m.LLType = UnitCustom;
    m.StepSays = 45;
    const QString demand = financingIouText(model, m, QStringLiteral("钱二"), 0);
    EXPECT_TRUE(demand.contains(QStringLiteral("归还日期出借人要求归还时")));
    EXPECT_TRUE(demand.contains(QStringLiteral("/45天")));
}
