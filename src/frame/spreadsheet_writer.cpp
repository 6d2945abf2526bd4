/*
 * Turns a GridTable into a one-sheet .xlsx file with libxlsxwriter. writeGridWorkbook checks the
 * size limits, then writes an optional bold title row, a bold header row and the data rows. Cells
 * in numeric columns become numbers with a matching number format. Each column's width then
 * follows its longest text. The Workbook wrapper closes the library handle on every exit. The
 * first library error is kept, and when there is one the partial file is deleted.
 */
#include "frame/spreadsheet_writer.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <optional>

#include <xlsxwriter.h>

namespace kelvane {

namespace {

// The longest text a cell may hold.
constexpr int kMaxCellText = 32767;
// Column width limits in character units.
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;

// Text beyond the cell limit is cut, counted in UTF-16 units, before it is encoded to UTF-8 for
// the library.
QByteArray cellText(const QString& text) {
    return text.left(kMaxCellText).toUtf8();
}

// Width of a text in character units; CJK and other wide characters count twice.
double displayWidth(const QString& text) {
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

// The number a displayed text stands for, and the number format that shows it
// the same way ("#,##0.00" for "1,234.50").
struct NumberCell {
    double value;
    QString format;
};

std::optional<NumberCell> numberCell(const QString& text) {
    // Example: " 1,234.50 " is grouped, becomes "1234.50" with the dot at index 4, has 7 - 4 - 1 =
    // 2 decimals and gets the format "#,##0.00". Text that does not parse, or holds only commas,
    // gives nullopt, and the cell is written as text.
    QString plain = text.trimmed();
    const bool grouped = plain.contains(u',');
    plain.remove(u',');
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const qsizetype dot = plain.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : int(plain.size() - dot - 1);
    QString format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += u'.' + QString(decimals, u'0');
    return NumberCell{value, format};
}

class Workbook {
  public:
    explicit Workbook(const QString& path) : book_(workbook_new(QFile::encodeName(path))) {}
    // The destructor closes a workbook that close() has not, so early returns still release the
    // handle; close() nulls book_ so the handle is not closed twice.
    ~Workbook() {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    lxw_error close() {
        const lxw_error err = workbook_close(book_);
        book_ = nullptr;
        return err;
    }

  private:
    lxw_workbook* book_;
};

}  // namespace

bool writeGridWorkbook(const QString& path, const QString& title, const GridTable& table,
                       QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const int firstRow = title.isEmpty() ? 0 : 1;
    // The title row (when there is one), the header row and the data rows must fit within the
    // sheet's row limit; with a title that is 2 + rows.size() rows.
    if (qsizetype(firstRow) + 1 + table.rows.size() > LXW_ROW_MAX ||
        table.columnTitles.size() > LXW_COL_MAX)
        return fail(QStringLiteral("too many rows or columns for a worksheet"));

    Workbook book(path);
    if (!book.get())
        return fail(QStringLiteral("cannot create the workbook"));
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
    lxw_format* titleFormat = workbook_add_format(book.get());
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    lxw_format* headerFormat = workbook_add_format(book.get());
    format_set_bold(headerFormat);
    QHash<QString, lxw_format*> numberFormats;
    // Formats are cached per pattern, so all cells sharing "#,##0.00" use one format object rather
    // than one each.
    auto numberFormat = [&](const QString& pattern) {
        lxw_format*& f = numberFormats[pattern];
        if (!f) {
            f = workbook_add_format(book.get());
            format_set_num_format(f, pattern.toUtf8().constData());
        }
        return f;
    };

    lxw_error err = LXW_NO_ERROR;
    // Only the first error is kept; later calls still run but cannot overwrite it.
    auto keep = [&err](lxw_error e) {
        if (err == LXW_NO_ERROR)
            err = e;
    };
    if (!title.isEmpty())
        keep(worksheet_write_string(sheet, 0, 0, cellText(title).constData(), titleFormat));

    const int columns = int(table.columnTitles.size());
    QList<double> widths(columns, kMinWidth);
    const auto headerRow = lxw_row_t(firstRow);
    for (int c = 0; c < columns; ++c) {
        keep(worksheet_write_string(sheet, headerRow, lxw_col_t(c),
                                    cellText(table.columnTitles[c]).constData(), headerFormat));
        widths[c] = std::max(widths[c], displayWidth(table.columnTitles[c]));
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows[r];
        const auto sheetRow = lxw_row_t(headerRow + 1 + r);
        // Cells beyond the column titles are dropped, and short rows leave their remaining cells
        // blank.
        for (int c = 0; c < columns && c < row.size(); ++c) {
            const QString& text = row[c];
            if (text.isEmpty())
                continue;
            widths[c] = std::max(widths[c], displayWidth(text));
            const bool numeric = c < table.numericColumns.size() && table.numericColumns[c];
            const std::optional<NumberCell> number =
                numeric ? numberCell(text) : std::optional<NumberCell>();
            if (number)
                keep(worksheet_write_number(sheet, sheetRow, lxw_col_t(c), number->value,
                                            numberFormat(number->format)));
            else
                keep(worksheet_write_string(sheet, sheetRow, lxw_col_t(c),
                                            cellText(text).constData(), nullptr));
        }
    }
    for (int c = 0; c < columns; ++c)
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                  std::min(widths[c] + 2, kMaxWidth), nullptr));
    // Closing is what writes the file, so its error counts like any other, and any error removes
    // the file.
    keep(book.close());
    if (err != LXW_NO_ERROR) {
        QFile::remove(path);
        return fail(QString::fromUtf8(lxw_strerror(err)));
    }
    return true;
}

}  // namespace kelvane
