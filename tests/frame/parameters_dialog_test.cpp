/*
 * Tests the system parameters dialog against the TPara row and the two template files in the
 * home's DB folder. ParaSet shows the dialog and finds its controls by object name, and para()
 * reads a column straight from the database. Pressing save checks the fields, writes the row,
 * reads dsPara again and writes the templates as GBK with CR LF. On a refusal or a store failure
 * it shows a message and leaves the dialog open.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/gbk_text_file.h"
#include "frame/message_templates.h"
#include "frame/parameter_settings.h"
#include "frame/parameters_dialog.h"
#include "frame/process_state.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// The dialog shown non-modally, its controls found by name.
struct ParaSet {
    // The dialog is shown so that isVisible reveals whether save closed it.
    TfrmParaSet dialog;
    ParaSet() { dialog.show(); }
    QLineEdit* edit(const char* name) { return dialog.findChild<QLineEdit*>(name); }
    QComboBox* list(const char* name) { return dialog.findChild<QComboBox*>(name); }
    QPlainTextEdit* memo(const char* name) { return dialog.findChild<QPlainTextEdit*>(name); }
    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    // cmdSH is the save button.
    void save() { button("cmdSH")->click(); }
};

// The column name is put into the SQL text; callers pass only fixed column names.
QString para(const char* column) {
    return DM().GetDataBySQL(QStringLiteral("Select %1 from TPara").arg(QLatin1String(column)));
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ParametersDialog, ShowsTheStoredSettings) {
    test::TempHome home;
    ASSERT_TRUE(
        DM().ExecASQL("Update TPara Set EntName=?, TQHintDays=7, TCRate=12, ZJRate=1.5, "
                      "YQLXCalc=2, JSDay1=28, TotalGZ=1, SWRLXStyle=1",
                      {"宏达小贷"}));
    ParaSet set;
    EXPECT_EQ(set.dialog.windowTitle(), "系统参数设置");
    EXPECT_EQ(set.edit("EditEntName")->text(), "宏达小贷");
    EXPECT_EQ(set.edit("EditSoftName")->text(), "民间借贷管理软件");
    EXPECT_EQ(set.edit("EditBillFormatD")->text(), "D[YYYY][MM][DD][IIII]");
    EXPECT_EQ(set.edit("EditTQHIntDays")->text(), "7");
    EXPECT_EQ(set.edit("EditTCRate")->text(), "12");
    // The rate is shown with two decimals; TCRate is shown as a whole number.
    EXPECT_EQ(set.edit("EditZJRate")->text(), "1.50");
    EXPECT_EQ(set.list("cmbYQLXCalc")->currentIndex(), 2);
    EXPECT_EQ(set.list("cmbJSDay1")->currentText(), "28");
    EXPECT_EQ(set.list("cmbTotalGZ")->currentText(), "不保留小数");
    EXPECT_EQ(set.list("cmbSWRLXStyle")->currentIndex(), 1);
    // The list shows the stored index but is hidden.
    EXPECT_FALSE(set.list("cmbSWRLXStyle")->isVisible());
    EXPECT_EQ(set.list("cmbPreRec")->currentIndex(), 0);
    // No template files yet: the reminder's default text, an empty IOU text.
    EXPECT_EQ(set.memo("MemoSMS")->toPlainText(), defaultSmsTemplate());
    EXPECT_TRUE(set.memo("MemoJT")->toPlainText().isEmpty());
    EXPECT_NE(set.button("cmdHelp"), nullptr);  // edition 0 has the help page

    // The edition is read when a dialog is built, so only the dialog built afterwards lacks the
    // help button.
    state().edition = 2;
    ParaSet resold;
    EXPECT_EQ(resold.button("cmdHelp"), nullptr);
}

TEST(ParametersDialog, SavesQuotesAndEmptyFieldsAsTyped) {
    test::TempHome home;
    // A settlement day the list does not have stays unselected and is saved as -1.
    ASSERT_TRUE(DM().ExecASQL("Update TPara Set JSDay1=29"));
    ParaSet set;
    EXPECT_EQ(set.list("cmbJSDay1")->currentIndex(), -1);

    // Outer spaces are trimmed, and quotes are stored as typed.
    set.edit("EditEntName")->setText("  O'Brien 借贷 ");
    // An empty software name is stored as a single space.
    set.edit("EditSoftName")->clear();
    set.edit("EditAddress")->setText("北京路'1'号");
    // Empty numeric fields are stored as 0.
    set.edit("EditTQHIntDays")->clear();
    set.edit("EditZJRate")->clear();
    set.edit("EditPZLeftStep")->setText("15");
    set.list("cmbUseXJBank")->setCurrentIndex(1);
    set.list("cmbMonthLXType")->setCurrentIndex(1);
    set.memo("MemoJT")->setPlainText("借条'甲'\n第二行");
    set.save();

    EXPECT_TRUE(home.prompts().messages().isEmpty());
    EXPECT_EQ(set.dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(set.dialog.isVisible());
    EXPECT_EQ(para("EntName"), "O'Brien 借贷");
    EXPECT_EQ(para("SoftName"), " ");
    EXPECT_EQ(para("Address"), "北京路'1'号");
    EXPECT_EQ(para("TQHintDays"), "0");
    EXPECT_EQ(para("ZJRate").toDouble(), 0.0);
    EXPECT_EQ(para("PZLeftStep"), "15");
    EXPECT_EQ(para("UseXJBank"), "1");
    EXPECT_EQ(para("MonthLXType"), "1");
    EXPECT_EQ(para("JSDay1"), "-1");
    // dsPara was read again.
    EXPECT_EQ(DM().paraRow().value("EntName").toString(), "O'Brien 借贷");

    // Both templates written in GBK with CR LF.
    EXPECT_EQ(readGbkTextFile(home.file("DB/CKSMS.TXT")), defaultSmsTemplate());
    // The memo's line breaks are written as CR LF in GBK.
    EXPECT_EQ(readAll(home.file("DB/JTModel1.TXT")), encodeGbkText("借条'甲'\r\n第二行"));
    EXPECT_TRUE(readAll(home.file("DB/JTModel1.TXT")).contains("\r\n"));

    // Reopened, the dialog shows what was saved.
    ParaSet again;
    EXPECT_EQ(again.edit("EditSoftName")->text(), " ");
    EXPECT_EQ(again.edit("EditZJRate")->text(), "0.00");
    EXPECT_EQ(again.memo("MemoJT")->toPlainText(), "借条'甲'\n第二行");
}

TEST(ParametersDialog, NonNumericCommissionRateIsRefused) {
    test::TempHome home;
    ParaSet set;
    // Typing lets only digits into the field.
    set.edit("EditTCRate")->clear();
    // The field's input filter lets only digits in.
    QTest::keyClicks(set.edit("EditTCRate"), "1a2b34");
    EXPECT_EQ(set.edit("EditTCRate")->text(), "123");

    // Text put there another way is refused with a message; nothing is stored.
    set.edit("EditTCRate")->setText("1a");
    set.edit("EditEntName")->setText("不应保存");
    set.save();
    EXPECT_EQ(home.prompts().messages(), QStringList{"提成比例必须是0到999之间的数字！"});
    EXPECT_TRUE(set.dialog.isVisible());
    EXPECT_EQ(para("EntName"), "");
    EXPECT_EQ(para("TCRate").toDouble(), 0.0);
    EXPECT_FALSE(QFile::exists(home.file("DB/CKSMS.TXT")));

    // Corrected, it saves.
    home.prompts().clear();
    // Once corrected, all fields are saved together, including the name typed before the refusal.
    set.edit("EditTCRate")->setText("35");
    set.save();
    EXPECT_TRUE(home.prompts().messages().isEmpty());
    EXPECT_EQ(para("TCRate").toDouble(), 35.0);
    EXPECT_EQ(para("EntName"), "不应保存");
}

TEST(ParametersDialog, StoreFailureKeepsTheDialogOpen) {
    test::TempHome home;
    // The trigger makes every update of TPara fail.
    ASSERT_TRUE(
        DM().ExecASQL("Create Trigger NoChange Before Update On TPara "
                      "Begin Select Raise(Abort, 'locked'); End"));
    ParaSet set;
    set.edit("EditEntName")->setText("新名称");
    set.save();
    // A store failure keeps the dialog open so the input is not lost.
    EXPECT_EQ(home.prompts().messages(), QStringList{"存储数据发生错误！"});
    EXPECT_TRUE(set.dialog.isVisible());
    // Cancel closes without saving.
    set.button("cmdCancel")->click();
    EXPECT_EQ(set.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(para("EntName"), "");
}

TEST(ParametersDialog, PlaceholdersGoThroughTheClipboard) {
    test::TempHome home;
    ParaSet set;
    QPlainTextEdit* sms = set.memo("MemoSMS");
    sms->setPlainText("您好XX，请还款");
    QTextCursor cursor = sms->textCursor();
    // The selection covers "XX", which the placeholder replaces.
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);  // select "XX"
    sms->setTextCursor(cursor);
    // The button puts its placeholder on the clipboard and pastes it over the selection.
    set.button("cmdSMSInsert1")->click();  // 插入顾客名称
    EXPECT_EQ(sms->toPlainText(), "您好[顾客名称]，请还款");
    EXPECT_EQ(QApplication::clipboard()->text(), "[顾客名称]");

    QPlainTextEdit* iou = set.memo("MemoJT");
    iou->setPlainText("金额：");
    // With the cursor at the end, the placeholder is appended.
    iou->moveCursor(QTextCursor::End);
    QPushButton* capitals = set.button("cmdJTInsert5");
    EXPECT_EQ(capitals->text(), "借款金额大写");
    capitals->click();
    EXPECT_EQ(iou->toPlainText(), "金额：[借款金额大写]");
    EXPECT_EQ(QApplication::clipboard()->text(), "[借款金额大写]");
}

TEST(ParametersDialog, ReminderTextLimits) {
    test::TempHome home;
    ParaSet set;
    QPlainTextEdit* sms = set.memo("MemoSMS");
    sms->setPlainText("ab");
    sms->setFocus();
    sms->moveCursor(QTextCursor::End);
    // Enter adds no line break and does not save or close the dialog.
    QTest::keyClick(sms, Qt::Key_Return);  // no line break from Enter
    EXPECT_EQ(sms->toPlainText(), "ab");
    EXPECT_TRUE(set.dialog.isVisible());

    // One character short of the limit, only the first of three typed characters fits.
    sms->setPlainText(QString(kTemplateMaxLength - 1, u'字'));
    sms->moveCursor(QTextCursor::End);
    QTest::keyClicks(sms, "xyz");
    EXPECT_EQ(sms->toPlainText().size(), kTemplateMaxLength);
    EXPECT_TRUE(sms->toPlainText().endsWith('x'));
}

TEST(ParametersDialog, EnterInASingleLineFieldSaves) {
    test::TempHome home;
    ParaSet set;
    // The window must be active so that Return reaches the dialog.
    QApplication::setActiveWindow(&set.dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&set.dialog));
    set.edit("EditTele")->setFocus();
    set.edit("EditTele")->setText("0571-8888");
    // Return in a one-line field saves and accepts the dialog.
    QTest::keyClick(set.edit("EditTele"), Qt::Key_Return);
    EXPECT_EQ(para("Tele"), "0571-8888");
    EXPECT_EQ(set.dialog.result(), QDialog::Accepted);
}

TEST(ParametersDialog, HelpWithoutABrowserNamesTheAddress) {
    test::TempHome home;
    ParaSet set;
    // The offscreen test desktop has no browser.
    set.button("cmdHelp")->click();
    ASSERT_EQ(home.prompts().messages().size(), 1);
    EXPECT_TRUE(home.prompts().messages().first().contains(
        "https://www.kelvane.cn/LDImage/ExdB_ParaDesp.htm"));
}
