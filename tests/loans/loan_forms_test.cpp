/*
 * Prints a stored loan through the command-line print command and reads each PDF back as text with
 * the external pdftotext tool. Further tests cover the forms' left margin, the refusals for a
 * missing layout file, a missing page or an unknown form, and fillReportText's field substitution
 * on its own. storeLoan writes one borrower, the enterprise name and a loan of 12345.60 with
 * interest-only monthly lines.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/report_engine.h"
#include "loans/loan_forms.h"
#include "loans/loan_store.h"
#include "test_support.h"

using namespace kelvane;

namespace {

QString pdfText(const QString& pdf) {
    // Runs pdftotext -layout with "-" as the output so the text arrives on stdout. If the tool is
    // absent or runs past 30 seconds, the returned text is empty and the content checks fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LoanForms : public ::testing::Test {
  protected:
    // A loan of 12345.60 with `count` monthly lines.
    void storeLoan(int count) {
        ASSERT_TRUE(DM().ExecASQL(
            QStringLiteral("Insert into TBuy (ID, Name, SFCode) values (5, '王芳', '330101')")));
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Update TPara set EntName='华信小贷'")));
        LoanContract c;
        c.loan.BillID = QStringLiteral("D20240110007");
        c.loan.ClientID = 5;
        c.loan.Total = 12345.6;
        c.loan.JDStart = QDate(2024, 1, 10);
        c.loan.JDEnd = QDate(2024, 1, 10).addMonths(count);
        for (int i = 1; i <= count; ++i) {
            LoanLine l;
            l.SortIdx = i;
            l.YDDate = c.loan.JDStart.addMonths(i);
            l.PayLX = 100 + i;
            l.PayTotal = l.PayLX;
            c.lines << l;
        }
        ASSERT_TRUE(LoanStore(DM().db()).save(c));
    }
    test::TempHome home;
};

TEST_F(LoanForms, PdfOfEachFormHoldsTheLoanAndEveryLine) {
    storeLoan(60);  // more lines than one page holds
    for (const char* form : {"contract", "receipt", "receipt-preprinted", "schedule", "voucher"}) {
        const QString pdf = home.file(QStringLiteral("%1.pdf").arg(QLatin1String(form)));
        QString err;
        // runCli returns the exit code, which must be 0 for each form; stderr is kept for the
        // failure message.
        ASSERT_EQ(test::runCli({"print", "--home", home.path(), "--loan", "D20240110007", "--form",
                                form, "--pdf", pdf},
                               nullptr, &err),
                  0)
            << form << err.toStdString();
        const QString text = pdfText(pdf);
        // The preprinted receipt is the one form not expected to print the loan number.
        if (QLatin1String(form) != QLatin1String("receipt-preprinted")) {
            EXPECT_TRUE(text.contains(QStringLiteral("D20240110007"))) << form;
        }
        // Every form must carry the 12345.60 total in Chinese capital numerals and all 60 due
        // dates in ISO form, so lines past the first page must be printed too.
        EXPECT_TRUE(text.contains(QStringLiteral("壹万贰仟叁佰肆拾伍圆陆角"))) << form;
        for (int i = 1; i <= 60; ++i)
            EXPECT_TRUE(text.contains(QDate(2024, 1, 10).addMonths(i).toString(Qt::ISODate)))
                << form << " line " << i;
    }
    EXPECT_TRUE(pdfText(home.file(QStringLiteral("receipt.pdf")))
                    .contains(QStringLiteral("华信小贷借款凭条")));
    EXPECT_TRUE(pdfText(home.file(QStringLiteral("voucher.pdf")))
                    .contains(QStringLiteral("华信小贷还款凭证")));
}

TEST_F(LoanForms, MarginMovesTheRegionOfTheFormsThatTakeIt) {
    Parameters params;
    // With a margin of 12, Region1 is expected to start at 12 on four forms and at 15 on the
    // voucher.
    params.PZLeftStep = 12;
    const struct {
        LoanForm form;
        double left;
    } cases[] = {{LoanForm::Contract, 12},
                 {LoanForm::Receipt, 12},
                 {LoanForm::ReceiptPreprinted, 12},
                 {LoanForm::Schedule, 12},
                 {LoanForm::Voucher, 15}};
    for (const auto& c : cases) {
        auto layout = loanFormLayout(c.form, params);
        ASSERT_TRUE(layout);
        EXPECT_DOUBLE_EQ(layout->region(QStringLiteral("Region1"))->box.left(), c.left);
    }
}

TEST_F(LoanForms, MissingLayoutOrPageIsAClearRefusal) {
    storeLoan(1);
    const QString pdf = home.file(QStringLiteral("out.pdf"));
    // The schedule form reads RPT/Cust/DKFQYD.rav. Without it the print exits with 1, names the
    // missing layout file and leaves no PDF behind.
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("RPT/Cust/DKFQYD.rav"))));
    QString err;
    EXPECT_EQ(test::runCli({"print", "--home", home.path(), "--loan", "D20240110007", "--form",
                            "schedule", "--pdf", pdf},
                           nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("找不到报表格式文件"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A voucher layout DKDJ_HK.rav whose only page is Page2 also fails with 1 and names the
    // missing Report1.Page1.
    QFile wrongPage(home.file(QStringLiteral("RPT/Cust/DKDJ_HK.rav")));
    ASSERT_TRUE(wrongPage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    wrongPage.write("<report name=\"Report1\"><page name=\"Page2\"/></report>");
    wrongPage.close();
    EXPECT_EQ(test::runCli({"print", "--home", home.path(), "--loan", "D20240110007", "--form",
                            "voucher", "--pdf", pdf},
                           nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("没有页面“Report1.Page1”"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // An unknown form name exits with 2, distinct from the 1 of a failed print.
    EXPECT_EQ(test::runCli({"print", "--home", home.path(), "--loan", "D20240110007", "--form",
                            "letter", "--pdf", pdf}),
              2);
}

TEST(ReportText, FieldsAndFormats) {
    const QVariantMap values{{QStringLiteral("BillID"), QStringLiteral("D1")},
                             {QStringLiteral("Total"), 2.675},
                             {QStringLiteral("TPara.EntName"), QStringLiteral("华信")}};
    const QVariantMap line{{QStringLiteral("PayBJ"), 1000}};
    // {name} and {name:format} take values and {line.X} reads the line map, while the unknown
    // {Missing} becomes empty, leaving the trailing space. 2.675, which a double holds just below
    // 2.675, is still expected as 2.68, and #,##0.00 writes 1000 as 1,000.00.
    EXPECT_EQ(fillReportText(QStringLiteral("{TPara.EntName}：{BillID} ￥{Total:0.00} "
                                            "{line.PayBJ:#,##0.00} {Missing}"),
                             values, line),
              QStringLiteral("华信：D1 ￥2.68 1,000.00 "));
}

}  // namespace
