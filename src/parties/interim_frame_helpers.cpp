/*
 * Small frame helpers: a password prompt, export of a model to a spreadsheet, cleanup of typed
 * number text, file-extension extraction, and an event filter that makes Enter move focus between
 * inputs. The filter object is the only state any of them keeps, and the window it serves owns it.
 */
#include "parties/interim_frame_helpers.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <xlsxwriter.h>

#include "frame/desktop.h"
#include "frame/program_folder.h"
#include "frame/prompt_service.h"

namespace kelvane {

// Returns an empty string when prompts().text yields no value.
QString interimInputPassword(QWidget* parent, const QString& caption, const QString& hint) {
    return prompts().text(parent, caption, hint, QString(), true).value_or(QString());
}

// Row 0 holds the model's horizontal header texts, and model row r goes to sheet row r + 1. Every
// cell is written as text, numbers included. The path is stamped to the second, and the file is
// opened only after workbook_close succeeds.
QString interimExportGridToFile(const QString& title, const QAbstractItemModel& model) {
    Q_UNUSED(title);  // the file export names no title
    const QString path = ProgramPath(
        QStringLiteral("DB/tmp%1.xlsx")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"))));
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return QString();
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int c = 0; c < model.columnCount(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c),
                               model.headerData(c, Qt::Horizontal).toString().toUtf8().constData(),
                               nullptr);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                   model.index(r, c).data().toString().toUtf8().constData(),
                                   nullptr);
    if (workbook_close(book) != LXW_NO_ERROR)
        return QString();
    openWithDefaultProgram(path);
    return path;
}

// Only ASCII spaces are removed. For example, " 12. " gives "12", "." and ".0" give "0.0", an
// empty or all-space text gives "0", and ".5" is returned unchanged.
QString interimNormalizeNumberText(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    if (t == QLatin1String(".") || t == QLatin1String(".0"))
        return QStringLiteral("0.0");
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Drops the file name up to its first dot, at most three times. For example, a.tar.gz gives gz,
// x.pdf gives pdf, a.b.c.d.e gives d.e, and a name without a dot is returned whole.
QString interimFileExtOf(const QString& path) {
    QString ext = QFileInfo(path).fileName();
    for (int cut = 0; cut < 3; ++cut) {
        const qsizetype dot = ext.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        ext = ext.mid(dot + 1);
    }
    return ext;
}

namespace {

class EnterMovesFocus : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Consumes Return and Enter and moves focus along the focus chain. In QTextEdit or
    // QPlainTextEdit only Ctrl+Enter does this, so plain Enter still breaks lines there. All other
    // events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool multiLine =
            qobject_cast<QTextEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched);
        if (!widget || (multiLine && !(key->modifiers() & Qt::ControlModifier)))
            return false;
        widget->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        return true;
    }
};

}  // namespace

// Only inputs that exist at call time get the filter, so widgets added later are not covered. The
// filter is a child of window and is deleted with it.
void interimEnterMovesFocus(QWidget* window) {
    auto* filter = new EnterMovesFocus(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->inherits("QLineEdit") || child->inherits("QComboBox") ||
            child->inherits("QDateTimeEdit") || child->inherits("QTextEdit") ||
            child->inherits("QPlainTextEdit"))
            child->installEventFilter(filter);
}

}  // namespace kelvane
