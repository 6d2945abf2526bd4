#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvane {

// Why a workbook could not be read.
enum class WorkbookProblem { None, Missing, NotWorkbook, Protected, Damaged, SheetMissing };

// The operator's explanation of a problem.
QString workbookProblemText(WorkbookProblem problem);

// One worksheet as text: rows[i] is sheet row i + 1, each padded to columnCount
// cells; trailing rows without any text are dropped. Numbers read as the shortest
// text of their value (integers without a decimal point or exponent), dates and
// times as "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "HH:mm:ss", text as stored. A
// merged range holds its value in its top left cell only.
struct SheetTable {
    QList<QStringList> rows;
    int columnCount = 0;
};

// Reads workbooks of both formats: the binary one of the 1997–2003 versions
// (.xls) and the XML one (.xlsx). The format is told by the file's content, not
// its name.
class WorkbookReader {
  public:
    // Opens the workbook and reads its sheet names; false with the problem set.
    bool open(const QString& path);
    const QStringList& sheetNames() const { return sheetNames_; }
    WorkbookProblem problem() const { return problem_; }

    // Reads one sheet (index into sheetNames()); nullopt with the problem set.
    std::optional<SheetTable> readSheet(int index);

  private:
    enum class Format { Binary, Xml };

    QString path_;
    Format format_ = Format::Binary;
    QStringList sheetNames_;
    QStringList sheetParts_;  // .xlsx: the archive entry of each sheet
    bool date1904_ = false;   // .xlsx: serial dates count from 1904
    WorkbookProblem problem_ = WorkbookProblem::None;
};

// The letters of a column as spreadsheets name it: 0 → "A", 26 → "AA".
QString columnLetters(int column);
// The column of a letter name ("A" → 0, "ab" → 27); -1 for anything else.
int columnOfLetters(const QString& letters);

}  // namespace kelvane
