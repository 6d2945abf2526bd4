/*
 * Manages class trees kept in one of three tables chosen by ClassTable, where each code is its
 * parent's code plus four digits. Table names come only from classTableName and are pasted into
 * the statement text, while every value is bound. newClassCode reads the largest sibling code and
 * nextClassCode derives the next one. Insert, rename and delete each run a single statement.
 * readClassRows loads rows in code order, and arrangeClassTree turns that order into parent
 * indexes for a tree view.
 */
#include "frame/class_code.h"

#include <QHash>

#include "frame/database.h"

namespace kelvane {

QString classTableName(ClassTable table) {
    switch (table) {
        case ClassTable::EmpClass:
            return QStringLiteral("TEmpClass");
        case ClassTable::ProviderClass:
            return QStringLiteral("TProviderClass");
        case ClassTable::XYClassBase:
            return QStringLiteral("TXYClassBase");
    }
    // Reached only for a value outside the enum's cases; the statement then has no table name.
    return QString();
}

QString nextClassCode(const QString& parent, const QString& maxSibling) {
    if (maxSibling.isEmpty())
        return parent + QStringLiteral("0001");
    // A sibling that is not exactly the parent plus four characters is rejected, so codes from
    // another branch or depth never feed the count.
    if (!maxSibling.startsWith(parent) || maxSibling.size() != parent.size() + kClassCodeDigits)
        return QString();
    bool ok = false;
    const int number = maxSibling.mid(parent.size()).toInt(&ok);
    // 9999 is the last four-digit number. For parent "0003" with a largest sibling "00030041", the
    // result is "00030042".
    if (!ok || number >= 9999)
        return QString();
    return parent + QStringLiteral("%1").arg(number + 1, kClassCodeDigits, 10, QLatin1Char('0'));
}

QString newClassCode(Database& db, ClassTable table, const QString& parent) {
    QueryResult result;
    const QString sql = QStringLiteral("Select Max(TypeCode) from %1 Where ParTypeCode=?")
                            .arg(classTableName(table));
    if (!db.select(sql, {parent}, result))
        return QString();
    // Max over no matching rows still returns one row holding NULL, whose toString is empty, so a
    // parent without children gets parent + "0001".
    const QString max = result.rows.isEmpty() ? QString() : result.rows.first().value(0).toString();
    return nextClassCode(parent, max);
}

bool insertClass(Database& db, ClassTable table, const QString& code, const QString& name,
                 const QString& parent, int level) {
    return db.exec(QStringLiteral("Insert into %1 (TypeCode,TypeName,ParTypeCode,nLeveal) "
                                  "Values(?,?,?,?)")
                       .arg(classTableName(table)),
                   {code, name, parent, level});
}

bool renameClass(Database& db, ClassTable table, const QString& code, const QString& name) {
    return db.exec(
        QStringLiteral("Update %1 Set TypeName=? Where TypeCode=?").arg(classTableName(table)),
        {name, code});
}

bool deleteClass(Database& db, ClassTable table, const QString& code) {
    return db.exec(QStringLiteral("Delete from %1 Where TypeCode=?").arg(classTableName(table)),
                   {code});
}

bool readClassRows(Database& db, ClassTable table, QList<ClassRow>& rows) {
    rows.clear();
    Statement st(db, QStringLiteral("Select TypeCode, TypeName, ParTypeCode, nLeveal from %1 "
                                    "order by TypeCode")
                         .arg(classTableName(table)));
    while (st.next())
        rows.append({st.text(0), st.text(1), st.text(2), int(st.integer(3))});
    return st.ok();
}

QList<int> arrangeClassTree(const QList<ClassRow>& rows, ClassTreeShape shape) {
    QList<int> placement;
    // Rows must arrive ordered by code so that a parent is met before its children. A row whose
    // parent was not shown gets -2 and is not recorded, so its own descendants are hidden too.
    QHash<QString, int> shown;  // code -> row index of a node in the tree
    int lastRoot = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const ClassRow& row = rows.at(i);
        int where = -2;
        if (row.level == 0) {
            where = -1;
            lastRoot = i;
        } else if (shape == ClassTreeShape::UnderLastRoot) {
            where = lastRoot < 0 ? -2 : lastRoot;
        } else {
            where = shown.value(row.parent, -2);
        }
        if (where != -2)
            shown.insert(row.code, i);
        placement.append(where);
    }
    return placement;
}

}  // namespace kelvane
