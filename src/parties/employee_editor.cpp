/*
 * Edits one employee in a modal form. FormShow loads the record by ID and fills the inputs.
 * cmdSaveClick copies the inputs into a copy of that record, puts the caller's department on it
 * and stores it. Empty optional texts come back from storage as a single space, and shown() turns
 * that into a blank input again. OpenEmployeeEdit runs the dialog only when loading worked.
 */
#include "parties/employee_editor.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/enter_moves_focus.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/text_utils.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// Puts the edit beside a "%" label in a margin-free row. The validator belongs to the edit and
// allows 0 to 9999999.99 with at most two decimals.
QWidget* percentInput(QWidget* parent, QLineEdit* edit) {
    edit->setValidator(new QDoubleValidator(0, 9999999.99, 2, edit));
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("%"), box));
    return box;
}

// Only a single space is blanked; "  " or any other text is shown as stored.
QString shown(const QString& stored) {
    return stored == QLatin1String(" ") ? QString() : stored;
}

}  // namespace

TfrmEmployeeEdit::TfrmEmployeeEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmEmployeeEdit"));
    setWindowTitle(QStringLiteral("新增/修改联系人信息"));
    applyProgramFont(this);

    EditTrueName = namedEdit(this, QStringLiteral("EditTrueName"), 20);
    cmbSex =
        namedComboBox(this, QStringLiteral("cmbSex"), {QStringLiteral("男"), QStringLiteral("女")});
    EditYCTCRate = namedEdit(this, QStringLiteral("EditYCTCRate"));
    EditDLTCRate = namedEdit(this, QStringLiteral("EditDLTCRate"));
    EditTelePhone = namedEdit(this, QStringLiteral("EditTelePhone"), 30);
    EditMobileCode = namedEdit(this, QStringLiteral("EditMobileCode"), 30);
    EditEMail = namedEdit(this, QStringLiteral("EditEMail"), 30);
    EditAddress = namedEdit(this, QStringLiteral("EditAddress"), 50);
    EditPostCode = namedEdit(this, QStringLiteral("EditPostCode"), 10);
    cmbZZStu = namedComboBox(this, QStringLiteral("cmbZZStu"),
                             {QStringLiteral("离职"), QStringLiteral("在职")});
    EditMemo = new QPlainTextEdit(this);
    EditMemo->setObjectName(QStringLiteral("EditMemo"));
    EditMemo->setMaximumHeight(70);
    // Text past 200 characters is cut off after each change. setPlainText raises textChanged
    // again, but the second pass finds at most 200 characters and stops.
    connect(EditMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (EditMemo->toPlainText().size() > 200)
            EditMemo->setPlainText(EditMemo->toPlainText().left(200));
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("姓名"), EditTrueName);
    form->addRow(QStringLiteral("性别"), cmbSex);
    form->addRow(QStringLiteral("业务提成"), percentInput(this, EditYCTCRate));
    form->addRow(QStringLiteral("代理提成"), percentInput(this, EditDLTCRate));
    form->addRow(QStringLiteral("电话"), EditTelePhone);
    form->addRow(QStringLiteral("移动电话"), EditMobileCode);
    form->addRow(QStringLiteral("电子邮件"), EditEMail);
    form->addRow(QStringLiteral("联系地址"), EditAddress);
    form->addRow(QStringLiteral("邮政编码"), EditPostCode);
    form->addRow(QStringLiteral("在职状态"), cmbZZStu);
    form->addRow(QStringLiteral("备注"), EditMemo);

    auto* save = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("保存(&S)"));
    auto* cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消(&X)"));
    connect(save, &QPushButton::clicked, this, &TfrmEmployeeEdit::cmdSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    EnterMovesFocus::installOn(this);
}

// The department is kept before loading, so every save stamps it on the record, whether the
// employee is new or existing.
bool TfrmEmployeeEdit::FormShow(qint64 id, const QString& department) {
    department_ = department;
    if (!loadEmployee(id, employee_)) {
        prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    // For ID -1 loadEmployee finds no row and leaves the record at its defaults; the title treats
    // any negative loaded id as a new record.
    const bool isNew = employee_.id < 0;
    setWindowTitle(isNew ? QStringLiteral("新增职员纪录") : QStringLiteral("修改职员记录"));
    EditTrueName->setText(employee_.userName);
    // Sex and ZZStu are used directly as combo indexes: 0 is "男" and 1 is "女"; 0 is "离职" and 1 is
    // "在职", the value readEmployees treats as active.
    cmbSex->setCurrentIndex(employee_.sex);
    // The "0.00" pattern matches the two decimals the validator allows.
    EditYCTCRate->setText(formatNumber(employee_.yctcRate, QStringLiteral("0.00")));
    EditDLTCRate->setText(formatNumber(employee_.dltcRate, QStringLiteral("0.00")));
    EditTelePhone->setText(shown(employee_.telePhone));
    EditMobileCode->setText(shown(employee_.mobilePhone));
    EditEMail->setText(shown(employee_.email));
    EditAddress->setText(shown(employee_.address));
    EditPostCode->setText(shown(employee_.postCode));
    cmbZZStu->setCurrentIndex(employee_.zzStu);
    EditMemo->setPlainText(shown(employee_.desp));
    return true;
}

void TfrmEmployeeEdit::cmdSaveClick() {
    // The name is the only required input.
    if (EditTrueName->text().isEmpty()) {
        prompts().message(this, QStringLiteral("业务员姓名必须输入！"));
        EditTrueName->setFocus();
        return;
    }
    // A copy is edited so a failed store leaves employee_ as it was loaded. storeEmployee fills in
    // the new ID and code on the copy, which becomes employee_ only after success, so employeeId()
    // then gives the stored ID.
    Employee edited = employee_;
    edited.typeCode = department_;
    edited.userName = EditTrueName->text();
    edited.sex = cmbSex->currentIndex();
    // Text that does not parse as a number becomes 0.
    edited.yctcRate = NormalizeNumberText(EditYCTCRate->text()).toDouble();
    edited.dltcRate = NormalizeNumberText(EditDLTCRate->text()).toDouble();
    edited.telePhone = EditTelePhone->text();
    edited.mobilePhone = EditMobileCode->text();
    edited.email = EditEMail->text();
    edited.address = EditAddress->text();
    edited.postCode = EditPostCode->text();
    edited.zzStu = cmbZZStu->currentIndex();
    edited.desp = EditMemo->toPlainText();
    if (!storeEmployee(edited)) {
        prompts().message(this, QStringLiteral("存储数据发生错误!"), PromptService::Icon::Error);
        return;
    }
    employee_ = edited;
    accept();
}

// True only when the record loaded and the operator saved.
bool OpenEmployeeEdit(QWidget* parent, qint64 id, const QString& department) {
    TfrmEmployeeEdit editor(parent);
    return editor.FormShow(id, department) && editor.exec() == QDialog::Accepted;
}

}  // namespace kelvane
