#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "frame/statement_cache.h"

namespace kelvane {

// A further contact person of a borrower (TBuyLinker).
struct BorrowerLinker {
    qint64 id = -1;  // -1 until stored
    QString name, duty, email, workTel, mobile, fax, sfCode;
    qint64 mainId = -1;  // the borrower's ID, set when stored
};

// An attachment file of a borrower (TClientFJ); the file itself lives in DB/.
struct BorrowerAttachment {
    qint64 id = -1;
    QString fjName;      // source file name, without folder
    QString exdName;     // extension without the dot
    QString fileName;    // name of the copy in DB/
    qint64 mainId = -1;  // the borrower's ID, set when stored
};

// A borrower as the editor holds it until the operator confirms: the TBuy
// columns it writes, its contact and attachment rows, and the rows removed since
// reading.
struct Borrower {
    qint64 id = -1;  // -1 for a new borrower
    QString Name, Code, NameJC, City;
    qint64 SalerID = -1;
    QString LinkName, Tel, Mobile, EMail, Desp, Address, PostCode;
    int AreaClass = 0;  // 0 local, 1 other province, 2 abroad
    QString Company, HomePage;
    int UserType = 0;
    int TrackStu = 0;
    int ClientType = 0;
    qint64 SXLimit = 0;  // credit line, whole yuan
    int SXType = 0;
    QDate SXLimitDate, SXLimitDateE;
    QString SFCode;
    int Sex = 0;
    QString Fax, Bank, BankNo, FR, ZCZB, JYFW;

    QList<BorrowerLinker> linkers;
    QList<qint64> removedLinkers;
    QList<BorrowerAttachment> attachments;
    QList<qint64> removedAttachments;
};

// Reads and writes borrowers with their contact and attachment rows, each
// statement prepared once per store.
class BorrowerRowStore {
  public:
    explicit BorrowerRowStore(Database& db) : statements_(db) {}

    // Reads a borrower with its contacts and attachments; no row leaves a new
    // borrower (id -1). False on a database error.
    bool load(qint64 id, Borrower& borrower);
    // Writes the borrower, then its contact rows, then its attachment rows, all in
    // one transaction. On success the ids are filled in and the removed lists
    // cleared; on failure nothing is stored and the borrower is left as it was.
    bool store(Borrower& borrower);
    // Adds a new borrower with its rows inside a transaction the caller holds (no
    // savepoint of its own: the caller rolls back on failure); for batch work that
    // stores many in one transaction.
    bool append(Borrower& borrower);

  private:
    bool write(Borrower& borrower);

    StatementCache statements_;
};

// The same on the process's database.
bool loadBorrower(qint64 id, Borrower& borrower);

enum class NameCheck { Ok, Empty, Duplicate };
// The name must not be blank and no other borrower may carry it exactly.
NameCheck checkBorrowerName(const QString& name, qint64 id);

bool storeBorrower(Borrower& borrower);

// Credit line amounts already in use, for the editor's drop-down.
QStringList creditLineAmounts();

// Attachment copies. Names are made from the time so they never clash with the
// source's folder structure; a copy that fails gives nothing.
std::optional<BorrowerAttachment> copyAttachmentFile(const QString& source, const QDateTime& now);
// Every file directly in the folder, numbered in listing order; failures skipped.
QList<BorrowerAttachment> importAttachmentFolder(const QString& folder, const QDateTime& now);
// Full path of an attachment copy; empty when the stored name would leave DB/.
QString attachmentPath(const QString& fileName);

}  // namespace kelvane
