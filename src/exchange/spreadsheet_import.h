#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "exchange/workbook_reader.h"
#include "financing/financing_records.h"
#include "parties/borrower_store.h"

namespace kelvane {

class Database;

enum class ImportKind { Borrowers = 0, Lenders = 1 };

// One field a sheet column can fill: its label (what a column title must read to
// be mapped by itself), the table column it fills, and the longest text the
// matching editor input takes (0: no limit).
struct ImportField {
    QString label;
    QString column;
    int maxLength = 0;
};

// The fields of a kind, in the order the import tool lists them. The first is the
// name: the only required field, and unique among the kind's records.
const QList<ImportField>& importFields(ImportKind kind);

// For each field, the sheet column it reads (-1: not imported).
using ColumnMapping = QList<int>;

// The column titles of a sheet: its first row, a blank title named by the
// column's letters.
QStringList sheetTitles(const SheetTable& sheet);

// Maps every field whose label equals a title (letter case ignored) to the first
// such column; other fields keep what the mapping held. The mapping is sized to
// the fields.
void mapByTitles(ImportKind kind, const QStringList& titles, ColumnMapping& mapping);

// A column named by the operator: a title as it reads, else column letters
// ("C"); -1 when neither.
int columnNamed(const QStringList& titles, const QString& name);

// A sheet row that will not be imported, by its row number in the sheet.
struct RejectedRow {
    int row = 0;
    QString reason;
};

// Reports progress of long work: done of total; returning false cancels.
using ImportProgress = std::function<bool(int done, int total)>;

// The outcome of checking every data row of a sheet, before anything is stored.
struct ImportPlan {
    ImportKind kind = ImportKind::Borrowers;
    QString refusal;  // why nothing can be imported at all; empty when rows can
    QList<Borrower> borrowers;
    QList<Lender> lenders;
    QList<int> sourceRows;  // sheet row of each record, in order
    QList<RejectedRow> rejected;
    int emptyRows = 0;  // rows with no text in any mapped column, passed over
    bool cancelled = false;

    int recordCount() const { return int(sourceRows.size()); }
};

// Checks every row below the title row: the name must not be blank, no text may
// be longer than its field takes, and the name may be neither one already stored
// nor one an earlier row of the sheet brings. Rows that pass become records:
// a mapped empty cell stores a single space, the sex column reads 男 as 0, 女 as
// 1 and anything else as 2, the short code is the name's pinyin initials.
// Lenders are filed under lenderClass, which must be a stored class.
ImportPlan planImport(Database& db, ImportKind kind, const SheetTable& sheet,
                      const ColumnMapping& mapping, const QString& lenderClass = QString(),
                      const ImportProgress& progress = {});

struct ImportOutcome {
    bool stored = false;
    int imported = 0;
    bool cancelled = false;
    QString error;
};

// Stores every record of the plan in one transaction: all of them or, on any
// failure or a cancel, none.
ImportOutcome storeImport(Database& db, ImportPlan& plan, const ImportProgress& progress = {});

}  // namespace kelvane
