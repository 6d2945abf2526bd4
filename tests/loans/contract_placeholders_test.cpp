/*
 * Checks how contract documents are filled. GetYDText turns schedule lines into repayment
 * sentences, and contractPlaceholders turns a loan, its borrower, parties, lenders and parameters
 * into a PlaceholderList. A placeholder may occur in that list more than once. valuesOf collects
 * its entries, and chainResult replays them as successive replacements, so values that contain the
 * placeholder again let later entries extend the text. sampleInput and party build the inputs that
 * each test varies.
 */
#include <gtest/gtest.h>

#include "example_loan.h"
#include "loans/contract_placeholders.h"

using namespace kelvane;

namespace {

// A monthly loan of 2000 at 2 % with two lines. The borrower's ID number carries spaces to show
// where values are trimmed. ZJRate 1.5 gives an intermediary fee of 2000 × 1.5 % = 30.
ContractDocumentInput sampleInput() {
    ContractDocumentInput in;
    Loan& l = in.contract.loan;
    l.BillID = QStringLiteral("D0001");
    l.JDStart = QDate(2024, 1, 10);
    l.JDEnd = QDate(2024, 3, 9);
    l.Total = 2000;
    l.LLType = UnitMonth;
    l.LLRate = 2;
    l.LLRateYQ = 3.5;
    // The third and fourth arguments are principal and interest, as the sentences in
    // ScheduleSentences show.
    in.contract.lines << test::loanLine(QDate(2024, 2, 9), 2000, 1000, 60)
                      << test::loanLine(QDate(2024, 3, 9), 1000, 1000, 20);
    in.borrower = {QStringLiteral("张三"), QStringLiteral(" 110101199001011234 "),
                   QStringLiteral("13800000000"), QStringLiteral("北京市"),
                   QStringLiteral("某公司")};
    in.params.ZJRate = 1.5;
    in.today = QDate(2024, 1, 10);
    return in;
}

// UType 0 puts the party among the borrowers and 1 among the guarantors, as the name texts below
// show.
LoanParty party(int type, const QString& name, const QString& number) {
    LoanParty p;
    p.UType = type;
    p.Name = name;
    p.SFCode = number;
    return p;
}

// Every value the list gives a placeholder, in list order.
QStringList valuesOf(const PlaceholderList& list, const char* placeholder) {
    QStringList values;
    for (const PlaceholderValue& e : list)
        if (e.placeholder == QString::fromUtf8(placeholder))
            values << e.value;
    return values;
}

// What a chain leaves in the document once all its entries are applied.
QString chainResult(const PlaceholderList& list, const char* placeholder) {
    // Starts from the bare placeholder and replaces it with each value in turn. Once a value holds
    // no placeholder, later entries change nothing.
    QString text = QString::fromUtf8(placeholder);
    for (const QString& value : valuesOf(list, placeholder))
        text.replace(QString::fromUtf8(placeholder), value);
    return text;
}

TEST(ScheduleSentences, InArrearsAndInAdvanceLayouts) {
    // Arrears layout: one sentence asks for interest from the loan date to the due date plus
    // principal, with the sum 1060.00. In the interest-only case, a principal of 0.004 counts as
    // none.
    const QDate loanDate(2024, 1, 10);
    // The worked example.
    EXPECT_EQ(GetYDText(loanDate, {test::loanLine(QDate(2024, 2, 9), 1000, 1000, 60)}),
              QStringList{QStringLiteral("在2024年2月9日前支付从2024年1月10日起至2024年2月9日止期间"
                                         "的利息人民币:陆拾元整;支付本金人民币:壹仟元整"
                                         "(合计￥：1060.00元)；")});
    // Interest only: no principal part and no "合计"; the period starts at the previous date.
    EXPECT_EQ(GetYDText(loanDate, {test::loanLine(QDate(2024, 2, 9), 1000, 0, 60),
                                   test::loanLine(QDate(2024, 3, 9), 1000, 0.004, 50)})
                  .value(1),
              QStringLiteral("在2024年3月9日前支付从2024年2月9日起至2024年3月9日止期间的利息"
                             "人民币:伍拾元整(￥：50.00元)；"));
    // In advance: a sole line on the loan date gives no sentence.
    EXPECT_TRUE(GetYDText(loanDate, {test::loanLine(loanDate, 1000, 0, 60)}).isEmpty());
    // In advance, the line on the loan date asks for the first period's interest on that day,
    // covering up to the next date. The later line gives principal only.
    EXPECT_EQ(GetYDText(loanDate, {test::loanLine(loanDate, 1000, 0, 60),
                                   test::loanLine(QDate(2024, 2, 10), 1000, 1000, 0)}),
              (QStringList{QStringLiteral("在2024年1月10日前支付从2024年1月10日起至2024年2月10日止"
                                          "期间的利息人民币:陆拾元整(￥：60.00元)；"),
                           QStringLiteral("在2024年2月10日前支付本金人民币:壹仟元整"
                                          "(合计￥：1000.00元)；")}));
}

TEST(ContractPlaceholders, SingleValuesFromTheLoanAndParameters) {
    ContractDocumentInput in = sampleInput();
    // UnitCustom with StepSays 7 turns the rate type into "7天".
    in.contract.loan.LLType = UnitCustom;
    in.contract.loan.StepSays = 7;
    const PlaceholderList list = contractPlaceholders(in);
    const struct {
        const char* placeholder;
        const char* value;
    } cases[] = {
        {"[<贷款单号>]", "D0001"},
        {"[<借款金额>]", "2000.00"},
        {"[<借款金额大写>]", "贰仟元整"},
        {"[<利率类别>]", "7天"},
        {"[<逾期加收利率>]", "1.50"},
        {"[<放款日期>]", "2024年1月10日"},
        {"[<借款方营业执照号>]", " 110101199001011234 "},
        {"[<借款方工作单位>]", "某公司"},
        {"[<中介费>]", "30.00"},
        {"[<中介费大写>]", "叁拾元整"},
        {"[<第三方出借人姓名>]", ""},
    };
    // Each of these placeholders has exactly one entry. The third-party lender name is empty when
    // no lender is given, and the licence number keeps its spaces.
    for (const auto& c : cases)
        EXPECT_EQ(valuesOf(list, c.placeholder), QStringList{QString::fromUtf8(c.value)})
            << c.placeholder;
    // Two sentences chained with a line break between.
    EXPECT_EQ(chainResult(list, "[<还贷约定>]").count(QStringLiteral("\r\n")), 1);
}

TEST(ContractPlaceholders, LoanWithoutPartiesNamesOnlyTheBorrower) {
    const PlaceholderList list = contractPlaceholders(sampleInput());
    // Without parties, the joint name chain holds only the borrower, and each guarantor and lender
    // text is a single empty value.
    EXPECT_EQ(chainResult(list, "[<多户联保姓名组合>]"), QStringLiteral("张三"));
    EXPECT_EQ(valuesOf(list, "[<借款方姓名组合>]"), QStringList{QStringLiteral("张三")});
    EXPECT_EQ(valuesOf(list, "[<保证人姓名组合>]"), QStringList{QString()});
    EXPECT_EQ(valuesOf(list, "[<保证人姓名_证件组合>]"), QStringList{QString()});
    // Chains without values clear their placeholder.
    EXPECT_EQ(valuesOf(list, "[<保证人信息组合>]"), QStringList{QString()});
    EXPECT_EQ(valuesOf(list, "[<出借人信息组合>]"), QStringList{QString()});
}

TEST(ContractPlaceholders, PartiesAndLendersInTheirTexts) {
    ContractDocumentInput in = sampleInput();
    in.contract.parties << party(0, QStringLiteral(" 李四 "), QStringLiteral("2"))
                        << party(1, QStringLiteral("王五"), QStringLiteral(" "))
                        << party(0, QStringLiteral("赵六"), QStringLiteral("3"));
    OutsideLender lender;
    lender.Name = QStringLiteral("钱七");
    lender.SFCode = QStringLiteral("9");
    lender.MobileCode = QStringLiteral("139");
    lender.Total = 1500.5;
    in.contract.lenders << lender;
    const PlaceholderList list = contractPlaceholders(in);

    // Borrower names list the borrower first, then the UType 0 parties in order, trimmed. The
    // joint list below also includes the guarantor at its place in the party order.
    EXPECT_EQ(valuesOf(list, "[<借款方姓名组合>]"), QStringList{QStringLiteral("张三,李四,赵六")});
    EXPECT_EQ(valuesOf(list, "[<保证人姓名组合>]"), QStringList{QStringLiteral("王五")});
    EXPECT_EQ(chainResult(list, "[<多户联保姓名组合>]"), QStringLiteral("张三,李四,王五,赵六"));
    // In this text, names keep their spaces, while the borrower's ID number is trimmed.
    EXPECT_EQ(valuesOf(list, "[<借款方姓名_证件组合>]"),
              QStringList{QStringLiteral("张三\t身份证号：110101199001011234\r\n 李四 \t身份证号：2"
                                         "\r\n赵六\t身份证号：3")});
    const QString blocks = chainResult(list, "[<借款方信息组合>]");
    EXPECT_EQ(blocks.count(QStringLiteral("借款人：")), 3);
    EXPECT_TRUE(blocks.startsWith(
        QStringLiteral("借款人：张三\r\n身份证号码：110101199001011234\r\n联系电话：13800000000\r\n"
                       "现住址：北京市\r\n工作单位：某公司\r\n借款人：李四\r\n")));
    // 王五's blank number and his missing contact fields come out as empty texts.
    EXPECT_EQ(
        chainResult(list, "[<保证人信息组合>]"),
        QStringLiteral("担保人：王五\r\n身份证号码：\r\n联系电话：\r\n现住址：\r\n工作单位："));
    // Four blocks: the borrower and all three parties.
    EXPECT_EQ(chainResult(list, "[<多户联保信息组合>]").count(QStringLiteral("借款人（保证人）：")),
              4);
    // The lent total of 1500.5 appears rounded to 1501.
    EXPECT_EQ(valuesOf(list, "[<出借人证件资金组合>]"),
              QStringList{QStringLiteral("出借人：钱七 证件号码：9 出借金额：1501")});
    EXPECT_EQ(valuesOf(list, "[<第三方出借人联系电话>]"), QStringList{QStringLiteral("139")});
}

}  // namespace
