/*
 * Tests how the login password is hashed, compared, loaded from the TPara row, checked at each
 * gate and at start, and changed through the password dialog. Each test builds a test::TempHome,
 * whose prompts() scripts the answers to prompts and records every prompt and message shown. The
 * helpers below read and write LogPass directly, so a value can be planted exactly as an older
 * database would hold it. A planted value must go through loadLoginPassword before
 * state().loginPassword or the gates see it; checkLoginAtStart does that load itself.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/login_password.h"
#include "frame/password_change_dialog.h"
#include "frame/password_gate.h"
#include "frame/password_input_dialog.h"
#include "frame/process_state.h"
#include "frame/qt_prompt_service.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Reads the raw column, bypassing the load, so the test sees exactly what is on disk, whether
// hashed or in clear.
QString storedPassword() {
    return DM().GetDataBySQL("Select LogPass from TPara");
}

// Writes the value as given, without hashing, so clear text can be planted.
void store(const QString& logPass) {
    ASSERT_TRUE(DM().ExecASQL("Update TPara Set LogPass=?", {logPass}));
}

// If hashing gives nothing, the test fails but carries on, and the empty string returned makes the
// caller's later checks fail as well.
QString hashOf(const QString& password) {
    const auto hash = hashLoginPassword(password);
    EXPECT_TRUE(hash.has_value());
    return hash.value_or(QString());
}

}  // namespace

TEST(LoginPassword, HashMatchesExactlyTheTypedText) {
    const QString hash = hashOf("Geheim 密码");
    EXPECT_TRUE(isLoginPasswordHash(hash));
    EXPECT_FALSE(hash.contains("Geheim"));
    // Two hashes of the same text differ, so comparisons have to go through loginPasswordMatches
    // and not through string equality.
    EXPECT_NE(hashOf("Geheim 密码"), hash);  // salted
    EXPECT_TRUE(loginPasswordMatches("Geheim 密码", hash));
    // Each wrong answer differs from the stored text only by letter case, a leading or trailing
    // space, truncation or emptiness, so nothing is trimmed or folded before comparing.
    for (const char* wrong : {"geheim 密码", "Geheim 密码 ", " Geheim 密码", "Geheim", ""})
        EXPECT_FALSE(loginPasswordMatches(QString::fromUtf8(wrong), hash)) << wrong;

    // Clear text from an older database compares exactly as well.
    EXPECT_TRUE(loginPasswordMatches("Abc", "Abc"));
    EXPECT_FALSE(loginPasswordMatches("abc", "Abc"));
    // An empty stored value matches only an empty answer.
    EXPECT_TRUE(loginPasswordMatches("", ""));
    EXPECT_FALSE(loginPasswordMatches("x", ""));
}

TEST(LoginPassword, WhatMeansNoPassword) {
    // Empty and "739" count as no password, in clear or hashed; "7390", "abc" and a single space
    // do not, so the check is exact and is not based on a prefix or on trimming.
    EXPECT_TRUE(storedMeansNoPassword(""));
    EXPECT_TRUE(storedMeansNoPassword("739"));
    EXPECT_TRUE(storedMeansNoPassword(hashOf("739")));
    EXPECT_FALSE(storedMeansNoPassword(hashOf("7390")));
    EXPECT_FALSE(storedMeansNoPassword("abc"));
    EXPECT_FALSE(storedMeansNoPassword(" "));
}

TEST(LoginPassword, ClearTextIsAcceptedOnceAndStoredHashed) {
    test::TempHome home;
    // Clear text planted as an older database would hold it; the load turns it into a hash on
    // disk.
    store("Secret");
    ASSERT_TRUE(loadLoginPassword());
    const QString stored = storedPassword();
    EXPECT_TRUE(isLoginPasswordHash(stored));
    EXPECT_TRUE(loginPasswordMatches("Secret", stored));
    // After the load, the in-memory state and the cached para row hold the same hash as the file.
    EXPECT_EQ(state().loginPassword, stored);
    EXPECT_EQ(DM().paraRow().value("LogPass").toString(), stored);

    // The next load keeps the hash as it is.
    ASSERT_TRUE(loadLoginPassword());
    // The stored string is unchanged, so an existing hash is recognised and not hashed again with
    // a new salt.
    EXPECT_EQ(storedPassword(), stored);

    // "739" and empty mean no password, whether in clear or hashed.
    for (const QString& none : {QString(), QStringLiteral("739"), hashOf("739")}) {
        store(none);
        ASSERT_TRUE(loadLoginPassword());
        EXPECT_TRUE(state().loginPassword.isEmpty());
        EXPECT_NE(storedPassword(), QStringLiteral("739"));
    }
}

TEST(LoginPassword, GateAtEveryPlace) {
    test::TempHome home;
    struct Place {
        PasswordGate gate;
        const char* prompt;
    };
    // Start uses the login-only prompt; the other three places share the login/management prompt.
    const Place places[] = {
        {PasswordGate::Start, "请输入登陆密码："},
        {PasswordGate::Restore, "请输入登陆/管理密码："},
        {PasswordGate::ClearData, "请输入登陆/管理密码："},
        {PasswordGate::BorrowerExport, "请输入登陆/管理密码："},
    };
    store(hashOf("Pa55"));
    ASSERT_TRUE(loadLoginPassword());
    for (const Place& p : places) {
        const QString prompt = QString::fromUtf8(p.prompt);
        ScriptedPromptService& prompts = home.prompts();

        // Clearing before each answer leaves only this call's prompts and messages in the record.
        prompts.clear();
        prompts.answerText(QStringLiteral("Pa55"));
        // The correct text passes, and exactly one text prompt with the place's wording is shown.
        EXPECT_TRUE(passPasswordGate(nullptr, p.gate)) << p.prompt;
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].kind, "text");
        EXPECT_EQ(prompts.shown()[0].text, prompt);

        // Wrong letter case, and a cancelled prompt, are wrong answers.
        for (const std::optional<QString>& answer :
             {std::optional<QString>("pa55"), std::optional<QString>()}) {
            prompts.clear();
            prompts.answerText(answer);
            EXPECT_FALSE(passPasswordGate(nullptr, p.gate)) << p.prompt;
            EXPECT_EQ(prompts.messages(), QStringList{"密码错误！"});
        }
    }

    // With no password set nothing is asked; the borrower export shows its notice.
    store("739");
    ASSERT_TRUE(loadLoginPassword());
    for (const Place& p : places) {
        home.prompts().clear();
        EXPECT_TRUE(passPasswordGate(nullptr, p.gate));
        const QStringList shown = home.prompts().messages();
        // Only the borrower export still passes through a message: a notice asking the user to set
        // a password.
        if (p.gate == PasswordGate::BorrowerExport) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(
                shown[0].startsWith("为了您的信息安全，请执行功能 [基本信息\\登陆密码设置]"));
        } else {
            EXPECT_TRUE(home.prompts().shown().empty());
        }
    }
}

TEST(LoginPassword, StartCheck) {
    test::TempHome home;
    // No password: nothing asked.
    EXPECT_TRUE(checkLoginAtStart(nullptr));
    EXPECT_TRUE(home.prompts().shown().empty());

    // A clear-text password of a restored database is asked, then stored hashed.
    store("Alt-Pass");
    home.prompts().answerText(QStringLiteral("Alt-Pass"));
    EXPECT_TRUE(checkLoginAtStart(nullptr));
    EXPECT_TRUE(isLoginPasswordHash(storedPassword()));

    // Cancelling with an empty field ends the program.
    home.prompts().clear();
    // A cancel returns false, and the refusal message is shown.
    home.prompts().answerText(std::nullopt);
    EXPECT_FALSE(checkLoginAtStart(nullptr));
    EXPECT_EQ(home.prompts().messages(), QStringList{"密码错误！"});

    // An unreadable settings table refuses the start instead of letting it through.
    ASSERT_TRUE(DM().ExecASQL("Alter Table TPara Rename To TParaGone"));
    home.prompts().clear();
    EXPECT_FALSE(checkLoginAtStart(nullptr));
    EXPECT_EQ(home.prompts().messages(), QStringList{"读取数据库发生错误！"});
    ASSERT_TRUE(DM().ExecASQL("Alter Table TParaGone Rename To TPara"));
}

TEST(LoginPassword, PromptDialogAnswersWhateverWasTyped) {
    test::TempHome home;
    for (const char* button : {"cmdEnsure", "cmdCancel"}) {
        // A zero timer fires only once the modal dialog's event loop is running inside password(),
        // so the lambda finds the dialog as the active modal widget.
        QTimer::singleShot(0, [button] {
            auto* dialog = qobject_cast<TfrmPassInput*>(QApplication::activeModalWidget());
            // A fatal assertion inside the lambda returns only from the lambda.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "请输入登陆密码：");
            EXPECT_EQ(dialog->findChild<QLabel*>("lblHint")->text(), "请输入登陆密码：");
            auto* edit = dialog->findChild<QLineEdit*>("EditPass");
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            // Types "Ab1" and then presses either button; both buttons make password() return the
            // typed text.
            QTest::keyClicks(edit, "Ab1");
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        QtPromptService qt;
        // The window title and the hint are passed separately; both are checked in the lambda.
        EXPECT_EQ(qt.password(nullptr, "请输入登陆密码：", "请输入登陆密码："), "Ab1") << button;
    }
}

namespace {

// Drives the change-password dialog: types the three fields and presses 确认.
struct PassSet {
    // The dialog is shown, so isVisible tells whether a confirm closed it.
    TfrmPassSet dialog;
    PassSet() { dialog.show(); }
    // Fills all three fields, then clicks Button1, the confirm button.
    void confirm(const QString& oldPass, const QString& newPass, const QString& ensure) {
        dialog.findChild<QLineEdit*>("EditOld")->setText(oldPass);
        dialog.findChild<QLineEdit*>("EditNew")->setText(newPass);
        dialog.findChild<QLineEdit*>("EditNewEnsure")->setText(ensure);
        dialog.findChild<QPushButton*>("Button1")->click();
    }
    QString text(const char* name) { return dialog.findChild<QLineEdit*>(name)->text(); }
};

}  // namespace

TEST(LoginPassword, ChangeDialogJourney) {
    test::TempHome home;
    store("739");
    ASSERT_TRUE(loadLoginPassword());
    // The load has already rewritten the planted "739", so initial is what later steps compare
    // against.
    const QString initial = storedPassword();  // "739", stored hashed by the load
    {
        PassSet set;
        EXPECT_EQ(set.dialog.windowTitle(), "参数修改密码设置");
        // The two new fields disagree.
        set.confirm("739", "Neu", "neu");
        EXPECT_EQ(home.prompts().messages(), QStringList{"新密码与确认输入的新密码不一致！"});
        EXPECT_TRUE(set.text("EditNew").isEmpty());
        EXPECT_TRUE(set.text("EditNewEnsure").isEmpty());
        EXPECT_TRUE(set.dialog.isVisible());

        // The stored "739" must be typed as "739".
        home.prompts().clear();
        // An empty old password is refused even though "739" means no password; the old field is
        // cleared, and the row is unchanged.
        set.confirm("", "Neu", "Neu");
        EXPECT_EQ(home.prompts().messages(), QStringList{"要修改密码，必须输入正确的原密码！"});
        EXPECT_TRUE(set.text("EditOld").isEmpty());
        EXPECT_TRUE(set.dialog.isVisible());
        EXPECT_EQ(storedPassword(), initial);

        home.prompts().clear();
        // A correct change shows the success message and closes the dialog.
        set.confirm("739", "Neu", "Neu");
        EXPECT_EQ(home.prompts().messages(), QStringList{"修改密码成功！"});
        EXPECT_FALSE(set.dialog.isVisible());
    }
    // Stored hashed, asked at once by the gates, and at the next start.
    EXPECT_TRUE(isLoginPasswordHash(storedPassword()));
    // The dialog updates the in-memory password at once, so no reload is needed before the gates.
    EXPECT_FALSE(state().loginPassword.isEmpty());
    home.prompts().clear();
    home.prompts().answerText(QStringLiteral("Neu"));
    EXPECT_TRUE(passPasswordGate(nullptr, PasswordGate::Restore));
    // The wrong case "NEU" makes the start check fail against the new hash.
    home.prompts().answerText(QStringLiteral("NEU"));
    EXPECT_FALSE(checkLoginAtStart(nullptr));

    // Setting "739" switches the gates off at once and at the next start.
    {
        PassSet set;
        home.prompts().clear();
        // Setting "739" as the new password turns the password off.
        set.confirm("Neu", "739", "739");
        EXPECT_EQ(home.prompts().messages(), QStringList{"修改密码成功！"});
    }
    EXPECT_TRUE(state().loginPassword.isEmpty());
    // It is not kept on disk as plain "739".
    EXPECT_NE(storedPassword(), "739");
    home.prompts().clear();
    EXPECT_TRUE(passPasswordGate(nullptr, PasswordGate::ClearData));
    EXPECT_TRUE(checkLoginAtStart(nullptr));
    // Neither the gate nor the start check showed a prompt.
    EXPECT_TRUE(home.prompts().shown().empty());

    // An empty new password stores an empty value.
    {
        PassSet set;
        // The old password "739" is accepted, and the new one is empty.
        set.confirm("739", "", "");
    }
    // An empty new password is stored as exactly empty, not hashed as "739" is.
    EXPECT_EQ(storedPassword(), "");
}

TEST(LoginPassword, ChangeDialogDatabaseErrors) {
    test::TempHome home;
    store(hashOf("Old"));
    ASSERT_TRUE(loadLoginPassword());
    const QString before = storedPassword();
    {
        // The row cannot be read: the dialog stays open.
        ASSERT_TRUE(DM().ExecASQL("Alter Table TPara Rename To TParaGone"));
        PassSet set;
        set.confirm("Old", "New", "New");
        EXPECT_EQ(home.prompts().messages(), QStringList{"读取数据文件发生错误！"});
        EXPECT_TRUE(set.dialog.isVisible());
        ASSERT_TRUE(DM().ExecASQL("Alter Table TParaGone Rename To TPara"));
    }
    home.prompts().clear();
    // A trigger makes the update fail the way a locked or damaged database would.
    ASSERT_TRUE(
        DM().ExecASQL("Create Trigger NoChange Before Update On TPara "
                      "Begin Select Raise(Abort, 'locked'); End"));
    // The trigger aborts every update of TPara, so the write fails after a good read.
    PassSet set;
    set.confirm("Old", "New", "New");
    EXPECT_EQ(home.prompts().messages(), QStringList{"存储数据发生错误！"});
    // After a write failure the dialog closes, unlike after a read failure; the disk and the
    // in-memory state both keep the old hash.
    EXPECT_FALSE(set.dialog.isVisible());
    EXPECT_EQ(storedPassword(), before);
    EXPECT_EQ(state().loginPassword, before);
}
