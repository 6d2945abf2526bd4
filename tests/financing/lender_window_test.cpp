/*
 * Drives the lender window TfrmProvider, its class tree, the lender editor and the picker through
 * their widgets. Prompts and modal dialogs are answered ahead of time through TempHome's prompts
 * and onModal. listedNames reads the grid in displayed order, and node finds a tree item by its
 * text anywhere in the tree, so the assertions follow what an operator would see.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "financing/lender_editor.h"
#include "financing/lender_register.h"
#include "financing/lender_window.h"
#include "frame/data_module.h"
#include "grid/list_grid.h"
#include "parties/class_tree_panel.h"
#include "parties/modal_driver.h"
#include "test_support.h"

using namespace kelvane;
using namespace kelvane::test;

namespace {

QStringList listedNames(const TfrmProvider& window) {
    QStringList names;
    const ListGridModel* m = window.grid()->model();
    // sourceRowAt maps each view row to its model row, so names come out in the grid's displayed
    // order.
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->value(m->sourceRowAt(r), QStringLiteral("ClientName")).toString();
    return names;
}

QTreeWidgetItem* node(const TfrmProvider& window, const QString& name) {
    const auto found = window.classes()->tree()->findItems(name, Qt::MatchRecursive);
    // Returns nullptr when no item has that text, and the first match when several do.
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

// Classes and lenders kept through the window, as an operator would.
TEST(LenderWindow, ClassesLendersAndTheirRefusals) {
    TempHome home;
    TfrmProvider window(false);
    ASSERT_TRUE(window.FormShow());
    // Each answerText queues the name that the next add prompt receives, so it must come before
    // the call.
    home.prompts().answerText(QStringLiteral("个人出借人"));
    window.classes()->addRoot();
    home.prompts().answerText(QStringLiteral("亲友"));
    window.classes()->addChild();
    home.prompts().answerText(QStringLiteral("孙辈"));
    window.classes()->tree()->setCurrentItem(node(window, QStringLiteral("亲友")));
    window.classes()->addChild();  // only under a root
    EXPECT_TRUE(home.prompts().messages().contains(QStringLiteral("选择根分类再添加下级")));
    // Class codes grow by four digits per level: the root is 0001 and its child 00010001. The
    // refused grandchild adds no row.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select group_concat(TypeCode) from (Select "
                                               "TypeCode from TProviderClass Order by TypeCode)")),
              QStringLiteral("0001,00010001"));

    // One lender under the root, one under its child, through the editor.
    for (const auto& [className, lenderName] :
         {std::pair{"个人出借人", "张三"}, std::pair{"亲友", "李四"}}) {
        window.classes()->tree()->setCurrentItem(node(window, QString::fromUtf8(className)));
        // onModal registers the action before addLender opens the editor. The action types the
        // name, emits editingFinished as leaving the field would, and saves.
        onModal(QStringLiteral("TfrmProviderEdit"), [name = lenderName](QDialog* editor) {
            auto* edit = child<QLineEdit>(editor, "EditName");
            edit->setText(QString::fromUtf8(name));
            Q_EMIT edit->editingFinished();
            child<QPushButton>(editor, "cmdSave")->click();
        });
        window.addLender();
    }
    window.classes()->tree()->setCurrentItem(node(window, QStringLiteral("个人出借人")));
    EXPECT_EQ(listedNames(window), QStringList{QStringLiteral("张三")});
    // The editor fills ClientCode from the name it was given.
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select ClientCode from TProvider where "
                                               "ClientName='张三'")),
              QStringLiteral("ZS"));
    window.classes()->tree()->setCurrentItem(node(window, QStringLiteral("全部")));
    // The all node lists the lenders of every class.
    EXPECT_EQ(listedNames(window), (QStringList{QStringLiteral("李四"), QStringLiteral("张三")}));

    // A class holding lenders and a lender with a contract stay.
    window.classes()->tree()->setCurrentItem(node(window, QStringLiteral("亲友")));
    window.classes()->deleteNode();
    EXPECT_TRUE(
        home.prompts().messages().contains(QStringLiteral("选定分类下有出借人资料，不能删除！")));
    const qint64 li = DM().GetDataBySQL(QStringLiteral("Select ID from TProvider where "
                                                       "ClientName='李四'"))
                          .toLongLong();
    // A bare TRZMain row pointing at the lender is enough for lenderDeleteRefusal to treat it as
    // having records.
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TRZMain (BillID, ClientID) values "
                                             "('R1', ?)"),
                              {li}));
    // This removal is refused, so both lenders remain.
    window.removeLender();
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TProvider")),
              QStringLiteral("2"));
    EXPECT_EQ(lenderDeleteRefusal(DM().db(), li),
              QStringLiteral("该融资人已经有帐务数据产生，不能直接删除，您只能修改该融资人的名称"));
    window.classes()->tree()->setCurrentItem(node(window, QStringLiteral("个人出借人")));
    // Answering the confirmation Yes lets the lender without records be deleted.
    home.prompts().answerQuestion(true);
    window.removeLender();
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select group_concat(ClientName) from TProvider")),
              QStringLiteral("李四"));
}

TEST(LenderWindow, ThePickerReturnsTheChosenLender) {
    TempHome home;
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral(
        "Insert into TProvider (TypeCode, ClientName, ClientCode) values ('0001', '钱二', 'QE')")));
    // Clicking cmdSelect with the only lender listed returns it from SelectAProvider.
    onModal(QStringLiteral("TfrmProvider"),
            [](QDialog* picker) { child<QPushButton>(picker, "cmdSelect")->click(); });
    const std::optional<PickedLender> picked = SelectAProvider(nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->name, QStringLiteral("钱二"));
}

TEST(LenderEditor, SameNamesAreRefusedButATrailingBlankMakesAnother) {
    TempHome home;
    // The second identical name is refused. The third differs only by a trailing blank and is
    // stored, giving two lenders.
    for (const char* name : {"王五", "王五", "王五 "}) {
        TfrmProviderEdit editor;
        ASSERT_TRUE(editor.FormShow(-1, QStringLiteral("0001")));
        editor.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QString::fromUtf8(name));
        editor.save();
    }
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select count(*) from TProvider")),
              QStringLiteral("2"));
    EXPECT_TRUE(home.prompts().messages().contains(
        QStringLiteral("同名的拆借人已经存在，请做一定的区分！")));
}
