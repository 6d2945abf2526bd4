#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace kelvane {

struct ParaSetFields;

// "系统参数设置": the installation's settings and the two text templates.
class TfrmParaSet : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmParaSet(QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showFields(const ParaSetFields& fields);
    ParaSetFields fields() const;
    void cmdSHClick();
    // Inserts a placeholder at the caret (replacing a selection) through the clipboard.
    void insertPlaceholder(QPlainTextEdit* target, const QString& placeholder);

    QLineEdit* EditEntName;
    QLineEdit* EditSoftName;
    QLineEdit* EditSFCode;
    QLineEdit* EditFRName;
    QLineEdit* EditAddress;
    QLineEdit* EditTele;
    QLineEdit* EditBillFormatD;
    QLineEdit* EditBillFormatR;
    QLineEdit* EditTQHIntDays;
    QLineEdit* EditTCRate;
    QLineEdit* EditPZLeftStep;
    QLineEdit* EditZJRate;
    QComboBox* cmbYQLXCalc;
    QComboBox* cmbPreRec;
    QComboBox* cmbUseXJBank;
    QComboBox* cmbUseXJMX;
    QComboBox* cmbJSDay1;
    QComboBox* cmbMonthLXType;
    QComboBox* cmbTotalGZ;
    QComboBox* cmbSWRLXStyle;
    QPlainTextEdit* MemoSMS;
    QPlainTextEdit* MemoJT;
};

// "参数设置" / "系统参数设置": shows the dialog modally; true when it saved. The
// caller reloads the parameters afterwards, saved or not.
bool OpenParaSet(QWidget* parent);

}  // namespace kelvane
