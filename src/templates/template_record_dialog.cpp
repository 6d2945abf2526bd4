/*
 * A dialog that edits one contract template's name: load fills it from the database, or with a
 * blank record for a new one; save checks and stores it; EditAContractModel joins both into one
 * modal call. The record read in load is kept whole in template_, so save changes only ModName and
 * stores every other field as it was read. The hidden combo box shows the kind but is never read
 * back.
 */
#include "templates/template_record_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/enter_moves_focus.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

TfrmContractModelEdit::TfrmContractModelEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmContractModelEdit"));
    setWindowTitle(QStringLiteral("新增/修改合同模板信息"));
    applyProgramFont(this);

    EditTrueName = namedEdit(this, QStringLiteral("EditTrueName"), kTemplateNameLength);
    cmbZZStu = namedComboBox(this, QStringLiteral("cmbZZStu"),
                             {QStringLiteral("放贷"), QStringLiteral("拆借")});
    // The kind selector stays out of sight, so a template's kind cannot be changed here.
    cmbZZStu->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("模板姓名"), EditTrueName);
    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("保存(&S)"), QStringLiteral("取消(&X)"));
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmContractModelEdit::save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    EnterMovesFocus::installOn(this);
    // The width is 24 widths of one CJK character in the edit's own font, so it follows the
    // program font.
    setMinimumWidth(EditTrueName->fontMetrics().horizontalAdvance(u'汉') * 24);
}

bool TfrmContractModelEdit::load(qint64 id) {
    // Reset first, so a new template (id -1) never carries fields from an earlier load.
    template_ = ContractTemplate();
    if (id >= 0) {
        QString error;
        const auto found = loadTemplate(DM().db(), id, &error);
        if (!found) {
            prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                              PromptService::Icon::Error);
            return false;
        }
        template_ = *found;
    }
    setWindowTitle(id >= 0 ? QStringLiteral("修改模板记录") : QStringLiteral("新增模板纪录"));
    EditTrueName->setText(template_.ModName);
    // Any ModType other than 1 shows as the first item.
    cmbZZStu->setCurrentIndex(template_.ModType == 1 ? 1 : 0);
    return true;
}

void TfrmContractModelEdit::save() {
    if (EditTrueName->text().trimmed().isEmpty()) {
        prompts().message(this, QStringLiteral("模板姓名必须输入！"));
        EditTrueName->setFocus();
        return;
    }
    template_.ModName = EditTrueName->text();
    if (!storeTemplate(DM().db(), template_)) {
        prompts().message(this, QStringLiteral("存储数据发生错误!"), PromptService::Icon::Error);
        return;
    }
    accept();
}

bool EditAContractModel(QWidget* parent, qint64 id) {
    TfrmContractModelEdit dialog(parent);
    // load runs before exec, so a template that cannot be read returns false without the dialog
    // ever showing.
    return dialog.load(id) && dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvane
