/*
 * Edits one scoring item: its name, its remarks and a grid of option rows, each with a name, a
 * lowest score and a highest score. FormShow loads the record into item_ and fills the grid from
 * its Detail text. Picking a grid row copies that row into the three line edits below the grid,
 * and the row buttons write those edits back, add a row, delete a row or reorder rows. save reads
 * the grid back, checks every row, stores the rows as Detail text and accepts the dialog only
 * after the database update succeeds.
 */
#include "credit/scoring_item_editor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// Whole numbers, a leading minus allowed.
void wholeNumberKeys(QLineEdit* edit) {
    // The pattern also accepts an empty text and a lone "-", so a score field can still hold a
    // non-number; optionProblem catches that at save.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
}

QTableWidgetItem* textCell(const QString& text) {
    return new QTableWidgetItem(text);
}

// A row with a name needs both scores; an empty row may stay.
QString optionProblem(const QList<ScoreOption>& options) {
    for (int i = 0; i < options.size(); ++i) {
        const ScoreOption& o = options.at(i);
        bool lowOk = false;
        bool highOk = false;
        // toInt fails on "", on "-" and on values outside int, so such a score counts as missing.
        o.low.toInt(&lowOk);
        o.high.toInt(&highOk);
        // Rows that isBlank() reports as blank are skipped. Any other row needs a non-blank name
        // and two numbers. The message counts rows from 1, so a named third row with an empty
        // lowest score reports row 3.
        if (!o.isBlank() && (o.name.trimmed().isEmpty() || !lowOk || !highOk))
            return QStringLiteral("第%1行评分标准不完整：指标、最低计分和最高计分都必须输入！")
                .arg(i + 1);
    }
    return QString();
}

}  // namespace

TfrmEditAXYClassBase::TfrmEditAXYClassBase(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmEditAXYClassBase"));
    setWindowTitle(QStringLiteral("修改信用评分项目信息"));
    applyProgramFont(this);

    EditTypeName = namedEdit(this, QStringLiteral("EditTypeName"), 50);
    EditDesp = namedEdit(this, QStringLiteral("EditDesp"), 200);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称"), EditTypeName);
    form->addRow(QStringLiteral("备    注"), EditDesp);

    DBGridDetail = new QTableWidget(0, 3, this);
    DBGridDetail->setObjectName(QStringLiteral("DBGridDetail"));
    DBGridDetail->setHorizontalHeaderLabels(
        {QStringLiteral("指标"), QStringLiteral("最低计分"), QStringLiteral("最高计分")});
    // Cells cannot be typed into; they change only through updateRow, which is why values travel
    // through the line edits.
    DBGridDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridDetail->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    EditItemName = namedEdit(this, QStringLiteral("EditItemName"), 50);
    EditMinQty = namedEdit(this, QStringLiteral("EditMinQty"), 20);
    EditMaxQty = namedEdit(this, QStringLiteral("EditMaxQty"), 20);
    wholeNumberKeys(EditMinQty);
    wholeNumberKeys(EditMaxQty);
    auto* rowInputs = new QHBoxLayout;
    rowInputs->addWidget(new QLabel(QStringLiteral("项目"), this));
    rowInputs->addWidget(EditItemName, 2);
    rowInputs->addWidget(new QLabel(QStringLiteral("最小分数"), this));
    rowInputs->addWidget(EditMinQty, 1);
    rowInputs->addWidget(new QLabel(QStringLiteral("最大分数"), this));
    rowInputs->addWidget(EditMaxQty, 1);

    const struct {
        const char* name;
        const char* caption;
        std::function<void()> run;
    } rowButtons[] = {{"cmdUpdate", "更新", [this] { updateRow(); }},
                      {"cmdAddRow", "增加行", [this] { addRow(); }},
                      {"cmdDelRow", "删除行", [this] { deleteRow(); }},
                      {"cmdUp", "上移", [this] { moveRow(-1); }},
                      {"cmdDown", "下移", [this] { moveRow(1); }}};
    auto* rowButtonLayout = new QHBoxLayout;
    for (const auto& b : rowButtons) {
        QPushButton* button =
            namedButton(this, QLatin1String(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.run);
        rowButtonLayout->addWidget(button);
    }
    rowButtonLayout->addStretch();

    auto* options = new QGroupBox(QStringLiteral("评分标准"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(DBGridDetail, 1);
    optionsLayout->addLayout(rowInputs);
    optionsLayout->addLayout(rowButtonLayout);

    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("保存(&S)"), QStringLiteral("取消(&X)"));
    buttons.ok->setObjectName(QStringLiteral("cmdSave"));
    // With Save not the default button, pressing Enter in a line edit does not save the whole
    // item.
    buttons.ok->setAutoDefault(false);
    buttons.ok->setDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(options, 1);
    layout->addLayout(buttons.row);
    resize(620, 520);
    keepWithinScreen(this);

    connect(buttons.ok, &QPushButton::clicked, this, &TfrmEditAXYClassBase::save);
    connect(DBGridDetail, &QTableWidget::itemSelectionChanged, this,
            &TfrmEditAXYClassBase::rowChosen);
    // Leaving the highest score empty after typing the lowest makes the option a fixed score:
    // lowest 5 gives highest 5.
    connect(EditMinQty, &QLineEdit::editingFinished, this, [this] {
        if (EditMaxQty->text().isEmpty())
            EditMaxQty->setText(EditMinQty->text());
    });
}

bool TfrmEditAXYClassBase::FormShow(const QString& code) {
    QString error;
    // loadScoringItem fills error only when the query fails, but an unknown code also returns
    // nullopt; both cases show the same message.
    const std::optional<ScoringItem> item = loadScoringItem(DM().db(), code, &error);
    if (!item) {
        prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    // The full record is kept so that save changes only the name, remarks and Detail, while
    // TypeCode stays the key of the update.
    item_ = *item;
    EditTypeName->setText(item_.TypeName);
    EditDesp->setText(item_.Desp);
    showOptions(parseScoreOptions(item_.Detail));
    return true;
}

void TfrmEditAXYClassBase::showOptions(const QList<ScoreOption>& options) {
    // The grid always has a row to edit, empty when the item has no option.
    const QList<ScoreOption> rows = options.isEmpty() ? QList<ScoreOption>{{}} : options;
    DBGridDetail->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        DBGridDetail->setItem(r, 0, textCell(rows.at(r).name));
        DBGridDetail->setItem(r, 1, textCell(rows.at(r).low));
        DBGridDetail->setItem(r, 2, textCell(rows.at(r).high));
    }
    // Selecting a row fires itemSelectionChanged, so rowChosen refills the line edits from the
    // first row.
    DBGridDetail->selectRow(0);
}

QList<ScoreOption> TfrmEditAXYClassBase::options() const {
    QList<ScoreOption> rows;
    for (int r = 0; r < DBGridDetail->rowCount(); ++r) {
        const auto text = [this, r](int c) {
            return DBGridDetail->item(r, c) ? DBGridDetail->item(r, c)->text() : QString();
        };
        rows.append({text(0), text(1), text(2)});
    }
    return rows;
}

void TfrmEditAXYClassBase::rowChosen() {
    const int r = DBGridDetail->currentRow();
    if (r < 0)
        return;
    const ScoreOption o = options().value(r);
    EditItemName->setText(o.name);
    EditMinQty->setText(o.low);
    EditMaxQty->setText(o.high);
}

void TfrmEditAXYClassBase::updateRow() {
    const int r = DBGridDetail->currentRow();
    if (r < 0)
        return;
    // The same fallback as after editing the lowest score, for when Update is pressed without
    // leaving that field.
    if (EditMaxQty->text().isEmpty())
        EditMaxQty->setText(EditMinQty->text());
    // The name goes through storableOptionName, so a comma or line break in it cannot split the
    // row when Detail is written.
    DBGridDetail->item(r, 0)->setText(storableOptionName(EditItemName->text()));
    DBGridDetail->item(r, 1)->setText(EditMinQty->text());
    DBGridDetail->item(r, 2)->setText(EditMaxQty->text());
}

void TfrmEditAXYClassBase::addRow() {
    const int r = DBGridDetail->rowCount();
    DBGridDetail->insertRow(r);
    // Every cell gets an item, so updateRow finds non-null cells in the new row.
    for (int c = 0; c < 3; ++c)
        DBGridDetail->setItem(r, c, textCell(QString()));
    DBGridDetail->selectRow(r);
}

void TfrmEditAXYClassBase::deleteRow() {
    const int r = DBGridDetail->currentRow();
    if (r < 0)
        return;
    if (DBGridDetail->rowCount() == 1) {
        // The only row is reset to one empty row rather than removed, so there is still a row for
        // updateRow.
        showOptions({});
        return;
    }
    DBGridDetail->removeRow(r);
    // The same index stays selected, or the new last row is. Deleting index 2 of 3 rows selects
    // index 1.
    DBGridDetail->selectRow(qMin(r, DBGridDetail->rowCount() - 1));
}

void TfrmEditAXYClassBase::moveRow(int step) {
    const int r = DBGridDetail->currentRow();
    const int to = r + step;
    if (r < 0 || to < 0 || to >= DBGridDetail->rowCount())
        return;
    QList<ScoreOption> rows = options();
    rows.swapItemsAt(r, to);
    // The grid is rebuilt from the swapped list. showOptions selects row 0, and then the selection
    // moves to the moved row, so moving index 1 down selects index 2.
    showOptions(rows);
    DBGridDetail->selectRow(to);
}

void TfrmEditAXYClassBase::save() {
    const QList<ScoreOption> rows = options();
    // Blank rows pass the check and are written to Detail along with the others.
    const QString problem = optionProblem(rows);
    if (!problem.isEmpty()) {
        prompts().message(this, problem, PromptService::Icon::Warning);
        return;
    }
    ScoringItem changed = item_;
    changed.TypeName = EditTypeName->text();
    changed.Desp = EditDesp->text();
    changed.Detail = scoreOptionsDetail(rows);
    // saveScoringItem also fails when no row has the item's code, because it requires exactly one
    // changed row.
    if (!saveScoringItem(DM().db(), changed)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    // item_ is updated only after the database write, so item() returns the stored values once the
    // dialog is accepted.
    item_ = changed;
    accept();
}

std::optional<QString> EditAXYClassBase(QWidget* parent, const QString& code) {
    TfrmEditAXYClassBase editor(parent);
    // The dialog is never shown when the item cannot be read.
    if (!editor.FormShow(code) || editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.item().TypeName;
}

}  // namespace kelvane
