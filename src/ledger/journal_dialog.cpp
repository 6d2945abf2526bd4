/*
 * Collects the two accounts of one money movement and builds its journal record. Our account can
 * only be set through the account picker, opened by the button or by a double click on any of its
 * three fields; the picker also stores the account key in bankId_. The counterpart's fields can be
 * typed, filled from the party's earlier journal lines shown in a pop-up table, or filled from the
 * party's own record when it has none. ensure refuses to close until an account was picked, then
 * fills record_, which AskXJLS returns after exec.
 */
#include "ledger/journal_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "ledger/bank_list.h"
#include "ledger/counterpart_accounts.h"

namespace kelvane {

namespace {

// An empty text is kept as a single space, as the journal's readers expect.
QString spaceIfEmpty(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// A group of an account's bank, number and holder, the picker button beside the bank.
QGroupBox* accountGroup(const QString& title, QLineEdit* bank, QToolButton* pick, QLineEdit* number,
                        QLineEdit* holder) {
    // The box is parented to the fields' parent so it lives with the dialog; adding the widgets to
    // its grid moves them into it.
    auto* box = new QGroupBox(title, bank->parentWidget());
    auto* grid = new QGridLayout(box);
    const QString labels[] = {QStringLiteral("开户银行"), QStringLiteral("银行帐号"),
                              QStringLiteral("开户人")};
    QLineEdit* fields[] = {bank, number, holder};
    // Row 0 holds the bank, so the picker button sits beside it in column 2.
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(labels[row], box), row, 0);
        grid->addWidget(fields[row], row, 1);
    }
    grid->addWidget(pick, 0, 2);
    return box;
}

}  // namespace

TfrmXJLS::TfrmXJLS(int billType, qint64 partyId, qint64 mainId, double amount, QWidget* parent)
    : QDialog(parent), partyId_(partyId), mainId_(mainId) {
    setObjectName(QStringLiteral("TfrmXJLS"));
    setWindowTitle(QStringLiteral("现金流水记录"));
    applyProgramFont(this);

    cmbYWType = new QComboBox(this);
    cmbYWType->setObjectName(QStringLiteral("cmbYWType"));
    cmbYWType->addItems({QStringLiteral("外放贷款"), QStringLiteral("贷款归还"),
                         QStringLiteral("融资收款"), QStringLiteral("融资付息")});
    // The type comes from the caller and cannot be changed. Its index is later stored as BillType,
    // so the items must stay in type order 0 to 3.
    cmbYWType->setCurrentIndex(billType);
    cmbYWType->setEnabled(false);
    Label12 = new QLabel(journalPartyCaption(billType, partyId), this);
    Label12->setObjectName(QStringLiteral("Label12"));

    EditBankName = namedEdit(this, "EditBankName", 32767, true);
    EditBankNo = namedEdit(this, "EditBankNo", 32767, true);
    EditBankKRH = namedEdit(this, "EditBankKRH", 32767, true);
    // These three fields are filtered so that a double click on any of them opens the picker.
    for (QLineEdit* e : {EditBankName, EditBankNo, EditBankKRH})
        e->installEventFilter(this);
    SpeedButton1 = speedButton(this, "SpeedButton1");
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmXJLS::pickAccount);

    EditTgtBankName = namedEdit(this, "EditTgtBankName");
    EditTgtBankNo = namedEdit(this, "EditTgtBankNo");
    EditTgtBankKRH = namedEdit(this, "EditTgtBankKRH");
    SpeedButton2 = speedButton(this, "SpeedButton2");
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmXJLS::showCounterparts);
    // The history is read once here; the pop-up list does not change while the dialog is open.
    history_ = counterpartHistory(billType, partyId);

    gridTgtHistory = new QTableWidget(0, 3, this);
    gridTgtHistory->setObjectName(QStringLiteral("gridTgtHistory"));
    gridTgtHistory->setHorizontalHeaderLabels(
        {QStringLiteral("开户银行"), QStringLiteral("银行帐号"), QStringLiteral("开户人")});
    gridTgtHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridTgtHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridTgtHistory->verticalHeader()->hide();
    gridTgtHistory->horizontalHeader()->setStretchLastSection(true);
    gridTgtHistory->hide();
    // The table is filtered so it can be hidden when the mouse leaves it.
    gridTgtHistory->installEventFilter(this);
    // A row is taken when the mouse is released on it.
    connect(gridTgtHistory, &QTableWidget::cellClicked, this,
            [this](int row, int) { takeCounterpart(row); });

    EditTotal = namedEdit(this, "EditTotal", 32767, true);
    // The amount is only displayed; ensure does not copy it into the record.
    EditTotal->setText(formatNumber(amount, QStringLiteral("0.00")));
    EditDesp = namedEdit(this, "EditDesp");

    QGroupBox* ours = accountGroup(QStringLiteral("我方银行帐号详情："), EditBankName, SpeedButton1,
                                   EditBankNo, EditBankKRH);
    QGroupBox* theirs = accountGroup(QStringLiteral("借款人/出借人>银行帐号详情："),
                                     EditTgtBankName, SpeedButton2, EditTgtBankNo, EditTgtBankKRH);
    // The history table takes the row under the three fields and spans all three columns.
    static_cast<QGridLayout*>(theirs->layout())->addWidget(gridTgtHistory, 3, 0, 1, 3);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("业务类型"), this), 0, 0);
    top->addWidget(cmbYWType, 0, 1);
    top->addWidget(Label12, 0, 2);
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("发生金额"), this), 0, 0);
    bottom->addWidget(EditTotal, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("备    注"), this), 1, 0);
    bottom->addWidget(EditDesp, 1, 1);

    QPushButton* ok = namedButton(this, "cmdEnsure", QStringLiteral("确认"));
    connect(ok, &QPushButton::clicked, this, &TfrmXJLS::ensure);
    QPushButton* cancel = namedButton(this, "cmdCancel", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ours);
    layout->addWidget(theirs);
    layout->addLayout(bottom);
    layout->addLayout(buttonRow({ok, cancel}));
}

bool TfrmXJLS::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the table hides it. A double click on any other watched widget, which can only be
    // one of our three fields, opens the picker and is consumed.
    if (watched == gridTgtHistory && event->type() == QEvent::Leave) {
        gridTgtHistory->hide();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched != gridTgtHistory) {
        pickAccount();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmXJLS::pickAccount() {
    qint64 id = -1;
    // bankId_ changes only on a pick, so cancelling the picker keeps an earlier choice.
    if (SelectABankInto(this, &id, EditBankName, EditBankNo, EditBankKRH))
        bankId_ = id;
}

void TfrmXJLS::showCounterparts() {
    // With no earlier lines, the party's own account fills the fields directly and no list is
    // shown.
    if (history_.isEmpty()) {
        const CounterpartAccount own = partyRecordAccount(cmbYWType->currentIndex(), partyId_);
        EditTgtBankName->setText(own.bankName);
        EditTgtBankNo->setText(own.bankNo);
        EditTgtBankKRH->setText(own.holder);
        return;
    }
    // The table is rebuilt from history_ each time it is shown.
    gridTgtHistory->setRowCount(int(history_.size()));
    for (int r = 0; r < history_.size(); ++r) {
        const CounterpartAccount& a = history_.at(r);
        gridTgtHistory->setItem(r, 0, new QTableWidgetItem(a.bankName));
        gridTgtHistory->setItem(r, 1, new QTableWidgetItem(a.bankNo));
        gridTgtHistory->setItem(r, 2, new QTableWidgetItem(a.holder));
    }
    gridTgtHistory->show();
}

void TfrmXJLS::takeCounterpart(int row) {
    // Any row outside history_ is ignored.
    if (row < 0 || row >= history_.size())
        return;
    const CounterpartAccount& a = history_.at(row);
    EditTgtBankName->setText(a.bankName);
    EditTgtBankNo->setText(a.bankNo);
    EditTgtBankKRH->setText(a.holder);
    gridTgtHistory->hide();
}

void TfrmXJLS::ensure() {
    // Without a picked account nothing is recorded, and the dialog stays open.
    if (bankId_ < 0) {
        prompts().message(this, QStringLiteral("我方发生银行务必选择！\n如果无法选择数据，请先在["
                                               "基本信息\\银行帐号]中录入银行帐号！"));
        return;
    }
    XJPostRecord& r = record_;
    r.BillType = cmbYWType->currentIndex();
    r.BankID = bankId_;
    // The bank name is taken as it stands, while the other texts pass through spaceIfEmpty.
    r.BankName = EditBankName->text();
    r.BankNo = spaceIfEmpty(EditBankNo->text());
    r.BankKRH = spaceIfEmpty(EditBankKRH->text());
    r.TgtBankName = spaceIfEmpty(EditTgtBankName->text());
    r.TgtBankNo = spaceIfEmpty(EditTgtBankNo->text());
    r.TgtBankKRH = spaceIfEmpty(EditTgtBankKRH->text());
    r.Desp = spaceIfEmpty(EditDesp->text());
    r.PartyID = partyId_;
    r.MainID = mainId_;
    accept();
}

std::optional<XJPostRecord> AskXJLS(QWidget* parent, int billType, qint64 partyId, qint64 mainId,
                                    double amount) {
    TfrmXJLS dialog(billType, partyId, mainId, amount, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The record is copied out before the dialog goes out of scope.
    return dialog.record();
}

}  // namespace kelvane
