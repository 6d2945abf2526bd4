#pragma once

#include <QWidget>

#include "financing/financing_register_query.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kelvane {

class ListGrid;

// Page "融资登记": the register of financing contracts with its filter panel and
// the actions on a contract.
class FinancingRegisterPage : public QWidget {
    Q_OBJECT
  public:
    explicit FinancingRegisterPage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh3; }
    void presetFilters(const QDate& today);
    void setPickLists(const QStringList& handlers);
    FinancingRegisterFilter filter() const;
    // Runs the query; false (with "读取数据库发生错误！") on error.
    bool runQuery();
    // The contracts whose investment project contains the text.
    void showProject(const QString& project);
    // Every contract of a lender, of any type and state, at any date.
    void showLenderContracts(const QString& lender);

    void addContract();
    void editContract();
    void deleteContract();
    void payContract();
    void makeEffective();
    void markIou();
    void markWaste();

  private:
    void buildFilters();
    void buildActions(QWidget* panel);
    void requeryAt(const QVariant& id);
    QVariant current(const char* field) const;

    QCheckBox* chkDateRZ = nullptr;
    QDateEdit* dtStartRZ = nullptr;
    QDateEdit* dtEndRZ = nullptr;
    QLineEdit* EditBillIDRZ = nullptr;
    QLineEdit* EditClientNameRZ = nullptr;
    QLineEdit* EditTZDirect = nullptr;
    QComboBox* cmbJFStuRZ = nullptr;
    QComboBox* cmbYWJBRZ = nullptr;
    QComboBox* cmbMainType = nullptr;
    QComboBox* cmbYDJ = nullptr;
    QCheckBox* chkLJCLRZ = nullptr;
    QCheckBox* chkIncludeWasteRZ = nullptr;
    QWidget* filters_ = nullptr;
    ListGrid* DBGridEh3 = nullptr;
};

}  // namespace kelvane
