#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>

#include "ledger/ledger_records.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kelvane {

// Rows of the account list: bank, number, holder, state.
class BankListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setBanks(const QList<TBank>& banks);
    const TBank& bank(int row) const { return banks_.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QList<TBank> banks_;
};

// The account window: maintenance of the accounts, or the account picker.
class TfrmJKBank : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Maintain, Pick };
    TfrmJKBank(Mode mode, QWidget* parent = nullptr);

    // Reads the list again; shows "读取数据发生错误！" and returns false on failure.
    bool loadList(qint64 selectId = -1);

    qint64 pickedId() const { return pickedId_; }
    const QString& pickedName() const { return pickedName_; }

  private:
    void addBank();
    void editBank();
    void deleteBank();
    void pickBank();
    void activateRow();
    int currentRow() const;

    Mode mode_;
    BankListModel* model_;
    QTableView* DBGridEh1;
    QCheckBox* chkIncludeNoUse;
    qint64 pickedId_ = -1;
    QString pickedName_;
};

// The account window for maintenance (menu and navigation "银行帐号").
void ShowBankList(QWidget* parent);

// The account picker: true with the account's ID and bank name when one was picked.
bool SelectABank(QWidget* parent, qint64* id, QString* bankName);

// The picker for an account input group: on a pick, fills the bank name, account
// number and holder of the picked account and returns true with its ID.
bool SelectABankInto(QWidget* parent, qint64* id, QLineEdit* bankName, QLineEdit* bankNo,
                     QLineEdit* holder);

}  // namespace kelvane
