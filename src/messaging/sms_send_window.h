#pragma once

#include <QDialog>

#include "messaging/reminder_sending.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kelvane {

// "催款短信群发": sends one collection reminder per recipient line through the
// SMS gateway, one after the other, and shows which were accepted and which
// failed. The lines still listed are those not accepted yet.
class TfrmSMSSend : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSMSSend(const QStringList& recipients, QWidget* parent = nullptr);
    ~TfrmSMSSend() override;

    ReminderSending* sending() const { return sending_; }
    // Fills the preview from the selected line (the first when none is).
    void preview();
    // "发送": asks, then starts a run over the listed lines.
    void startSending();
    // "中断发送": no further message goes out.
    void stopSending();
    // "配置我的帐户信息": edits and stores the account, then asks the balance.
    void configureAccount();
    // "余额刷新"; quiet tells failures in the status line instead of a message box.
    void refreshBalance(bool quiet = false);

  protected:
    void showEvent(QShowEvent* e) override;
    // However the window closes, nothing further goes out.
    void done(int result) override;

  private:
    void showAccount();
    void showPendingCount();
    void showLineResult(int row);
    void setRunning(bool running);

    SmsAccount account_;
    ReminderSending* sending_ = nullptr;
    bool shown_ = false;

    QLineEdit* EditEntID = nullptr;
    QLineEdit* EditUsername = nullptr;
    QLineEdit* EdituserPass = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblPending = nullptr;
    QTableWidget* ListTarget = nullptr;
    QPlainTextEdit* EditContent = nullptr;
    QLabel* lblLength = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* lblStatus = nullptr;
};

// Shows the sending window modally with a copy of the recipient lines.
void OpenSMSSend(QWidget* parent, const QStringList& recipients);

}  // namespace kelvane
