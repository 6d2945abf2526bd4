/*
 * Keeps the TContractModel table of contract templates together with their documents DB/<ID>.docx.
 * It lists, loads, stores and deletes rows, seeds a new installation, chooses the document to
 * show, and imports templates named in an index file. Row reads go through readTemplates, which
 * maps each row by column name. A document is tied to its row only by the ID, so importTemplate
 * adds the row and copies the file inside one transaction, and removes the copy when the commit
 * fails.
 */
#include "templates/contract_templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/database.h"
#include "frame/file_utils.h"
#include "frame/gbk_text_file.h"
#include "frame/program_folder.h"
#include "templates/docx_package.h"

namespace kelvane {

namespace {

ContractTemplate templateOf(const QueryResult& r, const QVariantList& row) {
    ContractTemplate t;
    // Columns are looked up by name, so the Select * queries do not depend on the table's column
    // order.
    t.ID = row.value(r.columnIndex(QStringLiteral("ID"))).toLongLong();
    t.ModName = row.value(r.columnIndex(QStringLiteral("ModName"))).toString();
    t.ModType = row.value(r.columnIndex(QStringLiteral("ModType"))).toInt();
    return t;
}

bool readTemplates(Database& db, const QString& sql, const SqlParams& params,
                   QList<ContractTemplate>& templates, QString* error) {
    QueryResult r;
    if (!db.select(sql, params, r, error))
        return false;
    // The list is cleared only once the select succeeded, so on an error the caller's list is left
    // as it was.
    templates.clear();
    for (const QVariantList& row : r.rows)
        templates.append(templateOf(r, row));
    return true;
}

// A file name inside DB/ that stays there: no folder part, not "." or "..".
QString fileInDatabaseFolder(const QString& fileName) {
    // Refused here: "sub/a.docx", "..\a.docx", "." and "..". A plain name such as "a.docx" goes on
    // to resolveInFolder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String(".") ||
        fileName == QLatin1String(".."))
        return QString();
    return resolveInFolder(ProgramPath(QStringLiteral("DB/")), fileName);
}

}  // namespace

bool listTemplates(Database& db, QList<ContractTemplate>& templates, QString* error) {
    return readTemplates(db,
                         QStringLiteral("Select * from TContractModel Order by ModType, ModName"),
                         {}, templates, error);
}

QList<ContractTemplate> loanTemplates(Database& db) {
    QList<ContractTemplate> templates;
    // On a failed read the error is not reported and an empty list is returned.
    if (!readTemplates(
            db, QStringLiteral("Select * from TContractModel where ModType=0 Order by ModName"), {},
            templates, nullptr))
        templates.clear();
    return templates;
}

std::optional<ContractTemplate> loadTemplate(Database& db, qint64 id, QString* error) {
    QList<ContractTemplate> found;
    // A database error and an unknown ID both give nullopt; only the database error fills error.
    if (!readTemplates(db, QStringLiteral("Select * from TContractModel where ID=?"), {id}, found,
                       error) ||
        found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool storeTemplate(Database& db, ContractTemplate& t, QString* error) {
    // A negative ID means a new row. The insert leaves the ID to the database, and lastInsertId is
    // written back into t, which is why t is passed by non-const reference.
    if (t.ID < 0) {
        if (!db.exec(QStringLiteral("Insert into TContractModel (ModName, ModType) values (?, ?)"),
                     {t.ModName, t.ModType}, error))
            return false;
        t.ID = db.lastInsertId();
        return true;
    }
    return db.exec(QStringLiteral("Update TContractModel set ModName=?, ModType=? where ID=?"),
                   {t.ModName, t.ModType, t.ID}, error);
}

bool deleteTemplate(Database& db, qint64 id, QString* error) {
    return db.exec(QStringLiteral("Delete from TContractModel Where ID=?"), {id}, error);
}

void seedContractTemplates(Database& db) {
    QueryResult r;
    // Seeding goes ahead only when the count reads back as exactly 0. An unreadable count, a
    // missing result row or any existing row stops it.
    if (!db.select(QStringLiteral("Select count(*) from TContractModel"), {}, r) ||
        r.rows.isEmpty() || r.rows.first().value(0).toLongLong() != 0)
        return;
    Transaction transaction(db);
    for (int k = 1; k <= 3; ++k) {
        ContractTemplate t;
        t.ModName = QStringLiteral("合同模板") + QString::number(k);
        // A failed insert returns before commit, so the transaction is never committed.
        if (!storeTemplate(db, t))
            return;
    }
    transaction.commit();
}

QString templateFilePath(qint64 id) {
    return ProgramPath(QStringLiteral("DB/") + QString::number(id) + QStringLiteral(".docx"));
}

QString emptyDocumentPath() {
    return ProgramPath(QStringLiteral("DB/Empty.docx"));
}

QString templateDocumentShown(qint64 id) {
    for (const QString& path : {templateFilePath(id), emptyDocumentPath()})
        if (QFileInfo::exists(path))
            return path;
    return QString();
}

std::optional<QList<TemplateIndexLine>> readTemplateIndex(const QString& path) {
    const auto text = readGbkTextFile(path);
    if (!text)
        return std::nullopt;
    QList<TemplateIndexLine> lines;
    // Each non-blank line is split at its first tab: "X<tab>x.docx" gives name X and file x.docx.
    // A line without a tab gets an empty file name, which importTemplate refuses. importTemplate
    // also trims the file name, which drops a carriage return left by CRLF line ends.
    for (const QString& line : text->split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        lines.append(tab < 0 ? TemplateIndexLine{line, QString()}
                             : TemplateIndexLine{line.left(tab), line.mid(tab + 1)});
    }
    return lines;
}

bool templateNameExists(Database& db, const QString& name) {
    QueryResult r;
    return db.select(QStringLiteral("Select ID from TContractModel where ModName=?"), {name}, r) &&
           !r.rows.isEmpty();
}

bool importTemplate(Database& db, const TemplateIndexLine& line, QString* refusal) {
    const auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = line.name + QStringLiteral("：") + why;
        return false;
    };
    // Name, existence and content are all checked before the transaction starts, so a refused line
    // touches neither the table nor DB/.
    const QString source = fileInDatabaseFolder(line.fileName.trimmed());
    if (source.isEmpty())
        return refuse(QStringLiteral("文件名必须是DB目录中的文件“") + line.fileName +
                      QStringLiteral("”"));
    if (!QFileInfo::exists(source))
        return refuse(QStringLiteral("找不到文件“") + line.fileName + QStringLiteral("”"));
    if (!isValidDocx(source))
        return refuse(notADocxMessage(source));
    Transaction transaction(db);
    ContractTemplate t;
    // A longer name is cut to kTemplateNameLength characters, not refused. ModType stays 0, which
    // makes it a loan template.
    t.ModName = line.name.left(kTemplateNameLength);
    QString error;
    if (!storeTemplate(db, t, &error))
        return refuse(error);
    // The copy to DB/<new ID>.docx happens inside the transaction, and a failed copy returns
    // before commit.
    if (!copyFileOverwriting(source, templateFilePath(t.ID)))
        return refuse(QStringLiteral("复制文件失败"));
    if (!transaction.commit()) {
        // The ID may be given again, so its document must not stay behind.
        QFile::remove(templateFilePath(t.ID));
        return refuse(db.lastErrorMessage());
    }
    return true;
}

}  // namespace kelvane
