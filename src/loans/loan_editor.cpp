/*
 * Provides the dialog that creates, views, edits and settles one loan contract. It has a header of
 * loan terms, pages for parties, outside lenders and attachments, the schedule grid with its
 * editing buttons, and a bar of totals, document buttons and save. The whole contract lives in
 * contract_: widgets show it, schedule operations change contract_.lines directly, and
 * fromInputs() merges the header widgets into a copy just before checks or storage. Callers
 * construct the dialog, call loadLoan(), optionally enterRepayMode(), then exec(). Saving,
 * repayment and undo all end in adopt(), which replaces contract_ with what was stored and sets
 * saved_.
 */
#include "loans/loan_editor.h"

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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/enter_moves_focus.h"
#include "frame/input_limits.h"
#include "frame/number_format.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/text_utils.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "grid/list_grid.h"
#include "ledger/posting_prompts.h"
#include "loans/bill_numbers.h"
#include "loans/contract_document.h"
#include "loans/early_repayment.h"
#include "loans/early_repayment_dialog.h"
#include "loans/input_float_dialog.h"
#include "loans/line_actions.h"
#include "loans/line_editor_dialog.h"
#include "loans/loan_checks.h"
#include "loans/loan_documents.h"
#include "loans/loan_editor_lookups.h"
#include "loans/loan_line_grid.h"
#include "loans/loan_operations.h"
#include "loans/loan_party_pages.h"
#include "loans/loan_store.h"
#include "loans/loan_totals.h"
#include "loans/repayment.h"
#include "loans/repayment_dialog.h"
#include "loans/schedule_dialog.h"
#include "parties/client_list.h"
#include "parties/employee_window.h"

namespace kelvane {

namespace {

// A number input left with no number, or one outside its range: the input goes
// back to 0 and the operator is told which.
void refuseOutside(QLineEdit* e, const QString& notANumber, bool (*inRange)(double),
                   const QString& outOfRange) {
    // An empty value means the text did not parse as a number.
    const std::optional<double> typed = numberIn(e);
    // Only a parsed number inside the range is left untouched.
    if (typed && inRange(*typed))
        return;
    // Resetting to "0" makes later reads of this input see 0 rather than the rejected text.
    e->setText(QStringLiteral("0"));
    // A parsed value means the text was a number but outside the range, so the out-of-range
    // message is shown; otherwise the not-a-number message is shown.
    prompts().message(e->window(), typed ? outOfRange : notANumber);
}

}  // namespace

// Builds every widget before connectChecks() so the connections have targets. The party, lender
// and attachment pages get pointers into contract_. Those pointers stay valid when contract_ is
// reassigned, but the pages must be told to refresh, which refreshOtherRows() does.
TfrmDKEdit::TfrmDKEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmDKEdit"));
    setWindowTitle(QStringLiteral("新增/修改贷款业务"));
    applyProgramFont(this);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* tab1 = new QWidget(PageControl1);
    tab1->setObjectName(QStringLiteral("TabSheet1"));
    buildHeader(tab1);
    PageControl1->addTab(tab1, QStringLiteral("借款基本资料"));
    partiesPage_ = new LoanPartiesPage(&contract_.parties, PageControl1);
    PageControl1->addTab(partiesPage_, QStringLiteral("其他借款人/保证人"));
    lendersPage_ = new OutsideLendersPage(&contract_.lenders, PageControl1);
    PageControl1->addTab(lendersPage_, QStringLiteral("第三方出借人"));
    // The attachments get a page of their own: below the lines they would take
    // the room the schedule needs on a laptop screen.
    attachmentsBox_ = new ContractAttachmentsBox(
        &contract_.attachments, QStringLiteral("借款人相关附件文件"), PageControl1);
    PageControl1->addTab(attachmentsBox_, QStringLiteral("附件"));
    layout->addWidget(PageControl1);

    auto* linesBox = new QGroupBox(QStringLiteral("还贷约定"), this);
    linesBox->setObjectName(QStringLiteral("GroupBox2"));
    buildLines(linesBox);
    layout->addWidget(linesBox, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel2"));
    buildBottom(bottom);
    layout->addWidget(bottom);

    connectChecks();
    // Enter moves focus only across the header page; the grid and the other pages keep their own
    // Enter handling.
    EnterMovesFocus::installOn(tab1);

    // A new loan until one is loaded.
    contract_.loan.LLType = UnitMonth;
    contract_.loan.YQLXCalc = state().params.YQLXCalc;
    cmbYQLXCalc->setCurrentIndex(state().params.YQLXCalc);
    cmbUseFor->addItems(loanSuggestions(LoanSuggestion::UseFor));
    cmbIndustry->addItems(loanSuggestions(LoanSuggestion::Industry));
    cmbClientType->addItems(loanSuggestions(LoanSuggestion::ClientType));
    cmbXYXT->addItems(loanSuggestions(LoanSuggestion::XYXT));
    // The suggestions stay available in the lists, but no value is preselected.
    for (QComboBox* c : {cmbUseFor, cmbIndustry, cmbClientType, cmbXYXT})
        c->setEditText(QString());
}

void TfrmDKEdit::buildHeader(QWidget* tab) {
    auto* g = new QGridLayout(tab);
    g->setVerticalSpacing(4);
    EditBillID = namedEdit(tab, QStringLiteral("EditBillID"), 50);
    dtRec = new QDateTimeEdit(QDateTime::currentDateTime(), tab);
    dtRec->setObjectName(QStringLiteral("dtRec"));
    dtRec->setDisplayFormat(momentFormat());
    // Both the record date here and the two loan dates below are limited to dates the store
    // accepts.
    limitToStoredDates(dtRec);
    EditCLientName = namedEdit(tab, QStringLiteral("EditCLientName"), 0, true);
    SpeedButton1 = speedButton(tab, QStringLiteral("SpeedButton1"));
    EditTel = namedEdit(tab, QStringLiteral("EditTel"), 0, true);
    EditMobile = namedEdit(tab, QStringLiteral("EditMobile"), 0, true);
    EditBank = namedEdit(tab, QStringLiteral("EditBank"), 0, true);
    EditAddress = namedEdit(tab, QStringLiteral("EditAddress"), 0, true);
    EditZJCode = namedEdit(tab, QStringLiteral("EditZJCode"), 0, true);
    const QDate today = QDate::currentDate();
    dtJDStart = new QDateEdit(today, tab);
    dtJDStart->setObjectName(QStringLiteral("dtJDStart"));
    // The default due date is 30 days after today.
    dtJDEnd = new QDateEdit(today.addDays(30), tab);
    dtJDEnd->setObjectName(QStringLiteral("dtJDEnd"));
    for (QDateEdit* d : {dtJDStart, dtJDEnd}) {
        d->setDisplayFormat(dateFormat());
        d->setCalendarPopup(true);
        limitToStoredDates(d);
    }
    // Entry k-1 stands for a term of k months; monthTermChosen adds 1 to the index.
    QStringList months;
    for (int k = 1; k <= 12; ++k)
        months << QStringLiteral("%1月").arg(k);
    cmbMonthSel = namedComboBox(tab, QStringLiteral("cmbMonthSel"), months, false);
    // No term is shown until one is chosen, so loading never moves the due date.
    cmbMonthSel->setCurrentIndex(-1);
    EditTotal = namedEdit(tab, QStringLiteral("EditTotal"), 20);
    setDecimalKeys(EditTotal);
    cmbLLType = namedComboBox(
        tab, QStringLiteral("cmbLLType"),
        {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年"),
         QStringLiteral("10日"), QStringLiteral("15日"), QStringLiteral("自定")},
        false);
    // The list order must match the stored LLType values, because the index is stored directly in
    // fromInputs(). The last item enables the step-days input.
    cmbLLType->setCurrentIndex(UnitMonth);
    EditStepSays = namedEdit(tab, QStringLiteral("EditStepSays"), 3);
    // The mask allows at most three digits of step days. The width fits four digit widths plus
    // padding.
    setNumberMask(EditStepSays, QStringLiteral("999"));
    EditStepSays->setMaximumWidth(EditStepSays->fontMetrics().horizontalAdvance(u'0') * 4 + 16);
    EditLLRate = namedEdit(tab, QStringLiteral("EditLLRate"), 10);
    setDecimalKeys(EditLLRate);
    EditLLRateYQ = namedEdit(tab, QStringLiteral("EditLLRateYQ"), 10);
    setDecimalKeys(EditLLRateYQ);
    EditLLRateYQ->setToolTip(
        QStringLiteral("这里的逾期利率为重计算利率，比如原始利率为1%，逾期后要增加0.1%，"
                       "则这里设置逾期利率为1.1%。"));
    cmbUseFor = namedComboBox(tab, QStringLiteral("cmbUseFor"), {}, true);
    cmbIndustry = namedComboBox(tab, QStringLiteral("cmbIndustry"), {}, true);
    cmbClientType = namedComboBox(tab, QStringLiteral("cmbClientType"), {}, true);
    cmbXYXT = namedComboBox(tab, QStringLiteral("cmbXYXT"), {}, true);
    EditMortgageAssets = namedEdit(tab, QStringLiteral("EditMortgageAssets"), 150);
    // The index is stored as FDJX. Indexes 1 and 2 raise a warning in basisChosen().
    cmbFDJX = namedComboBox(
        tab, QStringLiteral("cmbFDJX"),
        {QStringLiteral("不采用-按剩余本金计息"), QStringLiteral("采用-如10-20W按20W计息"),
         QStringLiteral("始终按总额计算利息")},
        false);
    cmbYWJB = namedComboBox(tab, QStringLiteral("cmbYWJB"), {}, true);
    SpeedButton2 = speedButton(tab, QStringLiteral("SpeedButton2"));
    EditYWYRate = namedEdit(tab, QStringLiteral("EditYWYRate"), 10);
    EditYWYRate->setMaximumWidth(EditYWYRate->fontMetrics().horizontalAdvance(u'0') * 6 + 16);
    cmbDLR = namedComboBox(tab, QStringLiteral("cmbDLR"), {}, true);
    SpeedButton3 = speedButton(tab, QStringLiteral("SpeedButton3"));
    EditDLRRate = namedEdit(tab, QStringLiteral("EditDLRRate"), 10);
    EditDLRRate->setMaximumWidth(EditDLRRate->fontMetrics().horizontalAdvance(u'0') * 6 + 16);
    chkSRJX = new QCheckBox(QStringLiteral("首尾计息"), tab);
    chkSRJX->setObjectName(QStringLiteral("chkSRJX"));
    chkSRJX->setToolTip(QStringLiteral("选择本项，则今日借，明日还，将计算为2个计息日"));
    // The index is stored as YQLXCalc and restored from it in showLoan().
    cmbYQLXCalc =
        namedComboBox(tab, QStringLiteral("cmbYQLXCalc"),
                      {QStringLiteral("逾期利息不纳入本金计息，仅按逾期利率计算逾期手续费"),
                       QStringLiteral("利息纳入本金开始计算利息"),
                       QStringLiteral("只当期应还本金自动按本单利率计算利息")},
                      false);
    // Its long items need not widen the header; the list shows them whole.
    cmbYQLXCalc->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbYQLXCalc->setMinimumContentsLength(16);

    auto label = [tab](const char* text) { return new QLabel(QString::fromUtf8(text), tab); };
    auto pair = [tab](QWidget* a, QWidget* b, const char* unit = nullptr) {
        auto* w = new QWidget(tab);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, 1);
        if (b)
            h->addWidget(b);
        if (unit)
            h->addWidget(new QLabel(QString::fromUtf8(unit), w));
        return w;
    };
    // Three label-input pairs a row keep the header short, so the schedule below
    // gets the height a laptop screen has left.
    int cell = 0;
    // Places label-input pairs three to a row. Cell c goes to row c/3 with its label at column
    // 2*(c%3) and its input just right of it, spanning 2*span-1 columns. For example, cell 4 lands
    // at row 1 with the label in column 2 and the input in column 3.
    auto place = [g, &cell, &label](const char* text, QWidget* input, int span = 1) {
        const int row = cell / 3, column = 2 * (cell % 3);
        if (text)
            g->addWidget(label(text), row, column);
        g->addWidget(input, row, column + 1, 1, 2 * span - 1);
        cell += span;
    };
    place("借贷单号", EditBillID);
    place("登记日期", dtRec);
    place("借 款 人", pair(EditCLientName, SpeedButton1));
    place("联系电话", EditTel);
    place("联系手机", EditMobile);
    place("证件号码", EditZJCode);
    place("开户银行", EditBank);
    place("银行帐号", EditAddress);
    place("逾期利息计算方式", cmbYQLXCalc);
    place("放款日期", pair(dtJDStart, cmbMonthSel));
    place("到期日期", dtJDEnd);
    place("贷款金额", EditTotal);
    place("利率类别", pair(cmbLLType, EditStepSays, "天"));
    place("利率", pair(EditLLRate, nullptr, "%"));
    place("逾期利率", pair(EditLLRateYQ, nullptr, "%"));
    place("贷款用途", cmbUseFor);
    place("所属行业", cmbIndustry);
    place("客户性质", cmbClientType);
    place("信用型态", cmbXYXT);
    place("抵押资产", EditMortgageAssets);
    place("分档计息", cmbFDJX);
    place("业务经办", pair(pair(cmbYWJB, SpeedButton2), EditYWYRate, "%"));
    place("代 理 人", pair(pair(cmbDLR, SpeedButton3), EditDLRRate, "%"));
    // A null text places the checkbox in the input column with no label.
    place(nullptr, chkSRJX);
    // Only the input columns stretch; the label columns keep their natural width.
    for (int column : {1, 3, 5})
        g->setColumnStretch(column, 1);
}

void TfrmDKEdit::buildLines(QWidget* box) {
    auto* h = new QHBoxLayout(box);
    ListGrid::Options options;
    options.number = 1;
    options.sortable = false;
    options.rescalesWithFont = false;
    options.headedExport = true;
    options.titleFilters = false;
    options.fitsContents = true;
    options.preferredRows = 12;  // a year of monthly instalments
    DBGridEh1 = new ListGrid(loanLineColumns(state().params.MoneyFormat), options, box);
    DBGridEh1->model()->setMoneyFormat(state().params.MoneyFormat);
    // Any line whose GHStu is not Unpaid, whether partly or fully repaid, is tinted.
    DBGridEh1->model()->setColourRule([](const ListGridModel& m, int row) {
        RowColours c;
        c.background = m.value(row, QStringLiteral("GHStu")).toInt() != Unpaid
                           ? QColor(255, 230, 230)
                           : QColor(Qt::white);
        return c;
    });
    DBGridEh1->view()->setToolTip(QString());
    DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto& columns = DBGridEh1->model()->columns();
    // Which line fields are hidden depends on the program's MonthLXType setting.
    const QStringList hidden = hiddenLoanLineFields(state().params.MonthLXType);
    for (int c = 0; c < columns.size(); ++c)
        DBGridEh1->view()->setColumnHidden(c, hidden.contains(columns[c].field));
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* gridMenu = new QMenu(this);
    gridMenu->addAction(QStringLiteral("输出Excel"), this, &TfrmDKEdit::exportLines);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint& p) {
                // A scroll area reports context-menu positions in viewport coordinates, so the
                // position is mapped from the viewport, not the view.
                gridMenu->popup(DBGridEh1->view()->viewport()->mapToGlobal(p));
            });
    // Keeps 修改 and 删除 in step with the selected line as the selection moves.
    connect(DBGridEh1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { refreshLineButtons(); });
    h->addWidget(DBGridEh1, 1);

    auto* side = new QWidget(box);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    Panel4 = new QWidget(side);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // Two columns of buttons keep the editor within a laptop screen's height.
    auto* p = new QGridLayout(Panel4);
    p->setContentsMargins(0, 0, 0, 0);
    // Returns the next free slot, so the buttons below continue the same two-column grid. Slot s
    // goes to row s/2, column s%2; for example, slot 5 goes to row 2, column 1.
    int slot = addScheduleMethodButtons(p, Panel4, QStringLiteral("一次归还本息"),
                                        [this](ScheduleMethod m) { runMethod(m); });
    auto place = [p, &slot](QPushButton* b) {
        p->addWidget(b, slot / 2, slot % 2);
        ++slot;
    };
    cmdAppend = namedButton(Panel4, QStringLiteral("cmdAppend"), QStringLiteral("增加"));
    Button4 = namedButton(Panel4, QStringLiteral("Button4"), QStringLiteral("修改"));
    Button2 = namedButton(Panel4, QStringLiteral("Button2"), QStringLiteral("删除"));
    for (QPushButton* b : {cmdAppend, Button4, Button2})
        place(b);
    connect(cmdAppend, &QPushButton::clicked, this, &TfrmDKEdit::appendLineClicked);
    connect(Button4, &QPushButton::clicked, this, &TfrmDKEdit::changeLineClicked);
    connect(Button2, &QPushButton::clicked, this, &TfrmDKEdit::deleteLineClicked);
    v->addWidget(Panel4);
    cmdExd = namedButton(side, QStringLiteral("cmdExd"), QStringLiteral("其他功能"));
    PopExd = new QMenu(cmdExd);
    PopExd->setObjectName(QStringLiteral("PopExd"));
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> action;
    } items[] = {
        {"N1", "调整应还利息", [this] { adjustLineClicked(int(LineAmount::Interest)); }},
        {"N2", "调整逾期手续费", [this] { adjustLineClicked(int(LineAmount::OverdueFee)); }},
        {"N3", "调整延期利息", [this] { adjustLineClicked(int(LineAmount::ExtensionInterest)); }},
        {"N4", "撤消已归还", [this] { undoRepaymentClicked(); }},
        {"N5", "修改约定备注", [this] { changeRemarkClicked(); }},
        {"N6", "输出还贷约定到Excel", [this] { exportLines(); }},
        {"N7", "清除所有未归还约定（便于重建约定）", [this] { clearUnpaidClicked(false); }},
        {"N8", "清除所有未归还约定（不包含有延期利息的约定）",
         [this] { clearUnpaidClicked(true); }}};
    for (const auto& item : items) {
        QAction* a = PopExd->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QLatin1String(item.name));
        // The triggered(bool) argument is dropped, because the stored functions take none.
        connect(a, &QAction::triggered, this, item.action);
    }
    cmdExd->setMenu(PopExd);
    v->addWidget(cmdExd);
    v->addStretch();
    h->addWidget(side);
}

void TfrmDKEdit::buildBottom(QWidget* bar) {
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(0, 0, 0, 0);
    auto* totals = new QHBoxLayout;
    EditYingHTotal = namedEdit(bar, QStringLiteral("EditYingHTotal"), 0, true);
    EditYiHTotal = namedEdit(bar, QStringLiteral("EditYiHTotal"), 0, true);
    EditDGH = namedEdit(bar, QStringLiteral("EditDGH"), 0, true);
    cmbFinStu = namedComboBox(bar, QStringLiteral("cmbFinStu"),
                              {QStringLiteral("待还"), QStringLiteral("已还")}, false);
    // The status is display-only; it follows contract_.loan.FinStu in showLoan() and adopt().
    cmbFinStu->setEnabled(false);
    const QList<QPair<const char*, QWidget*>> cells{{"应还总额", EditYingHTotal},
                                                    {"已还总额", EditYiHTotal},
                                                    {"等待归还", EditDGH},
                                                    {"归还状态", cmbFinStu}};
    for (const auto& [text, w] : cells) {
        totals->addWidget(new QLabel(QString::fromUtf8(text), bar));
        totals->addWidget(w);
    }
    v->addLayout(totals);
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("备    注"), bar));
    EditDesp = new QPlainTextEdit(bar);
    EditDesp->setObjectName(QStringLiteral("EditDesp"));
    // Two lines show; a longer remark scrolls.
    EditDesp->setFixedHeight(2 * EditDesp->fontMetrics().lineSpacing() + 12);
    remark->addWidget(EditDesp, 2);
    v->addLayout(remark);

    auto* buttons = new QHBoxLayout;
    QPushButton* cmdContract =
        namedButton(bar, QStringLiteral("cmdContract"), QStringLiteral("Word合同生成"));
    auto* templates = new QMenu(cmdContract);
    templates->setObjectName(QStringLiteral("PopupMenu5"));
    // The template menu is refilled on every click, so templates added while the editor is open
    // appear.
    connect(cmdContract, &QPushButton::clicked, this, [this, cmdContract, templates] {
        fillTemplateMenu(templates, [this](qint64 id) { generateContract(id); });
        templates->popup(cmdContract->mapToGlobal(QPoint(0, cmdContract->height())));
    });
    buttons->addWidget(cmdContract);
    // Reads the ID when a bill is printed, so a save done in this dialog is picked up through
    // adopt().
    const auto loanId = [this] { return contract_.loan.ID; };
    const struct {
        const char* name;
        const char* caption;
        LoanForm form;
    } forms[] = {{"cmdPrintYD", "还款约定打印", LoanForm::Schedule},
                 {"cmdPrint", "合同打印(&P)", LoanForm::Contract}};
    for (const auto& d : forms) {
        QPushButton* b = namedButton(bar, QLatin1String(d.name), QString::fromUtf8(d.caption));
        connect(b, &QPushButton::clicked, this,
                [this, form = d.form] { printLoanForm(this, contract_.loan.ID, form); });
        buttons->addWidget(b);
    }
    QPushButton* bill =
        namedButton(bar, QStringLiteral("cmdPrintBill"), QStringLiteral("单据打印"));
    QMenu* billMenu = billPrintMenu(this, loanId);
    connect(bill, &QPushButton::clicked, this,
            [bill, billMenu] { billMenu->popup(bill->mapToGlobal(QPoint(0, bill->height()))); });
    buttons->addWidget(bill);
    buttons->addStretch();
    cmdTQ = namedButton(bar, QStringLiteral("cmdTQ"), QStringLiteral("提前还贷"));
    // Stays hidden until enterRepayMode() shows it for a loan whose WasteStu is not 1.
    cmdTQ->setVisible(false);
    cmdEnsure = namedButton(bar, QStringLiteral("cmdEnsure"), QStringLiteral("保存(&S)"));
    cmdCancel = namedButton(bar, QStringLiteral("cmdCancel"), QStringLiteral("取消(&X)"));
    for (QPushButton* b : {cmdTQ, cmdEnsure, cmdCancel})
        buttons->addWidget(b);
    v->addLayout(buttons);
    connect(cmdEnsure, &QPushButton::clicked, this, &TfrmDKEdit::ensure);
    connect(cmdTQ, &QPushButton::clicked, this, &TfrmDKEdit::repayEarly);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmDKEdit::reject);
}

void TfrmDKEdit::connectChecks() {
    // The amount and rate checks run when an input loses focus or Enter is pressed, not on every
    // keystroke.
    connect(EditTotal, &QLineEdit::editingFinished, this, &TfrmDKEdit::totalLeft);
    connect(EditLLRate, &QLineEdit::editingFinished, this, &TfrmDKEdit::rateLeft);
    // Changing the step days also reruns the rate check and the overdue-rate default.
    connect(EditStepSays, &QLineEdit::editingFinished, this, &TfrmDKEdit::rateLeft);
    connect(EditLLRateYQ, &QLineEdit::editingFinished, this, &TfrmDKEdit::overdueRateLeft);
    // activated fires only on the operator's choice. The setCurrentIndex calls in showLoan()
    // therefore never pop up these warnings.
    connect(cmbFDJX, &QComboBox::activated, this, &TfrmDKEdit::basisChosen);
    connect(cmbYQLXCalc, &QComboBox::activated, this, &TfrmDKEdit::basisChosen);
    connect(cmbMonthSel, &QComboBox::activated, this, &TfrmDKEdit::monthTermChosen);
    connect(cmbLLType, &QComboBox::currentIndexChanged, this,
            [this](int index) { EditStepSays->setEnabled(index == cmbLLType->count() - 1); });
    // The connection above was made after buildHeader() set the month unit, so the initial state
    // must be set here.
    EditStepSays->setEnabled(false);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmDKEdit::pickBorrower);
    // Double-click follows the button's enabled state, so once fixAfterRepayment() locks the
    // borrower, neither way can change it.
    onDoubleClick(EditCLientName, [this] {
        if (SpeedButton1->isEnabled())
            pickBorrower();
    });
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmDKEdit::pickSalesman);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfrmDKEdit::pickAgent);
}

bool TfrmDKEdit::loadLoan(qint64 loanId) {
    QString error;
    std::optional<LoanContract> loaded = LoanStore(DM().db()).load(loanId, &error);
    // No contract plus an error text means the read failed. No contract and no error means there
    // is no such loan, which the next branch treats as a new one.
    if (!loaded && !error.isEmpty()) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    if (!loaded) {
        setWindowTitle(QStringLiteral("新增贷款信息"));
        // Resets any earlier contract, then takes the overdue basis from the program parameters
        // again.
        contract_ = LoanContract();
        contract_.loan.YQLXCalc = state().params.YQLXCalc;
        // A new loan number is built from the configured format and today's date.
        EditBillID->setText(GetBillIDNew(state().params.BillFormatD, QDate::currentDate()));
        EditTotal->setText(QStringLiteral("0"));
        EditLLRate->setText(QStringLiteral("0"));
        EditLLRateYQ->setText(QStringLiteral("0"));
        EditYWYRate->setText(QStringLiteral("0.0"));
        EditDLRRate->setText(QStringLiteral("0.0"));
    } else {
        setWindowTitle(QStringLiteral("查看/修改贷款信息"));
        contract_ = std::move(*loaded);
        showLoan();
    }
    // The order matters: the grid and totals first, then the other pages, then locking the fields
    // that repayment fixes.
    refreshLines();
    refreshOtherRows();
    fixAfterRepayment();
    return true;
}

void TfrmDKEdit::showLoan() {
    const Loan& l = contract_.loan;
    EditBillID->setText(l.BillID);
    EditYWYRate->setText(formatNumber(l.YWYRate, QStringLiteral("0.0")));
    EditDLRRate->setText(formatNumber(l.DLRRate, QStringLiteral("0.0")));
    dtRec->setDateTime(l.OcrDate);
    showBorrower(l.ClientID);
    dtJDStart->setDate(l.JDStart);
    dtJDEnd->setDate(l.JDEnd);
    // Shown in whole units; amount() compares against this same text to keep the stored cents.
    EditTotal->setText(wholeMoneyText(l.Total));
    cmbLLType->setCurrentIndex(l.LLType);
    EditLLRate->setText(formatNumber(l.LLRate, QStringLiteral("0.00000")));
    EditLLRateYQ->setText(formatNumber(l.LLRateYQ, QStringLiteral("0.00000")));
    cmbUseFor->setEditText(l.UseFor.trimmed());
    cmbIndustry->setEditText(l.Industry.trimmed());
    cmbClientType->setEditText(l.ClientType.trimmed());
    cmbXYXT->setEditText(l.XYXT.trimmed());
    cmbYWJB->setEditText(l.YWJB.trimmed());
    cmbDLR->setEditText(l.DLR.trimmed());
    EditMortgageAssets->setText(l.MortgageAssets);
    cmbFinStu->setCurrentIndex(l.FinStu);
    cmbYQLXCalc->setCurrentIndex(l.YQLXCalc);
    EditStepSays->setText(QString::number(l.StepSays));
    EditDesp->setPlainText(l.desp);
    chkSRJX->setChecked(l.SRJX == 1);
    cmbFDJX->setCurrentIndex(l.FDJX);
    // FinStu 1 hides save. WasteStu 1 also hides early repayment, so neither loan can be changed
    // from here.
    if (l.FinStu == 1)
        cmdEnsure->setVisible(false);
    if (l.WasteStu == 1) {
        cmdTQ->setVisible(false);
        cmdEnsure->setVisible(false);
    }
}

void TfrmDKEdit::showBorrower(qint64 id) {
    // The ID is stored before the contact fields are filled; fromInputs() takes ClientID from
    // contract_, not from the name text.
    contract_.loan.ClientID = id;
    const BorrowerContact c = borrowerContact(id);
    EditCLientName->setText(c.name);
    EditTel->setText(c.tel);
    EditMobile->setText(c.mobile);
    // The input named EditAddress sits under the 银行帐号 label, so it receives bankNo.
    EditAddress->setText(c.bankNo);
    EditZJCode->setText(c.sfCode);
    EditBank->setText(c.bank);
}

// Once money came back the borrower, the start date and the amount are fixed.
void TfrmDKEdit::fixAfterRepayment() {
    bool anyRepaid = false;
    // A partly paid line counts as repaid here, just as it does for the row tint.
    for (const LoanLine& l : contract_.lines)
        anyRepaid = anyRepaid || l.GHStu != Unpaid;
    if (anyRepaid) {
        SpeedButton1->setEnabled(false);
        dtJDStart->setEnabled(false);
        EditTotal->setEnabled(false);
    }
}

// Repay mode reuses the save button for settling (see ensure()). The schedule buttons are hidden
// and the borrower is locked while settling.
void TfrmDKEdit::enterRepayMode() {
    repayMode_ = true;
    cmdEnsure->setText(QStringLiteral("回款确认(&E)"));
    if (contract_.loan.WasteStu != 1)
        cmdTQ->setVisible(true);
    SpeedButton1->setEnabled(false);
    Panel4->setVisible(false);
    // Preselects the line repay() will settle, so the operator sees it; a negative row means none
    // is left.
    const int row = lineToSettle(contract_.lines);
    if (row >= 0)
        DBGridEh1->view()->selectRow(row);
    DBGridEh1->view()->setFocus();
}

void TfrmDKEdit::refreshLines() {
    // The current row is remembered because replacing the grid rows loses the selection.
    const int current = DBGridEh1->view()->currentIndex().row();
    DBGridEh1->setRows(loanLineRows(contract_.lines));
    // The selection is restored only if the row still exists, since deleting the last line can
    // shorten the list.
    if (current >= 0 && current < contract_.lines.size())
        DBGridEh1->view()->selectRow(current);
    // Totals and button states are recomputed after every change to the lines.
    AutoCalc();
    refreshLineButtons();
}

void TfrmDKEdit::refreshLineButtons() {
    const int row = DBGridEh1->currentSourceRow();
    // Only a fully Repaid line locks 修改 and 删除; with no current row both stay enabled.
    const bool repaid =
        row >= 0 && row < contract_.lines.size() && contract_.lines[row].GHStu == Repaid;
    Button4->setEnabled(!repaid);
    Button2->setEnabled(!repaid);
}

void TfrmDKEdit::AutoCalc() {
    const LoanTotals t = loanTotals(contract_.lines);
    EditYingHTotal->setText(moneyText(t.due));
    EditYiHTotal->setText(moneyText(t.repaid));
    // The amount waiting is the difference, e.g. due 10500 and repaid 3500 show 7000.
    EditDGH->setText(moneyText(t.due - t.repaid));
}

double TfrmDKEdit::amount() const {
    // Unparsable text counts as an amount of 0.
    const std::optional<double> typed = numberIn(EditTotal);
    if (!typed)
        return 0;
    // A loaded amount shows in whole yuan; left as shown, the stored cents stay.
    const double stored = contract_.loan.Total;
    // Only a stored loan (ID above 0) whose text still equals the formatted stored amount gets the
    // stored value. For example, if a stored amount shows unchanged, its cents are kept; typing
    // any other number returns what was typed.
    if (contract_.loan.ID > 0 && wholeMoneyText(stored) == EditTotal->text())
        return stored;
    return *typed;
}

// Gathers the schedule inputs from the widgets, with unparsable rates counting as 0, for the
// schedule, line and early-repayment helpers.
LoanTerms TfrmDKEdit::terms() const {
    LoanTerms t;
    t.JDStart = dtJDStart->date();
    t.JDEnd = dtJDEnd->date();
    t.Total = amount();
    t.LLType = cmbLLType->currentIndex();
    t.LLRate = numberIn(EditLLRate).value_or(0);
    // Empty or non-numeric step days become 0 through QString::toInt.
    t.StepSays = NormalizeNumberText(EditStepSays->text()).toInt();
    t.FDJX = cmbFDJX->currentIndex();
    t.SRJX = chkSRJX->isChecked();
    t.monthLXType = state().params.MonthLXType;
    return t;
}

void TfrmDKEdit::totalLeft() {
    refuseOutside(EditTotal, QStringLiteral("请输入正确的贷款金额！"), amountInRange,
                  kAmountOutOfRange);
}

void TfrmDKEdit::rateLeft() {
    refuseOutside(EditLLRate, QStringLiteral("请输入正确的利率！"), rateInRange, kRateOutOfRange);
    // An empty or zero overdue rate follows the rate, so the rule that the overdue rate is not
    // below the rate holds without extra input.
    if (numberIn(EditLLRateYQ).value_or(0) == 0)
        EditLLRateYQ->setText(EditLLRate->text());
}

void TfrmDKEdit::overdueRateLeft() {
    refuseOutside(EditLLRateYQ, QStringLiteral("请输入正确的利率！"), rateInRange, kRateOutOfRange);
    // An overdue rate below the rate is refused and set equal to the rate, after the message
    // explains that it is a full recalculated rate.
    if (numberIn(EditLLRate).value_or(0) > numberIn(EditLLRateYQ).value_or(0)) {
        prompts().message(
            this, QStringLiteral("逾期利率必须大于等于原始利率！\n这里的逾期利率为重计算利率，"
                                 "比如原始利率为1%，逾期后要增加0.1%，则这里设置逾期利率为1.1%。"));
        EditLLRateYQ->setText(EditLLRate->text());
    }
}

void TfrmDKEdit::basisChosen() {
    // Warns only for index 1 and 2; index 0 is the default and passes silently.
    if (cmbFDJX->currentIndex() == 1)
        prompts().message(
            this, QStringLiteral("注意：您选择了分段计息！\n则：\n4-5万按5万计息，1万以下不再分，"
                                 "统一按1万计。\n40-50万按50万计息，10万以下不再分，统一按10万计。"
                                 "\n400-500万按500万计息，100万以下不再分，统一按100万计。\n"
                                 "其他金额类推！"));
    else if (cmbFDJX->currentIndex() == 2)
        prompts().message(this, QStringLiteral("注意：您选择了按总额计算利息，不管分多少期，"
                                               "是否中间有归还，始终按总额计算利息！"));
}

void TfrmDKEdit::monthTermChosen(int index) {
    // The due date is computed once from the current start date. Changing the start date later
    // does not move it.
    dtJDEnd->setDate(monthTermEnd(dtJDStart->date(), index + 1, state().schedule));
}

void TfrmDKEdit::pickBorrower() {
    // Cancelling the picker changes nothing.
    if (const auto picked = SelectAClient(this, false))
        showBorrower(picked->id);
}

void TfrmDKEdit::pickSalesman() {
    if (const auto picked = SelectAEmployee(this)) {
        // The employee ID and name go into contract_ and the commission rate into the input;
        // fromInputs() later reads YWYRate back from that input.
        contract_.loan.YWYID = picked->employeeId.toLongLong();
        cmbYWJB->setEditText(picked->employeeName);
        EditYWYRate->setText(
            formatNumber(employeeCommission(contract_.loan.YWYID, false), QStringLiteral("0.0")));
    }
}

void TfrmDKEdit::pickAgent() {
    if (const auto picked = SelectAEmployee(this)) {
        // Same as pickSalesman() but for the agent, with true passed to employeeCommission.
        contract_.loan.DLRID = picked->employeeId.toLongLong();
        cmbDLR->setEditText(picked->employeeName);
        EditDLRRate->setText(
            formatNumber(employeeCommission(contract_.loan.DLRID, true), QStringLiteral("0.0")));
    }
}

void TfrmDKEdit::runMethod(ScheduleMethod method) {
    // The schedule helper edits contract_.lines in place.
    const ScheduleOutcome outcome = runScheduleMethod(this, method, terms(), contract_.lines);
    // The due date only moves later, never earlier, and only when the method returns a valid date.
    if (outcome.JDEnd.isValid() && outcome.JDEnd > dtJDEnd->date())
        dtJDEnd->setDate(outcome.JDEnd);
    refreshLines();
}

void TfrmDKEdit::exportLines() {
    DBGridEh1->exportToSpreadsheet();
}

void TfrmDKEdit::reject() {
    // Esc and cancel are refused while principal is left unscheduled, so the operator must finish
    // the schedule first. An empty schedule passes.
    const QString uncovered = CheckYD(contract_.lines);
    if (!uncovered.isEmpty()) {
        prompts().message(this, uncovered);
        return;
    }
    QDialog::reject();
}

void TfrmDKEdit::ensure() {
    // In repay mode this button settles a line instead of saving.
    if (repayMode_) {
        repay();
        return;
    }
    // The order is credit check, then save, then the settled notice, then close. Any refusal along
    // the way keeps the dialog open.
    if (creditLineRefuses())
        return;
    if (!SaveData())
        return;
    noticeIfSettled();
    accept();
}

// The borrower's credit line, tested while the amount may still change.
bool TfrmDKEdit::creditLineRefuses() {
    // Once a line is repaid the amount is locked, so the credit line is not tested again.
    if (!EditTotal->isEnabled())
        return false;
    const QString refusal =
        CheckSXLimit(contract_.loan.ClientID, EditBillID->text().trimmed(), amount());
    if (!refusal.isEmpty())
        prompts().message(this, refusal);
    return !refusal.isEmpty();
}

// Shows why an operation stored nothing, or takes the contract it stored.
bool TfrmDKEdit::adopt(const LoanOutcome& outcome, LoanContract& stored) {
    // A refusal from the operation is shown first; a failed write is shown with its error text.
    if (!outcome.refusal.isEmpty()) {
        prompts().message(this, outcome.refusal);
        return false;
    }
    if (!outcome.stored) {
        prompts().message(
            this, QStringLiteral("存储数据库发生错误！\n错误原因：") + outcome.error + u'\n',
            PromptService::Icon::Error);
        return false;
    }
    // Takes the stored contract, including any IDs the store assigned. saved_ stays true even if
    // the dialog is later cancelled.
    contract_ = std::move(stored);
    saved_ = true;
    cmbFinStu->setCurrentIndex(contract_.loan.FinStu);
    refreshLines();
    refreshOtherRows();
    return true;
}

void TfrmDKEdit::refreshOtherRows() {
    partiesPage_->refreshRows();
    lendersPage_->refreshRows();
    attachmentsBox_->refreshRows();
}

// fromInputs() is used so unsaved edits in the header appear in the document.
void TfrmDKEdit::generateContract(qint64 templateId) {
    ContractDocumentInput input;
    input.contract = fromInputs();
    // The last two borrower fields start empty; readBorrowerAddress fills what the database has.
    input.borrower = {EditCLientName->text(), EditZJCode->text(), EditMobile->text(), QString(),
                      QString()};
    readBorrowerAddress(DM().db(), input.contract.loan.ClientID, input.borrower);
    input.params = state().params;
    input.today = QDate::currentDate();
    generateLoanContract(this, input, templateId);
}

void TfrmDKEdit::noticeIfSettled() {
    // Only a settled loan is announced; showLoan() hides save for such a loan the next time it is
    // opened.
    if (contract_.loan.FinStu == 1)
        prompts().message(this, QStringLiteral("所有归还约定均以完成，合同状态变为已归还。\n"
                                               "保存后，本合同将不能再修改！"));
}

void TfrmDKEdit::appendLineClicked() {
    // The plan is built from the current terms and lines; appendLine applies the editor's values.
    runLineEditor(planAppendLine(terms(), contract_.lines, state().schedule), appendLine);
}

void TfrmDKEdit::changeLineClicked() {
    // Only the last line can be changed; the plan refuses otherwise.
    runLineEditor(planChangeLastLine(terms(), contract_.lines, state().schedule), changeLastLine);
}

// "增加" and "修改": the line editor, then the confirmed values into the lines.
void TfrmDKEdit::runLineEditor(const LineEditPlan& plan, LineEdit apply) {
    if (plan.refused()) {
        prompts().message(this, plan.refusal, PromptService::Icon::Warning);
        return;
    }
    LineEditorValues values;
    if (!AskDKYDEdit(this, plan.input, values))
        return;
    // The apply step may move the due date, so the current date is passed in and written back.
    QDate end = dtJDEnd->date();
    apply(contract_.lines, plan.input, values, end);
    dtJDEnd->setDate(end);
    refreshLines();
}

void TfrmDKEdit::deleteLineClicked() {
    // Deletion happens only in memory; it reaches the database when the contract is saved.
    const QString refusal = checkDeleteLastLine(contract_.lines);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    if (!prompts().question(this, kDeleteLastLineQuestion, PromptService::Icon::Warning))
        return;
    deleteLastLine(contract_.lines);
    refreshLines();
}

void TfrmDKEdit::adjustLineClicked(int which) {
    // The row is validated by checkAdjustLine before it is used as an index below.
    const int row = DBGridEh1->currentSourceRow();
    const QString refusal = checkAdjustLine(contract_.lines, row);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    const auto amountKind = LineAmount(which);
    // The dialog opens with the line's current amount of that kind; cancelling leaves the line
    // unchanged.
    double value = lineAmount(contract_.lines[row], amountKind);
    if (!InputAFloat(this, adjustPrompt(amountKind), kAdjustMask, value))
        return;
    adjustLine(contract_.lines[row], amountKind, value);
    refreshLines();
}

void TfrmDKEdit::changeRemarkClicked() {
    const int row = DBGridEh1->currentSourceRow();
    // No text comes back when the row is refused or the dialog is cancelled, so the row is used
    // only when a text is returned.
    if (const std::optional<QString> text = askLineRemark(this, contract_.lines, row)) {
        contract_.lines[row].Desp = *text;
        refreshLines();
    }
}

void TfrmDKEdit::clearUnpaidClicked(bool keepExtensionInterest) {
    // true keeps lines that carry extension interest; false clears every unpaid line.
    const QString& question =
        keepExtensionInterest ? kClearUnpaidWithoutExtensionQuestion : kClearUnpaidLinesQuestion;
    if (!prompts().question(this, question, PromptService::Icon::Warning))
        return;
    clearUnpaidLines(contract_.lines, keepExtensionInterest);
    refreshLines();
}

void TfrmDKEdit::leaveRepayMode() {
    repayMode_ = false;
    // Shows save again, which ensure() now treats as a normal save.
    cmdEnsure->setVisible(true);
}

void TfrmDKEdit::undoRepaymentClicked() {
    if (!prompts().question(this, kUndoRepaymentQuestion, PromptService::Icon::Warning))
        return;
    // With no repaid line there is nothing to undo, so only the totals are refreshed.
    if (lastRepaidLine(contract_.lines) < 0) {
        AutoCalc();
        return;
    }
    // The undo is announced with no line (-1) and amount 0; the chosen bank account is passed to
    // the undo.
    const PreparedPosting account =
        preparePosting(this, {PostingEvent::LoanRepaymentUndone, contract_.loan.ClientID, -1, 0});
    if (!account.proceed)
        return;
    LoanContract changed = fromInputs();
    if (!adopt(undoLastRepayment(changed, account.bankId), changed))
        return;
    leaveRepayMode();
    // Turns the button caption back from 回款确认 to save.
    cmdEnsure->setText(QStringLiteral("保存(&S)"));
}

// "回款确认(&E)": one click settles one line.
void TfrmDKEdit::repay() {
    // The credit line is checked again before settling, while the amount is still editable.
    if (creditLineRefuses())
        return;
    // The line is chosen by the schedule, not by the grid selection.
    const int row = lineToSettle(contract_.lines);
    if (row < 0) {
        prompts().message(this, kNothingToSettle);
        return;
    }
    const LoanLine& line = contract_.lines[row];
    RepaymentEntry entry;
    if (!AskDKGHEn(this, repaymentDueOf(line), entry))
        return;
    // The posting is prepared for the settled line and the amount entered before the final
    // confirmation below.
    const PreparedPosting account = preparePosting(
        this, {PostingEvent::LoanRepaid, contract_.loan.ClientID, line.ID, entry.amount});
    if (!account.proceed)
        return;
    // A full repayment asks with its fee included; any other mode asks the partial-repayment
    // question.
    const QString question = entry.mode == RepayInFull ? fullRepaymentQuestion(line, entry.fee)
                                                       : kPartialRepaymentQuestion;
    if (!prompts().question(this, question, PromptService::Icon::Warning))
        return;
    LoanContract changed = fromInputs();
    if (!adopt(recordRepayment(changed, entry, account.journal), changed))
        return;
    noticeIfSettled();
    // The dialog closes after one settled line; the next line needs the dialog opened again.
    accept();
}

void TfrmDKEdit::repayEarly() {
    const QString refusal = checkEarlyRepayment(contract_.lines);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    if (!prompts().question(this, kEarlyRepaymentQuestion, PromptService::Icon::Warning))
        return;
    const LoanTerms t = terms();
    const QDate today = QDate::currentDate();
    // The proposal is computed from the current header terms as of today.
    const EarlyRepaymentProposal proposal = proposeEarlyRepayment(t, contract_.lines, today);
    // The dialog is prefilled with the proposed principal, interest and today's date, all of which
    // the operator can change.
    EarlyRepaymentValues values{proposal.principal, proposal.interest, today};
    if (!AskTQGHEdit(this, earlyRepaymentContext(t), values.principal, values.interest, values.date,
                     proposal.keptLines))
        return;
    if (!prompts().question(this, earlyRepaymentConfirmation(values.principal + values.interest),
                            PromptService::Icon::Warning))
        return;
    // The posting names the selected line, or -1 when none is selected.
    const int current = DBGridEh1->currentSourceRow();
    const qint64 currentId = current >= 0 ? contract_.lines[current].ID : -1;
    const PreparedPosting account =
        preparePosting(this, {PostingEvent::LoanRepaidEarly, contract_.loan.ClientID, currentId,
                              values.principal + values.interest});
    if (!account.proceed)
        return;
    LoanContract changed = fromInputs();
    if (!adopt(recordEarlyRepayment(changed, proposal, values, account.journal), changed))
        return;
    // Principal left over is scheduled with the schedule buttons.
    if (contract_.loan.FinStu != 1)
        Panel4->setVisible(true);
    // Early repayment is offered once per opening; the save button leaves repay mode.
    cmdTQ->setVisible(false);
    cmdEnsure->setText(QStringLiteral("保存"));
    leaveRepayMode();
}

LoanContract TfrmDKEdit::fromInputs() const {
    // Starts from contract_, so lines, parties, lenders, attachments and the IDs set by the
    // pickers carry over; only header fields are overwritten.
    LoanContract c = contract_;
    Loan& l = c.loan;
    l.BillID = EditBillID->text().trimmed();
    l.YWYRate = numberIn(EditYWYRate).value_or(0);
    l.DLRRate = numberIn(EditDLRRate).value_or(0);
    l.OcrDate = dtRec->dateTime();
    l.JDStart = dtJDStart->date();
    l.JDEnd = dtJDEnd->date();
    l.Total = amount();
    l.LLType = cmbLLType->currentIndex();
    l.LLRate = numberIn(EditLLRate).value_or(0);
    l.LLRateYQ = numberIn(EditLLRateYQ).value_or(0);
    l.UseFor = cmbUseFor->currentText();
    l.Industry = cmbIndustry->currentText();
    l.ClientType = cmbClientType->currentText();
    l.XYXT = cmbXYXT->currentText();
    l.YWJB = cmbYWJB->currentText();
    l.DLR = cmbDLR->currentText();
    l.MortgageAssets = EditMortgageAssets->text();
    l.YQLXCalc = cmbYQLXCalc->currentIndex();
    l.StepSays = NormalizeNumberText(EditStepSays->text()).toInt();
    l.FDJX = cmbFDJX->currentIndex();
    l.SRJX = chkSRJX->isChecked() ? 1 : 0;
    // The remark is capped at 5000 characters.
    l.desp = EditDesp->toPlainText().left(5000);
    return c;
}

bool TfrmDKEdit::SaveData() {
    LoanContract changed = fromInputs();
    // Nothing is stored when the check refuses.
    const QString refusal = checkSave(changed);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return false;
    }
    PreparedPosting payout;
    // A posting is prepared only when the save pays money out. It names the selected line, or -1,
    // and the loan total. Otherwise payout stays default-constructed and its journal is passed as
    // is.
    if (savePaysOut(changed)) {
        const int row = DBGridEh1->currentSourceRow();
        payout = preparePosting(this, {PostingEvent::LoanSavedEffective, changed.loan.ClientID,
                                       row >= 0 ? changed.lines[row].ID : -1, changed.loan.Total});
        if (!payout.proceed)
            return false;
    }
    return adopt(saveLoan(changed, payout.journal), changed);
}

bool OpenDKEdit(QWidget* parent, qint64 loanId) {
    // The dialog lives on the stack and is gone when this returns; callers get only whether
    // anything was stored.
    TfrmDKEdit editor(parent);
    if (!editor.loadLoan(loanId))
        return false;
    editor.exec();
    // true once any save, repayment or undo succeeded, even if the dialog was then cancelled.
    return editor.saved();
}

bool OpenDKEditForRepay(QWidget* parent, qint64 loanId) {
    TfrmDKEdit editor(parent);
    if (!editor.loadLoan(loanId))
        return false;
    // Repay mode must be entered after loadLoan(), because it picks the line to settle from the
    // loaded lines.
    editor.enterRepayMode();
    editor.exec();
    return editor.saved();
}

}  // namespace kelvane
