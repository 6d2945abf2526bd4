#pragma once

#include <QDialog>

#include <optional>

class QPushButton;
class QTableView;
class QTreeWidget;

namespace kelvane {

class ClassTreePanel;
class QueryTableModel;

// What the employee picker returns; the employee fields are empty when only a
// department was picked.
struct PickedEmployee {
    QString departmentCode;
    QString departmentName;
    QString employeeId;
    QString employeeName;
};

// Departments and their employees; also the employee picker.
class TfrmEmployee : public QDialog {
    Q_OBJECT
  public:
    TfrmEmployee(bool pickMode, QWidget* parent = nullptr);
    bool FormShow();
    const std::optional<PickedEmployee>& picked() const { return picked_; }

  private:
    bool readTree();
    bool listEmployees(qint64 selectId = -1);
    QString department() const;
    qint64 currentEmployee() const;
    void cmdAddClick();
    void cmdEditClick();
    void cmdDeleteClick();
    void cmdChangeDeptClick();
    void cmdSelectClick();
    void cmdSelectDeptClick();

    bool pickMode_;
    std::optional<PickedEmployee> picked_;
    ClassTreePanel* deptGroup_;
    QTreeWidget* tvDept;
    QTableView* DBGridEmployee;
    QueryTableModel* model_;
};

// Opens the employee window for managing departments and employees.
void OpenEmployeeList(QWidget* parent);
// Opens it as the employee picker.
std::optional<PickedEmployee> SelectAEmployee(QWidget* parent);

}  // namespace kelvane
