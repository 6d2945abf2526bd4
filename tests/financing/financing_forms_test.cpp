/*
 * Tests the financing print forms: the term label, the receipt layout and data written to a PDF,
 * and the lender identity list. The PDFs are turned back into text by pdftotext in layout mode and
 * searched for expected strings, so the checks depend on the tool being on the path. The receipt
 * test also removes a layout file and asks for a report of an unsaved contract, to check both
 * failures give a message.
 */
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "financing/financing_forms.h"
#include "financing/lender_register.h"
#include "financing_fixture.h"
#include "frame/report_engine.h"
#include "test_support.h"

using namespace kelvane;
using kelvane::test::FinancingSave;

namespace {

// Layout mode keeps each printed table row on one text line, which the lender list test relies on;
// "-" sends the text to standard output.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Month terms divide days by 30 and round half to even: 91 days is 3.03 and gives 3, 15 days is
// exactly 0.5 and gives 0, and 46 days is 1.53 and gives 2. Days are counted as they are, and a
// contract without a maturity gets the demand label.
TEST(FinancingForms, TheTermCountsWholePeriodsOfTheRateUnit) {
    const struct {
        int unit;
        QDate end;
        const char* term;
    } cases[] = {
        {UnitMonth, QDate(2024, 4, 15), "3月"},     // 91 days
        {UnitMonth, QDate(2024, 1, 30), "0月"},     // 15 days: half to even
        {UnitMonth, QDate(2024, 3, 1), "2月"},      // 46 days: 1.53
        {UnitQuarter, QDate(2025, 1, 15), "4季"},   // 366 days
        {UnitDay, QDate(2024, 1, 25), "10日"},      // days are counted as they are
        {UnitCustom, QDate(2024, 4, 15), "0自定"},  // a custom period has no count
        {UnitMonth, QDate(), "活期"},
    };
    for (const auto& k : cases) {
        FinancingMain m;
        m.RZStart = QDate(2024, 1, 15);
        m.RZEnd = k.end;
        m.LLType = k.unit;
        EXPECT_EQ(financingTerm(m), QString::fromUtf8(k.term)) << k.term;
    }
}

TEST_F(FinancingSave, TheReceiptPrintsTheContractWithItsComputedValues) {
    // No lines, no maturity and the ledger flags off turn the fixture's contract into a demand one
    // that can be saved with an empty journal record.
    c.main.Total = 12345.6;
    c.lines.clear();
    c.main.RZEnd = QDate();
    state().params.UseXJBank = 0;
    state().params.UseXJMX = 0;
    ASSERT_TRUE(saveFinancing(c, {}).stored);

    QString error;
    const auto layout = financingFormLayout(FinancingForm::Receipt, c.main, DM().para(), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    const auto data = financingReportData(DM().db(), c.main.ID, QDate(2024, 1, 16), &error);
    ASSERT_TRUE(data) << error.toStdString();
    // The annual rate shown is the monthly 1 % times twelve.
    EXPECT_EQ(data->values.value(QStringLiteral("YearRate")).toDouble(), 12);
    const QString pdf = home.file(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(writeReportPdf(*layout, *data, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    // The amount has to appear both in capital figures and as 12345.60, and the missing maturity
    // prints as the demand label.
    for (const char* expected : {"存款融资凭条", "钱二", "壹万贰仟叁佰肆拾伍圆陆角", "12345.60",
                                 "活期", "2024-01-15", "年化12.00%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // Deleting the layout file makes the List form fail with a message. An ID with no stored
    // contract gives the save-first message.
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("RPT/Cust/RZBill.RAV"))));
    EXPECT_FALSE(financingFormLayout(FinancingForm::List, c.main, DM().para(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(financingReportData(DM().db(), 999, QDate(2024, 1, 16), &error));
    EXPECT_EQ(error, QStringLiteral("打印之前，请首先保存当前单据！"));
}

TEST(LenderIdentityList, PrintsTheLendersShownWithTheirSex) {
    test::TempHome home;
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
        "Insert into TProvider (ClientCode, ClientName, Sex, ZJCode) values ('QE', '钱二', 1, "
        "'330101199001010022'), ('ZS', '张三', 0, '330101198001010011')")));
    GridRows rows;
    ASSERT_TRUE(queryLenders(DM().db(), QString(), QString(), rows));
    QList<QVariantMap> lenders;
    // Each grid row becomes a map keyed by the grid's field names, the shape lenderIdentityReport
    // takes.
    for (const QVariantList& row : rows.rows) {
        QVariantMap lender;
        for (int c = 0; c < rows.fields.size(); ++c)
            lender.insert(rows.fields[c], row[c]);
        lenders << lender;
    }
    QString error;
    const auto layout = printedFormLayout(kLenderIdentityForm, DM().para(), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    const auto report = lenderIdentityReport(DM().db(), lenders, &error);
    ASSERT_TRUE(report) << error.toStdString();
    const QString pdf = home.file(QStringLiteral("ids.pdf"));
    ASSERT_TRUE(writeReportPdf(*layout, *report, pdf, &error)) << error.toStdString();
    const QStringList text = pdfText(pdf).split(u'\n');
    // Returns the first printed line holding the name, or an empty string so the checks fail
    // instead of crashing.
    const auto lineWith = [&](const char* name) {
        for (const QString& l : text)
            if (l.contains(QString::fromUtf8(name)))
                return l;
        return QString();
    };
    // Sex 1 prints as the female mark and 0 as the male one, on the same line as the lender's name
    // and ID number.
    EXPECT_TRUE(lineWith("钱二").contains(QStringLiteral("女")));
    EXPECT_TRUE(lineWith("钱二").contains(QStringLiteral("330101199001010022")));
    EXPECT_TRUE(lineWith("张三").contains(QStringLiteral("男")));
}
