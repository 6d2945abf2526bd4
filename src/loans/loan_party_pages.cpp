/*
 * Builds three editor panes, each holding a pointer to one list inside the contract and changing
 * that list in place: co-borrowers and guarantors, outside lenders, and attachment files. Every
 * action edits the list first and then calls refreshRows, which rebuilds the whole grid from the
 * list, so the grid keeps no state of its own beyond its current row. selectedRow maps the grid's
 * current row back to a list index, and every deletion asks for confirmation first. In the lender
 * grid only the amount column can be edited; a changed cell is parsed back into the list and the
 * grid is redrawn from it.
 */
#include "loans/loan_party_pages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "financing/financing_store.h"
#include "financing/lender_register.h"
#include "financing/lender_window.h"
#include "frame/data_module.h"
#include "frame/desktop.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "loans/loan_parties.h"
#include "loans/party_dialog.h"
#include "parties/borrower_store.h"
#include "parties/client_list.h"
#include "parties/image_capture_dialog.h"

namespace kelvane {

namespace {

QLabel* banner(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: blue"));
    return label;
}

// Each cell gets a new item; setItem deletes any item already at that position, so repeated
// refreshes do not pile up items.
void setRow(QTableWidget* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// Index of the selected row within the list, or -1.
int selectedRow(const QTableWidget* grid, qsizetype count) {
    const int row = grid->currentRow();
    // Guards against a current row left over after the list shrank: with current row 3 and a list
    // of 3 entries, the result is -1.
    return row >= 0 && row < count ? row : -1;
}

}  // namespace

// The grid starts empty; the owner must call refreshRows once the list holds the loaded rows.
LoanPartiesPage::LoanPartiesPage(QList<LoanParty>* parties, QWidget* parent)
    : QWidget(parent), parties_(parties) {
    setObjectName(QStringLiteral("TabSheet2"));
    DBGridEh3 = readOnlyGrid(
        this, QStringLiteral("DBGridEh3"),
        {QStringLiteral("类别"), QStringLiteral("姓名"), QStringLiteral("证件号码"),
         QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("工作单位")});
    DBGridEh3->horizontalHeader()->setStretchLastSection(true);
    auto* add = namedButton(this, QStringLiteral("cmdAddUser"), QStringLiteral("增加人员"));
    // The grid is redrawn only when EditADKUser returns true.
    connect(add, &QPushButton::clicked, this, [this] {
        if (EditADKUser(window(), *parties_, 0))
            refreshRows();
    });
    QToolButton* pick = speedButton(this, QStringLiteral("SpeedButton5"));
    pick->setToolTip(QStringLiteral("从借款人资料中选择"));
    connect(pick, &QToolButton::clicked, this, &LoanPartiesPage::pickBorrower);
    auto* edit = namedButton(this, QStringLiteral("cmdEditUser"), QStringLiteral("修改人员"));
    connect(edit, &QPushButton::clicked, this, &LoanPartiesPage::editRow);
    auto* remove = namedButton(this, QStringLiteral("cmdDelUser"), QStringLiteral("删除人员"));
    connect(remove, &QPushButton::clicked, this, &LoanPartiesPage::deleteRow);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(pick);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner(this, QStringLiteral("  "
                                                  "当有多个借款人，或存在1个或多个担保人的时候，在"
                                                  "这里录入信息(主要用于合同文书自动生成)")));
    layout->addWidget(DBGridEh3, 1);
    layout->addLayout(buttons);
}

void LoanPartiesPage::refreshRows() {
    // Setting the row count from the list first also drops the trailing grid row after a deletion.
    DBGridEh3->setRowCount(int(parties_->size()));
    for (int i = 0; i < parties_->size(); ++i) {
        const LoanParty& p = parties_->at(i);
        setRow(DBGridEh3, i,
               {p.UType == 1 ? QStringLiteral("担保人") : QStringLiteral("借款人"), p.Name,
                p.SFCode, p.Tele, p.Address, p.Company});
    }
}

void LoanPartiesPage::pickBorrower() {
    // Cancelling the picker adds nothing; a pick appends a co-borrower built from that borrower's
    // record.
    if (const auto picked = SelectAClient(window(), false)) {
        parties_->append(coBorrowerFrom(DM().db(), picked->id, picked->name));
        refreshRows();
    }
}

void LoanPartiesPage::editRow() {
    const int row = selectedRow(DBGridEh3, parties_->size());
    // With no valid row the dialog is never opened, because of the short-circuit.
    if (row >= 0 && EditADKUser(window(), *parties_, 1, row))
        refreshRows();
}

void LoanPartiesPage::deleteRow() {
    const int row = selectedRow(DBGridEh3, parties_->size());
    // With no selection the prompt is skipped, and declining it leaves the list as it was.
    if (row < 0 || !prompts().question(window(), QStringLiteral("您确认删除选定借款/担保人吗？"),
                                       PromptService::Icon::Warning))
        return;
    parties_->removeAt(row);
    refreshRows();
}

// As with the parties page, the grid stays empty until the owner calls refreshRows.
OutsideLendersPage::OutsideLendersPage(QList<OutsideLender>* lenders, QWidget* parent)
    : QWidget(parent), lenders_(lenders) {
    setObjectName(QStringLiteral("TabSheet3"));
    DBGridEh4 = readOnlyGrid(
        this, QStringLiteral("DBGridEh4"),
        {QStringLiteral("出借人姓名/名称"), QStringLiteral("出借金额"), QStringLiteral("证件号码"),
         QStringLiteral("联系手机"), QStringLiteral("联系电话"), QStringLiteral("联系地址"),
         QStringLiteral("工作单位")});
    DBGridEh4->horizontalHeader()->setStretchLastSection(true);
    // The amount is the one column typed into.
    DBGridEh4->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // cellChanged fires for every setItem as well as for typing, which is why refreshRows blocks
    // this grid's signals while it fills.
    connect(DBGridEh4, &QTableWidget::cellChanged, this, &OutsideLendersPage::amountEdited);
    lblFooter = namedLabel(this, QStringLiteral("lblFooter"));
    auto* add = namedButton(this, QStringLiteral("Button17"), QStringLiteral("增加出借人"));
    connect(add, &QPushButton::clicked, this, &OutsideLendersPage::addLender);
    auto* remove = namedButton(this, QStringLiteral("Button19"), QStringLiteral("删除出借人"));
    connect(remove, &QPushButton::clicked, this, &OutsideLendersPage::deleteRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblFooter);
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        banner(this, QStringLiteral(" 当本单位只作为中介收取手续费，而不参与具体资金运做的时候，"
                                    "才录入资金出借人信息(主要用于合同文书自动生成)。")));
    layout->addWidget(DBGridEh4, 1);
    layout->addLayout(buttons);
}

void OutsideLendersPage::refreshRows() {
    // Without the blocker, each setItem below would fire cellChanged, call amountEdited, and
    // recurse back into refreshRows.
    const QSignalBlocker quiet(DBGridEh4);
    DBGridEh4->setRowCount(int(lenders_->size()));
    for (int i = 0; i < lenders_->size(); ++i) {
        const OutsideLender& l = lenders_->at(i);
        setRow(DBGridEh4, i,
               {l.Name, moneyText(l.Total), l.SFCode, l.MobileCode, l.Tele, l.Address, l.Company});
        // Every column except the amount (column 1) is made read-only, so the edit triggers set in
        // the constructor reach only the amount.
        for (int c = 0; c < DBGridEh4->columnCount(); ++c)
            if (c != 1)
                DBGridEh4->item(i, c)->setFlags(DBGridEh4->item(i, c)->flags() &
                                                ~Qt::ItemIsEditable);
    }
    showFooter();
}

void OutsideLendersPage::amountEdited(int row, int column) {
    // Only the amount column of a row that exists in the list is taken.
    if (column != 1 || row < 0 || row >= lenders_->size())
        return;
    bool ok = false;
    const double total = DBGridEh4->item(row, column)->text().trimmed().toDouble(&ok);
    // Text that does not parse, or a negative number, leaves Total unchanged. The refresh then
    // rewrites the cell from the list, so typing -5 over 100 puts 100 back.
    if (ok && total >= 0)
        (*lenders_)[row].Total = total;
    // The redraw also recomputes the footer sum, so the footer shows the amount just entered.
    refreshRows();
}

void OutsideLendersPage::addLender() {
    const std::optional<PickedLender> picked = SelectAProvider(window());
    if (!picked)
        return;
    // A picked lender that cannot be loaded adds nothing and shows no message.
    const std::optional<Lender> lender = FinancingStore(DM().db()).loadLender(picked->id);
    if (!lender)
        return;
    lenders_->append(outsideLenderOf(*lender));
    refreshRows();
}

void OutsideLendersPage::deleteRow() {
    const int row = selectedRow(DBGridEh4, lenders_->size());
    if (row < 0 || !prompts().question(window(), QStringLiteral("您确认删除选定出借人吗？"),
                                       PromptService::Icon::Warning))
        return;
    lenders_->removeAt(row);
    refreshRows();
}

void OutsideLendersPage::showFooter() {
    // The sum is taken from the list, not the grid, so it always matches the stored amounts; for
    // example, lenders of 1000 and 2500.5 give a count of 2 and a total of 3500.5 before
    // formatting.
    double sum = 0;
    for (const OutsideLender& l : *lenders_)
        sum += l.Total;
    lblFooter->setText(QStringLiteral("合计%1家    出借金额合计：%2")
                           .arg(lenders_->size())
                           .arg(formatNumber(sum, QStringLiteral("0.00"))));
}

ContractAttachmentsBox::ContractAttachmentsBox(QList<LoanAttachment>* attachments,
                                               const QString& title, QWidget* parent)
    : QGroupBox(title, parent), attachments_(attachments) {
    setObjectName(QStringLiteral("GroupBox3"));
    DBGridEh2 = readOnlyGrid(this, QStringLiteral("DBGridEh2"),
                             {QStringLiteral("附件名称"), QStringLiteral("附件类型")});
    DBGridEh2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(DBGridEh2, &QTableWidget::cellDoubleClicked, this, &ContractAttachmentsBox::openFile);
    // A table of object name, caption and member function drives four buttons. Each is placed at
    // row i/2 and column i%2, so the fourth button (i = 3) lands at row 1, column 1.
    const struct {
        const char* name;
        const char* caption;
        void (ContractAttachmentsBox::*action)();
    } actions[] = {{"Button8", "新增文档", &ContractAttachmentsBox::addFile},
                   {"Button9", "目录导入", &ContractAttachmentsBox::importFolder},
                   {"cmdEdit", "查看/修改(&E)", &ContractAttachmentsBox::openFile},
                   {"cmdDelete", "删除(&D)", &ContractAttachmentsBox::deleteRow}};
    auto* buttons = new QGridLayout;
    int i = 0;
    for (const auto& a : actions) {
        QPushButton* b = namedButton(this, QLatin1String(a.name), QString::fromUtf8(a.caption));
        connect(b, &QPushButton::clicked, this, a.action);
        buttons->addWidget(b, i / 2, i % 2);
        ++i;
    }
    QPushButton* scan = namedButton(this, QStringLiteral("Button15"), QStringLiteral("证件扫描"));
    // An empty stored name adds no row.
    connect(scan, &QPushButton::clicked, this, [this] {
        const QString stored = scanIdentityDocument(window());
        if (!stored.isEmpty())
            addScan(stored);
    });
    // Placed at row 2, column 0, below the four buttons from the table.
    buttons->addWidget(scan, 2, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(DBGridEh2, 1);
    layout->addLayout(buttons);
}

void ContractAttachmentsBox::refreshRows() {
    // This grid has no cellChanged connection, so unlike the lender grid it needs no signal
    // blocker.
    DBGridEh2->setRowCount(int(attachments_->size()));
    for (int i = 0; i < attachments_->size(); ++i)
        setRow(DBGridEh2, i, {attachments_->at(i).FJName, attachments_->at(i).ExdNAME});
}

void ContractAttachmentsBox::addScan(const QString& fileName) {
    attachments_->append(scannedAttachment(fileName));
    refreshRows();
}

void ContractAttachmentsBox::addFile() {
    const QString source = prompts().openFile(window(), QStringLiteral("选择附件文件"),
                                              QStringLiteral("所有文件(*.*)"));
    if (source.isEmpty())
        return;
    // The copy's name is made from the current time, so copying the same source twice gives two
    // separate rows.
    const auto file = copyLoanAttachment(source, QDateTime::currentDateTime());
    if (!file) {
        prompts().message(window(), QStringLiteral("复制选定的文件失败！"),
                          PromptService::Icon::Error);
        return;
    }
    attachments_->append(*file);
    refreshRows();
}

void ContractAttachmentsBox::importFolder() {
    const QString folder = prompts().folder(window(), QStringLiteral("选择要导入的目录："));
    if (folder.isEmpty())
        return;
    // Appends whatever importLoanAttachments returned, which may be nothing.
    attachments_->append(importLoanAttachments(folder, QDateTime::currentDateTime()));
    refreshRows();
}

void ContractAttachmentsBox::openFile() {
    const int row = selectedRow(DBGridEh2, attachments_->size());
    if (row < 0)
        return;
    // An empty path from attachmentPath launches no program.
    const QString path = attachmentPath(attachments_->at(row).FileName);
    if (!path.isEmpty())
        openWithDefaultProgram(path);
}

void ContractAttachmentsBox::deleteRow() {
    const int row = selectedRow(DBGridEh2, attachments_->size());
    if (row < 0 || !prompts().question(window(), QStringLiteral("您确认删除选定的附件吗？"),
                                       PromptService::Icon::Warning))
        return;
    // Only the list row is removed; the file copied into DB/ is not touched here.
    attachments_->removeAt(row);
    refreshRows();
}

}  // namespace kelvane
