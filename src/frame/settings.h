#pragma once

#include <QByteArray>

namespace kelvane {

// Machine-wide settings of the programs (not of a program folder): kept in the
// user's settings store, shared by the workstation, the updater and the CLI.
namespace Settings {

// Key of the encrypted databases. Its default is the installation's original
// database password; it changes only together with a rekey of the files.
// KELVANE_DB_KEY, when set, overrides the stored key for one process.
QByteArray databaseKey();
// True while the stored key is the built-in one that every installation shares.
bool databaseKeyIsBuiltIn();

// The new key of a re-encryption while it runs (empty when none runs): set
// before the first file changes and adopted as the key once all have changed,
// so that every file always opens with the key or the pending key. False when
// the setting could not be written.
QByteArray pendingDatabaseKey();
bool setPendingDatabaseKey(const QByteArray& key);
bool adoptPendingDatabaseKey();

// How many automatic daily backups the workstation keeps in Bak (0: none are
// made). KELVANE_AUTO_BACKUPS, when set, overrides it for one process.
int automaticBackupCount();

// Base address of the SMS gateway (HTTPS by default; plain HTTP is accepted for
// a gateway on the local network). KELVANE_SMS_GATEWAY, when set, overrides it
// for one process.
QString smsGatewayAddress();
bool setSmsGatewayAddress(const QString& address);

// Where help pages missing from the Help folder are found online (a folder
// address ending in "/"). KELVANE_HELP_SITE, when set, overrides it.
QString helpSiteAddress();

}  // namespace Settings

}  // namespace kelvane
