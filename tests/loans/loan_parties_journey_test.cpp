/*
 * Follows one stored loan through the editor's party list, attachments, contract template and
 * print preview, checking what reaches the tables and the files under the home directory. SetUp
 * stores loan D0005 for borrower 5 with one line and writes a small fake image into a temporary
 * directory. Each test answers the file prompt with that image's path so the attachment button
 * picks it up. count() reports how many rows of a table belong to D0005.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "loans/loan_editor.h"
#include "loans/loan_store.h"
#include "parties/modal_driver.h"
#include "templates/docx_filling.h"
#include "test_support.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

class LoanPartiesJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
            "Insert into TBuy (ID, Name, Code, SFCode, Mobile, Address, Company) values "
            "(5, '王芳', 'WF', '330101', '13900000000', '杭州市', '某厂')")));
        LoanContract c;
        c.loan.BillID = QStringLiteral("D0005");
        c.loan.ClientID = 5;
        c.loan.Total = 1000;
        c.loan.JDStart = QDate(2024, 1, 10);
        c.loan.JDEnd = QDate(2024, 2, 10);
        c.loan.CheckStu = 1;
        LoanLine l;
        l.YDDate = c.loan.JDEnd;
        l.BJLift = l.PayBJ = 1000;
        l.PayLX = 20;
        l.PayTotal = 1020;
        c.lines << l;
        ASSERT_TRUE(LoanStore(DM().db()).save(c));
        loanId = c.loan.ID;
        QFile scan(files.filePath(QStringLiteral("身份证.jpg")));
        ASSERT_TRUE(scan.open(QIODevice::WriteOnly));
        // The bytes need not form a real image; only the file's name and its stored copy are
        // checked.
        scan.write("jpeg bytes");
    }
    QString count(const char* table) {
        return DM().GetDataBySQL(QStringLiteral("Select count(*) from %1 where BillID='D0005'")
                                     .arg(QLatin1String(table)));
    }
    TempHome home;
    QTemporaryDir files;
    OpenedFiles opened;
    qint64 loanId = -1;
};

TEST_F(LoanPartiesJourney, PartiesAndAttachmentsAreStoredWithTheLoanAndFillTheContract) {
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(loanId));
    editor.show();

    onModal(QStringLiteral("TfrmEditADKUser"), [this](QDialog* d) {
        // The first cmdEnsure, with no name entered, is refused with the name prompt and keeps the
        // dialog open, so the handler can fill it in and press again.
        child<QPushButton>(d, "cmdEnsure")->click();
        EXPECT_EQ(home.prompts().messages().last(), QStringLiteral("请输入姓名！"));
        // Type index 1 shows in the grid's first column as the guarantor label.
        child<QComboBox>(d, "cmbUType")->setCurrentIndex(1);
        child<QLineEdit>(d, "EditName")->setText(QStringLiteral("赵保"));
        child<QPushButton>(d, "cmdEnsure")->click();
    });
    child<QPushButton>(&editor, "cmdAddUser")->click();
    auto* grid = child<QTableWidget>(&editor, "DBGridEh3");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("担保人"));

    // answerFile sets the path returned by the next file prompt, which Button8 raises to add an
    // attachment.
    home.prompts().answerFile(files.filePath(QStringLiteral("身份证.jpg")));
    child<QPushButton>(&editor, "Button8")->click();
    auto* attachments = child<QTableWidget>(&editor, "DBGridEh2");
    ASSERT_EQ(attachments->rowCount(), 1);
    EXPECT_EQ(attachments->item(0, 0)->text(), QStringLiteral("身份证.jpg"));

    child<QPushButton>(&editor, "cmdEnsure")->click();
    EXPECT_TRUE(editor.saved()) << home.prompts().messages().join('|').toStdString();
    EXPECT_EQ(count("TDKJKDBRInfo"), QStringLiteral("1"));
    // A party saved without an SFCode is stored as a single space.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select SFCode from TDKJKDBRInfo")),
              QStringLiteral(" "));
    // The attachment must exist under DB/ in the home directory with the name TDKFJ records.
    const QString stored = DM().GetDataBySQL(QStringLiteral("Select FileName from TDKFJ"));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("DB/") + stored)))
        << stored.toStdString();

    // The contract from the shipped loan template names the guarantor.
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
        "Insert into TContractModel (ID, ModName, ModType) values (1, '借款合同', 0)")));
    child<QPushButton>(&editor, "cmdContract")->click();
    auto* menu = child<QMenu>(&editor, "PopupMenu5");
    ASSERT_EQ(menu->actions().size(), 1);
    // The menu is closed and its action triggered directly. The TfrmEditAHTDoc handler saves the
    // filled document to DB/D0005.docx, which docxText reads back.
    menu->close();
    onModal(QStringLiteral("TfrmEditAHTDoc"),
            [](QDialog* d) { child<QPushButton>(d, "cmdSave")->click(); });
    menu->actions().first()->trigger();
    const QString text = docxText(home.file(QStringLiteral("DB/D0005.docx")));
    EXPECT_TRUE(text.contains(QStringLiteral("担保人：赵保"))) << text.toStdString();
    // The borrower block comes from the SetUp TBuy row, one field per line in this order.
    EXPECT_TRUE(
        text.contains(QStringLiteral("借款人：王芳\n身份证号码：330101\n联系电话：13900000000\n"
                                     "现住址：杭州市\n工作单位：某厂")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[<")));

    // The saved loan's schedule form opens in the print preview.
    bool previewed = false;
    // The handler only records that the preview opened, then rejects the dialog so the click can
    // return.
    onModal(QStringLiteral("ReportPreview"), [&previewed](QDialog* d) {
        previewed = true;
        d->reject();
    });
    child<QPushButton>(&editor, "cmdPrintYD")->click();
    EXPECT_TRUE(previewed);
}

TEST_F(LoanPartiesJourney, FormsOfAnUnsavedLoanAskForTheSaveFirst) {
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(-1));
    // Printing a loan that was never saved gives exactly this one message and nothing else.
    child<QPushButton>(&editor, "cmdPrint")->click();
    EXPECT_EQ(home.prompts().messages(), QStringList{"打印之前，请首先保存当前单据！"});
}

TEST_F(LoanPartiesJourney, DeletingAnAttachmentAndCancellingKeepsRowAndFile) {
    {
        TfrmDKEdit editor;
        ASSERT_TRUE(editor.loadLoan(loanId));
        home.prompts().answerFile(files.filePath(QStringLiteral("身份证.jpg")));
        child<QPushButton>(&editor, "Button8")->click();
        child<QPushButton>(&editor, "cmdEnsure")->click();
        ASSERT_TRUE(editor.saved());
    }
    const QString stored = DM().GetDataBySQL(QStringLiteral("Select FileName from TDKFJ"));
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(loanId));
    child<QTableWidget>(&editor, "DBGridEh2")->setCurrentCell(0, 0);
    home.prompts().answerQuestion(true);
    // Deleting removes the row from the window's grid. After cancel, the TDKFJ row and the stored
    // file both remain.
    child<QPushButton>(&editor, "cmdDelete")->click();
    EXPECT_EQ(child<QTableWidget>(&editor, "DBGridEh2")->rowCount(), 0);
    child<QPushButton>(&editor, "cmdCancel")->click();
    EXPECT_FALSE(editor.saved());
    EXPECT_EQ(count("TDKFJ"), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("DB/") + stored)));
}

}  // namespace
