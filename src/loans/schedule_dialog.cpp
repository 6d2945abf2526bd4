/*
 * Collects the period unit, instalment count and first due date for a new schedule, and wires the
 * editor's schedule buttons to generateSchedule. The dialog starts from ScheduleParameters whose
 * date is the base date. Whenever the unit or the custom step changes, it proposes a first date
 * from that base. confirm checks the choices before accepting, and parameters() reads the widgets
 * back. runScheduleMethod turns the dialog and the prompts into ScheduleDialogs callbacks, runs
 * generateSchedule on the process's schedule state, and shows what comes back.
 * addScheduleMethodButtons lays out the seven buttons, each calling back with its own method.
 */
#include "loans/schedule_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/date_text.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

TfrmDKSet::TfrmDKSet(const ScheduleParameters& params, QWidget* parent)
    : QDialog(parent), params_(params) {
    setObjectName(QStringLiteral("TfrmDKSet"));
    setWindowTitle(QStringLiteral("贷款约定生成参数设置"));
    applyProgramFont(this);

    cmbHDStyle_ = new QComboBox(this);
    cmbHDStyle_->setObjectName(QStringLiteral("cmbHDStyle"));
    cmbHDStyle_->addItems(
        {QStringLiteral("等额本金"), QStringLiteral("等额本息"), QStringLiteral("分期付息")});
    // The index follows ScheduleStyle (0 equal principal, 1 annuity, 2 interest only). The box is
    // disabled, so it only shows the style the caller chose.
    cmbHDStyle_->setCurrentIndex(params.style);
    cmbHDStyle_->setEnabled(false);

    dtJDStart_ = new QDateEdit(this);
    dtJDStart_->setObjectName(QStringLiteral("dtJDStart"));
    dtJDStart_->setDisplayFormat(dateFormat());
    dtJDStart_->setCalendarPopup(true);
    limitToStoredDates(dtJDStart_);
    // Without kept lines the operator cannot move the first date and must take the proposed one.
    dtJDStart_->setEnabled(params.hasKeptLines);

    cmbZQ_ = new QComboBox(this);
    cmbZQ_->setObjectName(QStringLiteral("cmbZQ"));
    // The item index is used directly as the unit value here and in parameters(), so this order
    // must follow the unit numbering that UnitMonth and UnitCustom belong to.
    cmbZQ_->addItems({QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"),
                      QStringLiteral("年"), QStringLiteral("10日"), QStringLiteral("15日"),
                      QStringLiteral("自定")});
    // A monthly run forces the month item and locks the box, whatever params.unit holds.
    cmbZQ_->setCurrentIndex(params.monthly ? int(UnitMonth) : params.unit);
    cmbZQ_->setEnabled(!params.monthly);

    EditStepSays_ = new QLineEdit(this);
    EditStepSays_->setObjectName(QStringLiteral("EditStepSays"));
    EditStepSays_->setInputMask(QStringLiteral("999"));
    EditStepSays_->setText(QString::number(params.stepDays));

    cmbFQCount_ = new QComboBox(this);
    cmbFQCount_->setObjectName(QStringLiteral("cmbFQCount"));
    QStringList counts;
    // Item i-1 stands for count i, so the counts run from 1 to 999.
    for (int i = 1; i <= 999; ++i)
        counts << QString::number(i);
    cmbFQCount_->addItems(counts);
    // A count of 12 selects index 11. A count of 0 or less gives -1, no selection, which
    // parameters() reads back as 0 and confirm refuses. Counts above 999 select 999.
    cmbFQCount_->setCurrentIndex(qBound(-1, params.count - 1, 998));

    EditTotal_ = new QLineEdit(this);
    EditTotal_->setObjectName(QStringLiteral("EditTotal"));
    EditTotal_->setInputMask(QStringLiteral("999"));
    EditTotal_->setText(cmbFQCount_->currentText());

    auto* ok = new QPushButton(QStringLiteral("确认(&E)"), this);
    ok->setObjectName(QStringLiteral("cmdEnsure"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("还贷方式"), this), 0, 0);
    grid->addWidget(cmbHDStyle_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("首次归还日期"), this), 1, 0);
    grid->addWidget(dtJDStart_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("还贷周期"), this), 2, 0);
    grid->addWidget(cmbZQ_, 2, 1);
    grid->addWidget(EditStepSays_, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("天"), this), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("分期数"), this), 3, 0);
    grid->addWidget(cmbFQCount_, 3, 1);
    grid->addWidget(EditTotal_, 3, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 4);

    // Changing the unit overwrites any first date the operator had picked with a fresh proposal.
    connect(cmbZQ_, &QComboBox::currentIndexChanged, this, [this] { proposeFirstDate(); });
    // Step days only affect the proposal under the custom unit.
    connect(EditStepSays_, &QLineEdit::textEdited, this, [this] {
        if (cmbZQ_->currentIndex() == UnitCustom)
            proposeFirstDate();
    });
    // activated fires only on the operator's choice, so countTyped's setCurrentIndex does not echo
    // back into EditTotal.
    connect(cmbFQCount_, &QComboBox::activated, this,
            [this] { EditTotal_->setText(cmbFQCount_->currentText()); });
    connect(EditTotal_, &QLineEdit::textEdited, this, &TfrmDKSet::countTyped);
    connect(ok, &QPushButton::clicked, this, &TfrmDKSet::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after the connections to set the first proposal and the enabled state of the step
    // field.
    proposeFirstDate();
}

int TfrmDKSet::stepDays() const {
    // Empty or non-numeric text reads as 0.
    return EditStepSays_->text().trimmed().toInt();
}

void TfrmDKSet::proposeFirstDate() {
    EditStepSays_->setEnabled(cmbZQ_->currentIndex() == UnitCustom);
    // Always proposes from the base date, never from the date currently shown.
    dtJDStart_->setDate(dialogNextDate(cmbZQ_->currentIndex(), params_.date, stepDays()));
}

void TfrmDKSet::countTyped(const QString& text) {
    // An emptied field snaps back to a count of 1.
    if (text.trimmed().isEmpty()) {
        EditTotal_->setText(QStringLiteral("1"));
        cmbFQCount_->setCurrentIndex(0);
        return;
    }
    const int n = text.trimmed().toInt();
    // Typing 12 selects index 11. Typing 0 clears the selection, leaving a count of 0 for confirm
    // to refuse.
    cmbFQCount_->setCurrentIndex(n >= 1 ? n - 1 : -1);
}

void TfrmDKSet::confirm() {
    // The first date may lie up to 30 days before the base date. With a base of the 31st of a
    // 31-day month, the 1st of that month passes, because addDays(-30) equals it and is not
    // greater. The day before the 1st is refused.
    if (params_.date.addDays(-30) > dtJDStart_->date()) {
        prompts().message(this, kFirstDateTooEarly, PromptService::Icon::Warning);
        return;
    }
    const ScheduleParameters chosen = parameters();
    if (chosen.count < 1) {
        prompts().message(this, kNoPeriodCount, PromptService::Icon::Warning);
        return;
    }
    if (chosen.unit == UnitCustom && chosen.stepDays <= 0) {
        prompts().message(this, kNoCustomPeriod, PromptService::Icon::Warning);
        return;
    }
    accept();
}

ScheduleParameters TfrmDKSet::parameters() const {
    // style, hasKeptLines and monthly pass through unchanged from the input.
    ScheduleParameters p = params_;
    p.unit = cmbZQ_->currentIndex();
    p.count = cmbFQCount_->currentIndex() + 1;
    p.date = dtJDStart_->date();
    p.stepDays = stepDays();
    return p;
}

bool AskDKSet(QWidget* parent, ScheduleParameters& params) {
    TfrmDKSet dialog(params, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // On cancel, params is left exactly as passed in.
    params = dialog.parameters();
    return true;
}

bool AskDKSetMonthly(QWidget* parent, ScheduleParameters& params) {
    // Both fields are set so that the constructor selects month and locks the unit box.
    params.monthly = true;
    params.unit = UnitMonth;
    return AskDKSet(parent, params);
}

ScheduleOutcome runScheduleMethod(QWidget* parent, ScheduleMethod method, const LoanTerms& terms,
                                  QList<LoanLine>& lines, const ScheduleRules& rules,
                                  const QString& clearQuestion,
                                  const std::function<QString(int)>& settlementQuestion) {
    ScheduleDialogs dialogs;
    // A Yes answer tells generateSchedule to clear the unpaid tail.
    dialogs.askClearUnpaid = [parent, clearQuestion] {
        return prompts().question(parent, clearQuestion, PromptService::Icon::Warning);
    };
    // With no settlement question the callback stays empty, which generateSchedule treats as No.
    if (settlementQuestion)
        dialogs.askSettlementDay = [parent, settlementQuestion](int day) {
            return prompts().question(parent, settlementQuestion(day));
        };
    // generateSchedule sets q.monthly, and this picks the locked-month variant of the dialog.
    dialogs.askParameters = [parent](ScheduleParameters& q) {
        return q.monthly ? AskDKSetMonthly(parent, q) : AskDKSet(parent, q);
    };
    const ScheduleOutcome outcome =
        generateSchedule(method, terms, lines, state().schedule, dialogs, rules);
    if (outcome.result == ScheduleOutcome::Refused)
        prompts().message(parent, outcome.refusal, PromptService::Icon::Warning);
    // Notices are shown after any refusal, whatever the result.
    for (const QString& notice : outcome.notices)
        prompts().message(parent, notice);
    return outcome;
}

int addScheduleMethodButtons(QGridLayout* grid, QWidget* parent, const QString& onceCaption,
                             const std::function<void(ScheduleMethod)>& run) {
    // The order follows kScheduleMethods. Button6's empty caption marks it as the one that takes
    // onceCaption.
    const struct {
        const char* name;
        const char* caption;
        ScheduleMethod method;
    } methods[] = {{"Button6", "", ScheduleMethod::Once},
                   {"Button13", "一次性先付息", ScheduleMethod::InterestFirst},
                   {"Button1", "等额本金-后付", ScheduleMethod::EqualPrincipal},
                   {"Button7", "等额本金-先付", ScheduleMethod::EqualPrincipalAdvance},
                   {"Button5", "等额本息", ScheduleMethod::Annuity},
                   {"Button11", "分期付息-后息", ScheduleMethod::PeriodicInterest},
                   {"Button12", "分期付息-先息", ScheduleMethod::PeriodicInterestAdvance}};
    int slot = 0;
    for (const auto& m : methods) {
        // An empty caption is detected by its first character being the terminator.
        const QString caption = *m.caption ? QString::fromUtf8(m.caption) : onceCaption;
        QPushButton* b = namedButton(parent, QLatin1String(m.name), caption);
        QObject::connect(b, &QPushButton::clicked, parent,
                         [run, method = m.method] { run(method); });
        // Two buttons to a row: slots 0 and 1 fill row 0, and slot 6 falls alone in row 3, column
        // 0, so 7 is returned.
        grid->addWidget(b, slot / 2, slot % 2);
        ++slot;
    }
    return slot;
}

}  // namespace kelvane
