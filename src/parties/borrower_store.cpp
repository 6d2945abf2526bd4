/*
 * Maps Borrower, its linkers and its attachments onto TBuy, TBuyLinker and TClientFJ through
 * RowMapper tables. load reads the main row and then the child rows by MainID. write saves the
 * main row first, stamps its id into each child, then deletes the removed child ids. store runs
 * write on a copy inside a transaction, while append resets every id so that everything goes in as
 * new. Attachment files are copied into the DB folder under generated names, and attachmentPath
 * keeps those names inside that folder.
 */
#include "parties/borrower_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "frame/file_utils.h"
#include "frame/program_folder.h"
#include "frame/row_mapper.h"

namespace kelvane {

namespace {

// A function-local static, built on first use; each column name is paired with the Borrower member
// it fills and saves.
const RowMapper<Borrower>& borrowerTable() {
    static const RowMapper<Borrower> t{QStringLiteral("TBuy"),
                                       &Borrower::id,
                                       {column("Name", &Borrower::Name),
                                        column("Code", &Borrower::Code),
                                        column("NameJC", &Borrower::NameJC),
                                        column("City", &Borrower::City),
                                        column("SalerID", &Borrower::SalerID),
                                        column("LinkName", &Borrower::LinkName),
                                        column("Tel", &Borrower::Tel),
                                        column("Mobile", &Borrower::Mobile),
                                        column("EMail", &Borrower::EMail),
                                        column("Desp", &Borrower::Desp),
                                        column("Address", &Borrower::Address),
                                        column("PostCode", &Borrower::PostCode),
                                        column("AreaClass", &Borrower::AreaClass),
                                        column("Company", &Borrower::Company),
                                        column("HomePage", &Borrower::HomePage),
                                        column("UserType", &Borrower::UserType),
                                        column("TrackStu", &Borrower::TrackStu),
                                        column("ClientType", &Borrower::ClientType),
                                        column("SXLimit", &Borrower::SXLimit),
                                        column("SXType", &Borrower::SXType),
                                        column("SXLimitDate", &Borrower::SXLimitDate),
                                        column("SXLimitDateE", &Borrower::SXLimitDateE),
                                        column("SFCode", &Borrower::SFCode),
                                        column("Sex", &Borrower::Sex),
                                        column("Fax", &Borrower::Fax),
                                        column("Bank", &Borrower::Bank),
                                        column("BankNo", &Borrower::BankNo),
                                        column("FR", &Borrower::FR),
                                        column("ZCZB", &Borrower::ZCZB),
                                        column("JYFW", &Borrower::JYFW)}};
    return t;
}

const RowMapper<BorrowerLinker>& linkerTable() {
    static const RowMapper<BorrowerLinker> t{
        QStringLiteral("TBuyLinker"),
        &BorrowerLinker::id,
        {column("MainID", &BorrowerLinker::mainId), column("Name", &BorrowerLinker::name),
         column("Duty", &BorrowerLinker::duty), column("Email", &BorrowerLinker::email),
         column("WorkTel", &BorrowerLinker::workTel), column("Mobile", &BorrowerLinker::mobile),
         column("Fax", &BorrowerLinker::fax), column("SFCode", &BorrowerLinker::sfCode)}};
    return t;
}

const RowMapper<BorrowerAttachment>& attachmentTable() {
    static const RowMapper<BorrowerAttachment> t{
        QStringLiteral("TClientFJ"),
        &BorrowerAttachment::id,
        {column("MainID", &BorrowerAttachment::mainId),
         column("FJName", &BorrowerAttachment::fjName),
         column("ExdNAME", &BorrowerAttachment::exdName),
         column("FileName", &BorrowerAttachment::fileName)}};
    return t;
}

}  // namespace

bool BorrowerRowStore::load(qint64 id, Borrower& borrower) {
    Database& db = statements_.db();
    // borrower is reset first, so an ID with no row returns true with a default Borrower and no
    // children.
    borrower = Borrower();
    QList<Borrower> rows;
    if (!borrowerTable().select(db, borrowerTable().selectSql() + QStringLiteral(" Where ID=?"),
                                {id}, rows))
        return false;
    if (rows.isEmpty())
        return true;
    borrower = rows.first();
    const SqlParams main{id};
    // Both child lists come back ordered by ID; a failed linker read skips the attachment read.
    return linkerTable().select(
               db, linkerTable().selectSql() + QStringLiteral(" where MainID=? order by ID"), main,
               borrower.linkers) &&
           attachmentTable().select(
               db, attachmentTable().selectSql() + QStringLiteral(" where MainID=? order by ID"),
               main, borrower.attachments);
}

bool loadBorrower(qint64 id, Borrower& borrower) {
    return BorrowerRowStore(DM().db()).load(id, borrower);
}

NameCheck checkBorrowerName(const QString& name, qint64 id) {
    // A blank or all-whitespace name is Empty. Rows with the given id are left out of the count,
    // so a borrower's own name is not a duplicate of itself.
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    const QString count = DM().GetDataBySQL(
        QStringLiteral("Select Count(*) from TBuy where Name=? and ID<>?"), {name, id});
    return count.toInt() >= 1 ? NameCheck::Duplicate : NameCheck::Ok;
}

bool BorrowerRowStore::write(Borrower& borrower) {
    // The main row is saved first so borrower.id is set before the children take it as mainId. Any
    // failure returns at once, leaving earlier writes to the caller's transaction.
    if (!borrowerTable().save(statements_, borrower))
        return false;
    for (BorrowerLinker& linker : borrower.linkers) {
        linker.mainId = borrower.id;
        if (!linkerTable().save(statements_, linker))
            return false;
    }
    for (BorrowerAttachment& file : borrower.attachments) {
        file.mainId = borrower.id;
        if (!attachmentTable().save(statements_, file))
            return false;
    }
    for (const auto& [table, ids] :
         {std::pair{QStringLiteral("TBuyLinker"), borrower.removedLinkers},
          std::pair{QStringLiteral("TClientFJ"), borrower.removedAttachments}}) {
        // Table names are this file's own constants, never outside input.
        const QString sql = QStringLiteral("delete from %1 where ID=?").arg(table);
        for (const qint64 id : ids) {
            // Each table's delete comes from statements_.prepared with the same SQL text, then is
            // bound per id.
            Statement& remove = statements_.prepared(sql);
            remove.bind(1, id);
            if (!remove.exec())
                return false;
        }
    }
    // The removed lists are cleared only after every delete has succeeded.
    borrower.removedLinkers.clear();
    borrower.removedAttachments.clear();
    return true;
}

bool BorrowerRowStore::store(Borrower& borrower) {
    // Work on a copy so a failed save leaves the editor's rows exactly as typed.
    Borrower stored = borrower;
    Transaction tx(statements_.db());
    // With no active transaction, nothing is written.
    if (!tx.active() || !write(stored) || !tx.commit())
        return false;
    borrower = stored;
    return true;
}

bool BorrowerRowStore::append(Borrower& borrower) {
    // Everything is new: no row may update or delete one already stored.
    borrower.id = -1;
    for (BorrowerLinker& linker : borrower.linkers)
        linker.id = -1;
    for (BorrowerAttachment& file : borrower.attachments)
        file.id = -1;
    borrower.removedLinkers.clear();
    borrower.removedAttachments.clear();
    return write(borrower);
}

bool storeBorrower(Borrower& borrower) {
    return BorrowerRowStore(DM().db()).store(borrower);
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

// The stored name is generatedBase, a dot and the source extension, while fjName keeps the
// source's own file name. An existing target is never overwritten: the copy is refused, as it is
// for a rejected path, a source that is not a file, or a failed copy.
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
    return copyInto(source, compactMomentText(now));
}

QList<BorrowerAttachment> importAttachmentFolder(const QString& folder, const QDateTime& now) {
    QList<BorrowerAttachment> files;
    // One stamp serves the whole import, with the entry index appended, so each file in one run
    // gets a distinct name.
    const QString stamp = compactMomentText(now, true);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    // Entries are taken in name order, and files that fail to copy are skipped, leaving a gap in
    // the indices.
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
    // The last check compares the resolved path's folder with DB/, so only names that land
    // directly in that folder pass; an empty result means refused.
    const QString folder = databaseFolder();
    const QString path = QDir(folder).absoluteFilePath(fileName);
    return QFileInfo(path).absolutePath() == folder ? path : QString();
}

}  // namespace kelvane
