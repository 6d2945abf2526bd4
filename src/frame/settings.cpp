#include "frame/settings.h"

#include <QSettings>

namespace kelvane::Settings {

namespace {

QSettings store() {
    return QSettings(QStringLiteral("Kelvane"), QStringLiteral("Kelvane"));
}

constexpr const char* kKeyName = "database/key";
constexpr const char* kDefaultKey = "pwvx26193517";

}  // namespace

QByteArray databaseKey() {
    const QByteArray env = qgetenv("KELVANE_DB_KEY");
    if (!env.isEmpty())
        return env;
    return store().value(QLatin1String(kKeyName), QByteArray(kDefaultKey)).toByteArray();
}

void setDatabaseKey(const QByteArray& key) {
    store().setValue(QLatin1String(kKeyName), key);
}

}  // namespace kelvane::Settings
