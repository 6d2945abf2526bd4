#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QGridLayout;

#include "loans/schedule.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kelvane {

// "贷款约定生成参数设置": the period unit, the number of periods and the first
// due date of a schedule. Shared by the loan and financing editors.
class TfrmDKSet : public QDialog {
    Q_OBJECT
  public:
    // `params.date` is the base date: the last date already covered.
    TfrmDKSet(const ScheduleParameters& params, QWidget* parent = nullptr);

    // The operator's choices; `date` is the first due date.
    ScheduleParameters parameters() const;

  private:
    void proposeFirstDate();
    void countTyped(const QString& text);
    void confirm();
    int stepDays() const;

    ScheduleParameters params_;
    QComboBox* cmbHDStyle_ = nullptr;
    QDateEdit* dtJDStart_ = nullptr;
    QComboBox* cmbZQ_ = nullptr;
    QLineEdit* EditStepSays_ = nullptr;
    QComboBox* cmbFQCount_ = nullptr;
    QLineEdit* EditTotal_ = nullptr;
};

// Shows TfrmDKSet modally; true when confirmed, with the choices in params.
bool AskDKSet(QWidget* parent, ScheduleParameters& params);
// The same with the unit fixed to month (equal instalments).
bool AskDKSetMonthly(QWidget* parent, ScheduleParameters& params);

// Runs one of the editor's seven schedule buttons: asks the clearing question
// and shows the dialog, then shows the refusal or notices of the run. Uses and
// updates the process's schedule state.
// The financing editor runs them under its rules, with its own clearing question
// and the settlement-day question.
ScheduleOutcome runScheduleMethod(QWidget* parent, ScheduleMethod method, const LoanTerms& terms,
                                  QList<LoanLine>& lines, const ScheduleRules& rules = {},
                                  const QString& clearQuestion = kClearUnpaidQuestion,
                                  const std::function<QString(int)>& settlementQuestion = {});

// The seven method buttons of an editor, two to a row of `grid` from its first
// row; the one-off method takes the editor's own caption. Returns the number of
// cells they fill.
int addScheduleMethodButtons(QGridLayout* grid, QWidget* parent, const QString& onceCaption,
                             const std::function<void(ScheduleMethod)>& run);

}  // namespace kelvane
