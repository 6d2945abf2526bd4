/*
 * Turns a workbook file into plain-text sheets. open() reads the first bytes to choose the XML or
 * binary reader and caches what readSheet() needs later: the path, the format, the sheet names,
 * and for XML each sheet's archive part and its date system. problem_ keeps the outcome of the
 * last call, and workbookProblemText() turns it into the operator's message. The file also holds
 * the column-letter conversions and the number-text and row-building helpers that both formats
 * share.
 */
#include "exchange/workbook_reader.h"

#include <QFile>
#include <QLocale>

#include "exchange/workbook_formats.h"

namespace kelvane {

// None maps to an empty string. The return after the switch covers values outside the enum.
QString workbookProblemText(WorkbookProblem problem) {
    switch (problem) {
        case WorkbookProblem::None:
            return QString();
        case WorkbookProblem::Missing:
            return QStringLiteral("数据文件不存在或无法打开。");
        case WorkbookProblem::NotWorkbook:
            return QStringLiteral("该文件不是Excel工作簿(*.xls, *.xlsx)。");
        case WorkbookProblem::Protected:
            return QStringLiteral("该工作簿设有打开密码，请先在Excel中取消密码后再导入。");
        case WorkbookProblem::Damaged:
            return QStringLiteral("该工作簿已经损坏，无法读取。");
        case WorkbookProblem::SheetMissing:
            return QStringLiteral("工作簿中没有指定的工作表。");
    }
    return QString();
}

bool WorkbookReader::open(const QString& path) {
    // The path and both name lists are reset before anything can fail. A failed open therefore
    // leaves no sheets from a previous workbook behind.
    path_ = path;
    sheetNames_.clear();
    sheetParts_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem_ = WorkbookProblem::Missing;
        return false;
    }
    // A file shorter than eight bytes gives a shorter head. It can then match only the four-byte
    // ZIP test and otherwise ends as NotWorkbook.
    const QByteArray head = file.read(8);
    file.close();
    // ZIP archives start with "PK\3\4"; the binary format (and a password
    // protected XML workbook, which is wrapped in the same container) with the
    // compound file signature.
    static const QByteArray kZip("PK\x03\x04", 4);
    static const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(kZip)) {
        format_ = Format::Xml;
        workbook::XmlWorkbookIndex index;
        problem_ = workbook::readXmlWorkbookIndex(path, index);
        sheetNames_ = index.sheetNames;
        sheetParts_ = index.sheetParts;
        date1904_ = index.date1904;
    } else if (head == kCompound) {
        format_ = Format::Binary;
        problem_ = workbook::readBinarySheetNames(path, sheetNames_);
    } else {
        problem_ = WorkbookProblem::NotWorkbook;
    }
    // Any problem empties the names, even when the XML index had appended some sheets before
    // failing. readSheet() then refuses every index, so a stale format_ or sheetParts_ is never
    // used.
    if (problem_ != WorkbookProblem::None)
        sheetNames_.clear();
    return problem_ == WorkbookProblem::None;
}

std::optional<SheetTable> WorkbookReader::readSheet(int index) {
    // This check also guards sheetParts_.at(), which has one entry per sheet name for XML
    // workbooks.
    if (index < 0 || index >= sheetNames_.size()) {
        problem_ = WorkbookProblem::SheetMissing;
        return std::nullopt;
    }
    SheetTable table;
    problem_ = format_ == Format::Xml
                   ? workbook::readXmlSheet(path_, sheetParts_.at(index), date1904_, table)
                   : workbook::readBinarySheet(path_, index, table);
    if (problem_ != WorkbookProblem::None)
        return std::nullopt;
    return table;
}

QString columnLetters(int column) {
    QString letters;
    // This is bijective base 26. For column 27, n starts at 28 and gives 'B', then n = 27 / 26 = 1
    // gives 'A', so the result is "AB". A negative column gives an empty string.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

int columnOfLetters(const QString& letters) {
    // Three letters reach past the 16384 columns a sheet may have.
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int column = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return -1;
        // For "ab": 'a' gives 1, then 1*26 + 2 = 28, and the function returns 27. Three letters
        // top out at 18278, so the sum cannot overflow.
        column = column * 26 + (u - u'A' + 1);
    }
    return column - 1;
}

namespace workbook {

QString numberText(double value) {
    // Only integral values below 1e15 take the integer path, where the cast to qint64 is exact.
    // 13800138000.0 becomes "13800138000" instead of an exponent form. 0.1 takes the shortest
    // round-trip path.
    if (value == static_cast<double>(static_cast<qint64>(value)) && qAbs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void SheetBuilder::set(int row, int column, const QString& text) {
    // Empty text never grows the table. That keeps the rule finish() relies on: the last row
    // always holds text.
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    while (table_.rows.size() <= row)
        table_.rows.append(QStringList());
    QStringList& cells = table_.rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    // columnCount follows the widest row seen, and finish() pads every row to it.
    table_.columnCount = qMax(table_.columnCount, column + 1);
}

SheetTable SheetBuilder::finish() {
    // Only cells with text were set, so the last row holds text; pad the rest.
    for (QStringList& cells : table_.rows) {
        while (cells.size() < table_.columnCount)
            cells.append(QString());
    }
    return std::move(table_);
}

}  // namespace workbook

}  // namespace kelvane
