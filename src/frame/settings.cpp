#include "frame/settings.h"

#include <QSettings>

namespace kelvane::Settings {

namespace {

QSettings store() {
    return QSettings(QStringLiteral("Kelvane"), QStringLiteral("Kelvane"));
}

constexpr const char* kKeyName = "database/key";
constexpr const char* kPendingKeyName = "database/pendingKey";
constexpr const char* kDefaultKey = "pwvx26193517";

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
    if (key.isEmpty())
        return true;
    // One write of the settings file carries both changes.
    s.setValue(QLatin1String(kKeyName), key);
    s.remove(QLatin1String(kPendingKeyName));
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace kelvane::Settings
