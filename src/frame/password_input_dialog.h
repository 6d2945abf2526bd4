#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kelvane {

// The password prompt. Both buttons just close it; the caller reads what was
// typed either way, so cancelling counts as the answer in the field.
class TfrmPassInput : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmPassInput(QWidget* parent = nullptr);

    // Window caption and the hint above the input.
    void setPrompt(const QString& caption, const QString& hint);
    QString password() const;

  private:
    QLabel* lblHint;
    QLineEdit* EditPass;
};

}  // namespace kelvane
