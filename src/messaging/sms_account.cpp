/*
 * Reads and writes the gateway account, which is split over two stores. The enterprise ID and user
 * name live in SMS.ini under the program folder; the password lives in row ID 1 of TSMSAccount.
 */
#include "messaging/sms_account.h"

#include <QSettings>

#include "frame/database.h"
#include "frame/program_folder.h"

namespace kelvane {

namespace {

const char kEntIdKey[] = "comm/EntID";
const char kUserNameKey[] = "comm/Username";
const char kOldPasswordKey[] = "comm/userPass";

}  // namespace

QString smsSettingsPath() {
    return ProgramPath(QStringLiteral("SMS.ini"));
}

SmsAccount readSmsAccount(Database& db) {
    SmsAccount account;
    QSettings ini(smsSettingsPath(), QSettings::IniFormat);
    account.entId = ini.value(QLatin1String(kEntIdKey)).toString();
    account.userName = ini.value(QLatin1String(kUserNameKey)).toString();
    QueryResult r;
    // A failed query or an empty table leaves the password empty.
    if (db.select(QStringLiteral("Select Password from TSMSAccount where ID=1"), {}, r) &&
        !r.rows.isEmpty())
        account.password = r.rows[0][0].toString();
    return account;
}

bool writeSmsAccount(Database& db, const SmsAccount& account) {
    // "Insert or replace" on ID 1 keeps a single row however often the account is saved.
    const bool stored =
        db.exec(QStringLiteral("Insert or replace into TSMSAccount (ID, Password) values (1, ?)"),
                {account.password});
    QSettings ini(smsSettingsPath(), QSettings::IniFormat);
    ini.setValue(QLatin1String(kEntIdKey), account.entId);
    ini.setValue(QLatin1String(kUserNameKey), account.userName);
    // The ini values are written even when the database refused, so a false result may follow a
    // partly stored account.
    ini.remove(QLatin1String(kOldPasswordKey));
    // sync() forces the write, so status() reflects the file and not just memory.
    ini.sync();
    return stored && ini.status() == QSettings::NoError;
}

}  // namespace kelvane
