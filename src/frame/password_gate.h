#pragma once

#include <QString>

class QWidget;

namespace kelvane {

// Asks for a password with caption and hint; returns what was typed, however
// the prompt was closed.
QString InputPassword(QWidget* parent, const QString& caption, const QString& hint);

// The places protected by the login password.
enum class PasswordGate {
    Start,           // program start and every reload of the parameters
    Restore,         // "数据库还原"
    ClearData,       // "数据清除"
    BorrowerExport,  // "输出Excel" of the borrower list
    DatabaseKey,     // changing the database key in the parameters window
};

// The gate before a protected action: when a login password is set it is asked
// once; a wrong answer shows "密码错误！" and returns false. At the borrower
// export a notice recommends setting a password when none is set.
bool passPasswordGate(QWidget* parent, PasswordGate place);

// Step 6 of loading the parameters: reads the stored password (hashing a
// clear-text one) and passes the start gate. False when the program must end:
// wrong password ("密码错误！" shown) or TPara unreadable ("读取数据库发生错误！").
bool checkLoginAtStart(QWidget* parent);

}  // namespace kelvane
