#pragma once

#include <QString>

#include "frame/database.h"

namespace kelvane {

// An employee (salesman or agent) as TEmployee holds it.
struct Employee {
    qint64 id = -1;  // -1 for a new employee
    QString code;    // department code + 4 digits; empty until stored
    QString typeCode;
    QString userName;
    int sex = 0;  // 0 男, 1 女
    QString telePhone, mobilePhone, email, address, postCode, desp;
    double yctcRate = 0;  // salesman commission, percent
    double dltcRate = 0;  // agent commission, percent
    int zzStu = 1;        // 0 left, 1 active
};

// Reads an employee; no row leaves a new one (id -1). False on a database error.
bool loadEmployee(qint64 id, Employee& employee);

// Stores the employee: empty contact fields become " ", a new employee gets the
// next code of its department. False on a database error or a full department.
bool storeEmployee(Employee& employee);

// The code after maxCode among the department's own employees (department code
// followed by exactly 4 digits); empty when 9999 are used.
QString nextEmployeeCode(const QString& department, const QString& maxCode);
QString newEmployeeCode(Database& db, const QString& department);

// Employees of one department (not of its sub-departments); active ones only
// when picking.
bool readEmployees(const QString& department, bool activeOnly, QueryResult& result);
bool deleteEmployee(qint64 id);
// Moves an employee into another department under a new code of it.
bool moveEmployee(qint64 id, const QString& department);

}  // namespace kelvane
