#pragma once

#include <QDialog>

#include "financing/financing_forms.h"
#include "financing/financing_operations.h"
#include "financing/financing_records.h"
#include "loans/line_actions.h"
#include "loans/schedule.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvane {

class ContractAttachmentsBox;
class ListGrid;

// "融资记录登记": one financing contract with its payment schedule. Windows
// gather input here; the schedule methods and the save are operations of the
// financing core.
class TfrmRZEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRZEdit(QWidget* parent = nullptr);

    // Loads the contract (-1: a new one with a proposed number); false with
    // "读取数据发生错误！" shown when it cannot be read.
    bool load(qint64 contractId);
    const FinancingContract& contract() const { return contract_; }
    ListGrid* lines() const { return DBGridEh1; }

    void pickLender();
    void pickProject();
    void runMethod(ScheduleMethod method);
    void appendLine();
    void changeLastLine();
    void deleteLastLine();
    void clearUnpaid();
    void clearUnpaidButFirst();
    void adjustInterest();
    void changeRemark();
    void exportLines();
    void showIou();
    // "列表打印" and "单据打印": the stored contract's form in a print preview.
    void printForm(FinancingForm form);
    // Payment mode: "支付确认(&E)" pays the next open line; no schedule methods.
    void enterPaymentMode();
    void pay();
    // "提前支付" (payment mode): settles the contract now; principal left over
    // is scheduled anew and saved, the window stays open.
    void settleEarly();
    // "撤消已支付": the last line with money on it back to unpaid, stored at once.
    void undoPayment();
    // Whether anything was stored while the window was open.
    bool saved() const { return saved_; }
    // "保存(&S)": checks, asks what the Part asks, stores; closes when stored.
    void ensure();

  private:
    void buildHeader(QWidget* panel);
    void buildLines(QWidget* box);
    void buildFooter(QWidget* panel);
    void showContract();
    void refreshLines();
    void showLender(const Lender& lender);
    // The contract as the inputs now say.
    FinancingContract fromInputs() const;
    using LineEdit = void (*)(QList<LoanLine>&, const LineEditorInput&, const LineEditorValues&,
                              QDate&);
    void runLineEditor(const LineEditPlan& plan, LineEdit apply);
    // "修改" and "删除" act on the last line; not on a paid one.
    void enableLineButtons();
    // After a settlement or an undo was stored: the window edits again.
    void leavePaymentMode(const FinancingContract& stored, const QString& saveCaption,
                          bool schedulable);
    // Shows a refusal or failure; true when stored.
    bool reportOutcome(const FinancingOutcome& outcome);
    // Shows a refusal or failure, or takes the stored contract and closes.
    void adopt(const FinancingOutcome& outcome, const FinancingContract& changed);

    FinancingContract contract_;
    QString lenderName_;
    bool paymentMode_ = false;
    bool saved_ = false;
    QWidget* methodPanel_ = nullptr;
    QList<QPushButton*> lastLineButtons_;
    QLineEdit* EditBillID = nullptr;
    QDateTimeEdit* dtRec = nullptr;
    QLineEdit* EditCLientName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* EditTel = nullptr;
    QLineEdit* EditMobile = nullptr;
    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditZJCode = nullptr;
    QDateEdit* dtJDStart = nullptr;
    QCheckBox* chkJDEnd = nullptr;
    QDateEdit* dtJDEnd = nullptr;
    QComboBox* cmbMonthSel = nullptr;
    QLineEdit* EditTotal = nullptr;
    QComboBox* cmbLLType = nullptr;
    QLineEdit* EditStepSays = nullptr;
    QLineEdit* EditLLRate = nullptr;
    QComboBox* cmbYWJB = nullptr;
    QLineEdit* EditTCRate = nullptr;
    QComboBox* cmbTZDirect = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QComboBox* cmbMainType = nullptr;
    QCheckBox* chkSRJX = nullptr;
    ListGrid* DBGridEh1 = nullptr;
    ContractAttachmentsBox* attachmentsBox_ = nullptr;
    QLineEdit* EditYingHTotal = nullptr;
    QLineEdit* EditYiHTotal = nullptr;
    QLineEdit* EditDGH = nullptr;
    QComboBox* cmbFinStu = nullptr;
    QPlainTextEdit* EditDesp = nullptr;
    QPushButton* cmdTQ = nullptr;
    QPushButton* cmdEnsure = nullptr;
};

// Opens the contract (-1: a new one); true when it was saved.
bool EditARZ(QWidget* parent, qint64 contractId);
// Opens the contract for payment confirmation; true when a payment was stored.
bool PayARZ(QWidget* parent, qint64 contractId);

}  // namespace kelvane
