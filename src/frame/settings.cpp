/*
 * Reads and writes the machine-wide settings in one QSettings store. A non-empty environment
 * variable takes precedence; otherwise the stored value, or a built-in default, is returned. For a
 * re-encryption, setPendingDatabaseKey records the new key first, and adoptPendingDatabaseKey
 * later moves it into the key setting.
 */
#include "frame/settings.h"

#include <QSettings>

namespace kelvane::Settings {

namespace {

// Each call builds a new QSettings with the same organisation and application names, so every
// function sees the same store. Writers call sync and then check the status, so a failed write is
// reported.
QSettings store() {
    return QSettings(QStringLiteral("Kelvane"), QStringLiteral("Kelvane"));
}

constexpr const char* kKeyName = "database/key";
constexpr const char* kPendingKeyName = "database/pendingKey";
constexpr const char* kDefaultKey = "pwvx26193517";
constexpr const char* kAutoBackupsName = "backup/automaticCount";
// A week of days to go back to, at the size of a few database copies.
constexpr int kDefaultAutoBackups = 7;
constexpr const char* kSmsGatewayName = "sms/gatewayAddress";
constexpr const char* kDefaultSmsGateway = "https://sms.kelvane.cn";
constexpr const char* kHelpSiteName = "help/siteAddress";
constexpr const char* kDefaultHelpSite = "https://www.kelvane.cn/LDImage/";

// An empty variable counts as unset, so setting it to nothing does not blank the address.
QString overriddenOrStored(const char* variable, const char* key, const char* fallback) {
    const QString env = qEnvironmentVariable(variable);
    if (!env.isEmpty())
        return env;
    return store().value(QLatin1String(key), QString::fromLatin1(fallback)).toString();
}

}  // namespace

QByteArray databaseKey() {
    const QByteArray env = qgetenv("KELVANE_DB_KEY");
    if (!env.isEmpty())
        return env;
    return store().value(QLatin1String(kKeyName), QByteArray(kDefaultKey)).toByteArray();
}

bool databaseKeyIsBuiltIn() {
    return databaseKey() == QByteArray(kDefaultKey);
}

QByteArray pendingDatabaseKey() {
    return store().value(QLatin1String(kPendingKeyName)).toByteArray();
}

bool setPendingDatabaseKey(const QByteArray& key) {
    QSettings s = store();
    s.setValue(QLatin1String(kPendingKeyName), key);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool adoptPendingDatabaseKey() {
    QSettings s = store();
    const QByteArray key = s.value(QLatin1String(kPendingKeyName)).toByteArray();
    // With no pending key there is nothing to adopt, and that counts as success.
    if (key.isEmpty())
        return true;
    // One write of the settings file carries both changes.
    s.setValue(QLatin1String(kKeyName), key);
    s.remove(QLatin1String(kPendingKeyName));
    s.sync();
    return s.status() == QSettings::NoError;
}

int automaticBackupCount() {
    bool ok = false;
    // ok is false when the variable is unset or is not an integer, so a malformed value falls back
    // to the stored count.
    const int fromEnvironment = qEnvironmentVariableIntValue("KELVANE_AUTO_BACKUPS", &ok);
    const int count =
        ok ? fromEnvironment
           : store().value(QLatin1String(kAutoBackupsName), kDefaultAutoBackups).toInt();
    // A negative count from either source becomes 0, which means no automatic backups.
    return qMax(0, count);
}

QString smsGatewayAddress() {
    return overriddenOrStored("KELVANE_SMS_GATEWAY", kSmsGatewayName, kDefaultSmsGateway);
}

bool setSmsGatewayAddress(const QString& address) {
    QSettings s = store();
    s.setValue(QLatin1String(kSmsGatewayName), address);
    s.sync();
    return s.status() == QSettings::NoError;
}

QString helpSiteAddress() {
    return overriddenOrStored("KELVANE_HELP_SITE", kHelpSiteName, kDefaultHelpSite);
}

}  // namespace kelvane::Settings
