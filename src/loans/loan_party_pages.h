#pragma once

#include <QGroupBox>
#include <QWidget>

#include "loans/loan_records.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvane {

// The loan editor's pages of the loan's other rows. Each edits its list of the
// editor's contract in place; the rows are stored with the loan when it is saved.
// They ask for no size of their own: the loan's main page sets the height of the
// tabs, so that the schedule below keeps its room on a laptop screen.

// "其他借款人/保证人": co-borrowers and guarantors.
class LoanPartiesPage : public QWidget {
    Q_OBJECT
  public:
    LoanPartiesPage(QList<LoanParty>* parties, QWidget* parent);
    QSize sizeHint() const override { return QSize(); }
    void refreshRows();

  private:
    void pickBorrower();
    void editRow();
    void deleteRow();

    QList<LoanParty>* parties_;
    QTableWidget* DBGridEh3 = nullptr;
};

// "第三方出借人": outside lenders funding a brokered loan; only the amount is
// typed into the grid.
class OutsideLendersPage : public QWidget {
    Q_OBJECT
  public:
    OutsideLendersPage(QList<OutsideLender>* lenders, QWidget* parent);
    QSize sizeHint() const override { return QSize(); }
    void refreshRows();

    // "增加出借人": a lender picked from the register, its particulars copied.
    void addLender();

  private:
    void amountEdited(int row, int column);
    void deleteRow();
    void showFooter();

    QList<OutsideLender>* lenders_;
    QTableWidget* DBGridEh4 = nullptr;
    QLabel* lblFooter = nullptr;
};

// The files copied into DB/ for a contract ("借款人相关附件文件" of a loan,
// "出借人相关附件文件" of a financing contract).
class ContractAttachmentsBox : public QGroupBox {
    Q_OBJECT
  public:
    ContractAttachmentsBox(QList<LoanAttachment>* attachments, const QString& title,
                           QWidget* parent);
    QSize sizeHint() const override { return QSize(); }
    void refreshRows();
    // Adds a row for an image scanned into DB/.
    void addScan(const QString& fileName);

  private:
    void addFile();
    void importFolder();
    void openFile();
    void deleteRow();

    QList<LoanAttachment>* attachments_;
    QTableWidget* DBGridEh2 = nullptr;
};

}  // namespace kelvane
