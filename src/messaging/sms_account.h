#pragma once

#include "messaging/sms_gateway.h"

namespace kelvane {

class Database;

// The gateway account: the enterprise ID and the user name in SMS.ini of the
// program folder (section "comm", keys "EntID" and "Username"); the password in
// the encrypted database, never in a file of its own.
QString smsSettingsPath();

// Missing values read as empty texts.
SmsAccount readSmsAccount(Database& db);
// Writes all three values; false when either store refused. An old password
// line left in SMS.ini is removed.
bool writeSmsAccount(Database& db, const SmsAccount& account);

}  // namespace kelvane
