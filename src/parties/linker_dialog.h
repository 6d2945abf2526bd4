#pragma once

#include <QDialog>

#include "parties/borrower_store.h"

class QLineEdit;

namespace kelvane {

// Contact person dialog of the borrower editor.
class TfrmEditALinker : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEditALinker(const BorrowerLinker& initial, QWidget* parent = nullptr);
    // The inputs as a contact row (the initial row's key kept).
    BorrowerLinker linker() const;

  private:
    void cmdEnsureClick();

    BorrowerLinker initial_;
    QLineEdit* EditLinkName;
    QLineEdit* EditDuty;
    QLineEdit* EditSFCode;
    QLineEdit* EditEmail;
    QLineEdit* EditTel;
    QLineEdit* EditMobile;
    QLineEdit* EditFax;
};

// Mode 0 appends a contact, mode 1 edits linkers[current]. True when accepted.
bool EditALinker(QWidget* parent, QList<BorrowerLinker>& linkers, int mode, int current);

}  // namespace kelvane
