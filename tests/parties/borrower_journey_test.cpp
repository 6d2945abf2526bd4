/*
 * Drives the borrower list window end to end through its buttons and the modal dialogs they open.
 * The scenario adds a borrower with a region, contact and attachment, finds it by name and
 * initials, edits it, marks it for attention, exports it behind the login password, and picks it
 * from another window. Each modal dialog is scripted with an onModal handler registered before the
 * click that opens it. Prompts and file choices are queued in advance through home.prompts().
 * Results are checked both in widgets and by direct SQL through DM(), and opened records the paths
 * the program asks to open.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/login_password.h"
#include "frame/process_state.h"
#include "grid/list_grid.h"
#include "modal_driver.h"
#include "parties/client_list.h"
#include "test_support.h"

using namespace kelvane;
using test::child;
using test::onModal;

namespace {

// Selects the cell whose text matches exactly and makes it current. Because ASSERT returns only
// from this void helper, a missing name records a failure while the caller goes on.
void selectRowNamed(QTableWidget* grid, const QString& text) {
    const auto items = grid->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << text.toStdString();
    grid->setCurrentItem(items.first());
}

class BorrowerJourney : public ::testing::Test {
  protected:
    test::TempHome home;
    QTemporaryDir files;
    test::OpenedFiles opened;

    // Counts the rows of the grid view's model, which holds whatever the last query returned.
    int rows(TfrmCLientList& list) {
        return child<QTableView>(&list, "DBGridClientView")->model()->rowCount();
    }
    // The name filter applies only when cmdQuery is pressed, so typing alone changes nothing.
    void search(TfrmCLientList& list, const QString& text) {
        child<QLineEdit>(&list, "EditName")->setText(text);
        child<QPushButton>(&list, "cmdQuery")->click();
    }
};

}  // namespace

TEST_F(BorrowerJourney, EnterFindEditMarkExportAndPick) {
    // A real file is written so the attachment button has something to copy into DB.
    const QString source = files.filePath("身份证.jpg");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg bytes");
    }

    // Manage mode hides cmdSelect and enables rating and import.
    TfrmCLientList list(TfrmCLientList::Mode::Manage);
    ASSERT_TRUE(list.FormShow());
    list.show();
    EXPECT_EQ(list.windowTitle(), "借款人信息管理");
    EXPECT_FALSE(child<QPushButton>(&list, "cmdSelect")->isVisible());
    EXPECT_TRUE(child<QPushButton>(&list, "cmdXYPJ")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&list, "cmdImport")->isEnabled());

    // Enter a borrower with a contact, a region and an attachment.
    onModal("TfrmClient", [&](QDialog* editor) {
        EXPECT_EQ(editor->windowTitle(), "新增借款人信息");
        child<QPushButton>(editor, "cmdEnsure")->click();
        EXPECT_EQ(home.prompts().messages().last(), "借款人名称不能为空！");
        child<QLineEdit>(editor, "EditName")->setText("张三丰");
        EXPECT_EQ(child<QLineEdit>(editor, "EditCode")->text(), "ZSF");
        EXPECT_FALSE(child<QToolButton>(editor, "sbCustCity")->isEnabled());
        child<QComboBox>(editor, "cmbAreaClass")->setCurrentIndex(1);
        ASSERT_TRUE(child<QToolButton>(editor, "sbCustCity")->isEnabled());
        onModal("TfrmCustAreaSelect", [](QDialog* picker) {
            selectRowNamed(child<QTableWidget>(picker, "gridProvince"), "广东省");
            selectRowNamed(child<QTableWidget>(picker, "gridCity"), "深圳市");
            selectRowNamed(child<QTableWidget>(picker, "gridArea"), "南山区");
            child<QPushButton>(picker, "cmdArea")->click();
        });
        child<QToolButton>(editor, "sbCustCity")->click();
        EXPECT_EQ(child<QLineEdit>(editor, "EditCity")->text(), "广东省\\深圳市\\南山区");
        child<QLineEdit>(editor, "EditMobile")->setText("13800138000");

        // The contact dialog also refuses an empty name before accepting 李四. It opens from
        // cmdLinkerAdd, so its handler is registered first.
        onModal("TfrmEditALinker", [&](QDialog* contact) {
            child<QPushButton>(contact, "cmdEnsure")->click();
            EXPECT_EQ(home.prompts().messages().last(), "请输入联系人姓名！");
            child<QLineEdit>(contact, "EditLinkName")->setText("李四");
            child<QLineEdit>(contact, "EditDuty")->setText("财务");
            child<QPushButton>(contact, "cmdEnsure")->click();
        });
        child<QPushButton>(editor, "cmdLinkerAdd")->click();
        EXPECT_EQ(child<QTableWidget>(editor, "gridLinker")->rowCount(), 1);

        // The queued path is what the file chooser returns, so cmdFJAdd copies source without a
        // dialog.
        home.prompts().answerFile(source);
        child<QPushButton>(editor, "cmdFJAdd")->click();
        EXPECT_EQ(child<QTableWidget>(editor, "gridFJ")->rowCount(), 1);
        child<QPushButton>(editor, "cmdEnsure")->click();
    });
    child<QPushButton>(&list, "cmdAdd")->click();

    // The footer shows a total label and a count of 1条. The stored row defaults SXLimit to 0 and
    // the contact's empty SFCode to a single space. The attachment is copied into DB under a
    // generated FileName, while FJName keeps the original name.
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(child<ListGrid>(&list, "DBGridClient")->footer()->cellText(2), "合计");
    EXPECT_EQ(child<ListGrid>(&list, "DBGridClient")->footer()->cellText(3), "1条");
    const QString id = DM().GetDataBySQL("select ID from TBuy where Name='张三丰'");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(DM().GetDataBySQL("select City from TBuy where ID=?", {id}),
              "广东省\\深圳市\\南山区");
    EXPECT_EQ(DM().GetDataBySQL("select SXLimit from TBuy where ID=?", {id}), "0");
    EXPECT_EQ(DM().GetDataBySQL("select SFCode from TBuyLinker where MainID=?", {id}), " ");
    const QString copy = DM().GetDataBySQL("select FileName from TClientFJ where MainID=?", {id});
    EXPECT_TRUE(QFile::exists(home.file("DB/" + copy)));
    EXPECT_EQ(DM().GetDataBySQL("select FJName from TClientFJ where MainID=?", {id}), "身份证.jpg");

    // Find it by name and by pinyin initials.
    search(list, "张");
    EXPECT_EQ(rows(list), 1);
    search(list, "zsf");
    EXPECT_EQ(rows(list), 1);
    search(list, "李");
    EXPECT_EQ(rows(list), 0);
    search(list, "zsf");

    // Edit: the editor shows what was stored; saving shows the unfiltered list.
    onModal("TfrmClient", [&](QDialog* editor) {
        // The edit title differs from the add title. cmdFJOpen opens the stored copy, which is
        // checked through opened.paths after the dialog closes. After saving, the name filter is
        // empty again.
        EXPECT_EQ(editor->windowTitle(), "查看/修改借款人信息");
        EXPECT_EQ(child<QLineEdit>(editor, "EditCity")->text(), "广东省\\深圳市\\南山区");
        EXPECT_EQ(child<QTableWidget>(editor, "gridLinker")->rowCount(), 1);
        auto* grid = child<QTableWidget>(editor, "gridFJ");
        ASSERT_EQ(grid->rowCount(), 1);
        grid->setCurrentCell(0, 0);
        child<QPushButton>(editor, "cmdFJOpen")->click();
        child<QLineEdit>(editor, "EditMobile")->setText("13900139000");
        child<QPushButton>(editor, "cmdEnsure")->click();
    });
    child<QTableView>(&list, "DBGridClientView")->selectRow(0);
    child<QPushButton>(&list, "cmdEdit")->click();
    EXPECT_EQ(DM().GetDataBySQL("select Mobile from TBuy where ID=?", {id}), "13900139000");
    EXPECT_EQ(child<QLineEdit>(&list, "EditName")->text(), "");
    ASSERT_FALSE(opened.paths.isEmpty());
    EXPECT_EQ(QFileInfo(opened.paths.last()).fileName(), copy);

    // Mark for attention.
    child<QTableView>(&list, "DBGridClientView")->selectRow(0);
    // The action sets the selected borrower's ZDGZStu to 2.
    list.findChild<QAction*>("NAttention2")->trigger();
    EXPECT_EQ(DM().GetDataBySQL("select ZDGZStu from TBuy where ID=?", {id}), "2");

    // Export: refused on a wrong password, written after the right one.
    state().loginPassword = hashLoginPassword("Secret").value();
    const auto exports = [&] {
        return QDir(home.file("DB")).entryList({"tmp*.xlsx"}, QDir::Files);
    };
    home.prompts().answerText(QString("secret"));
    child<QPushButton>(&list, "cmdExcel")->click();
    EXPECT_EQ(home.prompts().messages().last(), "密码错误！");
    EXPECT_TRUE(exports().isEmpty());
    home.prompts().answerText(QString("Secret"));
    child<QPushButton>(&list, "cmdExcel")->click();
    ASSERT_EQ(exports().size(), 1);
    const QString sheet = home.file("DB/" + exports().first());
    const QString strings = QString::fromUtf8(test::zipEntry(sheet, "xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("张三丰"));
    EXPECT_TRUE(strings.contains("国内其他地区"));
    // The attention mark goes out as its level.
    EXPECT_TRUE(strings.contains("<t>2</t>"));
    EXPECT_EQ(opened.paths.last(), sheet);
    list.close();

    // Pick it from another window's filter.
    onModal("TfrmCLientList", [](QDialog* picker) {
        EXPECT_EQ(picker->windowTitle(), "选择受让人信息");
        EXPECT_FALSE(child<QPushButton>(picker, "cmdAdd")->isVisible());
        EXPECT_FALSE(child<QPushButton>(picker, "cmdDelete")->isVisible());
        child<QTableView>(picker, "DBGridClientView")->selectRow(0);
        child<QPushButton>(picker, "cmdSelect")->click();
    });
    const auto picked = SelectAClient(nullptr, true);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, id.toLongLong());
    EXPECT_EQ(picked->name, "张三丰");

    onModal("TfrmCLientList",
            [](QDialog* picker) { child<QPushButton>(picker, "cmdExit")->click(); });
    EXPECT_FALSE(SelectAClient(nullptr, false));
}

// With no login password set, export first warns with a message starting 为了您的信息安全, then writes the
// file anyway.
TEST_F(BorrowerJourney, ExportWithoutPasswordWarnsFirst) {
    TfrmCLientList list(TfrmCLientList::Mode::Manage);
    ASSERT_TRUE(list.FormShow());
    child<QPushButton>(&list, "cmdExcel")->click();
    ASSERT_FALSE(home.prompts().messages().isEmpty());
    EXPECT_TRUE(home.prompts().messages().first().startsWith("为了您的信息安全"));
    EXPECT_EQ(QDir(home.file("DB")).entryList({"tmp*.xlsx"}, QDir::Files).size(), 1);
}

// Cancelling discards the borrower and its attachment rows. The file already copied into DB stays
// there.
TEST_F(BorrowerJourney, CancelledEditorWritesNoRowButKeepsTheCopy) {
    const QString source = files.filePath("a.txt");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TfrmCLientList list(TfrmCLientList::Mode::Manage);
    ASSERT_TRUE(list.FormShow());
    onModal("TfrmClient", [&](QDialog* editor) {
        child<QLineEdit>(editor, "EditName")->setText("王五");
        home.prompts().answerFile(source);
        child<QPushButton>(editor, "cmdFJAdd")->click();
        child<QPushButton>(editor, "cmdCancel")->click();
    });
    child<QPushButton>(&list, "cmdAdd")->click();
    EXPECT_EQ(DM().GetDataBySQL("select count(*) from TBuy"), "0");
    EXPECT_EQ(DM().GetDataBySQL("select count(*) from TClientFJ"), "0");
    EXPECT_EQ(QDir(home.file("DB")).entryList({"*.txt"}, QDir::Files).size(), 1);
}

// A duplicate name is refused on save and the editor stays open until cancelled. A borrower
// referenced by TDKMain.ClientID is refused deletion with a message, and its row remains.
TEST_F(BorrowerJourney, DuplicateNameIsRefusedAndUsedBorrowerIsKept) {
    ASSERT_TRUE(
        DM().ExecASQL("insert into TBuy (Name, Code, ClientType) values ('张三', 'ZS', 1)"));
    TfrmCLientList list(TfrmCLientList::Mode::Manage);
    ASSERT_TRUE(list.FormShow());
    onModal("TfrmClient", [&](QDialog* editor) {
        child<QLineEdit>(editor, "EditName")->setText("张三");
        child<QPushButton>(editor, "cmdEnsure")->click();
        EXPECT_EQ(home.prompts().messages().last(), "同名的借款人已经存在，请做一定的区分！");
        child<QPushButton>(editor, "cmdCancel")->click();
    });
    child<QPushButton>(&list, "cmdAdd")->click();

    ASSERT_TRUE(DM().ExecASQL("insert into TDKMain (BillID, ClientID) select 'D1', ID from TBuy"));
    child<QTableView>(&list, "DBGridClientView")->selectRow(0);
    child<QPushButton>(&list, "cmdDelete")->click();
    EXPECT_EQ(home.prompts().messages().last(), "选定借款人资料已经在合同信息中使用，不能删除！");
    EXPECT_EQ(DM().GetDataBySQL("select count(*) from TBuy"), "1");
}
