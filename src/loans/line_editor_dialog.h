#pragma once

#include <QDialog>

#include "loans/line_actions.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelvane {

// "新增/修改贷款/融资约定": one schedule line's date, interest and amount.
// Shared by the loan and financing editors.
class TfrmDKYDEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDKYDEdit(const LineEditorInput& input, QWidget* parent = nullptr);

    // The values as typed (normalised number text) and the chosen date.
    LineEditorValues values() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void recomputeInterest();
    void confirm();
    void pasteInterest();
    double interest() const;
    double amount() const;

    LineEditorInput input_;
    QLineEdit* EditBJTotal = nullptr;
    QDateEdit* dtLastDate = nullptr;
    QDateEdit* dtGH = nullptr;
    QComboBox* cmbLLType = nullptr;
    QLineEdit* EditStepSays = nullptr;
    QLineEdit* EditLLRate = nullptr;
    QLineEdit* EditLX = nullptr;
    QLineEdit* EditTotal = nullptr;
    QLabel* lblHint = nullptr;
};

// Shows TfrmDKYDEdit modally; true when confirmed, with its values.
bool AskDKYDEdit(QWidget* parent, const LineEditorInput& input, LineEditorValues& values);

}  // namespace kelvane
