/*
 * Implements the dunning-note dialog for one schedule line. It loads the line's borrower, phone,
 * due date, amounts owed and earlier notes once from the database, and on save stores a new note.
 * The history read when the dialog opened is passed to storeFollowUpNote along with the note and
 * the current time. The dialog closes as accepted only after the store succeeds.
 */
#include "loans/follow_up_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "loans/follow_up_notes.h"

namespace kelvane {

namespace {

QString amount(double value) {
    // Always uses two decimals; for example, 1500 shows as 1500.00.
    return formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

TfrmShowCKTZ::TfrmShowCKTZ(qint64 lineId, QWidget* parent) : QDialog(parent), lineId_(lineId) {
    setObjectName(QStringLiteral("TfrmShowCKTZ"));
    setWindowTitle(QStringLiteral("催款通知登记"));
    applyProgramFont(this);

    const FollowUpView line = followUpViewOf(DM().db(), lineId);
    // Kept so that save hands storeFollowUpNote the history that was shown, not a freshly read
    // one.
    history_ = line.history;
    EditEntName = namedEdit(this, QStringLiteral("EditEntName"), 0, true);
    EditEntName->setText(line.borrower);
    EditTele = namedEdit(this, QStringLiteral("EditTele"), 0, true);
    EditTele->setText(line.telephone);
    EditYDDate = namedEdit(this, QStringLiteral("EditYDDate"), 0, true);
    EditYDDate->setText(dateText(line.due));
    EditYH = namedEdit(this, QStringLiteral("EditYH"), 0, true);
    // The total owed goes in EditYH, and its principal, interest and extension parts go in
    // lblHint.
    EditYH->setText(amount(line.total()));
    lblHint = namedLabel(this, QStringLiteral("lblHint"),
                         QStringLiteral("其中应还本金：") + amount(line.principalDue) +
                             QStringLiteral("应还利息：") + amount(line.interestDue) +
                             QStringLiteral("应还延期利息：") + amount(line.extensionDue));
    lblHint->setWordWrap(true);
    EditDesp = namedEdit(this, QStringLiteral("EditDesp"), kLongestNote);
    EditRecentTZDesp = new QPlainTextEdit(line.history, this);
    EditRecentTZDesp->setObjectName(QStringLiteral("EditRecentTZDesp"));
    EditRecentTZDesp->setReadOnly(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("顾客名称"), EditEntName);
    form->addRow(QStringLiteral("联系电话"), EditTele);
    form->addRow(QStringLiteral("应还日期"), EditYDDate);
    form->addRow(QStringLiteral("本笔应还"), EditYH);
    form->addRow(QString(), lblHint);
    form->addRow(QStringLiteral("催款备注"), EditDesp);
    form->addRow(QStringLiteral("历史催款"), EditRecentTZDesp);

    const ConfirmButtons buttons =
        confirmButtons(this, QStringLiteral("保存(&S)"), QStringLiteral("取消(&X)"));
    cmdSH = buttons.ok;
    // The button is renamed from cmdEnsure; cancel keeps cmdCancel and still rejects.
    cmdSH->setObjectName(QStringLiteral("cmdSH"));
    connect(cmdSH, &QPushButton::clicked, this, &TfrmShowCKTZ::save);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form, 1);
    column->addLayout(buttons.row);
    EditDesp->setFocus();
    // The size is set before keepWithinScreen so the fit uses the final size.
    resize(460, 380);
    keepWithinScreen(this);
}

void TfrmShowCKTZ::save() {
    const QString note = EditDesp->text().trimmed();
    // A note of only spaces counts as empty, and focus returns to the note field.
    if (note.isEmpty()) {
        prompts().message(this, QStringLiteral("请输入催款说明！"));
        EditDesp->setFocus();
        return;
    }
    if (!storeFollowUpNote(DM().db(), lineId_, history_, note, QDateTime::currentDateTime())) {
        // On a failed store the dialog stays open, so the typed note is not lost.
        prompts().message(this, QStringLiteral("存储数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    accept();
}

bool ShowCKTZ(QWidget* parent, qint64 lineId) {
    TfrmShowCKTZ dialog(lineId, parent);
    // Returns true only when save stored a note; cancelling or closing gives false.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvane
