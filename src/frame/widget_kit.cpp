/*
 * Factory functions that build the windows' standard controls with their objectName set, plus
 * validators, number reading and small event hooks. Each widget is created with a parent, and
 * validators and event filters are parented to the control they serve, so Qt's parent ownership
 * frees them. The date shortcuts use the shared shortcut-range rules, and numberOf and numberIn
 * use NormalizeNumberText, so typed numbers are read as the rest of the program reads them.
 */
#include "frame/widget_kit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>

#include "frame/date_text.h"
#include "frame/input_limits.h"
#include "frame/text_utils.h"

namespace kelvane {

QLineEdit* namedEdit(QWidget* parent, const QString& name, int maxLength, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // A maxLength of zero or less leaves QLineEdit's own default limit in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    return edit;
}

QComboBox* namedComboBox(QWidget* parent, const QString& name, const QStringList& items,
                         bool editable) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(editable);
    return box;
}

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a dialog, Qt makes push buttons auto-default, and such a button can be pressed by Enter
    // in an input. Turning this off leaves Enter to the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

QToolButton* speedButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    return button;
}

QDateEdit* namedDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(dateFormat());
    edit->setCalendarPopup(true);
    limitToStoredDates(edit);
    return edit;
}

QList<QPushButton*> addDateShortcuts(QBoxLayout* row, QDateEdit* start, QDateEdit* end,
                                     NearMonth near, std::function<void()> query) {
    // The order of this table fixes the order of the returned buttons. Captions are UTF-8 bytes,
    // converted per button.
    const std::pair<const char*, DateShortcut> shortcuts[] = {{"本日", DateShortcut::Today},
                                                              {"本月", DateShortcut::ThisMonth},
                                                              {"近月", DateShortcut::NearMonth}};
    // The buttons hang on the start edit's parent, so start must already be placed in a widget.
    // That parent is also the connection's context, so the click handlers go away with it.
    QWidget* parent = start->parentWidget();
    QList<QPushButton*> buttons;
    for (const auto& [caption, shortcut] : shortcuts) {
        auto* button = namedButton(parent, QString(), QString::fromUtf8(caption));
        QObject::connect(
            button, &QPushButton::clicked, parent, [start, end, near, query, shortcut = shortcut] {
                // The range is computed when the button is clicked, from the current date. A
                // window left open past midnight therefore still gets the new day.
                const DateRange range = shortcutRange(shortcut, QDate::currentDate(), near);
                start->setDate(range.start);
                end->setDate(range.end);
                // query runs only after both dates are set, so it reads the new range and not a
                // half-changed one.
                query();
            });
        row->addWidget(button);
        buttons << button;
    }
    return buttons;
}

void replacePickList(QComboBox* box, const QStringList& items) {
    // Clearing an editable box also clears its edit text, so the typed text is saved here and put
    // back after the new items are added.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QTableWidget* readOnlyGrid(QWidget* parent, const QString& name, const QStringList& titles) {
    // The grid starts with no rows and one column per title.
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    // The stretch goes in before the buttons, so it pushes them to the right end of the row.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

ConfirmButtons confirmButtons(QDialog* dialog, const QString& okCaption,
                              const QString& cancelCaption) {
    ConfirmButtons b;
    b.ok = new QPushButton(okCaption, dialog);
    b.ok->setObjectName(QStringLiteral("cmdEnsure"));
    // Only cancel is wired here; the caller connects ok. As the default button, ok is what Enter
    // presses in the dialog.
    b.ok->setDefault(true);
    b.cancel = new QPushButton(cancelCaption, dialog);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    b.row = buttonRow({b.ok, b.cancel});
    return b;
}

void setNumberMask(QLineEdit* edit, const QString& mask) {
    // Only character counts matter, not which characters the mask uses. For "99999999.99": point
    // is 8, whole is 8, and the pattern becomes \d{0,8}(\.\d{0,2})?. For "9999" there is no point,
    // so the pattern is \d{0,4} and no point is accepted.
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? mask.size() : point;
    QString pattern = QStringLiteral("\\d{0,%1}").arg(whole);
    if (point >= 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(mask.size() - point - 1);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

void setDecimalKeys(QLineEdit* edit) {
    // Digits and points in any number and order pass, for example "1.2.3". numberOf reads such
    // text as 0, and numberIn reads it as nullopt.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
}

void limitToStoredDates(QDateTimeEdit* edit) {
    edit->setDateRange(kEarliestDate, kLatestDate);
}

double numberOf(const QLineEdit* edit) {
    return NormalizeNumberText(edit->text()).toDouble();
}

std::optional<double> numberIn(const QLineEdit* edit) {
    bool ok = false;
    // Empty text normalizes to "0" and gives 0, not nullopt. Only text that is still not a number
    // after normalizing gives nullopt.
    const double v = NormalizeNumberText(edit->text()).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

namespace {

// Calls an action for one kind of event of the watched widget.
class EventAction : public QObject {
  public:
    // The filter object is a child of the watched widget, so it lives exactly as long as that
    // widget. The watched object is not checked, because each filter is installed on one widget
    // only.
    EventAction(QObject* parent, std::function<bool(QEvent*)> matches, std::function<void()> action,
                bool consume)
        : QObject(parent),
          matches_(std::move(matches)),
          action_(std::move(action)),
          consume_(consume) {}

  protected:
    // A non-matching event passes on untouched. A match runs the action, and consume_ then decides
    // whether the widget still receives the event.
    bool eventFilter(QObject*, QEvent* event) override {
        if (!matches_(event))
            return false;
        action_();
        return consume_;
    }

  private:
    std::function<bool(QEvent*)> matches_;
    std::function<void()> action_;
    bool consume_;
};

}  // namespace

void onEnterKey(QWidget* widget, std::function<void()> action) {
    const auto isEnter = [](QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The cast is reached only after the KeyPress type check above.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    // The Enter key is consumed, so neither the widget nor a dialog's default button also reacts
    // to it.
    widget->installEventFilter(new EventAction(widget, isEnter, std::move(action), true));
}

void onDoubleClick(QWidget* widget, std::function<void()> action) {
    const auto isDoubleClick = [](QEvent* event) {
        return event->type() == QEvent::MouseButtonDblClick;
    };
    // The double-click is not consumed, so the widget's own double-click handling still runs after
    // the action.
    widget->installEventFilter(new EventAction(widget, isDoubleClick, std::move(action), false));
}

}  // namespace kelvane
