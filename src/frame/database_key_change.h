#pragma once

class QWidget;

namespace kelvane {

// "更改数据库密钥": behind the login-password gate, asks for a new database key
// twice, re-encrypts the program folder's databases with it and reopens the
// data module. True when the key was changed.
bool changeDatabaseKey(QWidget* parent);

}  // namespace kelvane
