#pragma once

#include <QDialog>

#include <optional>

#include "parties/borrower_list_query.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvane {

class ListGrid;

// A borrower chosen in a picker.
struct PickedClient {
    qint64 id = -1;
    QString name;
};

// The borrower list; also the borrower picker of other windows.
class TfrmCLientList : public QDialog {
    Q_OBJECT
  public:
    enum class Mode {
        Manage,         // every button, no "选中(&S)"
        PickAndManage,  // every button and "选中(&S)"
        PickOnly        // "选中(&S)" without adding, changing or deleting
    };

    explicit TfrmCLientList(Mode mode, QWidget* parent = nullptr);
    // Runs the first query; false (message shown) when reading failed.
    bool FormShow();
    const std::optional<PickedClient>& picked() const { return picked_; }

  private:
    BorrowerFilter currentFilter() const;
    bool query(qint64 selectId = -1);
    void queryUnfiltered(qint64 selectId);
    qint64 currentId() const;
    int rowCount() const;
    void cmdAddClick();
    void cmdEditClick();
    void cmdDeleteClick();
    void setAttention(int level);
    void cmdExcelClick();
    void cmdXYPJClick();
    void cmdSelectClick();
    void rowActivated();

    Mode mode_;
    std::optional<PickedClient> picked_;
    QLineEdit* EditName;
    QLineEdit* EditBank;
    QLineEdit* EditBankNo;
    QComboBox* cmbAreaType;
    ListGrid* DBGridClient;
};

// Opens the list for managing borrowers.
void OpenClientList(QWidget* parent);
// Opens it as a picker; nothing when closed without picking.
std::optional<PickedClient> SelectAClient(QWidget* parent, bool pickOnly);

}  // namespace kelvane
