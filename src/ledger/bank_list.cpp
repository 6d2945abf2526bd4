/*
 * Shows the accounts in a table for two uses. In maintenance, Add, Edit and Delete open the editor
 * or remove a row. In picking, only Select is shown, and the chosen row's key and bank name are
 * kept for the caller. BankListModel holds a copy of the rows read by loadList; each action finds
 * its row through currentRow and calls loadList again after a change. Double click and Enter both
 * go through activateRow, which picks or edits depending on the mode.
 */
#include "ledger/bank_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "ledger/bank_accounts.h"
#include "ledger/bank_editor.h"

namespace kelvane {

namespace {

// Order of the table columns; ColumnCount must stay last, since columnCount returns it as the
// number of columns.
enum Column { ColBankName, ColBankNo, ColKHRName, ColUseStu, ColumnCount };

// Enter on a row does what a double click does.
class EnterActivates : public QObject {
  public:
    EnterActivates(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

  protected:
    // Return and Enter are consumed here so the table never handles them itself; every other event
    // continues as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

}  // namespace

// A full reset tells the view that every row changed, so earlier indexes and selections are
// dropped.
void BankListModel::setBanks(const QList<TBank>& banks) {
    beginResetModel();
    banks_ = banks;
    endResetModel();
}

int BankListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has children.
    return parent.isValid() ? 0 : int(banks_.size());
}

int BankListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BankListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const TBank& b = banks_.at(index.row());
    switch (index.column()) {
        case ColBankName:
            return b.BankName;
        case ColBankNo:
            return b.BankNo;
        case ColKHRName:
            return b.KHRName;
        case ColUseStu:
            // UseStu 1 reads as disabled and anything else as enabled, the same rule the editor
            // uses for its combo.
            return b.UseStu == 1 ? QStringLiteral("禁用") : QStringLiteral("启用");
        default:
            return QVariant();
    }
}

QVariant BankListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
        case ColBankName:
            return QStringLiteral("开户银行");
        case ColBankNo:
            return QStringLiteral("银行帐号");
        case ColKHRName:
            return QStringLiteral("开户人");
        case ColUseStu:
            return QStringLiteral("启用状态");
        default:
            return QVariant();
    }
}

TfrmJKBank::TfrmJKBank(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
    setObjectName(QStringLiteral("TfrmJKBank"));
    setWindowTitle(QStringLiteral("开户银行基本信息"));
    applyProgramFont(this);
    resize(640, 420);

    model_ = new BankListModel(this);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(model_);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->verticalHeader()->hide();
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TfrmJKBank::activateRow);
    // The filter is a child of the dialog, so it is deleted along with it.
    DBGridEh1->installEventFilter(new EnterActivates(this, [this] { activateRow(); }));

    chkIncludeNoUse = new QCheckBox(QStringLiteral("含禁用银行帐号"), this);
    chkIncludeNoUse->setObjectName(QStringLiteral("chkIncludeNoUse"));
    // Toggling the check box rereads the list at once, with or without the disabled accounts.
    connect(chkIncludeNoUse, &QCheckBox::clicked, this, &TfrmJKBank::loadList);

    auto button = [this](const char* name, const QString& caption, void (TfrmJKBank::*slot)()) {
        QPushButton* b = namedButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    const bool picking = mode_ == Mode::Pick;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkIncludeNoUse);
    buttons->addStretch();
    buttons->addWidget(button("cmdAdd", QStringLiteral("新增(&A)"), &TfrmJKBank::addBank));
    buttons->addWidget(button("cmdEdit", QStringLiteral("修改(&E)"), &TfrmJKBank::editBank));
    buttons->addWidget(button("cmdDelete", QStringLiteral("删除(&D)"), &TfrmJKBank::deleteBank));
    buttons->addWidget(button("cmdSelect", QStringLiteral("选中(&S)"), &TfrmJKBank::pickBank));
    buttons->addWidget(button("cmdExit", QStringLiteral("退出(&X)"), &TfrmJKBank::reject));
    // Buttons are found again by the object names namedButton gave them. Pick mode shows only
    // Select; maintenance mode shows every button except Select.
    for (const char* name : {"cmdAdd", "cmdEdit", "cmdDelete"})
        findChild<QPushButton*>(QLatin1String(name))->setVisible(!picking);
    findChild<QPushButton*>(QStringLiteral("cmdSelect"))->setVisible(picking);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    layout->addLayout(buttons);
}

bool TfrmJKBank::loadList() {
    QList<TBank> banks;
    if (!readBanks(chkIncludeNoUse->isChecked(), banks)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    model_->setBanks(banks);
    // Row 0 is selected after each read, so an edit or delete returns the cursor to the top of the
    // list.
    if (!banks.isEmpty())
        DBGridEh1->selectRow(0);
    return true;
}

int TfrmJKBank::currentRow() const {
    const QModelIndex i = DBGridEh1->currentIndex();
    // With no current index, the first row is used. The result is −1 only when the list is empty,
    // which each caller checks before touching the model.
    return i.isValid() ? i.row() : (model_->rowCount() > 0 ? 0 : -1);
}

void TfrmJKBank::activateRow() {
    if (mode_ == Mode::Pick)
        pickBank();
    else
        editBank();
}

void TfrmJKBank::addBank() {
    if (EditABank(this, -1))
        loadList();
}

void TfrmJKBank::editBank() {
    const int row = currentRow();
    if (row < 0) {
        prompts().message(this, QStringLiteral("没有可修改的记录！"));
        return;
    }
    // The list is reread only when the editor reports a save.
    if (EditABank(this, model_->bank(row).ID))
        loadList();
}

void TfrmJKBank::deleteBank() {
    const int row = currentRow();
    if (row < 0)
        return;
    const qint64 id = model_->bank(row).ID;
    // The ledger check comes before the confirmation, so an account with postings is refused
    // without asking.
    switch (bankDeletion(id)) {
        case BankDeletion::HasLedger:
            prompts().message(
                this,
                QStringLiteral("该银行已经有帐务数据产生，不能直接删除，您只能修改该银行的名称"));
            return;
        case BankDeletion::CheckFailed:
            prompts().message(
                this, QStringLiteral("删除银行资料发生错误，可能该银行资料已经被使用！不能删除"),
                PromptService::Icon::Error);
            return;
        case BankDeletion::Allowed:
            break;
    }
    if (!prompts().question(this, QStringLiteral("您确认删除选定银行资料吗？"),
                            PromptService::Icon::Warning))
        return;
    // The name is qualified because, inside this class, the member deleteBank hides the free
    // function of the same name.
    if (!kelvane::deleteBank(id))
        prompts().message(this, QStringLiteral("删除数据发生错误！"), PromptService::Icon::Error);
    // The list is reread whether or not the delete succeeded.
    loadList();
}

void TfrmJKBank::pickBank() {
    const int row = currentRow();
    if (row < 0)
        return;
    // Key and name are stored before accept, because the caller reads them through pickedId and
    // pickedName after exec returns.
    pickedId_ = model_->bank(row).ID;
    pickedName_ = model_->bank(row).BankName;
    accept();
}

void ShowBankList(QWidget* parent) {
    TfrmJKBank window(TfrmJKBank::Mode::Maintain, parent);
    // A failed read shows its message inside loadList, and the window is then not opened.
    if (window.loadList())
        window.exec();
}

bool SelectABank(QWidget* parent, qint64* id, QString* bankName) {
    TfrmJKBank window(TfrmJKBank::Mode::Pick, parent);
    if (!window.loadList() || window.exec() != QDialog::Accepted)
        return false;
    // Either out-parameter may be null when the caller needs only one of the values.
    if (id)
        *id = window.pickedId();
    if (bankName)
        *bankName = window.pickedName();
    return true;
}

bool SelectABankInto(QWidget* parent, qint64* id, QLineEdit* bankName, QLineEdit* bankNo,
                     QLineEdit* holder) {
    qint64 picked = -1;
    QString name;
    if (!SelectABank(parent, &picked, &name))
        return false;
    TBank bank;
    bool found = false;
    // The picked account is read again for its number and holder; the bank name comes from the
    // list row.
    readBank(picked, bank, found);
    bankName->setText(name);
    bankNo->setText(bank.BankNo);
    holder->setText(bank.KHRName);
    if (id)
        *id = picked;
    return true;
}

}  // namespace kelvane
