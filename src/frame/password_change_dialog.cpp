/*
 * Builds the dialog for changing the login password: three masked edits, a read-only notice, and
 * confirm and cancel buttons. Button1Click first checks that the two new entries match, then
 * passes the old and new password to changeLoginPassword and shows a message for each result. A
 * read error or a wrong old password keeps the dialog open for another try. A successful change
 * and a store error both close it.
 */
#include "frame/password_change_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/login_password.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

TfrmPassSet::TfrmPassSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmPassSet"));
    setWindowTitle(QStringLiteral("参数修改密码设置"));
    applyProgramFont(this);

    EditOld = passwordEdit(this, "EditOld");
    EditNew = passwordEdit(this, "EditNew");
    EditNewEnsure = passwordEdit(this, "EditNewEnsure");
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("原密码"), this), 0, 0);
    fields->addWidget(EditOld, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("初始密码为空或739"), this), 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("新密码"), this), 2, 0);
    fields->addWidget(EditNew, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("确认新密码"), this), 3, 0);
    fields->addWidget(EditNewEnsure, 3, 1);

    auto* notice = new QGroupBox(QStringLiteral("提示"), this);
    auto* noticeText = new QPlainTextEdit(notice);
    noticeText->setReadOnly(true);
    noticeText->setPlainText(
        QStringLiteral("如果密码修改为初始密码为空（早期版本初始密码\n"
                       "为739），则表示登陆不需要输入密码！否则，表\n"
                       "示登陆（清除数据以及还原数据）需要输入密码。"));
    // NoFocus keeps Tab moving among the edits and buttons instead of stopping in the notice.
    noticeText->setFocusPolicy(Qt::NoFocus);
    auto* noticeLayout = new QVBoxLayout(notice);
    noticeLayout->addWidget(noticeText);

    auto* Button1 = new QPushButton(QStringLiteral("确认(&E)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto* Button2 = new QPushButton(QStringLiteral("取消(&X)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Not auto-default, so Enter stays with Button1 even when Cancel has focus.
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrmPassSet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(notice);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
}

void TfrmPassSet::Button1Click() {
    // On a mismatch, both new entries are cleared, the old entry is kept, and changeLoginPassword
    // is not called.
    if (EditNew->text() != EditNewEnsure->text()) {
        prompts().message(this, QStringLiteral("新密码与确认输入的新密码不一致！"),
                          PromptService::Icon::Warning);
        EditNew->clear();
        EditNewEnsure->clear();
        return;
    }
    // The texts are passed exactly as typed, without trimming.
    switch (changeLoginPassword(EditOld->text(), EditNew->text())) {
        case PasswordChange::ReadError:
            prompts().message(this, QStringLiteral("读取数据文件发生错误！"),
                              PromptService::Icon::Error);
            return;
        case PasswordChange::WrongOldPassword:
            prompts().message(this, QStringLiteral("要修改密码，必须输入正确的原密码！"),
                              PromptService::Icon::Warning);
            // Only the old entry is cleared; the new entries stay for the next try.
            EditOld->clear();
            EditOld->setFocus();
            return;
        case PasswordChange::Changed:
            prompts().message(this, QStringLiteral("修改密码成功！"));
            // Changed and StoreError both break out to the shared accept, so the dialog also
            // closes after a store error.
            break;
        case PasswordChange::StoreError:
            prompts().message(this, QStringLiteral("存储数据发生错误！"),
                              PromptService::Icon::Error);
            break;
    }
    accept();
}

// The result of exec is discarded, so callers cannot tell whether the password changed.
void OpenPassSet(QWidget* parent) {
    TfrmPassSet dialog(parent);
    dialog.exec();
}

}  // namespace kelvane
