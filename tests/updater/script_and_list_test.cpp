/*
 * Table-driven tests for splitting SQL scripts into batches, running such scripts on a temporary
 * database, picking update-list entries newer than a version, and parsing single list entries.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/gbk_text_file.h"
#include "test_support.h"
#include "updater/sql_script_runner.h"
#include "updater/update_list.h"

using namespace kelvane;

// Per the cases, a separator is a line that trims to GO in any case. Kept lines end in CRLF, a
// final batch without a closing GO still runs, back-to-back separators give empty batches, and a
// script of blank lines gives none.
TEST(SqlScriptRunner, CutsBatchesAtSeparatorLines) {
    struct Case {
        const char* what;
        QString text;
        QStringList batches;
    };
    const QList<Case> cases = {
        {"change, separator, update without a closing separator",
         "Alter table T add X\nGO\nUpdate T set X=1\n",
         {"Alter table T add X\r\n", "Update T set X=1\r\n"}},
        {"last line GO runs its batch there and nothing after",
         "Update A\n go \n",
         {"Update A\r\n"}},
        {"separator in any case, blanks around it", "a\n\tGo  \nb", {"a\r\n", "b\r\n"}},
        {"empty batches between separators are still run", "GO\nGO\nx\n", {"", "", "x\r\n"}},
        {"blank lines only run nothing", "\n  \n\n", {}},
        {"lines keep their own blanks",
         "  Update A  \n  set B=1\n",
         {"  Update A  \r\n  set B=1\r\n"}},
        {"GO inside a line does not separate",
         "Update GOODS\nGOTO\n",
         {"Update GOODS\r\nGOTO\r\n"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scriptBatches(c.text), c.batches) << c.what;
}

// A failing batch is passed over and the next runs; an unreadable file runs nothing.
TEST(SqlScriptRunner, RunsEveryBatchIgnoringFailures) {
    // TempHome supplies the database that DM() returns.
    test::TempHome home;
    const QString script = home.file("fix.sql");
    // The first batch fails on a missing table, the second inserts one row, and the two trailing
    // GO lines add two empty batches.
    ASSERT_TRUE(writeGbkTextFile(script, QStringLiteral("Update NoSuchTable set A=1\nGO\n"
                                                        "Insert into TBuy (Name) values ('脚本')\n"
                                                        "GO\nGO\n")));
    RunSQLScript(DM().db(), script);
    EXPECT_EQ(DM().GetDataBySQL("Select Name from TBuy"), "脚本");
    // A missing script runs nothing, so the count stays at 1.
    RunSQLScript(DM().db(), home.file("missing.sql"));
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TBuy"), "1");
}

// Per the cases, each line is a 10-character version followed by an entry. Lines newer than
// current are taken, each entry once, last line first; newVersion is the highest version seen, or
// current when none is newer. Versions compare as text: "2014-5-1[S" beats "2014-04-01" at its
// sixth character ('5' > '0').
TEST(UpdateList, SelectsNewerEntriesOnceInReverseFileOrder) {
    struct Case {
        const char* what;
        QStringList lines;
        QString current;
        QStringList entries;
        QString newVersion;
    };
    const QString a = "[SQL]a.sql\ta.sql";
    const QString b = "[CLIENT]Kelvane\tKelvane";
    const QList<Case> cases = {
        {"every version equals the current",
         {"2014-04-01" + a, "2014-04-01" + b},
         "2014-04-01",
         {},
         "2014-04-01"},
        {"two newer versions: both, newest version wins",
         {"2014-05-01" + a, "2014-06-01" + b},
         "2014-04-01",
         {b, a},
         "2014-06-01"},
        {"the same entry under two versions counts once",
         {"2014-05-01" + a, "2014-06-01" + a},
         "2014-04-01",
         {a},
         "2014-06-01"},
        {"older lines still raise nothing but are skipped",
         {"2013-01-01" + a, "2014-05-01" + b},
         "2014-04-01",
         {b},
         "2014-05-01"},
        {"a short version eats into the entry",
         {"2014-5-1" + a},
         "2014-04-01",
         {"QL]a.sql\ta.sql"},
         "2014-5-1[S"},
    };
    for (const Case& c : cases) {
        const UpdateSelection s = selectUpdates(c.lines, c.current);
        EXPECT_EQ(s.entries, c.entries) << c.what;
        EXPECT_EQ(s.newVersion, c.newVersion) << c.what;
    }
}

TEST(UpdateList, EntriesMustKeepTheirNamesInsideTheirFolder) {
    // The format is [kind]local<TAB>remote. The kind keeps the case it was written in, and the
    // remote name may contain spaces.
    const auto ok = parseUpdateEntry("[sql]fix.sql\tremote fix.sql");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->kind, "sql");
    EXPECT_EQ(ok->localName, "fix.sql");
    EXPECT_EQ(ok->remoteName, "remote fix.sql");
    // Refused: parent references and absolute or drive paths on either side, a missing tab, and a
    // missing '['.
    for (const char* bad :
         {"[CLIENT]../Kelvane\tKelvane", "[CLIENT]/usr/bin/x\tx", "[CLIENT]C:\\x.exe\tx",
          "[SQL]a.sql\t../../etc/passwd", "[SQL]a.sql", "SQL]a.sql\ta.sql"})
        EXPECT_FALSE(parseUpdateEntry(QString::fromUtf8(bad))) << bad;
}
