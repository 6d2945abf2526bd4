#pragma once

#include <QDialog>

class QLineEdit;

namespace kelvane {

// Changes the login password: the old one must be typed, the new one twice.
class TfrmPassSet : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmPassSet(QWidget* parent = nullptr);

  private:
    void Button1Click();

    QLineEdit* EditOld;
    QLineEdit* EditNew;
    QLineEdit* EditNewEnsure;
};

// "登陆密码设置": opens the change-password dialog modally.
void OpenPassSet(QWidget* parent);

}  // namespace kelvane
