#pragma once

#include <QList>
#include <QString>

namespace kelvane {

class Database;

// Tables that hold a class tree with four code digits per level: departments,
// lender classes and credit scoring items. A closed list, so no caller can put
// its own text into the statements.
enum class ClassTable { EmpClass, ProviderClass, XYClassBase };

QString classTableName(ClassTable table);

// Deepest depth a node may have (five levels: 0..4).
constexpr int kMaxClassDepth = 4;
constexpr int kClassCodeDigits = 4;

// The code after the largest existing sibling: parent + 4 digits. maxSibling is
// empty when the parent has no child yet. Empty result when the parent already
// has 9999 children or maxSibling is not a code under parent.
QString nextClassCode(const QString& parent, const QString& maxSibling);

// nextClassCode with the largest sibling read from the table; empty on a
// database error or a full level.
QString newClassCode(Database& db, ClassTable table, const QString& parent);

// Statements of the class tree windows; false on a database error.
bool insertClass(Database& db, ClassTable table, const QString& code, const QString& name,
                 const QString& parent, int level);
bool renameClass(Database& db, ClassTable table, const QString& code, const QString& name);
bool deleteClass(Database& db, ClassTable table, const QString& code);

// Class names are cut to this length when created or renamed.
constexpr int kClassNameLength = 30;

struct ClassRow {
    QString code;
    QString name;
    QString parent;
    int level = 0;
};

// Every row of the table ordered by code; false on a database error.
bool readClassRows(Database& db, ClassTable table, QList<ClassRow>& rows);

// Where each row hangs in a tree: the index (into rows) of its parent node, -1
// for a root, -2 for a row that is not shown.
enum class ClassTreeShape {
    ByParent,      // children under the node whose code is their parent code
    UnderLastRoot  // every deeper row directly under the most recent root
};
QList<int> arrangeClassTree(const QList<ClassRow>& rows, ClassTreeShape shape);

}  // namespace kelvane
