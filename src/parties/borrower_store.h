#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace kelvane {

// A further contact person of a borrower (TBuyLinker).
struct BorrowerLinker {
    qint64 id = -1;  // -1 until stored
    QString name, duty, email, workTel, mobile, fax, sfCode;
};

// An attachment file of a borrower (TClientFJ); the file itself lives in DB/.
struct BorrowerAttachment {
    qint64 id = -1;
    QString fjName;    // source file name, without folder
    QString exdName;   // extension without the dot
    QString fileName;  // name of the copy in DB/
};

// A borrower as the editor holds it until the operator confirms: the TBuy row
// and its contact and attachment rows, with the rows removed since reading.
struct Borrower {
    qint64 id = -1;      // -1 for a new borrower
    QVariantMap fields;  // TBuy columns by name
    QList<BorrowerLinker> linkers;
    QList<qint64> removedLinkers;
    QList<BorrowerAttachment> attachments;
    QList<qint64> removedAttachments;
};

// The TBuy columns the editor writes, in statement order.
const QStringList& borrowerColumns();

// Reads a borrower with its contacts and attachments; no row leaves a new
// borrower (id -1). False on a database error.
bool loadBorrower(qint64 id, Borrower& borrower);

enum class NameCheck { Ok, Empty, Duplicate };
// The name must not be blank and no other borrower may carry it exactly.
NameCheck checkBorrowerName(const QString& name, qint64 id);

// Writes the borrower, then its contact rows, then its attachment rows, all in
// one transaction. On success the ids are filled in and the removed lists
// cleared; on failure nothing is stored and the borrower is left as it was.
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
