#pragma once

#include <QByteArray>

namespace kelvane {

// Machine-wide settings of the programs (not of a program folder): kept in the
// user's settings store, shared by the workstation, the updater and the CLI.
namespace Settings {

// Key of the encrypted databases. Its default is the installation's original
// database password; it changes only together with a rekey of the files.
QByteArray databaseKey();
void setDatabaseKey(const QByteArray& key);

}  // namespace Settings

}  // namespace kelvane
