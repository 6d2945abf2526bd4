#pragma once

#include <QDialog>

#include <optional>

#include "messaging/sms_gateway.h"

class QLineEdit;

namespace kelvane {

// "配置我的短信帐户信息": the gateway account and the gateway's address. It
// checks the values and stores nothing itself.
class TfrmUserCfg : public QDialog {
    Q_OBJECT
  public:
    TfrmUserCfg(const SmsAccount& account, const QString& gatewayAddress,
                QWidget* parent = nullptr);

    SmsAccount account() const;
    QString gatewayAddress() const;
    // "保存(&S)": closes as accepted when every value is there.
    void save();

  private:
    QLineEdit* EditEntID = nullptr;
    QLineEdit* EditUserName = nullptr;
    QLineEdit* EditPassworrd = nullptr;
    QLineEdit* EditGateway = nullptr;
};

struct AccountChoice {
    SmsAccount account;
    QString gatewayAddress;
};

// Shows the dialog modally; the edited values when saved, nullopt when cancelled.
std::optional<AccountChoice> EditSmsAccount(QWidget* parent, const SmsAccount& account,
                                            const QString& gatewayAddress);

// An address the gateway client can use: http or https with a host.
bool isGatewayAddress(const QString& address);

}  // namespace kelvane
