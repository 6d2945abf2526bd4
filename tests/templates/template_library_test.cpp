/*
 * Tests the contract template library, with a fresh temporary program folder for each test. The
 * cases cover seeding of the default rows, deleting without reusing ids, the record dialog, index
 * import, the edit window's save path and the generation window. TempHome supplies the database
 * and a scripted prompt service, whose queued answers the tests set and whose recorded messages
 * they check. OpenedFiles records the paths handed to the default program instead of opening them.
 * Windows are driven through named child widgets, and a modal dialog through an onModal callback
 * registered before the click that opens it.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "docx_fixture.h"
#include "frame/data_module.h"
#include "frame/gbk_text_file.h"
#include "parties/modal_driver.h"
#include "templates/contract_generation_window.h"
#include "templates/contract_templates.h"
#include "templates/docx_filling.h"
#include "templates/template_edit_window.h"
#include "templates/template_library.h"
#include "test_support.h"

using namespace kelvane;
using test::child;
using test::onModal;

namespace {

// Members are built in declaration order, so home, and with it the open database, exists before
// any test body runs, and opened catches every file opened during the test.
class TemplateLibrary : public ::testing::Test {
  protected:
    // The result lists every stored template's ModName in the order listTemplates returns. EXPECT
    // is used because gtest's ASSERT cannot be used in a function that returns a value.
    QStringList names() {
        QList<ContractTemplate> all;
        EXPECT_TRUE(listTemplates(DM().db(), all));
        QStringList n;
        for (const ContractTemplate& t : all)
            n << t.ModName;
        return n;
    }
    // Any earlier content is truncated. A failed ASSERT here returns only from this helper, so the
    // calling test goes on.
    void writeText(const QString& relative, const QByteArray& bytes) {
        QFile f(home.file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    test::TempHome home;
    test::OpenedFiles opened;
};

// Seeding adds the three default rows only to an empty table: a second call still leaves three
// rows, and with only ID 2 left a third call adds nothing.
TEST_F(TemplateLibrary, SeedRowsOnlyIntoAnEmptyTable) {
    seedContractTemplates(DM().db());
    EXPECT_EQ(names(), (QStringList{"合同模板1", "合同模板2", "合同模板3"}));
    seedContractTemplates(DM().db());
    EXPECT_EQ(names().size(), 3);
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Delete from TContractModel where ID<>2")));
    seedContractTemplates(DM().db());
    EXPECT_EQ(names(), QStringList{"合同模板2"});
}

TEST_F(TemplateLibrary, DeletedTemplateKeepsItsFileAndItsIdIsNotReused) {
    seedContractTemplates(DM().db());
    TfrmContractModel window;
    // refresh(3) selects the row with ID 3, which is the third grid row (index 2).
    ASSERT_TRUE(window.refresh(3));
    auto* grid = child<QTableWidget>(&window, "DBGridEh1");
    EXPECT_EQ(grid->currentRow(), 2);
    // The shipped document of the third seed row shows in the preview.
    EXPECT_TRUE(child<QPlainTextEdit>(&window, "Preview")->toPlainText().contains("保证合同"));
    // The queued yes answers the delete confirmation that cmdDelete asks.
    home.prompts().answerQuestion(true);
    child<QPushButton>(&window, "cmdDelete")->click();
    EXPECT_EQ(names().size(), 2);
    // Deleting row 3 leaves its document on disk, and the next stored template gets ID 4 rather
    // than the freed 3.
    EXPECT_TRUE(QFileInfo::exists(templateFilePath(3)));
    ContractTemplate t;
    t.ModName = QStringLiteral("新模板");
    ASSERT_TRUE(storeTemplate(DM().db(), t));
    EXPECT_EQ(t.ID, 4);
}

TEST_F(TemplateLibrary, RecordDialogNeedsAName) {
    TfrmContractModel window;
    ASSERT_TRUE(window.refresh());
    // With no rows, cmdEdit only shows a message and opens no dialog. The handler for the add
    // dialog is therefore registered afterwards, before cmdAdd.
    child<QPushButton>(&window, "cmdEdit")->click();
    EXPECT_EQ(home.prompts().messages(), QStringList{"没有可修改的记录！"});
    onModal(QStringLiteral("TfrmContractModelEdit"), [this](QDialog* d) {
        // An empty name is refused with a message and the dialog stays open; after the name is
        // filled in, the second click closes it.
        child<QPushButton>(d, "cmdEnsure")->click();
        EXPECT_EQ(home.prompts().messages().last(), QStringLiteral("模板姓名必须输入！"));
        child<QLineEdit>(d, "EditTrueName")->setText(QStringLiteral("借条"));
        child<QPushButton>(d, "cmdEnsure")->click();
    });
    child<QPushButton>(&window, "cmdAdd")->click();
    EXPECT_EQ(names(), QStringList{"借条"});
    EXPECT_EQ(child<QTableWidget>(&window, "DBGridEh1")->item(0, 0)->text(),
              QStringLiteral("借条"));
}

// Of the five index lines, two name existing templates, one is new, one points outside DB and one
// is not a document. The report counts all five lines and names the last two. The table grows by
// two: 合同模板2 again as ID 4, and 租赁 as ID 5, whose file holds lease.docx's text. No file for ID 6
// appears.
TEST_F(TemplateLibrary, IndexImportCountsEveryLineAndRefusesFilesOutsideDb) {
    seedContractTemplates(DM().db());
    ASSERT_TRUE(writeDocx(test::docxWithBody(test::paragraph(QStringLiteral("租赁合同"))),
                          home.file(QStringLiteral("DB/lease.docx"))));
    writeText(QStringLiteral("DB/notes.docx"), "plain text");
    writeText(QStringLiteral("outside.docx"), "anything");
    ASSERT_TRUE(writeGbkTextFile(home.file(QStringLiteral("DB/set.IDX")),
                                 QStringLiteral("合同模板1\tlease.docx\n"
                                                "合同模板2\tlease.docx\n"
                                                "租赁\tlease.docx\n"
                                                "越界\t../outside.docx\n"
                                                "文本\tnotes.docx\n")));
    TfrmContractModel window;
    ASSERT_TRUE(window.refresh());
    // The answers are consumed in the order in which the existing names are met in the index.
    home.prompts().answerQuestion(false);  // 合同模板1 exists: skip
    home.prompts().answerQuestion(true);   // 合同模板2 exists: add again
    window.importIndex(home.file(QStringLiteral("DB/set.IDX")));
    const QString report = home.prompts().messages().last();
    EXPECT_TRUE(report.startsWith(QStringLiteral("已导入5个合同文书模板！")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("越界："))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("文本："))) << report.toStdString();
    EXPECT_EQ(names(), (QStringList{"合同模板1", "合同模板2", "合同模板2", "合同模板3", "租赁"}));
    EXPECT_EQ(docxText(templateFilePath(5)), QStringLiteral("租赁合同\n"));
    EXPECT_FALSE(QFileInfo::exists(templateFilePath(6)));
}

TEST_F(TemplateLibrary, EditingTakesBackOnlyAWholeDocument) {
    seedContractTemplates(DM().db());
    // ID 9 has neither a row nor a file, so the working copy starts from the empty document.
    const QString templatePath = templateFilePath(9);  // none yet: starts from the empty document
    TfrmEditADoc window(9, templatePath);
    ASSERT_TRUE(window.openDocument());
    // Opening hands exactly the working copy, never the template path, to the default program.
    ASSERT_EQ(opened.paths, QStringList{window.workingCopy()});

    auto* menu = child<QMenu>(&window, "PopupMenu1");
    const auto actions = menu->actions();
    ASSERT_FALSE(actions.isEmpty());
    // The first popup action copies its placeholder text to the clipboard.
    actions.first()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[<贷款单号>]"));

    QFile working(window.workingCopy());
    ASSERT_TRUE(working.open(QIODevice::WriteOnly | QIODevice::Truncate));
    working.write("half written");
    working.close();
    // A working copy that is not a valid package is refused with a message, and no template file
    // is written.
    child<QPushButton>(&window, "cmdSave")->click();
    EXPECT_EQ(home.prompts().messages(), QStringList{"保存文件发生错误"});
    EXPECT_FALSE(QFileInfo::exists(templatePath));

    ASSERT_TRUE(
        writeDocx(test::docxWithBody(test::paragraph(QStringLiteral("单号[&lt;贷款单号&gt;]"))),
                  window.workingCopy()));
    // A whole document is accepted. Its escaped entities are read back as '<' and '>' in the
    // stored template's text.
    child<QPushButton>(&window, "cmdSave")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(docxText(templatePath), QStringLiteral("单号[<贷款单号>]\n"));
}

TEST_F(TemplateLibrary, GenerationWindowSavesOnlyWhenAsked) {
    const QString output = home.file(QStringLiteral("DB/D1.docx"));
    const PlaceholderList list{{QStringLiteral("[<贷款单号>]"), QStringLiteral("D1")}};
    {
        // Template 1's placeholder is replaced into a working copy; the output path is written
        // only when cmdSave is clicked. The block ends the window's life before the output is read
        // back.
        TfrmEditAHTDoc window(1, output, list);
        ASSERT_TRUE(window.generate());
        EXPECT_TRUE(docxText(window.workingCopy()).contains(QStringLiteral("合同编号：D1")));
        EXPECT_FALSE(QFileInfo::exists(output));
        child<QPushButton>(&window, "cmdSave")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(docxText(output).contains(QStringLiteral("合同编号：D1")));

    // ID 42 has no template file, so generate fails with that message.
    TfrmEditAHTDoc missing(42, home.file(QStringLiteral("DB/D2.docx")), list);
    EXPECT_FALSE(missing.generate());
    EXPECT_EQ(home.prompts().messages(), QStringList{"选定文书类型的模板文件尚未创建！"});
}

}  // namespace
