#pragma once

#include <QDialog>

#include <optional>

#include "financing/financing_records.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvane {

// "新增／修改出借人信息": one lender's particulars.
class TfrmProviderEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmProviderEdit(QWidget* parent = nullptr);

    // Loads the lender (-1: a new one filed under the class); false with the
    // read error shown when it cannot be read.
    bool FormShow(qint64 id, const QString& classCode);
    // The read-only view: no save button and no question on closing.
    void setReadOnly();
    qint64 lenderId() const { return lender_.ID; }

    // "保存(&S)": checks and stores, then closes.
    void save();

  protected:
    void reject() override;

  private:
    Lender edited() const;

    Lender lender_;
    QString classCode_;
    bool saved_ = false;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditCode = nullptr;
    QLineEdit* EditHYCode = nullptr;
    QLineEdit* EditZJCode = nullptr;
    QComboBox* cmbXB = nullptr;
    QLineEdit* EditMobileCode = nullptr;
    QLineEdit* EditFax = nullptr;
    QLineEdit* EditTele = nullptr;
    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditLinkerName = nullptr;
    QLineEdit* EditPostCode = nullptr;
    QLineEdit* EditCompany = nullptr;
    QLineEdit* EditHomtPage = nullptr;
    QLineEdit* EditEMail = nullptr;
    QLineEdit* EditBank = nullptr;
    QLineEdit* EditKHR = nullptr;
    QLineEdit* EditBankno = nullptr;
    QLineEdit* EditTaxno = nullptr;
    QComboBox* cmbSex = nullptr;
    QPlainTextEdit* EditDesp = nullptr;
    QPushButton* cmdSave = nullptr;
};

// Adds (id -1) or changes a lender of the class; the lender's ID when saved.
std::optional<qint64> EditAProvider(QWidget* parent, const QString& classCode, qint64 id);
// Shows a lender without letting it change.
void ViewAProvider(QWidget* parent, qint64 id);

}  // namespace kelvane
