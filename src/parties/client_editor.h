#pragma once

#include <QDialog>

#include <optional>

#include "parties/borrower_store.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kelvane {

// Borrower editor: the borrower with its contacts and attachments, kept in the
// window until "确认" stores them together.
class TfrmClient : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmClient(QWidget* parent = nullptr);

    // Reads the borrower (-1 for a new one) into the inputs; false when reading
    // failed (the message has been shown).
    bool FormShow(qint64 id);
    qint64 borrowerId() const { return borrower_.id; }

  private:
    void buildInputs(QWidget* page);
    void buildLinkerGroup(QWidget* page);
    void buildAttachmentGroup(QWidget* page);
    void fillInputs();
    void refreshCode();
    void areaClassChanged(int index);
    void pickCity();
    void showLinkers();
    void showAttachments();
    void linkerAdd();
    void linkerEdit();
    void linkerDelete();
    void attachmentAdd();
    void attachmentImportFolder();
    void attachmentScan();
    void attachmentOpen();
    void attachmentDelete();
    void cmdEnsureClick();
    void collectFields();

    Borrower borrower_;

    QLineEdit* EditName;
    QLineEdit* EditCode;
    QLineEdit* EditNameJC;
    QComboBox* cmbAreaClass;
    QLineEdit* EditCity;
    QToolButton* sbCustCity;
    QLineEdit* EditLinkName;
    QComboBox* cmbSex;
    QLineEdit* EditMobile;
    QLineEdit* EditSFSn;
    QLineEdit* EditTel;
    QLineEdit* EditEMail;
    QLineEdit* EditFax;
    QLineEdit* EditAddress;
    QLineEdit* EditPostCode;
    QLineEdit* EditHomepage;
    QLineEdit* EditBank;
    QLineEdit* EditBankNo;
    QLineEdit* EditFR;
    QLineEdit* EditZCZB;
    QLineEdit* EditJYFW;
    QLineEdit* EditCompany;
    QPlainTextEdit* EditDesp;
    QComboBox* cmbSXType;
    QComboBox* cmbSXimit;
    QDateEdit* dtSXLimitDate;
    QDateEdit* dtSXLimitDateE;
    QTableWidget* gridLinker;
    QTableWidget* gridFJ;
};

// Opens the borrower editor; the borrower's ID when the operator saved.
std::optional<qint64> OpenClientEdit(QWidget* parent, qint64 id);

}  // namespace kelvane
