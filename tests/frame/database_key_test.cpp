#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/login_password.h"
#include "frame/parameters_dialog.h"
#include "frame/process_state.h"
#include "frame/settings.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// The settings the commands read and write, in a folder of the test's own.
struct CliSettings {
    QTemporaryDir dir;
    QStringList environment() const { return {"XDG_CONFIG_HOME=" + dir.filePath("config")}; }
    QSettings store() const {
        return QSettings(dir.filePath("config/Kelvane/Kelvane.conf"), QSettings::IniFormat);
    }
};

bool opensWith(const QString& path, const QByteArray& key) {
    Database db;
    return db.open(path, key, Database::OpenMode::ExistingOnly);
}

QString count(const QString& path, const QByteArray& key, const char* table) {
    Database db;
    QueryResult r;
    if (!db.open(path, key, Database::OpenMode::ExistingOnly) ||
        !db.select(QStringLiteral("Select count(*) from %1").arg(QLatin1String(table)), {}, r))
        return QString();
    return r.rows[0][0].toString();
}

// Points this process's settings at a temporary folder for one test.
class OwnSettings {
  public:
    OwnSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    ~OwnSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace

TEST(DatabaseKey, RekeyChangesBothDatabasesAndTheStoredKey) {
    CliSettings settings;
    QTemporaryDir dir;
    const QString home = dir.filePath("shop");
    const QStringList env = settings.environment();
    ASSERT_EQ(test::runCli({"demo", "--home", home, "--loans", "30"}, nullptr, nullptr, env), 0);
    const QByteArray builtIn = "pwvx26193517";
    const QString regionsBefore = count(home + "/DB/ZYDBSS.dat", builtIn, "TCustarea");
    ASSERT_NE(regionsBefore.toInt(), 0);

    QString out, err;
    EXPECT_EQ(test::runCli({"rekey", "--home", home}, &out, &err,
                           env + QStringList{"KELVANE_NEW_DB_KEY=short"}),
              2);
    EXPECT_EQ(test::runCli({"rekey", "--home", dir.filePath("nowhere")}, &out, &err,
                           env + QStringList{"KELVANE_NEW_DB_KEY=a new key 1"}),
              1);
    EXPECT_TRUE(err.contains("does not exist")) << err.toStdString();
    ASSERT_EQ(test::runCli({"rekey", "--home", home}, &out, &err,
                           env + QStringList{"KELVANE_NEW_DB_KEY=a new key 1"}),
              0)
        << err.toStdString();
    EXPECT_EQ(settings.store().value("database/key").toByteArray(), "a new key 1");
    EXPECT_FALSE(opensWith(home + "/DB/ZYDB.dat", builtIn));
    EXPECT_EQ(count(home + "/DB/ZYDB.dat", "a new key 1", "TDKMain"), "30");
    EXPECT_EQ(count(home + "/DB/ZYDBSS.dat", "a new key 1", "TCustarea"), regionsBefore);
    // The folder keeps working with the stored key, and its schema version came along.
    EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err, env), 0) << err.toStdString();
    EXPECT_EQ(test::runCli({"demo", "--home", home, "--loans", "5"}, &out, &err, env), 1);
    EXPECT_TRUE(err.contains("already holds loans")) << err.toStdString();
}

// Kills at any moment of a key change leave every file readable with the key
// or the pending key; the next command completes the change.
TEST(DatabaseKey, AKilledRekeyNeverLosesTheDatabase) {
    CliSettings settings;
    QTemporaryDir dir;
    const QString home = dir.filePath("shop");
    const QStringList env = settings.environment();
    ASSERT_EQ(test::runCli({"demo", "--home", home, "--loans", "1500"}, nullptr, nullptr, env), 0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(test::runCli({"rekey", "--home", home}, nullptr, nullptr,
                           env + QStringList{"KELVANE_NEW_DB_KEY=the first key"}),
              0);
    const int whole = qMax(50, int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count()));
    QRandomGenerator random(5);
    bool anyKilled = false;
    for (int trial = 0; trial < 12; ++trial) {
        const QString key = QStringLiteral("key number %1").arg(trial);
        anyKilled |= test::runCliKilledAfter({"rekey", "--home", home}, int(random.bounded(whole)),
                                             env + QStringList{"KELVANE_NEW_DB_KEY=" + key});
        QSettings store = settings.store();
        const QByteArray stored = store.value("database/key").toByteArray();
        const QByteArray pending = store.value("database/pendingKey").toByteArray();
        for (const char* file : {"/DB/ZYDB.dat", "/DB/ZYDBSS.dat"})
            EXPECT_TRUE(opensWith(home + file, stored) ||
                        (!pending.isEmpty() && opensWith(home + file, pending)))
                << trial << file;
        QString out, err;
        EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err, env), 0)
            << trial << ": " << err.toStdString();
    }
    EXPECT_TRUE(anyKilled);
    ASSERT_EQ(test::runCli({"rekey", "--home", home}, nullptr, nullptr,
                           env + QStringList{"KELVANE_NEW_DB_KEY=the last key"}),
              0);
    QSettings store = settings.store();
    EXPECT_EQ(store.value("database/key").toByteArray(), "the last key");
    EXPECT_FALSE(store.contains("database/pendingKey"));
    EXPECT_EQ(count(home + "/DB/ZYDB.dat", "the last key", "TDKMain"), "1500");
    EXPECT_NE(count(home + "/DB/ZYDBSS.dat", "the last key", "TCustarea"), "");
    EXPECT_FALSE(QFile::exists(home + "/DB/ZYDB.dat.rekey"));
}

// The owner changes the key in the parameters window, behind the login password;
// the window tells whether the built-in key is still in use.
TEST(DatabaseKey, TheParametersWindowChangesTheKeyBehindThePassword) {
    OwnSettings own;
    test::TempHome home;
    ASSERT_EQ(changeLoginPassword(QString(), QStringLiteral("secret")), PasswordChange::Changed);
    TfrmParaSet dialog;
    auto* state = dialog.findChild<QLabel*>("lblDBKey");
    auto* change = dialog.findChild<QPushButton*>("cmdDBKey");
    ASSERT_TRUE(state && change);
    EXPECT_TRUE(state->text().contains("内置密钥"));

    // A wrong password, then a confirmation that differs: nothing changes.
    home.prompts().answerText(QStringLiteral("wrong"));
    change->click();
    home.prompts().answerText(QStringLiteral("secret"));
    home.prompts().answerText(QStringLiteral("owner key 1"));
    home.prompts().answerText(QStringLiteral("owner key 2"));
    change->click();
    EXPECT_EQ(home.prompts().messages(), QStringList({"密码错误！", "两次输入的密钥不一致！"}));
    EXPECT_TRUE(Settings::databaseKeyIsBuiltIn());

    home.prompts().clear();
    home.prompts().answerText(QStringLiteral("secret"));
    home.prompts().answerText(QStringLiteral("owner key 1"));
    home.prompts().answerText(QStringLiteral("owner key 1"));
    change->click();
    ASSERT_EQ(home.prompts().messages().size(), 1);
    EXPECT_TRUE(home.prompts().messages()[0].startsWith("数据库密钥已更改"));
    EXPECT_EQ(Settings::databaseKey(), "owner key 1");
    EXPECT_TRUE(state->text().contains("自定义密钥"));
    EXPECT_TRUE(opensWith(home.file("DB/ZYDB.dat"), "owner key 1"));
    EXPECT_TRUE(opensWith(home.file("DB/ZYDBSS.dat"), "owner key 1"));
    // The data module works on at once.
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TPara"), "1");
    EXPECT_TRUE(DM().ExecASQL("Update TPara Set EntName='x'"));
}
