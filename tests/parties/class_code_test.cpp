/*
 * Tests hierarchical class codes, which grow by four digits per level, so a child of "0001" is
 * "0001NNNN". The first two tests use pure helpers: one computes the next code under a parent, the
 * other places rows in a tree. The fixture tests go through a class table and the employee store,
 * reached via DM() while the fixture's TempHome is alive. Employee codes extend their department's
 * code in the same way.
 */
#include <gtest/gtest.h>

#include "frame/class_code.h"
#include "frame/data_module.h"
#include "parties/employee_store.h"
#include "test_support.h"

using namespace kelvane;

// The next code is the parent plus the largest sibling's last four digits plus one, zero-padded to
// four; with no sibling it is the parent plus "0001". For example, parent "0001" with max
// "00010009" gives "00010010". An empty result means no code can be made, either because the level
// is full or because max does not lie under the parent.
TEST(ClassCode, NextCodeAfterTheLargestSibling) {
    const struct {
        const char* parent;
        const char* max;
        const char* next;
    } cases[] = {
        {"", "", "0001"},
        {"", "0003", "0004"},
        {"0001", "", "00010001"},
        {"0001", "00010009", "00010010"},
        {"00010002", "000100020099", "000100020100"},
        {"0001", "00019999", ""},  // a level holds at most 9999 children
        {"0001", "0002", ""},      // not a code under the parent
    };
    // Streaming the parent and max names the failing case in the output.
    for (const auto& c : cases)
        EXPECT_EQ(nextClassCode(c.parent, c.max), QString(c.next)) << c.parent << " " << c.max;
}

TEST(ClassCode, TreePlacement) {
    const QList<ClassRow> rows = {
        {"0001", "总部", "", 0},
        {"00010001", "业务部", "0001", 1},
        {"000100010001", "一组", "00010001", 2},
        {"00050001", "孤儿", "0005", 1},  // parent row missing
        {"0002", "分部", "", 0},
    };
    // ByParent gives each row the index of its parent row. A root gets -1, and a row whose parent
    // code is absent from the list gets -2, like the one under "0005".
    EXPECT_EQ(arrangeClassTree(rows, ClassTreeShape::ByParent), QList<int>({-1, 0, 1, -2, -1}));
    // UnderLastRoot hangs every non-root row under the most recent root row, index 0 here,
    // whatever its parent code says.
    EXPECT_EQ(arrangeClassTree(rows, ClassTreeShape::UnderLastRoot), QList<int>({-1, 0, 0, 0, -1}));
}

class ClassCodeStore : public ::testing::Test {
  protected:
    test::TempHome home;
};

TEST_F(ClassCodeStore, NewCodesComeFromTheTable) {
    Database& db = DM().db();
    // An empty table starts the top level at "0001".
    EXPECT_EQ(newClassCode(db, ClassTable::EmpClass, ""), "0001");
    ASSERT_TRUE(insertClass(db, ClassTable::EmpClass, "0001", "总部", "", 0));
    ASSERT_TRUE(insertClass(db, ClassTable::EmpClass, "00010001", "业务部", "0001", 1));
    EXPECT_EQ(newClassCode(db, ClassTable::EmpClass, ""), "0002");
    // The next child of "0001" follows the stored "00010001".
    EXPECT_EQ(newClassCode(db, ClassTable::EmpClass, "0001"), "00010002");
    // Another table keeps its own numbering.
    EXPECT_EQ(newClassCode(db, ClassTable::ProviderClass, "0001"), "00010001");
    ASSERT_TRUE(renameClass(db, ClassTable::EmpClass, "0001", "总公司"));
    // After the rename and the delete, reading back must show a single row carrying the new name.
    ASSERT_TRUE(deleteClass(db, ClassTable::EmpClass, "00010001"));
    QList<ClassRow> rows;
    ASSERT_TRUE(readClassRows(db, ClassTable::EmpClass, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().name, "总公司");
}

// Each employee's code is the department code plus a four-digit counter. The cases alternate two
// departments, so the expected codes show that each department counts only its own employees.
TEST_F(ClassCodeStore, EmployeeCodesStayUniqueAcrossSubDepartments) {
    // The sub-department's longer codes must not push the department's numbering.
    const struct {
        const char* department;
        const char* name;
        const char* code;
    } cases[] = {
        {"0001", "王芳", "00010001"},
        {"00010002", "李强", "000100020001"},
        {"0001", "赵敏", "00010002"},
        {"00010002", "钱多", "000100020002"},
    };
    QList<qint64> ids;
    for (const auto& c : cases) {
        Employee e;
        e.typeCode = c.department;
        e.userName = c.name;
        ASSERT_TRUE(storeEmployee(e));
        EXPECT_EQ(e.code, c.code) << c.name;
        ids.append(e.id);
    }
    // Moving the third employee into "00010002" gives it a new code after the two already there.
    ASSERT_TRUE(moveEmployee(ids.at(2), "00010002"));
    EXPECT_EQ(DM().GetDataBySQL("select Code from TEmployee where ID=?", {ids.at(2)}),
              "000100020003");
}

// Empty contact fields are stored as a single space, while the mobile number that was given is
// kept.
TEST_F(ClassCodeStore, EmployeeEmptyContactFieldsStoreASpace) {
    Employee e;
    e.typeCode = "0001";
    e.userName = "王芳";
    e.mobilePhone = "13800000000";
    ASSERT_TRUE(storeEmployee(e));
    QueryResult row;
    ASSERT_TRUE(
        DM().db().select("select TelePhone, MobilePhone, EMail, Address, PostCode, Desp "
                         "from TEmployee where ID=?",
                         {e.id}, row));
    EXPECT_EQ(row.rows.first(), QVariantList({" ", "13800000000", " ", " ", " ", " "}));
}
