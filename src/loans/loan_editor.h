#pragma once

#include <QDialog>

#include "loans/line_actions.h"
#include "loans/loan_records.h"
#include "loans/schedule.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kelvane {

class ListGrid;
class ContractAttachmentsBox;
class LoanPartiesPage;
class OutsideLendersPage;
struct LoanOutcome;

// "新增/修改贷款业务": the one window in which a loan is entered, scheduled,
// saved and repaid. Lines are edited in memory and stored with the loan.
class TfrmDKEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDKEdit(QWidget* parent = nullptr);

    // Loads a loan (-1 for a new one); false after "读取数据发生错误！".
    bool loadLoan(qint64 loanId);
    // Repayment mode: the save button confirms repayments, "提前还贷" shows,
    // the schedule buttons hide.
    void enterRepayMode();

    bool saved() const { return saved_; }
    bool repayMode() const { return repayMode_; }
    const LoanContract& contract() const { return contract_; }

    // Totals row from the lines.
    void AutoCalc();
    // Stores the loan from the inputs with its rows (saveLoan), after the journal
    // dialog when a new loan is paid out; false when refused or not stored.
    bool SaveData();

  protected:
    void reject() override;

  private:
    void buildHeader(QWidget* tab);
    void buildLines(QWidget* box);
    void buildBottom(QWidget* bar);
    void connectChecks();

    void showLoan();
    void refreshLines();
    // The party, outside-lender and attachment rows of contract_.
    void refreshOtherRows();
    // "Word合同生成" with the chosen template.
    void generateContract(qint64 templateId);
    void refreshLineButtons();
    void fixAfterRepayment();
    LoanTerms terms() const;
    double amount() const;
    LoanContract fromInputs() const;
    void showBorrower(qint64 id);

    void totalLeft();
    void rateLeft();
    void overdueRateLeft();
    void basisChosen();
    void monthTermChosen(int index);
    void pickBorrower();
    void pickSalesman();
    void pickAgent();
    void runMethod(ScheduleMethod method);
    void ensure();
    bool adopt(const LoanOutcome& outcome, LoanContract& stored);
    void noticeIfSettled();
    void exportLines();

    bool creditLineRefuses();
    using LineEdit = void (*)(QList<LoanLine>&, const LineEditorInput&, const LineEditorValues&,
                              QDate&);
    void runLineEditor(const LineEditPlan& plan, LineEdit apply);
    void appendLineClicked();
    void changeLineClicked();
    void deleteLineClicked();
    void adjustLineClicked(int which);
    void changeRemarkClicked();
    void clearUnpaidClicked(bool keepExtensionInterest);
    void undoRepaymentClicked();
    void repay();
    void repayEarly();
    void leaveRepayMode();

    LoanContract contract_;
    bool saved_ = false;
    bool repayMode_ = false;

    QTabWidget* PageControl1 = nullptr;
    QLineEdit* EditBillID = nullptr;
    QDateTimeEdit* dtRec = nullptr;
    QLineEdit* EditCLientName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* EditTel = nullptr;
    QLineEdit* EditMobile = nullptr;
    QLineEdit* EditBank = nullptr;
    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditZJCode = nullptr;
    QDateEdit* dtJDStart = nullptr;
    QComboBox* cmbMonthSel = nullptr;
    QDateEdit* dtJDEnd = nullptr;
    QLineEdit* EditTotal = nullptr;
    QComboBox* cmbLLType = nullptr;
    QLineEdit* EditStepSays = nullptr;
    QLineEdit* EditLLRate = nullptr;
    QLineEdit* EditLLRateYQ = nullptr;
    QComboBox* cmbUseFor = nullptr;
    QComboBox* cmbIndustry = nullptr;
    QComboBox* cmbClientType = nullptr;
    QComboBox* cmbXYXT = nullptr;
    QLineEdit* EditMortgageAssets = nullptr;
    QComboBox* cmbFDJX = nullptr;
    QComboBox* cmbYWJB = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLineEdit* EditYWYRate = nullptr;
    QComboBox* cmbDLR = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLineEdit* EditDLRRate = nullptr;
    QCheckBox* chkSRJX = nullptr;
    QComboBox* cmbYQLXCalc = nullptr;

    ListGrid* DBGridEh1 = nullptr;
    QWidget* Panel4 = nullptr;
    QPushButton* cmdAppend = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* cmdExd = nullptr;
    QMenu* PopExd = nullptr;
    QLineEdit* EditYingHTotal = nullptr;
    QLineEdit* EditYiHTotal = nullptr;
    QLineEdit* EditDGH = nullptr;
    QComboBox* cmbFinStu = nullptr;
    QPlainTextEdit* EditDesp = nullptr;
    QPushButton* cmdTQ = nullptr;
    QPushButton* cmdEnsure = nullptr;
    QPushButton* cmdCancel = nullptr;
    LoanPartiesPage* partiesPage_ = nullptr;
    OutsideLendersPage* lendersPage_ = nullptr;
    ContractAttachmentsBox* attachmentsBox_ = nullptr;
};

// Opens the editor for a loan (-1 for a new one); true when the operator saved.
bool OpenDKEdit(QWidget* parent, qint64 loanId);
// Opens it in repayment mode; true when a repayment (or its undo) was stored.
bool OpenDKEditForRepay(QWidget* parent, qint64 loanId);

}  // namespace kelvane
