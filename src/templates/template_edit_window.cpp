/*
 * Lets the operator edit a template document in the desktop's word processor. The dialog copies
 * the template, or an empty document when the template file does not exist, into a temporary
 * folder it owns and opens that copy. It then stays on top as a narrow tool window. A menu puts
 * placeholders on the clipboard for pasting, and Save checks that the copy is still a readable
 * .docx before copying it over the template. EditADoc fixes the order: the document is opened
 * first, and the dialog runs only after that; the working copy is deleted along with the dialog.
 */
#include "templates/template_edit_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/desktop.h"
#include "frame/file_utils.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "templates/contract_templates.h"
#include "templates/docx_package.h"
#include "templates/office_documents.h"

namespace kelvane {

const QList<PlaceholderMenuGroup>& placeholderMenu() {
    // Built once, on first use. An empty caption puts its entries straight on the top level, and
    // "-" becomes a separator in buildMenu.
    static const QList<PlaceholderMenuGroup> menu = {
        {QString(), {QStringLiteral("贷款单号")}},
        {QStringLiteral("单位信息"),
         {QStringLiteral("单位名称"), QStringLiteral("单位证件号"), QStringLiteral("法人代表"),
          QStringLiteral("单位联系地址"), QStringLiteral("单位联系电话")}},
        {QStringLiteral("借款方信息"),
         {QStringLiteral("借款方姓名"), QStringLiteral("借款方身份证号"),
          QStringLiteral("借款方营业执照号"), QStringLiteral("借款方工作单位"), QStringLiteral("-"),
          QStringLiteral("借款方信息组合"), QStringLiteral("保证人信息组合"),
          QStringLiteral("多户联保信息组合"), QStringLiteral("借款方姓名组合"),
          QStringLiteral("保证人姓名组合"), QStringLiteral("多户联保姓名组合"),
          QStringLiteral("借款方姓名_证件组合"), QStringLiteral("保证人姓名_证件组合"),
          QStringLiteral("多户联保姓名_证件组合")}},
        {QStringLiteral("第三方出借人"),
         {QStringLiteral("第三方出借人姓名"), QStringLiteral("第三方出借人证件号码"),
          QStringLiteral("第三方出借人联系电话"), QStringLiteral("第三方出借人地址"),
          QStringLiteral("第三方出借人工作单位"), QStringLiteral("-"),
          QStringLiteral("出借人证件资金组合"), QStringLiteral("出借人信息组合")}},
        {QString(),
         {QStringLiteral("借款用途"), QStringLiteral("借款金额"), QStringLiteral("借款金额大写")}},
        {QStringLiteral("利率"),
         {QStringLiteral("利率类别"), QStringLiteral("利率"), QStringLiteral("逾期利率"),
          QStringLiteral("逾期加收利率")}},
        {QString(),
         {QStringLiteral("放款日期"), QStringLiteral("归还截止日期"), QStringLiteral("抵押资产"),
          QStringLiteral("还贷约定"), QStringLiteral("当前日期")}},
        {QStringLiteral("中介"),
         {QStringLiteral("中介费率"), QStringLiteral("中介费"), QStringLiteral("中介费大写")}},
    };
    return menu;
}

// Qt::Window with WindowStaysOnTopHint keeps the dialog above the word processor's window while
// both are open.
TfrmEditADoc::TfrmEditADoc(qint64 templateId, const QString& templatePath, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      templateId_(templateId),
      templatePath_(templatePath) {
    setObjectName(QStringLiteral("TfrmEditADoc"));
    setWindowTitle(QStringLiteral("编辑Word"));
    applyProgramFont(this);

    auto* insert = namedButton(this, QStringLiteral("cmdInsert"), QStringLiteral("插入指标"));
    QMenu* menu = buildMenu();
    // insert and menu are both children of this dialog, so the raw pointers in the lambda live as
    // long as the connection. The menu opens just below the button.
    connect(insert, &QPushButton::clicked, this,
            [insert, menu] { menu->popup(insert->mapToGlobal(QPoint(0, insert->height()))); });
    auto* save = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("保存"));
    connect(save, &QPushButton::clicked, this, &TfrmEditADoc::save);
    auto* print = namedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("打印"));
    connect(print, &QPushButton::clicked, this, &TfrmEditADoc::print);
    auto* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* note = new QLabel(
        QStringLiteral(
            "不足的标准指标，请联系开发商增加，个性指标，请直接在WORD文书中录入作为底版"),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: red"));
    auto* hint = new QLabel(
        QStringLiteral(
            "选择指标后，在文档中光标处粘贴（Ctrl+V）。编辑完成后先在文字处理软件中保存文档，"
            "再按“保存”。"),
        this);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(insert), static_cast<QWidget*>(save),
                       static_cast<QWidget*>(print), static_cast<QWidget*>(close)})
        layout->addWidget(w);
    layout->addWidget(hint);
    layout->addWidget(note);
    layout->addStretch();
    // Twelve CJK character widths in the program font keep the window narrow beside the document.
    setFixedWidth(fontMetrics().horizontalAdvance(u'汉') * 12);
    move(0, 0);
}

QMenu* TfrmEditADoc::buildMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const PlaceholderMenuGroup& group : placeholderMenu()) {
        QMenu* target = group.caption.isEmpty() ? menu : menu->addMenu(group.caption);
        for (const QString& entry : group.entries) {
            if (entry == QLatin1String("-")) {
                target->addSeparator();
                continue;
            }
            // Copies the entry inside the placeholder brackets, so 借款金额 becomes "[<借款金额>]", the
            // form that fillDocx replaces.
            target->addAction(entry, this, [entry] {
                QApplication::clipboard()->setText(QStringLiteral("[<") + entry +
                                                   QStringLiteral(">]"));
            });
        }
    }
    return menu;
}

bool TfrmEditADoc::openDocument() {
    // A template without a file yet starts from the empty document.
    const QString source = QFileInfo::exists(templatePath_) ? templatePath_ : emptyDocumentPath();
    // Named after the template id, so 42 gives "42.docx". It lives inside folder_, which deletes
    // it when the dialog is destroyed.
    workingCopy_ = folder_.filePath(QString::number(templateId_) + QStringLiteral(".docx"));
    // A folder that could not be made, a failed copy and a failed open all show the same message.
    if (!folder_.isValid() || !copyFileOverwriting(source, workingCopy_) ||
        !openWithDefaultProgram(workingCopy_)) {
        prompts().message(this, QStringLiteral("可能您的系统中尚未安装Microsoft Word 办公软件"),
                          PromptService::Icon::Error);
        return false;
    }
    return true;
}

void TfrmEditADoc::save() {
    // Only a whole document goes back: a copy the word processor left half
    // written or saved in another format would spoil the template.
    if (!isValidDocx(workingCopy_) || !copyFileOverwriting(workingCopy_, templatePath_)) {
        prompts().message(this, QStringLiteral("保存文件发生错误"), PromptService::Icon::Error);
        return;
    }
    // Accepting makes exec return Accepted, which EditADoc reports as a save.
    accept();
}

void TfrmEditADoc::print() {
    QString error;
    // Prints the working copy as the word processor last saved it, not the template. A failure
    // shows LibreOffice's message as a warning.
    if (!printDocument(workingCopy_, &error))
        prompts().message(this, error, PromptService::Icon::Warning);
}

bool EditADoc(QWidget* parent, qint64 templateId, const QString& templatePath) {
    TfrmEditADoc window(templateId, templatePath, parent);
    // exec runs only when the copy opened, so a failed open returns false without showing the
    // dialog. Closing without saving also returns false.
    return window.openDocument() && window.exec() == QDialog::Accepted;
}

}  // namespace kelvane
