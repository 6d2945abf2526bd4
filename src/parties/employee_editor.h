#pragma once

#include <QDialog>

#include <optional>

#include "parties/employee_store.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace kelvane {

// Employee editor; the department comes from the caller.
class TfrmEmployeeEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEmployeeEdit(QWidget* parent = nullptr);
    // Reads the employee (-1 new) of the department; false (message shown) on failure.
    bool FormShow(qint64 id, const QString& department);
    qint64 employeeId() const { return employee_.id; }

  private:
    void cmdSaveClick();

    Employee employee_;
    QString department_;
    QLineEdit* EditTrueName;
    QComboBox* cmbSex;
    QLineEdit* EditYCTCRate;
    QLineEdit* EditDLTCRate;
    QLineEdit* EditTelePhone;
    QLineEdit* EditMobileCode;
    QLineEdit* EditEMail;
    QLineEdit* EditAddress;
    QLineEdit* EditPostCode;
    QComboBox* cmbZZStu;
    QPlainTextEdit* EditMemo;
};

// Opens the editor; true when the operator saved.
std::optional<qint64> OpenEmployeeEdit(QWidget* parent, qint64 id, const QString& department);

}  // namespace kelvane
