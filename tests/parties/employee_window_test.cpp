/*
 * Drives the employee window through a whole session. It builds a department tree under its level
 * and name-length limits, and checks that a department with children cannot be deleted. It adds
 * employees through the modal editor, then picks an employee or a class through picker dialogs.
 * Each onModal handler is armed before the click that opens its dialog, because that click does
 * not return until the dialog closes. Prompts are answered in advance with answerText and read
 * back from the recorded messages.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "frame/class_code.h"
#include "frame/data_module.h"
#include "modal_driver.h"
#include "parties/class_picker.h"
#include "parties/employee_window.h"
#include "test_support.h"

using namespace kelvane;
using test::child;
using test::onModal;

namespace {

class EmployeeWindow : public ::testing::Test {
  protected:
    test::TempHome home;
};

}  // namespace

TEST_F(EmployeeWindow, DepartmentsEmployeesAndPicking) {
    TfrmEmployee window(false);
    ASSERT_TRUE(window.FormShow());
    auto* tree = child<QTreeWidget>(&window, "tvDept");

    // With no department selected, adding an employee is refused with a prompt.
    child<QPushButton>(&window, "cmdAdd")->click();
    EXPECT_EQ(home.prompts().messages().last(), "请首先建立或者选择一个部门分类！");

    // Five levels, then the sixth is refused.
    home.prompts().answerText(QString("总部"));
    // The queued answer supplies the name that the add-root prompt asks for.
    child<QPushButton>(&window, "cmdAddRoot")->click();
    for (int level = 1; level <= 4; ++level) {
        // Each name is padded with 15 copies of a two-character string, making it longer than
        // kClassNameLength. The check below then expects the item text at exactly that length.
        home.prompts().answerText(QString("第%1级部门").arg(level) + QString("很长").repeated(15));
        child<QPushButton>(&window, "cmdAddChild")->click();
        QTreeWidgetItem* current = tree->currentItem();
        ASSERT_EQ(current->childCount(), 1);
        // Selecting the new child makes the next add go one level deeper.
        tree->setCurrentItem(current->child(0));
    }
    // Five levels of four digits each give a 20-character code.
    EXPECT_EQ(classCodeOf(tree->currentItem()), "00010001000100010001");
    EXPECT_EQ(tree->currentItem()->text(0).size(), kClassNameLength);
    // A sixth level is refused, and the table still holds only the five classes.
    child<QPushButton>(&window, "cmdAddChild")->click();
    EXPECT_EQ(home.prompts().messages().last(), "最多支持5级分类！");
    EXPECT_EQ(DM().GetDataBySQL("select count(*) from TEmpClass"), "5");

    tree->setCurrentItem(tree->topLevelItem(0));
    // The root still has a child, so deleting it is refused.
    child<QPushButton>(&window, "cmdDeleteClass")->click();
    EXPECT_EQ(home.prompts().messages().last(),
              "指定分类下有子分类，不能直接删除！请先删除子分类！");

    // Two employees in the root department; one has left.
    for (const auto& [name, active] : {std::pair{"王芳", 1}, std::pair{"李强", 0}}) {
        // Init-captures copy the bindings, because structured bindings cannot be captured directly
        // before C++20.
        onModal("TfrmEmployeeEdit", [&, n = name, a = active](QDialog* editor) {
            EXPECT_EQ(editor->windowTitle(), "新增职员纪录");
            child<QPushButton>(editor, "cmdSave")->click();
            // The first save, with an empty name, is refused with a prompt; the name is then
            // filled in and saved.
            EXPECT_EQ(home.prompts().messages().last(), "业务员姓名必须输入！");
            child<QLineEdit>(editor, "EditTrueName")->setText(QString::fromUtf8(n));
            child<QLineEdit>(editor, "EditYCTCRate")->setText("1.5");
            // The combo index is the flag from the pair: 1 for the first employee and 0 for the
            // one who left.
            child<QComboBox>(editor, "cmbZZStu")->setCurrentIndex(a);
            child<QPushButton>(editor, "cmdSave")->click();
        });
        child<QPushButton>(&window, "cmdAdd")->click();
    }
    auto* grid = child<QTableView>(&window, "DBGridEmployee");
    // The window grid lists both employees, including the one who left.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Both codes follow the root department "0001" in the order they were added.
    EXPECT_EQ(DM().GetDataBySQL("select group_concat(Code) from TEmployee"), "00010001,00010002");
    EXPECT_EQ(DM().GetDataBySQL("select YCTCRate from TEmployee where UserName='王芳'"), "1.5");
    EXPECT_EQ(DM().GetDataBySQL("select TelePhone from TEmployee where UserName='王芳'"), " ");

    // The picker lists active staff only and returns department and employee.
    onModal("TfrmEmployee", [](QDialog* picker) {
        EXPECT_FALSE(child<QPushButton>(picker, "cmdEdit")->isVisible());
        EXPECT_FALSE(child<QPushButton>(picker, "cmdAddRoot")->isVisible());
        auto* list = child<QTableView>(picker, "DBGridEmployee");
        ASSERT_EQ(list->model()->rowCount(), 1);
        list->selectRow(0);
        child<QPushButton>(picker, "cmdSelect")->click();
    });
    // SelectAEmployee opens the window as a picker. The handler armed above checks that editing
    // buttons are hidden and that only the active employee is listed, then selects that employee.
    const auto picked = SelectAEmployee(nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->departmentCode, "0001");
    EXPECT_EQ(picked->departmentName, "总部");
    EXPECT_EQ(picked->employeeName, "王芳");
    EXPECT_EQ(picked->employeeId,
              DM().GetDataBySQL("select ID from TEmployee where UserName='王芳'"));

    // A picker opened from an editor adds the employee it needs and picks it.
    onModal("TfrmEmployee", [](QDialog* picker) {
        // The editor handler is armed inside the picker handler, so the dialog opened by the
        // picker's add button is driven too.
        onModal("TfrmEmployeeEdit", [](QDialog* editor) {
            child<QLineEdit>(editor, "EditTrueName")->setText("赵六");
            child<QPushButton>(editor, "cmdSave")->click();
        });
        child<QPushButton>(picker, "cmdAdd")->click();
        // Select is clicked without choosing a row; the test expects the newly added employee to
        // be the one returned.
        child<QPushButton>(picker, "cmdSelect")->click();
    });
    const auto added = SelectAEmployee(nullptr);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->employeeName, "赵六");
}

// The class picker accepts only a class without children. Selecting a root that has a child
// prompts and leaves picked() empty.
TEST_F(EmployeeWindow, ClassPickerWantsALeaf) {
    Database& db = DM().db();
    ASSERT_TRUE(insertClass(db, ClassTable::ProviderClass, "0001", "个人", "", 0));
    ASSERT_TRUE(insertClass(db, ClassTable::ProviderClass, "00010001", "亲友", "0001", 1));
    ASSERT_TRUE(insertClass(db, ClassTable::ProviderClass, "0002", "机构", "", 0));
    TfrmSelectClass picker(ClassTable::ProviderClass);
    ASSERT_TRUE(picker.FormShow());
    auto* tree = child<QTreeWidget>(&picker, "tvClass");
    // The child sits under its root, so only the two roots are top-level items.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    tree->setCurrentItem(tree->topLevelItem(0));
    child<QPushButton>(&picker, "cmdSelect")->click();
    EXPECT_EQ(home.prompts().messages().last(), "请选择下级分类！");
    EXPECT_FALSE(picker.picked());
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    child<QPushButton>(&picker, "cmdSelect")->click();
    ASSERT_TRUE(picker.picked());
    EXPECT_EQ(picker.picked()->code, "00010001");
    EXPECT_EQ(picker.picked()->name, "亲友");
}
