/*
 * The credit evaluation dialog for one borrower. FormShow lays out a grid with one row per scoring
 * item and one column per possible option, then fills in the borrower's particulars and last
 * scores. Double-clicking an option cell copies its name into the chosen column and its score into
 * the score column, using TfrmSelectScore when the option allows a range. Every change recomputes
 * the total shown below the grid. Saving passes each row's code, chosen name and score to
 * saveEvaluation and closes the dialog only on success.
 */
#include "credit/evaluation_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "credit/borrower_evaluation.h"
#include "credit/scoring_model.h"
#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// Column 0 holds the hidden item code, columns 1 to 3 the item name at its level, 4 the chosen
// option, 5 its score, and 6 onward one option each.
enum Column { CodeColumn = 0, ChosenColumn = 4, ScoreColumn = 5, FirstOptionColumn = 6 };

// Every cell is read-only, so double-clicks reach chooseOption instead of opening an editor;
// chosen and score cells are tinted.
QTableWidgetItem* cell(const QString& text, bool highlighted = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (highlighted)
        item->setBackground(QColor(255, 255, 200));
    return item;
}

// Missing cells read as empty text rather than a null item.
QString textAt(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

TfrmXYPG::TfrmXYPG(qint64 clientId, QWidget* parent) : QDialog(parent), clientId_(clientId) {
    setObjectName(QStringLiteral("TfrmXYPG"));
    setWindowTitle(QStringLiteral("信用等级评估"));
    applyProgramFont(this);

    EditClientName = namedEdit(this, QStringLiteral("EditClientName"), 0, true);
    EditMobile = namedEdit(this, QStringLiteral("EditMobile"), 0, true);
    EditZJCode = namedEdit(this, QStringLiteral("EditZJCode"), 0, true);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("借款人"), this));
    header->addWidget(EditClientName, 2);
    header->addWidget(new QLabel(QStringLiteral("联系电话"), this));
    header->addWidget(EditMobile, 1);
    header->addWidget(new QLabel(QStringLiteral("证件号码"), this));
    header->addWidget(EditZJCode, 1);

    gridPG = new QTableWidget(this);
    gridPG->setObjectName(QStringLiteral("gridPG"));
    gridPG->setWordWrap(true);
    gridPG->verticalHeader()->setDefaultSectionSize(40);
    gridPG->verticalHeader()->hide();
    gridPG->setSelectionMode(QAbstractItemView::SingleSelection);

    lblScore = namedLabel(this, QStringLiteral("lblScore"));
    auto* hint = new QLabel(QStringLiteral("提示：鼠标双击指标单元即可修改评分"), this);
    hint->setStyleSheet(QStringLiteral("color: red"));
    auto* clear = namedButton(this, QStringLiteral("cmdClear"), QStringLiteral("清除选定"));
    auto* saveButton = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("保存(&S)"));
    auto* cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblScore);
    bottom->addWidget(hint);
    bottom->addStretch();
    for (QPushButton* b : {clear, saveButton, cancel})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(gridPG, 1);
    layout->addLayout(bottom);
    resize(1000, 600);
    keepWithinScreen(this);

    connect(gridPG, &QTableWidget::cellDoubleClicked, this, &TfrmXYPG::chooseOption);
    connect(clear, &QPushButton::clicked, this, &TfrmXYPG::clearRow);
    connect(saveButton, &QPushButton::clicked, this, &TfrmXYPG::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmXYPG::FormShow() {
    QList<ScoringItem> items;
    if (!readScoringItems(DM().db(), items)) {
        prompts().message(this, QStringLiteral("读取数据出现错误。"), PromptService::Icon::Error);
        return false;
    }
    // Starts at 1 so the grid keeps one option column even when no item has options.
    int optionColumns = 1;
    bool deep = false;
    QList<QList<ScoreOption>> options;
    for (const ScoringItem& item : items) {
        QList<ScoreOption> o = parseScoreOptions(item.Detail);
        optionColumns = qMax(optionColumns, int(o.size()));
        // The third category column is shown only when some item sits below level 1.
        deep = deep || item.nLeveal > 1;
        options.append(o);
    }
    gridPG->setColumnCount(FirstOptionColumn + optionColumns);
    QStringList titles{QString(),
                       QStringLiteral("项目分类1"),
                       QStringLiteral("项目分类2"),
                       QStringLiteral("项目分类3"),
                       QStringLiteral("选定指标"),
                       QStringLiteral("分数")};
    for (int i = 0; i < optionColumns; ++i)
        titles << QStringLiteral("可选指标");
    gridPG->setHorizontalHeaderLabels(titles);
    gridPG->setColumnHidden(CodeColumn, true);
    gridPG->setColumnHidden(3, !deep);
    gridPG->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const ScoringItem& item = items.at(r);
        gridPG->setItem(r, CodeColumn, cell(item.TypeCode));
        for (int depth = 0; depth < 3; ++depth)
            gridPG->setItem(r, 1 + depth, cell(item.nLeveal == depth ? item.TypeName : QString()));
        gridPG->setItem(r, ChosenColumn, cell(QString(), true));
        gridPG->setItem(r, ScoreColumn, cell(QString(), true));
        for (int o = 0; o < optionColumns; ++o) {
            // value() gives a default option past the end of a shorter item's list, so short rows
            // get blank cells in the trailing columns.
            const ScoreOption option = options.at(r).value(o);
            gridPG->setItem(r, FirstOptionColumn + o,
                            cell(option.isBlank() ? QString() : optionCellText(option)));
        }
    }
    gridPG->setColumnWidth(ChosenColumn, 110);
    gridPG->setColumnWidth(ScoreColumn, 50);
    // Option cells show their name on one line where the name is not too long.
    for (int c = FirstOptionColumn; c < gridPG->columnCount(); ++c) {
        gridPG->resizeColumnToContents(c);
        // Each option column is fitted to its contents, then kept between 100 and 180 pixels wide.
        gridPG->setColumnWidth(c, qBound(100, gridPG->columnWidth(c), 180));
    }

    // An unknown borrower leaves the three header fields empty.
    if (const auto borrower = readEvaluatedBorrower(DM().db(), clientId_)) {
        EditClientName->setText(borrower->name);
        EditMobile->setText(borrower->mobile);
        EditZJCode->setText(borrower->sfCode);
    }
    // The last evaluation; scores of items no longer in the model are passed over.
    QList<ItemScore> scores;
    // A failed read only leaves the rows blank; the dialog still opens.
    readItemScores(DM().db(), clientId_, scores);
    for (const ItemScore& s : scores) {
        for (int r = 0; r < gridPG->rowCount(); ++r) {
            // Every row with a matching code is filled, so duplicate codes all receive the same
            // saved choice.
            if (textAt(gridPG, r, CodeColumn) == s.typeCode) {
                gridPG->item(r, ChosenColumn)->setText(s.styleName);
                gridPG->item(r, ScoreColumn)->setText(s.score);
            }
        }
    }
    showTotal();
    return true;
}

void TfrmXYPG::chooseOption(int row, int column) {
    // Only option cells react; the code, category, chosen and score columns do not.
    if (column < FirstOptionColumn || row < 0 || row >= gridPG->rowCount())
        return;
    const QString text = textAt(gridPG, row, column);
    const std::optional<ScoreRange> range = parseScoreRange(text);
    // Blank option cells and text without a <low-high> range are ignored.
    if (text.trimmed().isEmpty() || !range)
        return;
    gridPG->item(row, ChosenColumn)->setText(optionNameOfCell(text));
    // The low end is set first so cancelling the picker keeps it; for "<2-5>" the score becomes 2
    // and the picker offers 2 to 5.
    gridPG->item(row, ScoreColumn)->setText(QString::number(range->low));
    if (range->low != range->high) {
        if (const std::optional<int> score = SelectScore(this, range->low, range->high))
            gridPG->item(row, ScoreColumn)->setText(QString::number(*score));
    }
    showTotal();
}

void TfrmXYPG::clearRow() {
    const int row = gridPG->currentRow();
    // Acts on the current row; with no current row nothing happens.
    if (row < 0)
        return;
    gridPG->item(row, ChosenColumn)->setText(QString());
    gridPG->item(row, ScoreColumn)->setText(QString());
    showTotal();
}

qint64 TfrmXYPG::total() const {
    QList<ItemScore> scores;
    for (int r = 0; r < gridPG->rowCount(); ++r)
        scores.append({QString(), QString(), textAt(gridPG, r, ScoreColumn)});
    return totalScore(scores);
}

void TfrmXYPG::showTotal() {
    lblScore->setText(QStringLiteral("分数合计：%1").arg(total()));
}

void TfrmXYPG::save() {
    QList<ItemScore> scores;
    for (int r = 0; r < gridPG->rowCount(); ++r)
        scores.append({textAt(gridPG, r, CodeColumn), textAt(gridPG, r, ChosenColumn),
                       textAt(gridPG, r, ScoreColumn)});
    // No grade pointer is passed, so the grade that was set is not shown here.
    if (!saveEvaluation(DM().db(), clientId_, scores)) {
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    accept();
}

TfrmSelectScore::TfrmSelectScore(int low, int high, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmSelectScore"));
    setWindowTitle(QStringLiteral("选择评分"));
    applyProgramFont(this);
    lbScore = new QListWidget(this);
    lbScore->setObjectName(QStringLiteral("lbScore"));
    // A range typed the wrong way round offers the numbers between its ends.
    for (int score = qMin(low, high); score <= qMax(low, high); ++score)
        lbScore->addItem(QString::number(score));
    // The smallest number is preselected, so confirming at once returns it.
    lbScore->setCurrentRow(0);
    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("确认(E)"), QStringLiteral("取消(&X)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbScore, 1);
    layout->addLayout(buttons.row);
    resize(220, 320);
    // Double-clicking an entry in the list also accepts.
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(lbScore, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

std::optional<int> TfrmSelectScore::chosen() const {
    const QListWidgetItem* item = lbScore->currentItem();
    if (!item)
        return std::nullopt;
    // The items are numbers the constructor wrote, so toInt reads them back.
    return item->text().toInt();
}

bool OpenXYPG(QWidget* parent, qint64 clientId) {
    TfrmXYPG window(clientId, parent);
    // True only when the grid loaded and the user saved, since save is the only path that accepts
    // the dialog.
    return window.FormShow() && window.exec() == QDialog::Accepted;
}

std::optional<int> SelectScore(QWidget* parent, int low, int high) {
    TfrmSelectScore picker(low, high, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    // nullopt when cancelled; chooseOption then keeps the score it already set.
    return picker.chosen();
}

}  // namespace kelvane
