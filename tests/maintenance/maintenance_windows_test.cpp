#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/login_password.h"
#include "maintenance/database_maintenance.h"
#include "maintenance/rebuild_dialog.h"
#include "test_support.h"

using namespace kelvane;

namespace {

int borrowers() {
    return DM().GetDataBySQL(QStringLiteral("Select count(*) from TBuy")).toInt();
}

}  // namespace

// The operator backs up, adds a borrower, and restores behind the password:
// the borrower is gone once the program restarts. A wrong password or a bad
// archive stops the restore with the data as it was.
TEST(MaintenanceWindows, BackupThenRestoreBehindThePassword) {
    test::TempHome home;
    ASSERT_EQ(changeLoginPassword(QString(), QStringLiteral("secret")), PasswordChange::Changed);
    auto& prompts = home.prompts();
    const QString archive = home.file("Bak") + "/mine.JDBK";

    prompts.answerFile(archive);
    BackupDatabase(nullptr);
    EXPECT_EQ(prompts.messages(), QStringList{"数据文件备份成功！"});
    ASSERT_TRUE(QFileInfo::exists(archive));
    ASSERT_EQ(prompts.shown().front().kind, "saveFile");
    EXPECT_EQ(prompts.shown().front().text, " 存储民间借贷数据库");

    prompts.clear();
    prompts.answerFile(home.file("nowhere") + "/x/mine.JDBK");
    BackupDatabase(nullptr);
    EXPECT_EQ(prompts.messages(), QStringList{"备份文件发生错误，确认目标位置可写入！"});

    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TBuy (Name) values ('新客户')")));
    ASSERT_EQ(borrowers(), 1);

    prompts.clear();
    prompts.answerText(QStringLiteral("wrong"));
    EXPECT_FALSE(RestoreDatabase(nullptr));
    EXPECT_EQ(prompts.messages(), QStringList{"密码错误！"});

    // A file that is no archive: refused, and the workstation keeps working.
    QFile bad(home.file("Bak") + "/bad.JDBK");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a zip");
    bad.close();
    prompts.clear();
    prompts.answerText(QStringLiteral("secret"));
    prompts.answerFile(bad.fileName());
    EXPECT_FALSE(RestoreDatabase(nullptr));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("现有数据没有改变"));
    ASSERT_TRUE(DM().isOpen());
    EXPECT_EQ(borrowers(), 1);

    prompts.clear();
    prompts.answerText(QStringLiteral("secret"));
    prompts.answerFile(archive);
    EXPECT_TRUE(RestoreDatabase(nullptr));
    EXPECT_EQ(prompts.messages(), QStringList{"还原数据成功，软件将关闭，请手工重新启动系统。"});
    EXPECT_FALSE(DM().isOpen());
    ASSERT_TRUE(DM().DataModuleCreate(home.path()));
    EXPECT_EQ(borrowers(), 0);
}

// The rebuild dialog: its boxes follow each other, nothing runs without a
// choice or a Yes, and a confirmed run clears the chosen group.
TEST(MaintenanceWindows, TheRebuildDialogClearsTheChosenGroup) {
    test::TempHome home;
    auto& prompts = home.prompts();
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TBuy (Name) values ('甲')")));
    ASSERT_TRUE(DM().ExecASQL(QStringLiteral("Insert into TDKMain (BillID) values ('D1')")));

    TfrmReBulid dialog;
    auto* run = dialog.findChild<QPushButton*>("cmdSH");
    ASSERT_TRUE(run);
    run->click();
    EXPECT_EQ(prompts.messages(), QStringList{"至少需要选择一项清除项目！"});

    dialog.chkJB->setChecked(true);
    EXPECT_TRUE(dialog.cmkYW->isChecked());
    EXPECT_TRUE(dialog.chkRZ->isChecked());
    dialog.chkRZ->setChecked(false);
    EXPECT_FALSE(dialog.chkJB->isChecked());
    EXPECT_TRUE(dialog.cmkYW->isChecked());

    prompts.clear();
    prompts.answerQuestion(false);
    run->click();
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain"), "1");

    prompts.clear();
    prompts.answerQuestion(true);
    run->click();
    EXPECT_EQ(prompts.messages(), QStringList{"系统重建完成！"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain"), "0");
    EXPECT_EQ(borrowers(), 1);
}
