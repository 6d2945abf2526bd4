/*
 * Runs the CLI contract command against a saved loan. It checks the filled Word text, the GBK
 * exchange file written beside it, and the command's refusals. SetUp inserts a borrower into TBuy
 * and saves a loan linked to it, with two repayment lines, a co-borrower and a guarantor.
 */
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/gbk_text_file.h"
#include "loans/loan_store.h"
#include "templates/docx_filling.h"
#include "test_support.h"

using namespace kelvane;

namespace {

class ContractGeneration : public ::testing::Test {
  protected:
    // The home member is constructed with the fixture before SetUp runs, so these DM() calls use
    // its database.
    void SetUp() override {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
            "Insert into TBuy (Name, SFCode, Mobile, Address, Company) values "
            "('张三', '110101199001011234', '13800000000', '北京市海淀区', '某某公司')")));
        LoanContract c;
        c.loan.BillID = QStringLiteral("D202401100001");
        // The id is read right after the TBuy insert, before any other insert can change the last
        // id.
        c.loan.ClientID = DM().db().lastInsertId();
        c.loan.JDStart = QDate(2024, 1, 10);
        c.loan.JDEnd = QDate(2024, 3, 9);
        c.loan.Total = 2000;
        c.loan.LLRate = 2;
        c.loan.LLRateYQ = 3;
        c.loan.UseFor = QStringLiteral("经营周转");
        c.loan.MortgageAssets = QStringLiteral("轿车一辆");
        // Two lines of 1000 principal add up to the Total of 2000, with interest of 40 and then
        // 20.
        LoanLine first, second;
        first.YDDate = QDate(2024, 2, 9);
        first.PayBJ = 1000;
        first.PayLX = 40;
        second.YDDate = QDate(2024, 3, 9);
        second.PayBJ = 1000;
        second.PayLX = 20;
        c.lines << first << second;
        LoanParty co, guarantor;
        co.Name = QStringLiteral("李四");
        co.SFCode = QStringLiteral("2");
        // UType 1 marks the guarantor. The co-borrower keeps its default UType and is expected
        // among the borrowers in the contract text.
        guarantor.UType = 1;
        guarantor.Name = QStringLiteral("王五");
        guarantor.SFCode = QStringLiteral(" ");
        c.parties << co << guarantor;
        LoanStore store(DM().db());
        ASSERT_TRUE(store.save(c));
    }
    test::TempHome home;
};

TEST_F(ContractGeneration, CliFillsTheShippedContractCompletely) {
    const QString out = home.file(QStringLiteral("合同.docx"));
    QString err;
    ASSERT_EQ(test::runCli({"contract", "--home", home.path(), "--loan", "D202401100001",
                            "--template", "1", "--out", out},
                           nullptr, &err),
              0)
        << err.toStdString();
    const QString text = docxText(out);
    // No remaining "[<" means every placeholder in the shipped template was replaced.
    EXPECT_FALSE(text.contains(QStringLiteral("[<"))) << text.toStdString();
    for (const char* expected :
         {"合同编号：D202401100001", "借款金额为人民币2000.00元（大写：贰仟元整）",
          "全体借款人：张三,李四", "担保人：王五", "工作单位：某某公司",
          "在2024年2月9日前支付从2024年1月10日起至2024年2月9日止期间的利息人民币:肆拾元整",
          "\n在2024年3月9日前", "抵押担保：轿车一辆"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The exchange file is GBK text whose first line pairs the loan-number placeholder with its
    // value.
    const auto exchange = readGbkTextFile(home.file(QStringLiteral("tmpInfo.txt")));
    ASSERT_TRUE(exchange);
    EXPECT_TRUE(exchange->startsWith(QStringLiteral("[<贷款单号>]=D202401100001\n")));
}

// An unknown template number or an unknown loan exits with 1, gives a message and writes no output
// file.
TEST_F(ContractGeneration, CliRefusals) {
    const QString out = home.file(QStringLiteral("out.docx"));
    const struct {
        QStringList extra;
        const char* message;
    } cases[] = {
        {{"--loan", "D202401100001", "--template", "99"}, "选定文书类型的模板文件尚未创建！"},
        {{"--loan", "NONE", "--template", "1"}, "没有贷款单号为“NONE”的贷款！"},
    };
    for (const auto& c : cases) {
        QString err;
        EXPECT_EQ(
            test::runCli(QStringList{"contract", "--home", home.path(), "--out", out} + c.extra,
                         nullptr, &err),
            1);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    // A template document that is not a .docx.
    QFile bad(home.file(QStringLiteral("DB/2.docx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("plain text");
    bad.close();
    QString err;
    EXPECT_EQ(test::runCli({"contract", "--home", home.path(), "--loan", "D202401100001",
                            "--template", "2", "--out", out},
                           nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("不是有效的Word文档"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    // Omitting --template exits with 2, which sets it apart from the refusals above.
    EXPECT_EQ(test::runCli({"contract", "--home", home.path(), "--loan", "D1", "--out", out}), 2);
}

}  // namespace
