/*
 * Reads and writes TEmployee rows for the employee windows. An employee code is the department
 * code followed by kClassCodeDigits more characters. newEmployeeCode finds the largest code of
 * exactly that length under the department prefix, and nextClassCode builds the next one from it.
 * storeEmployee and moveEmployee take a new code inside the same transaction as the write that
 * uses it. Empty optional texts are stored as a single space.
 */
#include "parties/employee_store.h"

#include "frame/class_code.h"
#include "frame/data_module.h"

namespace kelvane {

bool loadEmployee(qint64 id, Employee& employee) {
    // The record is reset first, so a missing row leaves defaults rather than earlier data. A
    // missing row still returns true; only a failed read returns false.
    employee = Employee();
    Statement st(DM().db(),
                 QStringLiteral("Select ID, Code, TypeCode, UserName, Sex, TelePhone, MobilePhone, "
                                "EMail, Address, PostCode, Desp, YCTCRate, DLTCRate, ZZStu "
                                "from TEmployee Where ID=?"),
                 {id});
    if (st.next()) {
        // Positional initialisation: the select's column order must follow the order of Employee's
        // members.
        employee = {st.integer(0), st.text(1),  st.text(2),  st.text(3),         int(st.integer(4)),
                    st.text(5),    st.text(6),  st.text(7),  st.text(8),         st.text(9),
                    st.text(10),   st.real(11), st.real(12), int(st.integer(13))};
    }
    return st.ok();
}

QString nextEmployeeCode(const QString& department, const QString& maxCode) {
    // Codes of sub-departments' employees are longer and never counted here, so
    // the numbers of one department cannot run into those of another.
    return nextClassCode(department, maxCode);
}

QString newEmployeeCode(Database& db, const QString& department) {
    QueryResult result;
    // For department "01", only codes starting with "01" whose length is 2 plus kClassCodeDigits
    // match. Longer sub-department codes are left out, and since all matches are the same length,
    // Max compares them correctly as text.
    if (!db.select(QStringLiteral("Select Max(Code) from TEmployee Where substr(Code,1,?)=? and "
                                  "length(Code)=?"),
                   {department.size(), department, department.size() + kClassCodeDigits}, result))
        return QString();
    // Max over no matching rows gives NULL, which reads as an empty string, so nextClassCode gets
    // no previous code.
    const QString max = result.rows.isEmpty() ? QString() : result.rows.first().value(0).toString();
    return nextEmployeeCode(department, max);
}

namespace {

QString spaceWhenEmpty(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

}  // namespace

bool storeEmployee(Employee& employee) {
    Database& db = DM().db();
    Employee stored = employee;
    // Empty optional fields are written as a single space; the editor's shown() turns them back
    // into blanks.
    for (QString* field : {&stored.telePhone, &stored.mobilePhone, &stored.email, &stored.address,
                           &stored.postCode, &stored.desp})
        *field = spaceWhenEmpty(*field);
    // The transaction is opened before the code lookup, so the chosen code and the write that uses
    // it are committed together.
    Transaction tx(db);
    // A record that already has a code keeps it, even when typeCode has changed.
    if (stored.code.isEmpty()) {
        stored.code = newEmployeeCode(db, stored.typeCode);
        if (stored.code.isEmpty())
            return false;
    }
    const SqlParams values = {
        stored.code,        stored.typeCode, stored.userName, stored.sex,      stored.telePhone,
        stored.mobilePhone, stored.email,    stored.address,  stored.postCode, stored.desp,
        stored.yctcRate,    stored.dltcRate, stored.zzStu};
    // A non-negative id updates that row; otherwise a new row is inserted and its generated ID is
    // read back.
    if (stored.id >= 0) {
        if (!db.exec(QStringLiteral("update TEmployee set Code=?, TypeCode=?, UserName=?, Sex=?, "
                                    "TelePhone=?, MobilePhone=?, EMail=?, Address=?, PostCode=?, "
                                    "Desp=?, YCTCRate=?, DLTCRate=?, ZZStu=? where ID=?"),
                     values + SqlParams{stored.id}))
            return false;
    } else {
        if (!db.exec(QStringLiteral("insert into TEmployee (Code, TypeCode, UserName, Sex, "
                                    "TelePhone, MobilePhone, EMail, Address, PostCode, Desp, "
                                    "YCTCRate, DLTCRate, ZZStu) values "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values))
            return false;
        stored.id = db.lastInsertId();
    }
    if (!tx.commit())
        return false;
    // The caller's record is replaced only after commit; it then holds the single spaces as they
    // were stored.
    employee = stored;
    return true;
}

bool readEmployees(const QString& department, bool activeOnly, QueryResult& result) {
    result = QueryResult();
    QString sql = QStringLiteral("Select TEmployee.* from TEmployee where TEmployee.TypeCode=?");
    // Active means ZZStu=1, the "在职" entry of the editor's status combo.
    if (activeOnly)
        sql += QStringLiteral(" and ZZStu=1");
    return DM().db().select(sql + QStringLiteral(" order by Code"), {department}, result);
}

bool deleteEmployee(qint64 id) {
    return DM().ExecASQL(QStringLiteral("Delete from TEmployee Where ID=?"), {id});
}

// Gives the employee the next free code under the new department, in the same transaction as the
// update. It returns false when the code lookup failed.
bool moveEmployee(qint64 id, const QString& department) {
    Database& db = DM().db();
    Transaction tx(db);
    const QString code = newEmployeeCode(db, department);
    return !code.isEmpty() &&
           db.exec(QStringLiteral("update TEmployee set Code=?, TypeCode=? where ID=?"),
                   {code, department, id}) &&
           tx.commit();
}

}  // namespace kelvane
