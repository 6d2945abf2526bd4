// The account window in both modes and the remittance-account dialog.
#include <QCheckBox>
#include <QComboBox>

#include "ledger/bank_accounts.h"
#include "ledger/bank_editor.h"
#include "ledger/bank_list.h"
#include "ledger/remittance_account_dialog.h"
#include "ledger_fixture.h"

namespace kelvane::test {
namespace {

using AccountWindowTest = LedgerTest;

// Tests the account window in its maintain and pick modes, and the remittance-account dialog, by
// pressing their named child widgets and then checking the grids and the tables. listedNames reads
// column 0 of the grid's model row by row. selectRow uses that list to move the grid's current
// index, so the tests can refer to accounts by name instead of by row. Each test inserts its rows
// before it builds and loads a window. It registers whenModalShows callbacks before the call that
// opens a modal dialog, so the callback is waiting when the dialog appears.
QStringList listedNames(TfrmJKBank& window) {
    QStringList names;
    QAbstractItemModel* m = child<QAbstractItemView>(&window, "DBGridEh1")->model();
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, 0).data().toString();
    return names;
}

// Picks the first row whose name matches. An unlisted name gives indexOf -1, and index(-1, 0) is
// an invalid model index.
void selectRow(TfrmJKBank& window, const QString& name) {
    auto* grid = child<QAbstractItemView>(&window, "DBGridEh1");
    const QStringList names = listedNames(window);
    grid->setCurrentIndex(grid->model()->index(int(names.indexOf(name)), 0));
}

// An account with a TBankTotal row must survive the delete button even though its total is 0. An
// account with no such row is removed only after the confirmation question is answered yes.
TEST_F(AccountWindowTest, AccountWithABalanceRowIsNeverDeleted) {
    const qint64 posted = addBank(QStringLiteral("工行"));
    addBank(QStringLiteral("农行"));
    // A balance of 0 still means the account was posted to.
    insert(QStringLiteral("Insert into TBankTotal (BankID,Total) values (?,0)"), {posted});
    // The window reads TBank only in loadList, so both accounts must be inserted before this call.
    TfrmJKBank window(TfrmJKBank::Mode::Maintain);
    ASSERT_TRUE(window.loadList());
    selectRow(window, QStringLiteral("工行"));
    // Deleting the posted account only records the refusal message and leaves both rows listed.
    click(&window, "cmdDelete");
    EXPECT_EQ(home.prompts().messages(),
              QStringList{QStringLiteral(
                  "该银行已经有帐务数据产生，不能直接删除，您只能修改该银行的名称")});
    selectRow(window, QStringLiteral("农行"));
    click(&window, "cmdDelete");  // question unanswered: No
    // Nothing is deleted on a No answer. The grid lists the second-inserted account first, so the
    // order comes from the window, not from insertion order.
    EXPECT_EQ(listedNames(window), (QStringList{QStringLiteral("农行"), QStringLiteral("工行")}));
    // This answer applies to the question raised by the next click, so the still-selected second
    // account is removed.
    home.prompts().answerQuestion(true);
    click(&window, "cmdDelete");
    EXPECT_EQ(listedNames(window), QStringList{QStringLiteral("工行")});
    // The count checks the table itself, not just the grid, so the delete reached the database.
    EXPECT_EQ(count(QStringLiteral("TBank")), 1);
}

// In pick mode the edit and delete buttons are hidden. An account stored with UseStu 1 stays out
// of the list until chkIncludeNoUse is ticked.
TEST_F(AccountWindowTest, PickerListsDisabledAccountsOnlyWhenAsked) {
    addBank(QStringLiteral("现金"));
    addBank(QStringLiteral("旧卡"), QStringLiteral("1"), QStringLiteral("公司"), 1);
    TfrmJKBank window(TfrmJKBank::Mode::Pick);
    // isVisible is false for every child of a window that was never shown, so the button checks
    // below need the window shown.
    window.show();
    ASSERT_TRUE(window.loadList());
    for (const char* hidden : {"cmdEdit", "cmdDelete"})
        EXPECT_FALSE(child<QWidget>(&window, hidden)->isVisible()) << hidden;
    for (const char* shown : {"cmdAdd", "cmdSelect"})
        EXPECT_TRUE(child<QWidget>(&window, shown)->isVisible()) << shown;
    EXPECT_EQ(listedNames(window), QStringList{QStringLiteral("现金")});
    // Ticking the box refreshes the grid at once, with no second loadList call, and the disabled
    // account then joins the list.
    child<QCheckBox>(&window, "chkIncludeNoUse")->click();
    EXPECT_EQ(listedNames(window), (QStringList{QStringLiteral("旧卡"), QStringLiteral("现金")}));
    selectRow(window, QStringLiteral("旧卡"));
    click(&window, "cmdSelect");
    // cmdSelect accepts the dialog, and pickedName returns the name in the grid's current row.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.pickedName(), QStringLiteral("旧卡"));
}

TEST_F(AccountWindowTest, PickerAddsTheAccountItNeedsAndPicksIt) {
    addBank(QStringLiteral("中国银行"));  // listed before the new one
    TfrmJKBank window(TfrmJKBank::Mode::Pick);
    window.show();
    ASSERT_TRUE(window.loadList());
    // cmdAdd opens the editor modally, so its answers are armed first. Filling the name, number
    // and holder and pressing cmdEnsure saves the new account.
    whenModalShows(QStringLiteral("TfrmJKBankEdit"), [](QWidget* editor) {
        setText(editor, "EditBankName", QStringLiteral("招商银行"));
        setText(editor, "EditBankNo", QStringLiteral("6225880000000001"));
        setText(editor, "EditKHRName", QStringLiteral("本公司"));
        click(editor, "cmdEnsure");
    });
    click(&window, "cmdAdd");
    click(&window, "cmdSelect");  // the new account is the current row
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.pickedName(), QStringLiteral("招商银行"));
}

// Editing an account through EditABank must update the same TBank row: the new name and the UseStu
// taken from the combo index (index 1 gives UseStu 1).
TEST_F(AccountWindowTest, ChangingAnAccountKeepsItsKey) {
    const qint64 id = addBank(QStringLiteral("工行"));
    whenModalShows(QStringLiteral("TfrmJKBankEdit"), [](QWidget* editor) {
        EXPECT_EQ(child<QLineEdit>(editor, "EditBankName")->text(), QStringLiteral("工行"));
        setText(editor, "EditBankName", QStringLiteral("工商银行"));
        child<QComboBox>(editor, "cmbUseStu")->setCurrentIndex(1);
        click(editor, "cmdEnsure");
    });
    // EditABank returns true once the editor is confirmed. The callback has already checked that
    // the editor opened filled with the stored name.
    EXPECT_TRUE(EditABank(nullptr, id));
    TBank bank;
    bool found = false;
    // readBank's return reports whether the query ran, and found reports whether the ID exists;
    // both must hold before the fields are read.
    ASSERT_TRUE(readBank(id, bank, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(bank.BankName, QStringLiteral("工商银行"));
    EXPECT_EQ(bank.UseStu, 1);
}

// The dialog's grid lists the distinct, non-blank bank, holder and number triples from the lines
// of this lender's documents. R1 has two identical lines, one blank line and one other line, while
// R2 belongs to the other lender, so exactly 2 rows are expected.
TEST_F(AccountWindowTest, RemittanceAccountComesFromTheLendersLinesOrIsTyped) {
    const qint64 lender = addLender(QStringLiteral("陈"));
    const qint64 other = addLender(QStringLiteral("李"));
    insert(QStringLiteral("Insert into TRZMain (BillID,ClientID) values ('R1',?),('R2',?)"),
           {lender, other});
    // For a multi-row insert, lastInsertId gives the ID of the last row, so line is the final R1
    // line.
    const qint64 line =
        insert(QStringLiteral("Insert into TRZDetail (BillID,Bank,KHR,BankNo) values "
                              "('R1','建行','陈','955'),('R1','建行','陈','955'),('R1','','',''),"
                              "('R2','农行','李','622'),('R1','工行','陈','100')"),
               {});
    // The dialog fills its grid when it is built, and its three edit fields start empty.
    TfrmSetHKBankNo dialog(lender);
    auto* grid = child<QAbstractItemView>(&dialog, "DBGridEh1");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_TRUE(child<QLineEdit>(&dialog, "EditBank")->text().isEmpty());
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // cmdSelect copies the current grid row into the three fields. The test checks only that they
    // are filled, not which row came first.
    click(&dialog, "cmdSelect");
    const QString bank = child<QLineEdit>(&dialog, "EditBank")->text();
    EXPECT_FALSE(bank.isEmpty());
    EXPECT_FALSE(child<QLineEdit>(&dialog, "EditKHR")->text().isEmpty());
    EXPECT_FALSE(child<QLineEdit>(&dialog, "EditBankNo")->text().isEmpty());
    // A blank holder is enough for cmdEnsure to refuse: the dialog is not accepted and one message
    // is recorded.
    setText(&dialog, "EditKHR", QString());
    click(&dialog, "cmdEnsure");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(home.prompts().messages(),
              QStringList{QStringLiteral("请选择或输入开户行、开户人以及银行帐号！")});

    // Confirmed through the call the payment schedule makes: only that line changes.
    whenModalShows(QStringLiteral("TfrmSetHKBankNo"), [](QWidget* d) {
        setText(d, "EditBank", QStringLiteral("招行"));
        setText(d, "EditKHR", QStringLiteral("陈某"));
        setText(d, "EditBankNo", QStringLiteral("6225"));
        click(d, "cmdEnsure");
    });
    // ChangeRemittanceAccount opens the same dialog and writes the typed values onto the line
    // whose ID it is given.
    EXPECT_TRUE(ChangeRemittanceAccount(nullptr, line, lender));
    // The SQL || operator joins the three columns, so a single string comparison checks them all.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select Bank||KHR||BankNo from TRZDetail where "
                                               "ID=?"),
                                {line}),
              QStringLiteral("招行陈某6225"));
    // Only one line carries the new bank name, so no other line of R1 was rewritten.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select Count(*) from TRZDetail where Bank='招行'")),
              QStringLiteral("1"));
}

}  // namespace
}  // namespace kelvane::test
