/*
 * Checks the schema migration against a stored database file of schema version 1. Each test copies
 * that file into a fresh temporary program folder, opens it with the fixture key, and runs either
 * the program's own migration or a list of hand-written steps through migrateDatabase. The helpers
 * read results back as text: scalar takes the first column of the first row, rowsOf joins each
 * row's fields with spaces, and schemaOf reduces a schema to a sorted list so that two databases
 * built by different statements compare equal. The tests then look at the user version, the
 * business rows, the schema and the encrypted copies left in the folder's Bak subfolder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/database.h"
#include "frame/schema.h"

using namespace kelvane;

namespace {

// tests/frame/fixtures/main_v1.dat is a program folder's database as the program of
// schema version 1 left it: `kelvane-cli init --home DIR` and then
// `kelvane-cli demo --home DIR --loans 3` (3 loans with 16 schedule lines), both with
// KELVANE_DB_KEY=version-one-fixture, built from commit 8151097; DIR/DB/ZYDB.dat.
const QByteArray kFixtureKey = "version-one-fixture";

// A working copy of the version-1 database in a program folder of its own.
class VersionOneFolder {
  public:
    // Each instance owns its own QTemporaryDir, so the copy and any backups vanish with the object
    // and cases never see each other's files.
    VersionOneFolder() {
        QDir().mkpath(dir_.filePath("DB"));
        const QString fixture =
            QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/frame/fixtures/main_v1.dat");
        // A failed copy is recorded as a test failure but construction goes on; the open in the
        // test then fails as well.
        EXPECT_TRUE(QFile::copy(fixture, path())) << fixture.toStdString();
        // Owner read and write are set on the copy so the migration can change it whatever
        // permissions the copied file had.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString path() const { return dir_.filePath("DB/ZYDB.dat"); }
    // The backups go to Bak inside this folder and use the fixture key, so the tests can open a
    // copy with kFixtureKey and must fail with any other.
    MigrationBackup backup() const { return {dir_.filePath("Bak"), kFixtureKey}; }
    QStringList backups() const {
        // Sorted by name, so the first entry is stable when a test expects exactly one copy.
        return QDir(dir_.filePath("Bak")).entryList(QDir::Files, QDir::Name);
    }
    QString backupPath(const QString& name) const { return dir_.filePath("Bak/" + name); }
    QString file(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

QString scalar(Database& db, const QString& sql) {
    Statement st(db, sql);
    // A statement that yields no row gives a marker text that carries the error, so a failing
    // comparison shows why instead of an empty string.
    return st.next() ? st.text(0) : QStringLiteral("(no row: %1)").arg(st.error());
}

QStringList rowsOf(Database& db, const QString& sql) {
    QStringList rows;
    Statement st(db, sql);
    while (st.next()) {
        QStringList fields;
        for (int c = 0; c < st.columnCount(); ++c)
            fields << (st.isNull(c) ? QStringLiteral("-") : st.text(c));
        rows << fields.join(u' ');
    }
    // The loop stops both after the last row and on an error; ok() tells the two apart.
    EXPECT_TRUE(st.ok()) << sql.toStdString() << ": " << st.error().toStdString();
    return rows;
}

// What a schema is made of, independent of how its statements were written: every
// column with its type, constraint and default (not its position), every index with
// its columns, and the text of views and triggers.
QStringList schemaOf(Database& db) {
    // Views and triggers are compared by their stored SQL text.
    QStringList parts = rowsOf(db,
                               "Select type, name, sql From sqlite_master "
                               "Where type In ('view', 'trigger')");
    // SQLite's own sqlite_ tables are left out, since they depend on how the file was built.
    const QStringList tables = rowsOf(db,
                                      "Select name From sqlite_master "
                                      "Where type = 'table' And name Not Like 'sqlite_%'");
    for (const QString& table : tables) {
        // cid name type notnull default pk: the position is left out.
        for (const QString& column :
             rowsOf(db, QStringLiteral("Pragma table_info(\"%1\")").arg(table)))
            parts << table + " column " + column.section(u' ', 1);
        // seq name unique origin partial: the order of creation is left out.
        for (const QString& index :
             rowsOf(db, QStringLiteral("Pragma index_list(\"%1\")").arg(table))) {
            // Only the second field, the index name, is needed to ask index_info for its columns.
            const QString name = index.section(u' ', 1, 1);
            QStringList columns;
            for (const QString& column :
                 rowsOf(db, QStringLiteral("Pragma index_info(\"%1\")").arg(name)))
                columns << column.section(u' ', 2);
            // index_info rows are "seqno cid name", so section 2 keeps the column name; an index
            // row "0 ux_T_B 1 c 0" on column B gives the part "T index ux_T_B 1 c 0 (B)".
            parts << table + " index " + index.section(u' ', 1) + " (" + columns.join(u',') + ")";
        }
    }
    parts.sort();
    return parts;
}

// The NOT NULL column with default 0 marks that a step ran: a version-1 file lacks it, so
// selecting it fails until the step runs.
const QString kAddColumn =
    QStringLiteral("Alter Table TDKMain Add Column MigrationMark INTEGER NOT NULL DEFAULT 0;");
// A second step, so a version-1 database passes through two steps and ends at version 3.
const QString kAddTable = QStringLiteral("Create Table TMigrationProbe (ID INTEGER PRIMARY KEY);");

}  // namespace

// The program's own migration must leave the same schema as a newly created database and keep all
// 3 loans and 16 schedule lines.
TEST(SchemaMigration, VersionOneDatabaseBecomesWhatANewDatabaseIsAndKeepsItsBusiness) {
    VersionOneFolder folder;
    Database db;
    ASSERT_TRUE(db.open(folder.path(), kFixtureKey, Database::OpenMode::ExistingOnly));
    ASSERT_EQ(db.userVersion(), 1);
    QString error;
    ASSERT_EQ(migrateMainDatabase(db, folder.backup(), &error), MigrationResult::Done)
        << error.toStdString();
    EXPECT_EQ(db.userVersion(), mainSchemaVersion());
    EXPECT_EQ(scalar(db, "Select count(*) From TDKMain"), "3");
    EXPECT_EQ(scalar(db, "Select count(*) From TDKYDDetail"), "16");
    // A copy is taken only when a step runs.
    EXPECT_EQ(folder.backups().size(), mainSchemaVersion() > 1 ? 1 : 0);

    // A database created by the program in the same folder serves as the reference schema.
    ASSERT_TRUE(createMainDatabase(folder.file("new.dat"), kFixtureKey, &error))
        << error.toStdString();
    Database fresh;
    ASSERT_TRUE(fresh.open(folder.file("new.dat"), kFixtureKey, Database::OpenMode::ExistingOnly));
    EXPECT_EQ(schemaOf(db), schemaOf(fresh));
}

TEST(SchemaMigration, StepsRunAfterAnEncryptedCopyOfTheFileIsInBak) {
    VersionOneFolder folder;
    Database db;
    ASSERT_TRUE(db.open(folder.path(), kFixtureKey, Database::OpenMode::ExistingOnly));
    QString error;
    // Each step raises the user version by one: 1 + 2 steps = 3.
    ASSERT_EQ(migrateDatabase(db, {kAddColumn, kAddTable}, folder.backup(), &error),
              MigrationResult::Done)
        << error.toStdString();
    EXPECT_EQ(db.userVersion(), 3);
    EXPECT_EQ(scalar(db, "Select sum(MigrationMark) From TDKMain"), "0");
    EXPECT_EQ(scalar(db, "Select count(*) From TMigrationProbe"), "0");

    const QStringList backups = folder.backups();
    ASSERT_EQ(backups.size(), 1);
    // The copy's name starts with the file's base name and the version it had before migrating.
    EXPECT_TRUE(backups.first().startsWith("ZYDB-v1-")) << backups.first().toStdString();
    const QString copy = folder.backupPath(backups.first());
    QFile raw(copy);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with this header; its absence shows that the copy is encrypted.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
    raw.close();
    Database other;
    EXPECT_FALSE(other.open(copy, "another key", Database::OpenMode::ExistingOnly));
    // The copy is the file as it was before the first step.
    Database saved;
    ASSERT_TRUE(saved.open(copy, kFixtureKey, Database::OpenMode::ExistingOnly));
    EXPECT_EQ(saved.userVersion(), 1);
    EXPECT_EQ(scalar(saved, "Select count(*) From TDKYDDetail"), "16");
    // The column the first step adds is absent in the copy, so the copy was taken before that
    // step.
    EXPECT_FALSE(Statement(saved, "Select MigrationMark From TDKMain").ok());

    // Nothing is due any more: no second copy.
    EXPECT_EQ(migrateDatabase(db, {kAddColumn, kAddTable}, folder.backup(), &error),
              MigrationResult::Done);
    // The database is already at version 3 with the same two steps, so nothing runs and no second
    // copy is made.
    EXPECT_EQ(folder.backups().size(), 1);
}

TEST(SchemaMigration, AStepWithoutScriptIsAnErrorAndNoStepRuns) {
    // An empty script, a whitespace-only script, and an empty script after a valid one; in the
    // third case the valid step does not run either, so every step is checked before the first one
    // runs.
    const QStringList cases[] = {{QString()}, {QStringLiteral(" \n\t ")}, {kAddColumn, QString()}};
    for (const QStringList& steps : cases) {
        const std::string what = steps.join(" | ").toStdString();
        VersionOneFolder folder;
        Database db;
        ASSERT_TRUE(db.open(folder.path(), kFixtureKey, Database::OpenMode::ExistingOnly));
        QString error;
        EXPECT_EQ(migrateDatabase(db, steps, folder.backup(), &error), MigrationResult::Failed)
            << what;
        EXPECT_TRUE(error.contains("no script")) << what << ": " << error.toStdString();
        EXPECT_EQ(db.userVersion(), 1) << what;
        EXPECT_FALSE(Statement(db, "Select MigrationMark From TDKMain").ok()) << what;
        EXPECT_TRUE(folder.backups().isEmpty()) << what;
    }
}

TEST(SchemaMigration, DatabaseOfALaterProgramIsRefusedUntouched) {
    VersionOneFolder folder;
    Database db;
    ASSERT_TRUE(db.open(folder.path(), kFixtureKey, Database::OpenMode::ExistingOnly));
    // One step means the supported version is 1 + 1 = 2, so a file at version 3 is newer than the
    // program can use.
    ASSERT_TRUE(db.setUserVersion(3));
    QString error;
    EXPECT_EQ(migrateDatabase(db, {kAddColumn}, folder.backup(), &error),
              MigrationResult::DatabaseNewer);
    // The message names the file's version 3 and the supported version 2.
    EXPECT_EQ(error,
              "数据库文件的版本（3）比本程序能使用的版本（2）新，请使用新版本的程序打开它。");
    EXPECT_EQ(db.userVersion(), 3);
    EXPECT_FALSE(Statement(db, "Select MigrationMark From TDKMain").ok());
    EXPECT_TRUE(folder.backups().isEmpty());
}
