// Borrowers from an .xlsx workbook through the whole import (read, map, check,
// store in one transaction) against the same rows inserted by one prepared
// statement in one transaction, both into a fresh encrypted database. The
// argument is the number of rows. The workbook is written once by the
// project's spreadsheet writer; KELVANE_IMPORT_WORKBOOK names another one (for
// example saved by LibreOffice) with the same titles instead. Run each filter
// under /usr/bin/time -v for its peak memory.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "exchange/spreadsheet_import.h"
#include "frame/data_module.h"
#include "frame/program_folder.h"
#include "frame/shipped_files.h"
#include "frame/spreadsheet_writer.h"
#include "parties/pinyin_code.h"

using namespace kelvane;

namespace {

// These are the ten column titles, in the same order as the fields of each row from borrowerRows.
// mapByTitles later maps the sheet's columns from the titles read back out of the workbook.
const QStringList kTitles{"借款人名称", "联系人", "性别",     "联系电话", "联系手机",
                          "联系地址",   "所在地", "工作单位", "证件号码", "备注"};

// Rows as a borrower register of a real office might hold them.
QList<QStringList> borrowerRows(int count) {
    // The fixed seed makes every call with the same count return the same rows, so both benchmarks
    // handle identical data.
    QRandomGenerator random(7);
    const QString surnames = QStringLiteral("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英");
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i) {
        const auto pick = [&random](const QString& from) {
            return QString(from.at(random.bounded(int(from.size()))));
        };
        // Each row holds ten fields in title order. Appending the row number keeps names distinct;
        // row 42's name ends in "42". Landline numbers get 7 random digits, from 1000000 to
        // 9999998. Mobile numbers run from 13000000000 to 13999999998. The ID field gets 8 random
        // digits after a fixed prefix.
        rows.append({pick(surnames) + pick(given) + pick(given) + QString::number(i),
                     pick(surnames) + QStringLiteral("先生"),
                     random.bounded(2) ? QStringLiteral("男") : QStringLiteral("女"),
                     QStringLiteral("0571-%1").arg(random.bounded(1000000, 9999999)),
                     QString::number(13000000000LL + random.bounded(999999999)),
                     QStringLiteral("杭州市西湖区文三路%1号").arg(i), QStringLiteral("杭州市"),
                     QStringLiteral("某某贸易有限公司"),
                     QStringLiteral("33010619%1").arg(random.bounded(10000000, 99999999)),
                     QStringLiteral("批量导入")});
    }
    return rows;
}

// The workbook of the benchmark, written once per row count.
QString workbookOf(int count, QTemporaryDir& dir) {
    // A workbook named by the environment variable is used unchanged for every row count, so its
    // row count need not match the argument.
    const QString given = qEnvironmentVariable("KELVANE_IMPORT_WORKBOOK");
    if (!given.isEmpty())
        return given;
    const QString path = dir.filePath(QStringLiteral("borrowers%1.xlsx").arg(count));
    // The file is written only when absent. Later runs with the same count in this process
    // therefore reuse it from the shared static directory.
    if (!QFile::exists(path)) {
        GridTable table;
        table.columnTitles = kTitles;
        table.rows = borrowerRows(count);
        writeGridWorkbook(path, QString(), table);
    }
    return path;
}

// Creates the program folder in the given temporary directory and opens its data module there. On
// failure it marks the benchmark skipped and returns false, so the caller can return at once.
bool freshHome(benchmark::State& st, QTemporaryDir& home) {
    StoreFailure failure;
    const QString folder = asFolderPath(home.path());
    if (!initProgramFolder(folder, &failure) || !DM().DataModuleCreate(folder, &failure)) {
        st.SkipWithError(failureText(failure).toStdString().c_str());
        return false;
    }
    return true;
}

// The function-local static keeps one temporary directory alive for the whole process. Workbooks
// therefore survive between benchmark runs and are removed only at exit.
QTemporaryDir& workbooks() {
    static QTemporaryDir dir;
    return dir;
}

// The workbook is prepared before the loop and is not timed. Each iteration times reading the
// first sheet, mapping, planning and storing into a new database.
void ImportWorkbook(benchmark::State& st) {
    const QString path = workbookOf(int(st.range(0)), workbooks());
    qint64 imported = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir home;
        if (!freshHome(st, home))
            return;
        st.ResumeTiming();
        WorkbookReader reader;
        std::optional<SheetTable> sheet;
        // sheet is assigned only after open succeeds; an empty optional means the first sheet
        // could not be read.
        if (!reader.open(path) || !(sheet = reader.readSheet(0))) {
            st.SkipWithError("the workbook cannot be read");
            return;
        }
        ColumnMapping mapping;
        mapByTitles(ImportKind::Borrowers, sheetTitles(*sheet), mapping);
        // planImport builds the plan from the sheet and mapping against the database, then
        // storeImport writes it. outcome.imported feeds the rate only when the store succeeded.
        ImportPlan plan = planImport(DM().db(), ImportKind::Borrowers, *sheet, mapping);
        const ImportOutcome outcome = storeImport(DM().db(), plan);
        if (!outcome.stored) {
            st.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        imported += outcome.imported;
        st.PauseTiming();
        DM().close();
        st.ResumeTiming();
    }
    st.counters["rows/s"] = benchmark::Counter(double(imported), benchmark::Counter::kIsRate);
}

// Baseline for ImportWorkbook: the same generated rows, bound into one prepared statement inside
// one transaction.
void PreparedInsert(benchmark::State& st) {
    // The rows as the import stores them, made before the clock runs.
    QList<QStringList> rows = borrowerRows(int(st.range(0)));
    // Prepending GetPYCode of the name gives each row eleven values, one for each of the eleven
    // placeholders: Code, then Name, LinkName, Sex and the rest. ClientType, TrackStu and UserType
    // are fixed in the SQL.
    for (QStringList& r : rows)
        r.prepend(GetPYCode(r.at(0)));
    qint64 inserted = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir home;
        if (!freshHome(st, home))
            return;
        st.ResumeTiming();
        Database& db = DM().db();
        Transaction tx(db);
        Statement insert(
            db, QStringLiteral("Insert into TBuy (Code,Name,LinkName,Sex,Tel,Mobile,Address,City,"
                               "Company,SFCode,Desp,ClientType,TrackStu,UserType) "
                               "values (?,?,?,?,?,?,?,?,?,?,?,1,1,0)"));
        for (const QStringList& r : rows) {
            insert.rewind();
            for (int c = 0; c < r.size(); ++c) {
                // After the prepend, index 3 is the gender field. It is bound as 0 when it equals
                // the first gender string borrowerRows can pick, and as 1 otherwise.
                if (c == 3)
                    insert.bind(c + 1, r.at(c) == QStringLiteral("男") ? 0 : 1);
                else
                    insert.bind(c + 1, r.at(c));
            }
            if (!insert.exec()) {
                st.SkipWithError(insert.error().toStdString().c_str());
                return;
            }
        }
        // All inserts sit inside tx, so rows count toward the rate only after the commit succeeds;
        // a failed commit skips the benchmark.
        if (!tx.commit()) {
            st.SkipWithError("commit failed");
            return;
        }
        inserted += rows.size();
        st.PauseTiming();
        DM().close();
        st.ResumeTiming();
    }
    st.counters["rows/s"] = benchmark::Counter(double(inserted), benchmark::Counter::kIsRate);
}

}  // namespace

// Both paths run three iterations of fifty thousand rows, so their rows/s counters compare
// directly.
BENCHMARK(ImportWorkbook)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PreparedInsert)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QCoreApplication::setApplicationName(QStringLiteral("KelvaneBench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
