/*
 * Builds the line editor around one LineEditorInput, kept as input_ for the dialog's life. Only
 * the due date, the interest and the amount can be edited; the other fields just show the input.
 * The interest field is recomputed from input_ and the two dates when the dialog is shown and
 * whenever the due date changes, which overwrites any interest typed there. The tool buttons fill
 * the amount or move interest through the clipboard, and OK accepts only after
 * checkLineEditorAmounts passes; values() reads the fields back for AskDKYDEdit.
 */
#include "loans/line_editor_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "frame/date_text.h"
#include "frame/input_limits.h"
#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/text_utils.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "loans/interest.h"

namespace kelvane {

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(dateFormat());
    d->setCalendarPopup(true);
    limitToStoredDates(d);
    return d;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = QString()) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

}  // namespace

TfrmDKYDEdit::TfrmDKYDEdit(const LineEditorInput& input, QWidget* parent)
    : QDialog(parent), input_(input) {
    setObjectName(QStringLiteral("TfrmDKYDEdit"));
    setWindowTitle(QStringLiteral("新增/修改贷款/融资约定"));
    applyProgramFont(this);

    EditBJTotal = lineEdit(this, "EditBJTotal", moneyText(input.principal));
    EditBJTotal->setReadOnly(true);
    dtLastDate = dateEdit(this, "dtLastDate", input.previousDate);
    dtLastDate->setEnabled(false);
    dtGH = dateEdit(this, "dtGH", input.date);
    cmbLLType = new QComboBox(this);
    cmbLLType->setObjectName(QStringLiteral("cmbLLType"));
    // The item order matters: the current index is passed to GetLXLineEditor as the unit, so it
    // has to follow the unit numbering used there.
    cmbLLType->addItems({QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"),
                         QStringLiteral("年"), QStringLiteral("10日"), QStringLiteral("15日"),
                         QStringLiteral("自定")});
    cmbLLType->setCurrentIndex(input.LLType);
    cmbLLType->setEnabled(false);
    EditStepSays = lineEdit(this, "EditStepSays", QString::number(input.stepDays));
    EditStepSays->setEnabled(false);
    // Shown with five decimals to match the rate mask.
    EditLLRate = lineEdit(this, "EditLLRate", formatNumber(input.rate, QStringLiteral("0.00000")));
    setNumberMask(EditLLRate, QStringLiteral("999.99999"));
    EditLLRate->setEnabled(false);
    EditLX = lineEdit(this, "EditLX", QString());
    setNumberMask(EditLX, QStringLiteral("99999999999.99"));
    EditTotal = lineEdit(this, "EditTotal", QString());
    setNumberMask(EditTotal, QStringLiteral("99999999999.99"));
    lblHint = namedLabel(this, "lblHint");
    lblHint->setStyleSheet(QStringLiteral("color: red"));

    auto* all = toolButton(this, "SpeedButton1", QStringLiteral("全部归还"));
    auto* interestOnly = toolButton(this, "SpeedButton2", QStringLiteral("仅利息"));
    auto* sameDate =
        toolButton(this, "SpeedButton3", QStringLiteral("="),
                   QStringLiteral("归还日期=上期日期，一般用于提前计算利息后，定位提前付息日期"));
    auto* copy = toolButton(this, "SpeedButton4", QStringLiteral("复制"),
                            QStringLiteral("复制利息金额，一般用于记忆提前付息金额"));
    auto* paste = toolButton(this, "SpeedButton5", QStringLiteral("粘贴"),
                             QStringLiteral("粘贴数值到利息编辑框"));
    const ConfirmButtons buttons = confirmButtons(this);

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("剩余本金"), this), row, 0);
    grid->addWidget(EditBJTotal, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("上期日期"), this), row, 0);
    grid->addWidget(dtLastDate, row, 1);
    grid->addWidget(sameDate, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("归还日期"), this), row, 0);
    grid->addWidget(dtGH, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("利率类别"), this), row, 0);
    grid->addWidget(cmbLLType, row, 1);
    grid->addWidget(EditStepSays, row, 2);
    grid->addWidget(new QLabel(QStringLiteral(" 天"), this), row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("利率"), this), row, 0);
    grid->addWidget(EditLLRate, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("产生利息"), this), row, 0);
    grid->addWidget(EditLX, row, 1);
    grid->addWidget(copy, row, 2);
    grid->addWidget(paste, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("归还金额"), this), row, 0);
    grid->addWidget(EditTotal, row, 1);
    grid->addWidget(all, row, 2);
    grid->addWidget(interestOnly, row++, 3);
    grid->addWidget(lblHint, row++, 0, 1, 4);
    grid->addLayout(buttons.row, row, 0, 1, 4);

    // Set before the first recomputeInterest, which replaces it with the tier hint under the
    // tiered basis.
    if (input.firstDay)
        lblHint->setText(QStringLiteral("采用首日计息，多计算1天利息！"));

    connect(dtGH, &QDateEdit::dateChanged, this, [this] { recomputeInterest(); });
    // Principal plus interest is the most checkLineEditorAmounts accepts, and interest alone is
    // the least, so these two buttons fill in the two bounds.
    connect(all, &QToolButton::clicked, this,
            [this] { EditTotal->setText(moneyText(input_.principal + interest())); });
    connect(interestOnly, &QToolButton::clicked, this,
            [this] { EditTotal->setText(moneyText(interest())); });
    // Sets a zero-day period; the resulting date change recomputes the interest, to 0 when the
    // first-day flag is off.
    connect(sameDate, &QToolButton::clicked, this, [this] { dtGH->setDate(dtLastDate->date()); });
    connect(copy, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(EditLX->text()); });
    connect(paste, &QToolButton::clicked, this, &TfrmDKYDEdit::pasteInterest);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmDKYDEdit::confirm);
}

void TfrmDKYDEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Recomputed after the base show handling rather than in the constructor, so the interest and
    // the tier hint are filled each time the dialog appears.
    recomputeInterest();
}

void TfrmDKYDEdit::recomputeInterest() {
    InterestBasis basis;
    basis.FDJX = input_.FDJX;
    basis.loanTotal = input_.loanTotal;
    basis.stepDays = input_.stepDays;
    basis.monthLXType = input_.monthLXType;
    // First-day counting starts one day earlier. Example: from 1 March to 1 April is 31 days, or
    // 32 days with the flag.
    const QDate start = dtLastDate->date().addDays(input_.firstDay ? -1 : 0);
    QString tierHint;
    const double lx =
        GetLXLineEditor(cmbLLType->currentIndex(), input_.principal, start.startOfDay(),
                        dtGH->date().startOfDay(), input_.rate, basis, &tierHint);
    // The label keeps its text when no tier hint comes back, so the first-day notice remains under
    // the other principal bases.
    if (!tierHint.isEmpty())
        lblHint->setText(tierHint);
    EditLX->setText(moneyText(lx));
}

void TfrmDKYDEdit::pasteInterest() {
    // The clipboard text goes into the field first. When it is not a number or is out of range, a
    // warning is shown and the field is reset to 0.
    EditLX->setText(QApplication::clipboard()->text());
    bool ok = false;
    const double pasted = NormalizeNumberText(EditLX->text()).toDouble(&ok);
    if (!ok || !amountInRange(pasted)) {
        prompts().message(this, QStringLiteral("您粘贴的数据不是数值！"),
                          PromptService::Icon::Warning);
        EditLX->setText(QStringLiteral("0"));
    }
}

double TfrmDKYDEdit::interest() const {
    return numberOf(EditLX);
}

double TfrmDKYDEdit::amount() const {
    return numberOf(EditTotal);
}

void TfrmDKYDEdit::confirm() {
    // On a refusal the dialog stays open, so the user can correct the amount.
    const QString refusal = checkLineEditorAmounts(input_, values());
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal, PromptService::Icon::Warning);
        return;
    }
    accept();
}

LineEditorValues TfrmDKYDEdit::values() const {
    return {interest(), amount(), dtGH->date()};
}

bool AskDKYDEdit(QWidget* parent, const LineEditorInput& input, LineEditorValues& values) {
    TfrmDKYDEdit dialog(input, parent);
    // On cancel, values is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.values();
    return true;
}

}  // namespace kelvane
