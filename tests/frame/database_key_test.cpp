/*
 * Tests changing the database key through the rekey command on a demo-filled folder, through that
 * command killed at random moments, and through the parameters window behind the login password.
 * Shop builds a temporary program folder and passes its own config folder to every command through
 * XDG_CONFIG_HOME, then reads back the settings file those commands write. opensWith and count
 * open a database file with a given key to show which key it now takes. OwnSettings redirects this
 * process's user settings for the window test.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "frame/login_password.h"
#include "frame/parameters_dialog.h"
#include "frame/process_state.h"
#include "frame/settings.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// A program folder filled by the demo, with settings of its own for the commands.
struct Shop {
    QTemporaryDir dir;
    QString home = dir.filePath("shop");
    // Every command run for this shop gets this environment, so its settings land under dir rather
    // than the user's.
    QStringList env = {"XDG_CONFIG_HOME=" + dir.filePath("config")};

    // The demo fills the folder with this many loans; the TDKMain counts checked later equal it.
    explicit Shop(int loans) {
        EXPECT_EQ(test::runCli({"demo", "--home", home, "--loans", QString::number(loans)}, nullptr,
                               nullptr, env),
                  0);
    }
    // The new key reaches rekey through KELVANE_NEW_DB_KEY, added to the shop's config
    // environment.
    QStringList withNewKey(const QString& key) const {
        return env + QStringList{"KELVANE_NEW_DB_KEY=" + key};
    }
    // Returns rekey's exit code. Errors go to err when given.
    int rekey(const QString& key, QString* err = nullptr) const {
        return test::runCli({"rekey", "--home", home}, nullptr, err, withNewKey(key));
    }
    QSettings settings() const {
        // The file the commands write under the config folder named in env.
        return QSettings(dir.filePath("config/Kelvane/Kelvane.conf"), QSettings::IniFormat);
    }
};

// True only if the file opens with this key.
bool opensWith(const QString& path, const QByteArray& key) {
    Database db;
    return db.open(path, key, Database::OpenMode::ExistingOnly);
}

// Empty text means the open or the query failed, which keeps it apart from a real count of "0".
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
        // Points native-format user settings at a temporary folder for the object's lifetime.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    ~OwnSettings() {
        // Restores the standard config location, so later tests use normal settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace

TEST(DatabaseKey, RekeyChangesBothDatabasesAndTheStoredKey) {
    const Shop shop(30);
    const QString home = shop.home;
    const QByteArray builtIn = "pwvx26193517";
    // Counted with the demo's key before rekeying, to check afterwards that no rows were lost.
    const QString regionsBefore = count(home + "/DB/ZYDBSS.dat", builtIn, "TCustarea");
    ASSERT_NE(regionsBefore.toInt(), 0);

    QDir().mkpath(home + "/Bak");
    // A copy in Bak, checked below to be rekeyed too.
    ASSERT_TRUE(QFile::copy(home + "/DB/ZYDB.dat", home + "/Bak/ZYDB-v1-copy.dat"));

    QString out, err;
    // A key this short is refused with exit code 2.
    EXPECT_EQ(shop.rekey("short"), 2);
    EXPECT_EQ(test::runCli({"rekey", "--home", shop.dir.filePath("nowhere")}, &out, &err,
                           shop.withNewKey("a new key 1")),
              1);
    EXPECT_TRUE(err.contains("does not exist")) << err.toStdString();
    ASSERT_EQ(shop.rekey("a new key 1", &err), 0) << err.toStdString();
    EXPECT_EQ(shop.settings().value("database/key").toByteArray(), "a new key 1");
    EXPECT_FALSE(opensWith(home + "/DB/ZYDB.dat", builtIn));
    EXPECT_EQ(count(home + "/DB/ZYDB.dat", "a new key 1", "TDKMain"), "30");
    EXPECT_EQ(count(home + "/DB/ZYDBSS.dat", "a new key 1", "TCustarea"), regionsBefore);
    EXPECT_EQ(count(home + "/Bak/ZYDB-v1-copy.dat", "a new key 1", "TDKMain"), "30");
    // The folder keeps working with the stored key, and its schema version came along.
    EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err, shop.env), 0)
        << err.toStdString();
    // Demo fails only because the folder already holds loans, which shows the folder still opens
    // with the stored key.
    EXPECT_EQ(test::runCli({"demo", "--home", home, "--loans", "5"}, &out, &err, shop.env), 1);
    EXPECT_TRUE(err.contains("already holds loans")) << err.toStdString();
}

// Kills at any moment of a key change leave every file readable with the key
// or the pending key; the next command completes the change.
TEST(DatabaseKey, AKilledRekeyNeverLosesTheDatabase) {
    // 800 loans make a rekey slow enough to be killed partway.
    const Shop shop(800);
    const QString home = shop.home;
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(shop.rekey("the first key"), 0);
    // One full rekey, at least 50 ms, bounds the random kill delays.
    const int whole = qMax(50, int(timer.elapsed()));
    // A fixed seed makes the kill delays the same on every run.
    QRandomGenerator random(5);
    bool anyKilled = false;
    for (int trial = 0; trial < 10; ++trial) {
        anyKilled |=
            test::runCliKilledAfter({"rekey", "--home", home}, int(random.bounded(whole)),
                                    shop.withNewKey(QStringLiteral("key number %1").arg(trial)));
        const QSettings store = shop.settings();
        const QByteArray stored = store.value("database/key").toByteArray();
        const QByteArray pending = store.value("database/pendingKey").toByteArray();
        for (const char* file : {"/DB/ZYDB.dat", "/DB/ZYDBSS.dat"})
            EXPECT_TRUE(opensWith(home + file, stored) ||
                        (!pending.isEmpty() && opensWith(home + file, pending)))
                << trial << file;
        QString out, err;
        // The next command must succeed after every kill.
        EXPECT_EQ(test::runCli({"register", "--home", home}, &out, &err, shop.env), 0)
            << trial << ": " << err.toStdString();
    }
    // At least one trial must actually have killed the command before it finished.
    EXPECT_TRUE(anyKilled);
    ASSERT_EQ(shop.rekey("the last key"), 0);
    const QSettings store = shop.settings();
    EXPECT_EQ(store.value("database/key").toByteArray(), "the last key");
    EXPECT_FALSE(store.contains("database/pendingKey"));
    EXPECT_EQ(count(home + "/DB/ZYDB.dat", "the last key", "TDKMain"), "800");
    EXPECT_NE(count(home + "/DB/ZYDBSS.dat", "the last key", "TCustarea"), "");
    // No leftover .rekey file remains once the change completes.
    EXPECT_FALSE(QFile::exists(home + "/DB/ZYDB.dat.rekey"));
}

// The owner changes the key in the parameters window, behind the login password;
// the window tells whether the built-in key is still in use.
TEST(DatabaseKey, TheParametersWindowChangesTheKeyBehindThePassword) {
    OwnSettings own;
    test::TempHome home;
    // Sets the password from empty, since the key change asks for it.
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
    // After both failures the built-in key is still in use.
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
