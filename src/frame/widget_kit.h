#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "frame/date_shortcuts.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kelvane {

// Controls named as the windows' callers and tests know them (the name is the
// objectName).
QLineEdit* namedEdit(QWidget* parent, const QString& name, int maxLength = 0,
                     bool readOnly = false);
QComboBox* namedComboBox(QWidget* parent, const QString& name, const QStringList& items,
                         bool editable = false);
// A push button that Enter in an input does not press.
// New pick-list items for an editable box, keeping the text typed in it.
void replacePickList(QComboBox* box, const QStringList& items);
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
// The small "..." button beside an input that opens a picker.
QToolButton* speedButton(QWidget* parent, const QString& name);
// A date input in the program's date format with a calendar pop-up, limited to
// the dates the system stores.
QDateEdit* namedDateEdit(QWidget* parent, const QString& name);
// A label the window rewrites.
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text = QString());
// A read-only grid of whole rows, one selected at a time.
QTableWidget* readOnlyGrid(QWidget* parent, const QString& name, const QStringList& titles);

// The buttons at the right end of a row.
QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons);
// The confirm (cmdEnsure, the default button) and cancel (cmdCancel, rejects)
// buttons at the right end of a row.
struct ConfirmButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};
ConfirmButtons confirmButtons(QDialog* dialog,
                              const QString& okCaption = QStringLiteral("确认(&E)"),
                              const QString& cancelCaption = QStringLiteral("取消(&X)"));

// A number input mask of nines with an optional point ("99999999.99"): up to
// that many digits before and after the point, digits and point only.
void setNumberMask(QLineEdit* edit, const QString& mask);
// Digits and a point only, of any length.
void setDecimalKeys(QLineEdit* edit);
// A number input read as the program reads number text: empty or bad text is 0.
double numberOf(const QLineEdit* edit);
// The same, but nullopt when the text is not a number.
std::optional<double> numberIn(const QLineEdit* edit);

// Keeps a date or date-and-time input to the dates the system stores
// (kEarliestDate to kLatestDate): the input takes no other date.
void limitToStoredDates(QDateTimeEdit* edit);

// The buttons "本日", "本月" and "近月" after a date range: each sets the range
// (near: which month "近月" means) and then runs the query. Returns the three
// buttons in that order.
QList<QPushButton*> addDateShortcuts(QBoxLayout* row, QDateEdit* start, QDateEdit* end,
                                     NearMonth near, std::function<void()> query);

// Runs action when Enter is pressed in the widget (the key is then consumed).
void onEnterKey(QWidget* widget, std::function<void()> action);
// Runs action when the widget is double-clicked.
void onDoubleClick(QWidget* widget, std::function<void()> action);

}  // namespace kelvane
