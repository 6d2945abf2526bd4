#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kelvane {

// "输入小数": one number, with the caller's caption and input mask.
class TfrmInputAFloat : public QDialog {
    Q_OBJECT
  public:
    TfrmInputAFloat(const QString& caption, const QString& mask, double value,
                    QWidget* parent = nullptr);

    // The normalised number read back from EditFloat.
    double value() const;

  private:
    QLineEdit* EditFloat = nullptr;
};

// Shows TfrmInputAFloat modally; true when confirmed, with the number in value.
bool InputAFloat(QWidget* parent, const QString& caption, const QString& mask, double& value);

}  // namespace kelvane
