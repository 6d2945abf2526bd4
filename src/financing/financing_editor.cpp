/*
 * Provides a dialog for registering, viewing and paying out a financing contract. The lender and
 * terms sit in the header, the repayment lines sit in a grid with schedule-method buttons beside
 * it, and totals, remark and print buttons fill the footer. load() fills contract_ from the store
 * or builds a new one, and showContract() pushes it into the widgets. fromInputs() reads the
 * widgets back into a copy that schedule, payment and save operations work on. Successful stores
 * go through adopt() or leavePaymentMode(), which replace contract_ and set saved_.
 * enterPaymentMode() switches the save button to paying the next due line; EditARZ and PayARZ run
 * the two modes modally.
 */
#include "financing/financing_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "financing/financing_forms.h"
#include "financing/financing_iou.h"
#include "financing/financing_line_grid.h"
#include "financing/financing_operations.h"
#include "financing/financing_schedule.h"
#include "financing/financing_store.h"
#include "financing/lender_window.h"
#include "financing/payment_dialog.h"
#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/enter_moves_focus.h"
#include "frame/message_templates.h"
#include "frame/number_format.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/report_preview.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "grid/list_grid.h"
#include "ledger/posting_prompts.h"
#include "loans/bill_numbers.h"
#include "loans/early_repayment_dialog.h"
#include "loans/input_float_dialog.h"
#include "loans/line_editor_dialog.h"
#include "loans/loan_party_pages.h"
#include "loans/loan_totals.h"
#include "loans/schedule_dialog.h"
#include "messaging/iou_text_window.h"
#include "parties/client_list.h"

namespace kelvane {

namespace {

// Two-decimal text used for every money field, including the principal shown in units of 10 000.
QString amount(double value) {
    return formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

// Builds header, a two-page tab (line grid, attachments) and footer in that order; the widgets
// stay empty until load() is called.
TfrmRZEdit::TfrmRZEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmRZEdit"));
    setWindowTitle(QStringLiteral("融资记录登记"));
    applyProgramFont(this);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel2"));
    buildHeader(header);
    // The attachments get a page of their own beside the schedule, which needs
    // the room on a laptop screen.
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* box = new QWidget(pages);
    buildLines(box);
    pages->addTab(box, QStringLiteral("付息及归还约定"));
    // The attachments box is handed a pointer into contract_, so it follows whatever contract_
    // holds; showContract() calls refreshRows() after load() replaces the contract.
    attachmentsBox_ = new ContractAttachmentsBox(&contract_.attachments,
                                                 QStringLiteral("出借人相关附件文件"), pages);
    pages->addTab(attachmentsBox_, QStringLiteral("附件"));
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("Panel3"));
    buildFooter(footer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(pages, 1);
    layout->addWidget(footer);
    // Only the header fields get Enter-to-next-field; the grid and remark keep their own Enter
    // handling.
    EnterMovesFocus::installOn(header);
    resize(980, 640);
    // Called after resize() so the fixed 980×640 size is clamped to the available screen.
    keepWithinScreen(this);
}

// place() fills a three-pairs-per-row grid, label in even columns and field in odd ones. For
// example, cell 4 lands on row 1 with its label in column 2 and its field in column 3. pair()
// packs a widget with an optional button and trailing unit label.
void TfrmRZEdit::buildHeader(QWidget* panel) {
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    int cell = 0;
    const auto place = [&](const char* label, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(label), panel), cell / 3, (cell % 3) * 2);
        g->addWidget(w, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    };
    const auto pair = [panel](QWidget* a, QWidget* b, const char* after = nullptr) {
        auto* w = new QWidget(panel);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(a, 1);
        if (b)
            row->addWidget(b);
        if (after)
            row->addWidget(new QLabel(QString::fromUtf8(after), w));
        return w;
    };
    EditBillID = namedEdit(panel, QStringLiteral("EditBillID"), 50);
    dtRec = new QDateTimeEdit(panel);
    dtRec->setObjectName(QStringLiteral("dtRec"));
    dtRec->setDisplayFormat(momentFormat());
    limitToStoredDates(dtRec);
    EditCLientName = namedEdit(panel, QStringLiteral("EditCLientName"), 0, true);
    SpeedButton1 = speedButton(panel, QStringLiteral("SpeedButton1"));
    EditTel = namedEdit(panel, QStringLiteral("EditTel"), 0, true);
    EditMobile = namedEdit(panel, QStringLiteral("EditMobile"), 0, true);
    EditAddress = namedEdit(panel, QStringLiteral("EditAddress"), 0, true);
    EditZJCode = namedEdit(panel, QStringLiteral("EditZJCode"), 0, true);
    dtJDStart = namedDateEdit(panel, QStringLiteral("dtJDStart"));
    chkJDEnd = new QCheckBox(panel);
    chkJDEnd->setObjectName(QStringLiteral("chkJDEnd"));
    dtJDEnd = namedDateEdit(panel, QStringLiteral("dtJDEnd"));
    QStringList months;
    for (int k = 1; k <= 12; ++k)
        months << QStringLiteral("%1月").arg(k);
    cmbMonthSel = namedComboBox(panel, QStringLiteral("cmbMonthSel"), months, false);
    // No month is preselected; activated fires on every pick, so choosing the same month again
    // still recomputes the maturity date.
    cmbMonthSel->setCurrentIndex(-1);
    EditTotal = namedEdit(panel, QStringLiteral("EditTotal"));
    // The principal is typed in units of 10 000 (万): entering 12.5 stores 125000 in fromInputs().
    setNumberMask(EditTotal, QStringLiteral("9999999.99"));
    cmbLLType = namedComboBox(
        panel, QStringLiteral("cmbLLType"),
        {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年"),
         QStringLiteral("10日"), QStringLiteral("15日"), QStringLiteral("自定")});
    // The step-days field counts only for the custom rate unit; the cmbLLType handler below
    // enables it when the index equals UnitCustom.
    EditStepSays = namedEdit(panel, QStringLiteral("EditStepSays"), 3);
    setNumberMask(EditStepSays, QStringLiteral("999"));
    EditLLRate = namedEdit(panel, QStringLiteral("EditLLRate"));
    setNumberMask(EditLLRate, QStringLiteral("999.99999"));
    cmbYWJB =
        namedComboBox(panel, QStringLiteral("cmbYWJB"), state().pickLists.financingHandlers, true);
    EditTCRate = namedEdit(panel, QStringLiteral("EditTCRate"));
    setDecimalKeys(EditTCRate);
    cmbTZDirect = namedComboBox(panel, QStringLiteral("cmbTZDirect"), {}, true);
    // Read-only so the investment project can only be set through SpeedButton2, which also records
    // its client ID.
    cmbTZDirect->lineEdit()->setReadOnly(true);
    SpeedButton2 = speedButton(panel, QStringLiteral("SpeedButton2"));
    cmbMainType = namedComboBox(panel, QStringLiteral("cmbMainType"),
                                {QStringLiteral("外拆"), QStringLiteral("自有")});
    chkSRJX = new QCheckBox(QStringLiteral("首尾计息"), panel);
    chkSRJX->setObjectName(QStringLiteral("chkSRJX"));
    chkSRJX->setToolTip(QStringLiteral("选择本项，则今日借，明日还，将计算为2个计息日"));

    place("融资单号", EditBillID);
    place("登记日期", dtRec);
    place("出 借 人", pair(EditCLientName, SpeedButton1));
    place("联系电话", EditTel);
    place("联系手机", EditMobile);
    place("银行帐号", EditZJCode);
    place("联系地址", EditAddress);
    place("融资日期", dtJDStart);
    auto* maturity = pair(dtJDEnd, chkJDEnd);
    maturity->layout()->addWidget(cmbMonthSel);
    place("到期日期", maturity);
    place("融资金额", pair(EditTotal, nullptr, "万"));
    place("利率类别", pair(cmbLLType, EditStepSays, "天"));
    place("利率", pair(EditLLRate, nullptr, "%"));
    place("业务经办", cmbYWJB);
    place("业务提成", pair(EditTCRate, nullptr, "%/期"));
    place("投资项目", pair(cmbTZDirect, SpeedButton2));
    place("拆借类别", cmbMainType);
    // After the 18 placed pairs cell is 18, so the checkbox sits in row 6, column 1, with no label
    // of its own.
    g->addWidget(chkSRJX, cell / 3, (cell % 3) * 2 + 1);
    for (int column : {1, 3, 5})
        g->setColumnStretch(column, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmRZEdit::pickLender);
    // Double-click obeys the button's enabled state, which refreshLines() and enterPaymentMode()
    // turn off once money has moved or in payment mode.
    onDoubleClick(EditCLientName, [this] {
        if (SpeedButton1->isEnabled())
            pickLender();
    });
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmRZEdit::pickProject);
    connect(cmbLLType, &QComboBox::currentIndexChanged, this,
            [this](int unit) { EditStepSays->setEnabled(unit == UnitCustom); });
    connect(chkJDEnd, &QCheckBox::toggled, dtJDEnd, &QWidget::setEnabled);
    // Sets maturity to the end of a term of index+1 months counted from the start date, and ticks
    // chkJDEnd, whose toggled signal enables dtJDEnd.
    connect(cmbMonthSel, &QComboBox::activated, this, [this](int index) {
        dtJDEnd->setDate(monthTermEnd(dtJDStart->date(), index + 1, state().schedule));
        chkJDEnd->setChecked(true);
    });
    // Only warns and returns focus; the out-of-range rate stays in the field and is still read by
    // fromInputs().
    connect(EditTCRate, &QLineEdit::editingFinished, this, [this] {
        if (numberOf(EditTCRate) > 100) {
            prompts().message(this, QStringLiteral("请输入正确的提成比例，小于100%。"));
            EditTCRate->setFocus();
        }
    });
}

void TfrmRZEdit::buildLines(QWidget* box) {
    auto* h = new QHBoxLayout(box);
    ListGrid::Options options;
    options.name = QStringLiteral("RZDetailGrid");
    options.sortable = false;
    options.titleFilters = false;
    options.fitsContents = true;
    options.preferredRows = 8;
    DBGridEh1 = new ListGrid(financingLineColumns(), options, box);
    DBGridEh1->model()->setMoneyFormat(state().params.MoneyFormat);
    // Any line whose GHStu is not Unpaid is drawn pink, so repaid lines stand out.
    DBGridEh1->model()->setColourRule([](const ListGridModel& m, int row) {
        RowColours c;
        c.background = m.value(row, QStringLiteral("GHStu")).toInt() != Unpaid
                           ? QColor(255, 230, 230)
                           : QColor(Qt::white);
        return c;
    });
    const auto& columns = DBGridEh1->model()->columns();
    // The interest-days column is shown only when MonthLXType is nonzero.
    for (int c = 0; c < columns.size(); ++c)
        DBGridEh1->view()->setColumnHidden(
            c, columns[c].field == QLatin1String("JXDays") && state().params.MonthLXType == 0);
    h->addWidget(DBGridEh1, 1);

    auto* side = new QWidget(box);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    methodPanel_ = new QWidget(side);
    auto* p = new QGridLayout(methodPanel_);
    p->setContentsMargins(0, 0, 0, 0);
    // The returned slot is the next free cell, so the three line buttons continue the two-per-row
    // layout after the method buttons.
    int slot = addScheduleMethodButtons(p, methodPanel_, QStringLiteral("一次性后付息"),
                                        [this](ScheduleMethod m) { runMethod(m); });
    const struct {
        const char* name;
        const char* caption;
        void (TfrmRZEdit::*action)();
    } lineButtons[] = {{"cmdAppend", "增加", &TfrmRZEdit::appendLine},
                       {"Button4", "修改", &TfrmRZEdit::changeLastLine},
                       {"Button2", "删除", &TfrmRZEdit::deleteLastLine}};
    for (const auto& b : lineButtons) {
        QPushButton* button =
            namedButton(methodPanel_, QLatin1String(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.action);
        p->addWidget(button, slot / 2, slot % 2);
        ++slot;
        // Only 修改 and 删除 are collected, since enableLineButtons() disables those on a repaid row
        // while adding stays allowed.
        if (b.action != &TfrmRZEdit::appendLine)
            lastLineButtons_ << button;
    }
    v->addWidget(methodPanel_);

    QPushButton* more = namedButton(side, QStringLiteral("cmdExd"), QStringLiteral("其他功能"));
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("PopExd"));
    const struct {
        const char* name;
        const char* caption;
        void (TfrmRZEdit::*action)();
    } items[] = {
        {"N1", "撤消已支付", &TfrmRZEdit::undoPayment},
        {"N2", "调整应支付利息", &TfrmRZEdit::adjustInterest},
        {"N3", "修改备注", &TfrmRZEdit::changeRemark},
        {"N4", "输出还贷约定到Excel", &TfrmRZEdit::exportLines},
        {"N5", "清除所有未归还约定（便于重建约定）", &TfrmRZEdit::clearUnpaid},
        {"N6", "清除所有未归还约定（除第一1条未归还记录）", &TfrmRZEdit::clearUnpaidButFirst}};
    for (const auto& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QLatin1String(item.name));
        connect(a, &QAction::triggered, this, item.action);
    }
    more->setMenu(menu);
    v->addWidget(more);
    v->addStretch();
    h->addWidget(side);
    // Moving the grid's current row re-evaluates whether the change and delete buttons may be
    // used.
    connect(DBGridEh1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmRZEdit::enableLineButtons);
}

void TfrmRZEdit::buildFooter(QWidget* panel) {
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* totals = new QHBoxLayout;
    EditYingHTotal = namedEdit(panel, QStringLiteral("EditYingHTotal"), 0, true);
    EditYiHTotal = namedEdit(panel, QStringLiteral("EditYiHTotal"), 0, true);
    EditDGH = namedEdit(panel, QStringLiteral("EditDGH"), 0, true);
    cmbFinStu = namedComboBox(panel, QStringLiteral("cmbFinStu"),
                              {QStringLiteral("未付"), QStringLiteral("已付")});
    cmbFinStu->setEnabled(false);
    for (const auto& [text, w] : {std::pair<const char*, QWidget*>{"应还本金", EditYingHTotal},
                                  {"已还本金", EditYiHTotal},
                                  {"等待支付", EditDGH},
                                  {"支付状态", cmbFinStu}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(text), panel));
        totals->addWidget(w);
    }
    v->addLayout(totals);
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("备    注"), panel));
    EditDesp = new QPlainTextEdit(panel);
    EditDesp->setObjectName(QStringLiteral("EditDesp"));
    // Sized to two text lines plus padding, since the remark is limited to 250 characters anyway.
    EditDesp->setFixedHeight(2 * EditDesp->fontMetrics().lineSpacing() + 12);
    // Truncating calls setPlainText, which fires textChanged again; the second pass finds at most
    // 250 characters and stops.
    connect(EditDesp, &QPlainTextEdit::textChanged, this, [this] {
        if (EditDesp->toPlainText().size() > 250)
            EditDesp->setPlainText(EditDesp->toPlainText().left(250));
    });
    remark->addWidget(EditDesp, 1);
    v->addLayout(remark);

    QPushButton* list =
        namedButton(panel, QStringLiteral("cmdPrint"), QStringLiteral("列表打印(&P)"));
    auto* lists = new QMenu(list);
    lists->addAction(QStringLiteral("列表打印-不含记息天数"), this,
                     [this] { printForm(FinancingForm::List); });
    lists->addAction(QStringLiteral("列表打印-含记息天数"), this,
                     [this] { printForm(FinancingForm::ListWithDays); });
    list->setMenu(lists);
    QPushButton* bill = namedButton(panel, QStringLiteral("cmdBill"), QStringLiteral("单据打印"));
    auto* bills = new QMenu(bill);
    QMenu* receipt = bills->addMenu(QStringLiteral("存款融资凭条1"));
    receipt->addAction(QStringLiteral("全打"), this, [this] { printForm(FinancingForm::Receipt); });
    receipt->addAction(QStringLiteral("套打"), this,
                       [this] { printForm(FinancingForm::ReceiptPreprinted); });
    bill->setMenu(bills);
    QPushButton* iou = namedButton(panel, QStringLiteral("cmdIOU"), QStringLiteral("文本借条"));
    cmdTQ = namedButton(panel, QStringLiteral("cmdTQ"), QStringLiteral("提前支付"));
    // Early settlement is only offered in payment mode; showContract() and enterPaymentMode() show
    // it again there.
    cmdTQ->hide();
    cmdEnsure = namedButton(panel, QStringLiteral("cmdEnsure"), QStringLiteral("保存(&S)"));
    QPushButton* cancel =
        namedButton(panel, QStringLiteral("cmdCancel"), QStringLiteral("取消(&X)"));
    connect(iou, &QPushButton::clicked, this, &TfrmRZEdit::showIou);
    connect(cmdTQ, &QPushButton::clicked, this, &TfrmRZEdit::settleEarly);
    connect(cmdEnsure, &QPushButton::clicked, this, &TfrmRZEdit::ensure);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(list);
    buttons->addWidget(bill);
    buttons->addWidget(iou);
    buttons->addStretch();
    buttons->addWidget(cmdTQ);
    buttons->addWidget(cmdEnsure);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
}

// A positive id loads that contract, and a failed load shows an error and returns false so the
// caller never opens the dialog. Zero or a negative id builds a new contract with the next bill
// number, start today, maturity 365 days later and a 0.1 commission rate.
bool TfrmRZEdit::load(qint64 contractId) {
    const QDate today = QDate::currentDate();
    QString error;
    std::optional<FinancingContract> found;
    if (contractId > 0) {
        found = FinancingStore(DM().db()).load(contractId, &error);
        if (!found) {
            prompts().message(this, QStringLiteral("读取数据发生错误！"),
                              PromptService::Icon::Error);
            return false;
        }
    }
    if (found) {
        contract_ = *found;
        setWindowTitle(QStringLiteral("查看/修改拆借融资信息"));
    } else {
        contract_ = FinancingContract();
        FinancingMain& m = contract_.main;
        m.BillID = nextBillNumber(state().params.BillFormatR, today, NumberedTable::Financing);
        m.OcrDate = QDateTime::currentDateTime();
        m.RZStart = today;
        m.RZEnd = today.addDays(365);
        m.TCRate = 0.1;
        setWindowTitle(QStringLiteral("新增拆借融资信息"));
    }
    // A lender ID that no longer loads leaves the lender fields blank without a message.
    if (contract_.main.ClientID > 0)
        if (const std::optional<Lender> lender =
                FinancingStore(DM().db()).loadLender(contract_.main.ClientID))
            showLender(*lender);
    showContract();
    return true;
}

// lenderName_ is kept separately because the IOU text uses it instead of the editable name field.
void TfrmRZEdit::showLender(const Lender& lender) {
    lenderName_ = lender.ClientName;
    EditCLientName->setText(lender.ClientName);
    EditTel->setText(lender.Tele);
    EditMobile->setText(lender.MobileCode);
    EditAddress->setText(lender.Address);
    EditZJCode->setText(lender.BankNo);
}

// A contract without a maturity date shows today's date in a disabled, unticked editor. LLType and
// MainType are clamped into the combo ranges (0..6 and 0..1) so bad stored values still display.
void TfrmRZEdit::showContract() {
    const FinancingMain& m = contract_.main;
    EditBillID->setText(m.BillID);
    dtRec->setDateTime(m.OcrDate.isValid() ? m.OcrDate : QDateTime::currentDateTime());
    dtJDStart->setDate(m.RZStart);
    chkJDEnd->setChecked(m.RZEnd.isValid());
    dtJDEnd->setEnabled(m.RZEnd.isValid());
    dtJDEnd->setDate(m.RZEnd.isValid() ? m.RZEnd : QDate::currentDate());
    EditTotal->setText(amount(m.Total / 10000));
    cmbLLType->setCurrentIndex(qBound(0, m.LLType, 6));
    EditStepSays->setEnabled(m.LLType == UnitCustom);
    EditStepSays->setText(m.StepSays > 0 ? QString::number(m.StepSays) : QString());
    EditLLRate->setText(formatNumber(m.LLRate, QStringLiteral("0.00000")));
    cmbYWJB->setEditText(m.YWJB);
    EditTCRate->setText(amount(m.TCRate));
    cmbTZDirect->setEditText(m.TZDirect.trimmed());
    cmbMainType->setCurrentIndex(qBound(0, m.MainType, 1));
    chkSRJX->setChecked(m.SRJX == 1);
    EditDesp->setPlainText(m.Desp.trimmed());
    // Saving is hidden once FinStu or WasteStu is 1.
    cmdEnsure->setVisible(m.FinStu != 1 && m.WasteStu != 1);
    cmdTQ->setVisible(paymentMode_ && m.WasteStu != 1);
    attachmentsBox_->refreshRows();
    refreshLines();
}

// Totals use the principal currently typed in EditTotal, not the stored one, so unsaved edits show
// at once. Example: 10 in EditTotal and repaid lines with 30000 principal give 100000 owed, 30000
// paid and 70000 waiting.
void TfrmRZEdit::refreshLines() {
    DBGridEh1->setRows(financingLineRows(contract_.lines));
    const double total = numberOf(EditTotal) * 10000;
    double paid = 0;
    bool anyPaid = false;
    for (const FinancingLine& l : contract_.lines)
        if (l.GHStu == Repaid) {
            paid += l.PayBJ;
            anyPaid = true;
        }
    EditYingHTotal->setText(amount(total));
    EditYiHTotal->setText(amount(paid));
    EditDGH->setText(amount(total - paid));
    cmbFinStu->setCurrentIndex(contract_.main.FinStu == 1 ? 1 : 0);
    // Once money has moved the lender, the date and the principal stay.
    for (QWidget* w : std::initializer_list<QWidget*>{dtJDStart, EditTotal})
        w->setEnabled(!anyPaid);
    // The lender is locked after any repayment and throughout payment mode.
    SpeedButton1->setEnabled(!anyPaid && !paymentMode_);
    enableLineButtons();
}

// With no current row, or a row outside contract_.lines, nothing counts as paid and the buttons
// stay enabled.
void TfrmRZEdit::enableLineButtons() {
    const int row = DBGridEh1->currentSourceRow();
    const bool paid =
        row >= 0 && row < contract_.lines.size() && contract_.lines[row].GHStu == Repaid;
    for (QPushButton* b : lastLineButtons_)
        b->setEnabled(!paid);
}

// Copies contract_, so lines and attachments carry over, and overwrites only the header fields. An
// unticked maturity gives a null date, and step days are 0 unless the unit is custom.
FinancingContract TfrmRZEdit::fromInputs() const {
    FinancingContract c = contract_;
    FinancingMain& m = c.main;
    m.BillID = EditBillID->text();
    m.OcrDate = dtRec->dateTime();
    m.RZStart = dtJDStart->date();
    m.RZEnd = chkJDEnd->isChecked() ? dtJDEnd->date() : QDate();
    m.Total = numberOf(EditTotal) * 10000;
    m.LLType = cmbLLType->currentIndex();
    m.StepSays = m.LLType == UnitCustom ? int(numberOf(EditStepSays)) : 0;
    m.LLRate = numberOf(EditLLRate);
    m.YWJB = cmbYWJB->currentText().trimmed();
    m.TCRate = numberOf(EditTCRate);
    m.TZDirect = cmbTZDirect->currentText();
    m.MainType = cmbMainType->currentIndex();
    m.SRJX = chkSRJX->isChecked() ? 1 : 0;
    m.Desp = EditDesp->toPlainText();
    return c;
}

// A cancelled pick or an unloadable lender changes nothing; otherwise the lender's own type also
// resets the 拆借类别 combo.
void TfrmRZEdit::pickLender() {
    const std::optional<PickedLender> picked = SelectAProvider(this);
    if (!picked)
        return;
    const std::optional<Lender> lender = FinancingStore(DM().db()).loadLender(picked->id);
    if (!lender)
        return;
    contract_.main.ClientID = lender->ID;
    showLender(*lender);
    cmbMainType->setCurrentIndex(qBound(0, lender->MainType, 1));
}

void TfrmRZEdit::pickProject() {
    if (const auto picked = SelectAClient(this, true)) {
        contract_.main.RZClientID = picked->id;
        cmbTZDirect->setEditText(picked->name);
    }
}

// Generates lines from the current inputs, but only the lines are written back into contract_; the
// header edits stay in the widgets until fromInputs() is called again. The lines are taken back
// whatever the outcome, and the maturity date moves only when the method finished and a maturity
// is ticked.
void TfrmRZEdit::runMethod(ScheduleMethod method) {
    FinancingContract c = fromInputs();
    QList<LoanLine> lines = scheduleLinesOf(c.lines);
    const ScheduleOutcome outcome =
        runScheduleMethod(this, method, financingTerms(c.main, state().params.MonthLXType), lines,
                          financingScheduleRules(state().params.JSDay1, c.main.RZEnd.isValid()),
                          kClearUnpaidFinancingQuestion, settlementDayQuestion);
    takeScheduleLines(contract_.lines, lines);
    if (outcome.result == ScheduleOutcome::Done && chkJDEnd->isChecked())
        dtJDEnd->setDate(outcome.JDEnd);
    refreshLines();
}

// The line dialog for "增加" and "修改"; the loan refusals read as the
// financing editor's.
void TfrmRZEdit::runLineEditor(const LineEditPlan& plan, LineEdit apply) {
    static const QHash<QString, QString> financingTexts = {
        {kNoLineToChange, QStringLiteral("没有可修改的融资记录！")},
        {kRepaidLineNotChangeable,
         QStringLiteral("没有可修改的融资记录！已经归还的记录不能修改删除！")}};
    if (plan.refused()) {
        prompts().message(this, financingTexts.value(plan.refusal, plan.refusal),
                          PromptService::Icon::Warning);
        return;
    }
    LineEditorValues values;
    if (!AskDKYDEdit(this, plan.input, values))
        return;
    QList<LoanLine> lines = scheduleLinesOf(contract_.lines);
    QDate end = dtJDEnd->date();
    apply(lines, plan.input, values, end);
    takeScheduleLines(contract_.lines, lines);
    if (chkJDEnd->isChecked())
        dtJDEnd->setDate(end);
    refreshLines();
}

// Qualified with kelvane:: to reach the free line function rather than this member of the same
// name.
void TfrmRZEdit::appendLine() {
    const FinancingContract c = fromInputs();
    runLineEditor(planAppendLine(financingTerms(c.main, state().params.MonthLXType),
                                 scheduleLinesOf(c.lines), state().schedule),
                  kelvane::appendLine);
}

void TfrmRZEdit::changeLastLine() {
    const FinancingContract c = fromInputs();
    runLineEditor(planChangeLastLine(financingTerms(c.main, state().params.MonthLXType),
                                     scheduleLinesOf(c.lines), state().schedule),
                  kelvane::changeLastLine);
}

// Refuses when there are no lines or the last one is repaid; otherwise removes the last line only
// after confirmation.
void TfrmRZEdit::deleteLastLine() {
    if (contract_.lines.isEmpty()) {
        prompts().message(this, QStringLiteral("没有可删除的融资记录！"));
        return;
    }
    if (contract_.lines.last().GHStu == Repaid) {
        prompts().message(this, QStringLiteral("没有可删除的融资记录！已经归还的记录不能删除！"));
        return;
    }
    if (!prompts().question(this,
                            QStringLiteral("您确认删除选定的融资约定吗？\r注意：删除/修改始终修改删"
                                           "除最后一条，并不是您开始选择的那一条！"),
                            PromptService::Icon::Warning))
        return;
    contract_.lines.removeLast();
    refreshLines();
}

void TfrmRZEdit::clearUnpaid() {
    if (!prompts().question(this, QStringLiteral("您确认清除所有未确认为归还的约定吗？"),
                            PromptService::Icon::Warning))
        return;
    // The tail removal runs on the loan-line form and the result replaces contract_.lines.
    QList<LoanLine> lines = scheduleLinesOf(contract_.lines);
    removeUnpaidTail(lines);
    takeScheduleLines(contract_.lines, lines);
    refreshLines();
}

void TfrmRZEdit::clearUnpaidButFirst() {
    if (!prompts().question(
            this, QStringLiteral("您确认清除所有未确认为归还的约定吗？（除第一条未归还记录）"),
            PromptService::Icon::Warning))
        return;
    removeOpenLinesButFirst(contract_.lines);
    refreshLines();
}

// checkAdjustLine() validates the row before contract_.lines is indexed. The line total is rebuilt
// from principal plus the new interest: 10000 and 250 give 10250.
void TfrmRZEdit::adjustInterest() {
    const int row = DBGridEh1->currentSourceRow();
    const QString refusal = checkAdjustLine(scheduleLinesOf(contract_.lines), row);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    FinancingLine& line = contract_.lines[row];
    double value = line.PayLX;
    if (!InputAFloat(this, adjustPrompt(LineAmount::Interest), kAdjustMask, value))
        return;
    line.PayLX = value;
    line.PayTotal = line.PayBJ + value;
    refreshLines();
}

void TfrmRZEdit::changeRemark() {
    const int row = DBGridEh1->currentSourceRow();
    if (const std::optional<QString> text =
            askLineRemark(this, scheduleLinesOf(contract_.lines), row)) {
        contract_.lines[row].Desp = *text;
        refreshLines();
    }
}

void TfrmRZEdit::exportLines() {
    DBGridEh1->exportToSpreadsheet();
}

// The sum covers every line, repaid or not, so the IOU states the whole scheduled amount.
void TfrmRZEdit::showIou() {
    const FinancingContract c = fromInputs();
    double scheduled = 0;
    for (const FinancingLine& l : c.lines)
        scheduled += l.PayTotal;
    ShowIouText(this, financingIouText(loadIouTemplate(), c.main, lenderName_, scheduled));
}

// The layout reads the stored header in contract_, not the unsaved inputs, and the report data is
// loaded from the database by the stored ID with today's date.
void TfrmRZEdit::printForm(FinancingForm form) {
    const qint64 id = contract_.main.ID;
    previewPrintedForm(
        this, id,
        [this, form](QString* error) {
            return financingFormLayout(form, contract_.main, state().params, error);
        },
        [id](QString* error) {
            return financingReportData(DM().db(), id, QDate::currentDate(), error);
        });
}

// Hides the schedule buttons so lines cannot be regenerated while paying, and moves the grid
// cursor to the line lineToPay() picks, matched by its ID.
void TfrmRZEdit::enterPaymentMode() {
    paymentMode_ = true;
    cmdTQ->setVisible(contract_.main.WasteStu != 1);
    cmdEnsure->setText(QStringLiteral("支付确认(&E)"));
    methodPanel_->hide();
    SpeedButton1->setEnabled(false);
    DBGridEh1->view()->setFocus();
    const int row = lineToPay(contract_.lines);
    if (row >= 0)
        DBGridEh1->locate(QStringLiteral("ID"), contract_.lines[row].ID);
}

// Runs: due line, amount dialog, cash/bank posting choice, then the all-paid question. `paid` is a
// trial copy used only to ask whether this payment completes the contract. recordFinancingPayment
// is given the untouched copy, the payment and the journal, and adopt() closes the dialog when it
// succeeds.
void TfrmRZEdit::pay() {
    const int row = lineToPay(contract_.lines);
    if (row < 0) {
        prompts().message(this, QStringLiteral("没有需要确认的付息约定！"));
        return;
    }
    const FinancingLine& line = contract_.lines[row];
    const std::optional<FinancingPayment> payment =
        InputRZZF(this, line.PayBJ, line.PayLX, line.GHTotal);
    if (!payment)
        return;
    const PreparedPosting account = preparePosting(
        this, {PostingEvent::FinancingPaid, contract_.main.ClientID, line.ID, payment->amount});
    if (!account.proceed)
        return;
    FinancingContract changed = fromInputs();
    FinancingContract paid = changed;
    applyFinancingPayment(paid.lines[row], *payment);
    if (financingCompletes(paid) && !prompts().question(this, kAllPaidQuestion))
        return;
    adopt(recordFinancingPayment(changed, *payment, account.journal), changed);
}

// Checks that the contract may settle early, asks, proposes principal and interest for today, and
// lets the user edit them. The total must at least cover the proposed interest: with 800 proposed
// interest, entering 0 and 500 gives 500 and is refused. The posting references the grid's current
// line, or -1 when none is current.
void TfrmRZEdit::settleEarly() {
    const QString refusal = checkEarlySettlement(contract_);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    if (!prompts().question(this, kEarlySettlementQuestion, PromptService::Icon::Warning))
        return;
    const FinancingContract changed = fromInputs();
    const QDate today = QDate::currentDate();
    const EarlyRepaymentProposal proposal =
        proposeEarlySettlement(changed, today, state().params.MonthLXType);
    EarlyRepaymentValues values{proposal.principal, proposal.interest, today};
    if (!AskTQGHEdit(this, earlySettlementContext(changed), values.principal, values.interest,
                     values.date, proposal.keptLines))
        return;
    const double total = values.principal + values.interest;
    if (total < proposal.interest) {
        prompts().message(this, kEarlySettlementTooSmall, PromptService::Icon::Warning);
        return;
    }
    if (!prompts().question(this, earlySettlementConfirmation(total), PromptService::Icon::Warning))
        return;
    const int current = DBGridEh1->currentSourceRow();
    const PreparedPosting account =
        preparePosting(this, {PostingEvent::FinancingSettledEarly, changed.main.ClientID,
                              current >= 0 ? contract_.lines[current].ID : -1, total});
    if (!account.proceed)
        return;
    FinancingContract settled = changed;
    bool closed = false;
    const FinancingOutcome outcome =
        settleFinancingEarly(settled, proposal, values, account.journal, &closed);
    if (!reportOutcome(outcome))
        return;
    // Principal left over is scheduled with the method buttons, then saved.
    leavePaymentMode(settled, QStringLiteral("保存"), !closed);
}

// The dialog stays open after a stored change; saved_ is already true, so a later cancel still
// reports the store to the caller.
void TfrmRZEdit::leavePaymentMode(const FinancingContract& stored, const QString& saveCaption,
                                  bool schedulable) {
    contract_ = stored;
    saved_ = true;
    paymentMode_ = false;
    cmdTQ->hide();
    cmdEnsure->setText(saveCaption);
    methodPanel_->setVisible(schedulable);
    showContract();
}

// The confirmation comes before the check for a paid line, so with nothing paid the user confirms
// and then nothing happens. The undo is given the bank entry chosen in the posting step.
void TfrmRZEdit::undoPayment() {
    if (!prompts().question(
            this,
            QStringLiteral("本功能将撤消最后一条已支付记录的支付状态，已归还金额还原"
                           "为0！\r已经生成的现金银行流水记录也将自动删除！\r是否继"
                           "续？"),
            PromptService::Icon::Warning))
        return;
    if (lastPaidLine(contract_.lines) < 0)
        return;
    const PreparedPosting account = preparePosting(
        this, {PostingEvent::FinancingPaymentUndone, contract_.main.ClientID, -1, 0});
    if (!account.proceed)
        return;
    FinancingContract changed = fromInputs();
    if (!reportOutcome(undoLastFinancingPayment(changed, account.bankId)))
        return;
    leavePaymentMode(changed, QStringLiteral("保存(&S)"), true);
}

// In payment mode the same button pays instead. Schedule checks run before term checks, and only
// the first refusal is shown. A receipt posting is prepared only when the save receives funds and
// a lender is chosen; otherwise an empty PreparedPosting's journal is passed.
void TfrmRZEdit::ensure() {
    if (paymentMode_) {
        pay();
        return;
    }
    FinancingContract changed = fromInputs();
    QString refusal = checkFinancingSchedule(changed);
    if (refusal.isEmpty())
        refusal = checkFinancingTerms(changed.main);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    if (financingCompletes(changed) && !prompts().question(this, kAllPaidQuestion))
        return;
    PreparedPosting receipt;
    if (financingSaveReceivesFunds(changed) && changed.main.ClientID > 0) {
        receipt = preparePosting(this, {PostingEvent::FinancingSavedEffective,
                                        changed.main.ClientID, -1, changed.main.Total});
        if (!receipt.proceed)
            return;
    }
    adopt(saveFinancing(changed, receipt.journal), changed);
}

// A refusal is reported before a store failure, and either one makes the caller stop.
bool TfrmRZEdit::reportOutcome(const FinancingOutcome& outcome) {
    if (!outcome.refusal.isEmpty()) {
        prompts().message(this, outcome.refusal);
        return false;
    }
    if (!outcome.stored) {
        prompts().message(this, financingStoreFailure(outcome.error), PromptService::Icon::Error);
        return false;
    }
    return true;
}

// contract_ takes the submitted copy only after a successful store, then the dialog closes
// accepted.
void TfrmRZEdit::adopt(const FinancingOutcome& outcome, const FinancingContract& changed) {
    if (!reportOutcome(outcome))
        return;
    contract_ = changed;
    saved_ = true;
    accept();
}

// Returns whether anything was stored during the session, even if the dialog was finally cancelled
// after a store from undo or early settlement.
bool EditARZ(QWidget* parent, qint64 contractId) {
    TfrmRZEdit editor(parent);
    if (!editor.load(contractId))
        return false;
    editor.exec();
    return editor.saved();
}

// Same as EditARZ but opens in payment mode, so the save button pays the next due line.
bool PayARZ(QWidget* parent, qint64 contractId) {
    TfrmRZEdit editor(parent);
    if (!editor.load(contractId))
        return false;
    editor.enterPaymentMode();
    editor.exec();
    return editor.saved();
}

}  // namespace kelvane
