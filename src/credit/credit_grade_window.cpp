/*
 * Two dialogs for the credit grade table. TfrmXYStandard lists the grades read by readCreditGrades
 * and offers add, edit and delete; TfrmXYStandardEdit edits one grade's name, score bounds and
 * loan limit. The list keeps grades_ in the same order as its grid rows, so a row index maps
 * straight to a grade. Adding and editing call FormShow on the editor before exec, and the list
 * reloads itself after an accepted editor. Deleting asks creditGradeDeleteRefusal first, then the
 * user, and reloads whatever the outcome.
 */
#include "credit/credit_grade_window.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/enter_moves_focus.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/text_utils.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

TfrmXYStandard::TfrmXYStandard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmXYStandard"));
    setWindowTitle(QStringLiteral("信用等级分值划分"));
    applyProgramFont(this);

    // Read-only columns in the order query fills them: name, lower bound, upper bound, loan limit.
    DBGridStandard = readOnlyGrid(this, QStringLiteral("DBGridStandard"),
                                  {QStringLiteral("信用级别名称"), QStringLiteral("分值下限"),
                                   QStringLiteral("分值上限"), QStringLiteral("贷款限额")});
    DBGridStandard->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* add = namedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("新增(&A)"));
    auto* edit = namedButton(this, QStringLiteral("cmdEdit"), QStringLiteral("修改(&E)"));
    auto* remove = namedButton(this, QStringLiteral("cmdDelete"), QStringLiteral("删除(&D)"));
    auto* exit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("退出(&X)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridStandard, 1);
    layout->addLayout(buttonRow({add, edit, remove, exit}));
    resize(560, 400);
    keepWithinScreen(this);

    connect(add, &QPushButton::clicked, this, &TfrmXYStandard::addGrade);
    connect(edit, &QPushButton::clicked, this, &TfrmXYStandard::editGrade);
    connect(remove, &QPushButton::clicked, this, &TfrmXYStandard::removeGrade);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row edits it, the same as the edit button.
    connect(DBGridStandard, &QTableWidget::cellDoubleClicked, this, &TfrmXYStandard::editGrade);
}

bool TfrmXYStandard::query(qint64 selectId) {
    if (!readCreditGrades(DM().db(), grades_)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    // The row count follows grades_, keeping the row-to-grade index mapping that currentId relies
    // on.
    DBGridStandard->setRowCount(int(grades_.size()));
    for (int r = 0; r < grades_.size(); ++r) {
        const CreditGrade& g = grades_.at(r);
        const QStringList cells{g.StandardName, QString::number(g.ScoreMin),
                                QString::number(g.ScoreMax), QString::number(g.DKLimit)};
        for (int c = 0; c < cells.size(); ++c)
            DBGridStandard->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        // With the default selectId of -1, no row is picked here and the fallback below applies.
        if (g.ID == selectId)
            DBGridStandard->selectRow(r);
    }
    // If no row is current after the refill, the first grade is chosen so edit and delete have a
    // target; an empty list leaves none.
    if (DBGridStandard->currentRow() < 0 && !grades_.isEmpty())
        DBGridStandard->selectRow(0);
    return true;
}

qint64 TfrmXYStandard::currentId() const {
    const int r = DBGridStandard->currentRow();
    // -1 when nothing is selected, which edit and delete treat as having no target.
    return r >= 0 && r < grades_.size() ? grades_.at(r).ID : -1;
}

void TfrmXYStandard::addGrade() {
    TfrmXYStandardEdit editor(this);
    // FormShow(-1) only resets the editor, so this opens an empty form; after a save the list
    // reloads and selects by the ID the editor's grade holds.
    if (editor.FormShow(-1) && editor.exec() == QDialog::Accepted)
        query(editor.grade().ID);
}

void TfrmXYStandard::editGrade() {
    const qint64 id = currentId();
    if (id < 0) {
        prompts().message(this, QStringLiteral("没有可修改的记录！"));
        return;
    }
    TfrmXYStandardEdit editor(this);
    // If the grade can no longer be read, FormShow shows an error and the editor is never opened.
    if (editor.FormShow(id) && editor.exec() == QDialog::Accepted)
        query(id);
}

void TfrmXYStandard::removeGrade() {
    const qint64 id = currentId();
    // Unlike editing, no message is shown here; delete with no selection does nothing.
    if (id < 0)
        return;
    // A non-empty text means the grade must not be deleted and is shown as-is; this is checked
    // before the user is asked.
    const QString refusal = creditGradeDeleteRefusal(DM().db(), id);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    if (!prompts().question(this, QStringLiteral("您确认删除选定信用等级资料吗？"),
                            PromptService::Icon::Warning))
        return;
    if (!deleteCreditGrade(DM().db(), id))
        prompts().message(this, QStringLiteral("删除数据发生错误！"), PromptService::Icon::Error);
    // Reloads even after a failed delete so the grid matches the table.
    query();
}

TfrmXYStandardEdit::TfrmXYStandardEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmXYStandardEdit"));
    setWindowTitle(QStringLiteral("新增/修改信用级别资料"));
    applyProgramFont(this);
    EditStandardName = namedEdit(this, QStringLiteral("EditStandardName"), 100);
    EditScoreMin = namedEdit(this, QStringLiteral("EditScoreMin"), 100);
    EditScoreMax = namedEdit(this, QStringLiteral("EditScoreMax"), 100);
    EditDKLimit = namedEdit(this, QStringLiteral("EditDKLimit"), 100);
    // Whole numbers, as long as the stored integer takes. Options may score
    // below zero, so the bounds take a minus to grade negative totals too.
    for (QLineEdit* bound : {EditScoreMin, EditScoreMax})
        bound->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d{0,15}")), bound));
    // The loan limit takes no minus sign. Both patterns also accept empty or partial text, such as
    // a lone "-", while typing.
    EditDKLimit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,15}")), EditDKLimit));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("信用级别"), EditStandardName);
    form->addRow(QStringLiteral("分值下限"), EditScoreMin);
    form->addRow(QStringLiteral("分值上限"), EditScoreMax);
    form->addRow(QStringLiteral("贷款限额"), EditDKLimit);
    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("确认(&E)"), QStringLiteral("取消(&C)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmXYStandardEdit::save);
    EnterMovesFocus::installOn(this);
}

bool TfrmXYStandardEdit::FormShow(qint64 id) {
    if (id < 0) {
        setWindowTitle(QStringLiteral("新增信用级别档案"));
        // A fresh CreditGrade for a new grade; the edit fields stay as the constructor left them.
        grade_ = CreditGrade{};
        return true;
    }
    const std::optional<CreditGrade> grade = loadCreditGrade(DM().db(), id);
    if (!grade) {
        prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    setWindowTitle(QStringLiteral("修改信用级别档案"));
    // grade_ keeps the loaded record, including its ID, so save writes back to that grade.
    grade_ = *grade;
    EditStandardName->setText(grade_.StandardName);
    EditScoreMin->setText(QString::number(grade_.ScoreMin));
    EditScoreMax->setText(QString::number(grade_.ScoreMax));
    EditDKLimit->setText(QString::number(grade_.DKLimit));
    return true;
}

void TfrmXYStandardEdit::save() {
    // Only the name is required; it is checked trimmed but stored as typed.
    if (EditStandardName->text().trimmed().isEmpty()) {
        prompts().message(this, QStringLiteral("信用级别名称必须输入！"));
        EditStandardName->setFocus();
        return;
    }
    // Starts from grade_, so its ID and any fields this form does not show carry into the save.
    CreditGrade changed = grade_;
    changed.StandardName = EditStandardName->text();
    changed.ScoreMin = NormalizeNumberText(EditScoreMin->text()).toLongLong();
    changed.ScoreMax = NormalizeNumberText(EditScoreMax->text()).toLongLong();
    changed.DKLimit = NormalizeNumberText(EditDKLimit->text()).toLongLong();
    if (!saveCreditGrade(DM().db(), changed)) {
        prompts().message(this, QStringLiteral("存储数据发生错误!"), PromptService::Icon::Error);
        return;
    }
    // grade_ changes only after a successful save, so a failed one leaves the dialog open with its
    // fields for another try.
    grade_ = changed;
    accept();
}

void OpenXYStandard(QWidget* parent) {
    TfrmXYStandard window(parent);
    // The list opens only if its first read succeeds; otherwise query has already shown the error.
    if (window.query())
        window.exec();
}

}  // namespace kelvane
