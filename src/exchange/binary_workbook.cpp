/*
 * Reads binary Excel workbooks through FreeXL and turns each failure into a WorkbookProblem. Each
 * of the two entry points opens the file afresh in a BinaryWorkbook, which holds the FreeXL handle
 * for that call and closes it on return. Each checks problem() before any other call, then either
 * lists the sheet names or copies every cell of one sheet into a SheetTable as text. A FreeXL call
 * that fails after the open gives Damaged, except selecting a sheet, which gives SheetMissing.
 */
#include <QFile>

#include <freexl.h>

#include "exchange/workbook_formats.h"

namespace kelvane::workbook {

namespace {

// Owns a FreeXL handle, which must be closed even when opening failed.
class BinaryWorkbook {
  public:
    // Keeps the open status for problem() instead of reporting from the constructor; the password
    // check runs only after a successful open.
    explicit BinaryWorkbook(const QString& path) {
        status_ = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (status_ != FREEXL_OK)
            return;
        // FreeXL cannot decrypt; an encrypted workbook opens but reads garbage.
        unsigned int protection = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
            protection == FREEXL_BIFF_OBFUSCATED)
            protected_ = true;
    }
    ~BinaryWorkbook() {
        if (handle_)
            freexl_close(handle_);
    }
    BinaryWorkbook(const BinaryWorkbook&) = delete;
    BinaryWorkbook& operator=(const BinaryWorkbook&) = delete;

    // Protection is checked first because a protected workbook opened with FREEXL_OK. Any status
    // not named below, such as a read or memory error, is reported as Damaged.
    WorkbookProblem problem() const {
        if (protected_)
            return WorkbookProblem::Protected;
        switch (status_) {
            case FREEXL_OK:
                return WorkbookProblem::None;
            case FREEXL_FILE_NOT_FOUND:
                return WorkbookProblem::Missing;
            // A compound file without a workbook stream: a document of another
            // program, or an encrypted XML workbook.
            case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
                return WorkbookProblem::NotWorkbook;
            default:
                return WorkbookProblem::Damaged;
        }
    }
    const void* handle() const { return handle_; }

  private:
    const void* handle_ = nullptr;
    int status_ = FREEXL_OK;
    bool protected_ = false;
};

// Integers print through QString::number and doubles through numberText. Text and date cells take
// FreeXL's UTF-8 text, and a null pointer gives an empty string. Empty cells and all other types
// give an empty string.
QString cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            return QString::number(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return numberText(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            // Dates come as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
            return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
        default:
            return QString();
    }
}

}  // namespace

// Appends one entry per sheet in workbook order, and a sheet without a name appends an empty
// string; after a failure part way, the earlier names are already appended.
WorkbookProblem readBinarySheetNames(const QString& path, QStringList& names) {
    BinaryWorkbook book(path);
    if (book.problem() != WorkbookProblem::None)
        return book.problem();
    unsigned int count = 0;
    if (freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return WorkbookProblem::Damaged;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle(), static_cast<unsigned short>(i), &name) !=
            FREEXL_OK)
            return WorkbookProblem::Damaged;
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return WorkbookProblem::None;
}

// The table is assigned only after the last cell is read, so any failure leaves it as it was. The
// index reaches FreeXL as an unsigned short.
WorkbookProblem readBinarySheet(const QString& path, int index, SheetTable& table) {
    BinaryWorkbook book(path);
    if (book.problem() != WorkbookProblem::None)
        return book.problem();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.handle(), static_cast<unsigned short>(index)) !=
        FREEXL_OK)
        return WorkbookProblem::SheetMissing;
    if (freexl_worksheet_dimensions(book.handle(), &rows, &columns) != FREEXL_OK)
        return WorkbookProblem::Damaged;
    SheetBuilder builder;
    // The dimensions cover every row and column FreeXL reports, so blank cells inside them are
    // read as well and stored as empty text.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.handle(), r, c, &cell) != FREEXL_OK)
                return WorkbookProblem::Damaged;
            builder.set(int(r), int(c), cellText(cell));
        }
    }
    table = builder.finish();
    return WorkbookProblem::None;
}

}  // namespace kelvane::workbook
