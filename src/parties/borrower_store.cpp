#include "parties/borrower_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/data_module.h"
#include "frame/file_utils.h"
#include "frame/program_folder.h"

namespace kelvane {

const QStringList& borrowerColumns() {
    static const QStringList columns = {
        QStringLiteral("Name"),         QStringLiteral("Code"),     QStringLiteral("NameJC"),
        QStringLiteral("City"),         QStringLiteral("SalerID"),  QStringLiteral("LinkName"),
        QStringLiteral("Tel"),          QStringLiteral("Mobile"),   QStringLiteral("EMail"),
        QStringLiteral("Desp"),         QStringLiteral("Address"),  QStringLiteral("PostCode"),
        QStringLiteral("AreaClass"),    QStringLiteral("Company"),  QStringLiteral("HomePage"),
        QStringLiteral("UserType"),     QStringLiteral("TrackStu"), QStringLiteral("ClientType"),
        QStringLiteral("SXLimit"),      QStringLiteral("SXType"),   QStringLiteral("SXLimitDate"),
        QStringLiteral("SXLimitDateE"), QStringLiteral("SFCode"),   QStringLiteral("Sex"),
        QStringLiteral("Fax"),          QStringLiteral("Bank"),     QStringLiteral("BankNo"),
        QStringLiteral("FR"),           QStringLiteral("ZCZB"),     QStringLiteral("JYFW"),
    };
    return columns;
}

bool loadBorrower(qint64 id, Borrower& borrower) {
    Database& db = DM().db();
    borrower = Borrower();
    QueryResult row;
    if (!db.select(QStringLiteral("Select TBuy.* from TBuy Where ID=?"), {id}, row))
        return false;
    if (row.rows.isEmpty())
        return true;
    borrower.id = id;
    for (int c = 0; c < row.columns.size(); ++c)
        borrower.fields.insert(row.columns.at(c), row.rows.first().at(c));

    Statement linkers(db,
                      QStringLiteral("Select ID, Name, Duty, Email, WorkTel, Mobile, Fax, SFCode "
                                     "from TBuyLinker where MainID=? order by ID"),
                      {id});
    while (linkers.next())
        borrower.linkers.append({linkers.integer(0), linkers.text(1), linkers.text(2),
                                 linkers.text(3), linkers.text(4), linkers.text(5), linkers.text(6),
                                 linkers.text(7)});
    Statement files(db,
                    QStringLiteral("Select ID, FJName, ExdNAME, FileName from TClientFJ "
                                   "where MainID=? order by ID"),
                    {id});
    while (files.next())
        borrower.attachments.append(
            {files.integer(0), files.text(1), files.text(2), files.text(3)});
    return linkers.ok() && files.ok();
}

NameCheck checkBorrowerName(const QString& name, qint64 id) {
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    const QString count = DM().GetDataBySQL(
        QStringLiteral("Select Count(*) from TBuy where Name=? and ID<>?"), {name, id});
    return count.toInt() >= 1 ? NameCheck::Duplicate : NameCheck::Ok;
}

namespace {

bool storeBorrowerRow(Database& db, const Borrower& borrower, qint64& id) {
    const QStringList& columns = borrowerColumns();
    SqlParams values;
    for (const QString& column : columns)
        values.append(borrower.fields.value(column));
    if (borrower.id < 0) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        if (!db.exec(QStringLiteral("insert into TBuy (%1) values (%2)")
                         .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values))
            return false;
        id = db.lastInsertId();
        return true;
    }
    values.append(borrower.id);
    id = borrower.id;
    return db.exec(
        QStringLiteral("update TBuy set %1=? where ID=?").arg(columns.join(QStringLiteral("=?,"))),
        values);
}

bool storeLinker(Database& db, qint64 mainId, BorrowerLinker& linker) {
    const SqlParams values = {mainId,         linker.name,   linker.duty, linker.email,
                              linker.workTel, linker.mobile, linker.fax,  linker.sfCode};
    if (linker.id >= 0)
        return db.exec(QStringLiteral("update TBuyLinker set MainID=?, Name=?, Duty=?, Email=?, "
                                      "WorkTel=?, Mobile=?, Fax=?, SFCode=? where ID=?"),
                       values + SqlParams{linker.id});
    if (!db.exec(QStringLiteral("insert into TBuyLinker (MainID, Name, Duty, Email, WorkTel, "
                                "Mobile, Fax, SFCode) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 values))
        return false;
    linker.id = db.lastInsertId();
    return true;
}

bool storeAttachment(Database& db, qint64 mainId, BorrowerAttachment& file) {
    const SqlParams values = {mainId, file.fjName, file.exdName, file.fileName};
    if (file.id >= 0)
        return db.exec(QStringLiteral("update TClientFJ set MainID=?, FJName=?, ExdNAME=?, "
                                      "FileName=? where ID=?"),
                       values + SqlParams{file.id});
    if (!db.exec(QStringLiteral("insert into TClientFJ (MainID, FJName, ExdNAME, FileName) "
                                "values (?, ?, ?, ?)"),
                 values))
        return false;
    file.id = db.lastInsertId();
    return true;
}

bool deleteRows(Database& db, const QString& table, const QList<qint64>& ids) {
    for (const qint64 id : ids)
        if (!db.exec(QStringLiteral("delete from %1 where ID=?").arg(table), {id}))
            return false;
    return true;
}

}  // namespace

bool storeBorrower(Borrower& borrower) {
    Database& db = DM().db();
    // Work on a copy so a failed save leaves the editor's rows exactly as typed.
    Borrower stored = borrower;
    Transaction tx(db);
    qint64 id = -1;
    if (!storeBorrowerRow(db, stored, id))
        return false;
    for (BorrowerLinker& linker : stored.linkers)
        if (!storeLinker(db, id, linker))
            return false;
    if (!deleteRows(db, QStringLiteral("TBuyLinker"), stored.removedLinkers))
        return false;
    for (BorrowerAttachment& file : stored.attachments)
        if (!storeAttachment(db, id, file))
            return false;
    if (!deleteRows(db, QStringLiteral("TClientFJ"), stored.removedAttachments) || !tx.commit())
        return false;
    stored.id = id;
    stored.removedLinkers.clear();
    stored.removedAttachments.clear();
    borrower = stored;
    return true;
}

QStringList creditLineAmounts() {
    QStringList items;
    DM().GetDataBySQLToItems(QStringLiteral("Select Distinct SXLimit from TBuy Order by SXLimit"),
                             items, true);
    return items;
}

namespace {

QString databaseFolder() {
    return QDir(ProgramPath(QStringLiteral("DB"))).absolutePath();
}

std::optional<BorrowerAttachment> copyInto(const QString& source, const QString& generatedBase) {
    const QFileInfo info(source);
    const QString ext = FileExtOf(info.fileName());
    BorrowerAttachment file{-1, info.fileName(), ext, generatedBase + QLatin1Char('.') + ext};
    const QString target = attachmentPath(file.fileName);
    if (target.isEmpty() || !info.isFile() || QFileInfo::exists(target) ||
        !QFile::copy(source, target))
        return std::nullopt;
    return file;
}

}  // namespace

std::optional<BorrowerAttachment> copyAttachmentFile(const QString& source, const QDateTime& now) {
    return copyInto(source, now.toString(QStringLiteral("yyyyMMddHHmmss")));
}

QList<BorrowerAttachment> importAttachmentFolder(const QString& folder, const QDateTime& now) {
    QList<BorrowerAttachment> files;
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (int i = 0; i < entries.size(); ++i)
        if (auto file = copyInto(entries.at(i).absoluteFilePath(), stamp + QString::number(i)))
            files.append(*file);
    return files;
}

QString attachmentPath(const QString& fileName) {
    // Stored names come from the database and the source file's extension: refuse
    // anything that is not a plain name inside DB/.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String("..") ||
        fileName == QLatin1String("."))
        return QString();
    const QString folder = databaseFolder();
    const QString path = QDir(folder).absoluteFilePath(fileName);
    return QFileInfo(path).absolutePath() == folder ? path : QString();
}

}  // namespace kelvane
