#pragma once

#include <QFutureWatcher>
#include <QWidget>

#include <optional>

#include "grid/list_grid_model.h"
#include "loans/loan_register_query.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvane {

class ListGrid;

// Page "借贷登记": the loan register with its filter panel and actions.
class LoanRegisterPage : public QWidget {
    Q_OBJECT
  public:
    explicit LoanRegisterPage(QWidget* parent = nullptr);

    ListGrid* grid() const { return DBGridEh2; }
    // Presets the filters as the main window does at creation.
    void presetFilters(const QDate& today);
    void setPickLists(const QStringList& handlers, const QStringList& agents);
    LoanRegisterFilter filter() const;
    // Runs the register query; false (with "读取数据库发生错误！") on error.
    bool runQuery();
    // Runs the query and moves back to the loan with this ID.
    void requeryAt(const QVariant& id);

    // The first query, started while the splash shows: it runs on a reading
    // connection in a worker thread and its rows reach the grid on this thread.
    void startFirstQuery();
    // At the first activation: takes the first query's rows (waiting if it still
    // runs), or runs the query when none was started or its connection failed.
    bool finishFirstQuery();

    // The borrower picker of the filter: the picked name filters the list.
    void pickClient();
    // Every loan of a borrower, repaid or not and bad debts included, at any date.
    void showBorrowerLoans(const QString& borrower);

    // The actions on the current loan.
    void addLoan();
    void editLoan();
    void deleteLoan();
    void repayLoan();
    void makeEffective();
    void markBadDebt(int szStu);
    void markIou();
    void markAttention(int level);
    void markWaste();
    // "集资情况查询": the financings whose investment project names the loan's borrower.
    void showFinancing();

  Q_SIGNALS:
    void financingOfProjectRequested(const QString& project);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct FirstQueryRows {
        bool opened = false;  // the reading connection opened
        bool ok = false;
        GridRows rows;
    };

    // The filter as the query uses it: "需立即处理" first resets two filters.
    LoanRegisterFilter queryFilter();
    void takeFirstQuery();
    void buildFilterPanel(QWidget* panel);
    void buildActions(QWidget* panel);
    // The loaded row under the cursor, -1 when the list is empty.
    int currentRow() const;
    QVariant current(const char* field) const;

    QCheckBox* chkDate = nullptr;
    QComboBox* cmbDTType1 = nullptr;
    QDateEdit* dtStart = nullptr;
    QDateEdit* dtEnd = nullptr;
    QLineEdit* EditBillID = nullptr;
    QLineEdit* EditClientName = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QComboBox* cmbJFStu = nullptr;
    QComboBox* cmbYWJB = nullptr;
    QComboBox* cmbDLR = nullptr;
    QComboBox* cmbYDJDK = nullptr;
    QCheckBox* chkLJCL = nullptr;
    QCheckBox* chkIncludeSZ = nullptr;
    QCheckBox* chkIncludeWasteDK = nullptr;
    QPushButton* cmdQuery = nullptr;
    ListGrid* DBGridEh2 = nullptr;
    QFutureWatcher<FirstQueryRows>* firstQuery_ = nullptr;
    std::optional<bool> firstQueryOk_;  // taken, not yet finished
};

// Colours of a register row: pre-registered loans in orange text, settled
// effective loans on a light background, wasted loans on grey.
RowColours loanRegisterRowColours(const QVariant& checkStu, const QVariant& finStu,
                                  const QVariant& wasteStu);

}  // namespace kelvane
