/*
 * Presents the contract templates in a dialog: a grid of names beside a plain-text preview of the
 * selected template's document, with buttons to add, change, delete, edit the document and import
 * from an index file. templates_ holds the list read from the database, and grid row i shows
 * templates_[i], so currentId maps the current row back to an id. Each action that changes data
 * ends with refresh, which reloads that list and reselects a row. OpenContractModel shows the
 * dialog only after the first load succeeds.
 */
#include "templates/template_library.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/program_folder.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "templates/docx_filling.h"
#include "templates/template_edit_window.h"
#include "templates/template_record_dialog.h"

namespace kelvane {

TfrmContractModel::TfrmContractModel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmContractModel"));
    setWindowTitle(QStringLiteral("合同模板管理"));
    applyProgramFont(this);

    auto* listBox = new QGroupBox(QStringLiteral("合同模板列表"), this);
    listBox->setObjectName(QStringLiteral("GroupBox1"));
    DBGridEh1 = readOnlyGrid(listBox, QStringLiteral("DBGridEh1"),
                             {QStringLiteral("模板名称"), QStringLiteral("应用类别")});
    DBGridEh1->setColumnHidden(1, true);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setToolTip(QStringLiteral("鼠标双击编辑/查看合同资料"));
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(DBGridEh1);

    Preview = new QPlainTextEdit(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setReadOnly(true);

    // Name, caption and handler for each button, connected in table order; captions are read as
    // UTF-8.
    const struct {
        const char* name;
        const char* caption;
        void (TfrmContractModel::*action)();
    } buttons[] = {
        {"cmdAdd", "增加", &TfrmContractModel::add},
        {"cmdEdit", "修改", &TfrmContractModel::change},
        {"cmdDelete", "删除", &TfrmContractModel::remove},
        {"cmdEditDoc", "编辑模板(&E)", &TfrmContractModel::editDocument},
        {"cmdImport", "常用模板导入", &TfrmContractModel::chooseIndex},
    };
    QList<QPushButton*> row;
    for (const auto& b : buttons) {
        QPushButton* button =
            namedButton(this, QLatin1String(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.action);
        row << button;
    }
    QPushButton* quit = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("退出"));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    row << quit;

    auto* body = new QHBoxLayout;
    body->addWidget(listBox, 1);
    body->addWidget(Preview, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttonRow(row));

    connect(DBGridEh1, &QTableWidget::itemSelectionChanged, this, &TfrmContractModel::showPreview);
    // The row and column of the double-click are dropped, because editDocument takes no arguments.
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, &TfrmContractModel::editDocument);
    resize(860, 560);
}

bool TfrmContractModel::refresh(qint64 keepId) {
    QList<ContractTemplate> read;
    // On a read failure, templates_ and the grid keep their old contents.
    if (!listTemplates(DM().db(), read)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    templates_ = read;
    // Blocks selection signals while rows are replaced, so showPreview runs once at the end rather
    // than once per change.
    const QSignalBlocker quiet(DBGridEh1);
    DBGridEh1->setRowCount(int(templates_.size()));
    // Falls back to the first row when no template has keepId, or to no row (-1) for an empty
    // list.
    int keep = templates_.isEmpty() ? -1 : 0;
    for (int i = 0; i < templates_.size(); ++i) {
        const ContractTemplate& t = templates_.at(i);
        DBGridEh1->setItem(i, 0, new QTableWidgetItem(t.ModName));
        DBGridEh1->setItem(
            i, 1,
            new QTableWidgetItem(t.ModType == 1 ? QStringLiteral("拆借") : QStringLiteral("放贷")));
        if (t.ID == keepId)
            keep = i;
    }
    DBGridEh1->setCurrentCell(keep, 0);
    showPreview();
    return true;
}

qint64 TfrmContractModel::currentId() const {
    const int row = DBGridEh1->currentRow();
    // -1 when there is no current row or the row lies beyond the list.
    return row >= 0 && row < templates_.size() ? templates_.at(row).ID : -1;
}

void TfrmContractModel::showPreview() {
    const qint64 id = currentId();
    // With no selection, or an empty path from templateDocumentShown, the preview is left empty.
    const QString path = id < 0 ? QString() : templateDocumentShown(id);
    // The wait cursor is shown while the document's text is read.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Preview->setPlainText(path.isEmpty() ? QString() : docxText(path));
    QApplication::restoreOverrideCursor();
}

void TfrmContractModel::add() {
    // -1 asks for a new record. refresh then keeps the row that was current before the dialog, not
    // the new record.
    if (EditAContractModel(this, -1))
        refresh(currentId());
}

void TfrmContractModel::change() {
    if (templates_.isEmpty()) {
        prompts().message(this, QStringLiteral("没有可修改的记录！"));
        return;
    }
    if (EditAContractModel(this, currentId()))
        refresh(currentId());
}

void TfrmContractModel::remove() {
    if (templates_.isEmpty() ||
        !prompts().question(this, QStringLiteral("您确认删除选定模板资料吗？"),
                            PromptService::Icon::Warning))
        return;
    // After the delete, refresh is called without an id to keep, because the deleted one is gone.
    if (!deleteTemplate(DM().db(), currentId())) {
        prompts().message(this, QStringLiteral("删除数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    refresh();
}

void TfrmContractModel::editDocument() {
    if (templates_.isEmpty()) {
        prompts().message(this, QStringLiteral("请先增加一个合同模板！"));
        return;
    }
    const qint64 id = currentId();
    // Whether the document was saved is ignored; the preview is read again either way.
    EditADoc(this, id, templateFilePath(id));
    showPreview();
}

void TfrmContractModel::chooseIndex() {
    const QString path = prompts().openFile(
        this, QStringLiteral("导入合同文书模板"), QStringLiteral("模板索引文件(*.IDX)"),
        QStringLiteral("IDX"), ProgramPath(QStringLiteral("DB/")));
    if (!path.isEmpty())
        importIndex(path);
}

void TfrmContractModel::importIndex(const QString& indexPath) {
    const auto lines = readTemplateIndex(indexPath);
    if (!lines) {
        prompts().message(this, QStringLiteral("读取模板索引文件发生错误！"),
                          PromptService::Icon::Error);
        return;
    }
    QStringList refused;
    for (const TemplateIndexLine& line : *lines) {
        // For a name already in the database, the question decides: Yes imports it again as a new
        // template, No skips it.
        if (templateNameExists(DM().db(), line.name) &&
            !prompts().question(this,
                                line.name + QStringLiteral(" 模板已经存在，是跳过还是继续新增？\r"
                                                           "选择Yes，则新增，选择No则跳过！"),
                                PromptService::Icon::Warning))
            continue;
        QString refusal;
        // Templates that importTemplate refuses are collected with their reasons and listed after
        // the summary, one per line.
        if (!importTemplate(DM().db(), line, &refusal))
            refused << refusal;
    }
    QString text = QStringLiteral("已导入") + QString::number(lines->size()) +
                   QStringLiteral("个合同文书模板！");
    if (!refused.isEmpty())
        text += QStringLiteral("\r以下模板未导入：\r") + refused.join(QLatin1Char('\r'));
    prompts().message(this, text);
    // Reloads the list while keeping the current row, since the import may have added templates.
    refresh(currentId());
}

void OpenContractModel(QWidget* parent) {
    TfrmContractModel window(parent);
    // When the first load fails, refresh has already shown the error and the dialog is not opened.
    if (window.refresh())
        window.exec();
}

}  // namespace kelvane
