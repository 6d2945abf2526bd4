/*
 * Builds a loan's party and attachment rows from three sources: the borrower register, the party
 * dialog's confirmed values, and copied files. Attachments that come back from the borrower store
 * are mapped field by field into LoanAttachment, and a co-borrower's particulars are read from
 * TBuy through the given Database.
 */
#include "loans/loan_parties.h"

#include "frame/database.h"
#include "parties/borrower_store.h"

namespace kelvane {

namespace {

LoanAttachment loanAttachmentOf(const BorrowerAttachment& file) {
    LoanAttachment a;
    a.FJName = file.fjName;
    a.ExdNAME = file.exdName;
    a.FileName = file.fileName;
    return a;
}

}  // namespace

LoanParty coBorrowerFrom(Database& db, qint64 clientId, const QString& name) {
    LoanParty p;
    // A picked borrower is always a co-borrower. If the select fails or finds no row, only the
    // name is filled in.
    p.UType = 0;
    p.Name = name;
    QueryResult r;
    if (db.select(QStringLiteral("Select SFCode, Mobile, Address, Company from TBuy where ID=?"),
                  {clientId}, r) &&
        !r.rows.isEmpty()) {
        const QVariantList& row = r.rows.first();
        p.SFCode = row.value(0).toString();
        p.Tele = row.value(1).toString();
        p.Address = row.value(2).toString();
        p.Company = row.value(3).toString();
    }
    return p;
}

LoanParty confirmedParty(int type, const QString& name, const QString& idNumber,
                         const QString& tele, const QString& address, const QString& company) {
    LoanParty p;
    // Any type other than 1 becomes 0, so an out-of-range drop-down index is stored as a
    // co-borrower.
    p.UType = type == 1 ? 1 : 0;
    p.Name = name;
    p.SFCode = idNumber.isEmpty() ? QStringLiteral(" ") : idNumber;
    p.Tele = tele;
    p.Address = address;
    p.Company = company;
    return p;
}

std::optional<LoanAttachment> copyLoanAttachment(const QString& source, const QDateTime& now) {
    const auto file = copyAttachmentFile(source, now);
    // When copyAttachmentFile yields nothing, no attachment is returned and the caller reports the
    // failure.
    if (!file)
        return std::nullopt;
    return loanAttachmentOf(*file);
}

QList<LoanAttachment> importLoanAttachments(const QString& folder, const QDateTime& now) {
    QList<LoanAttachment> files;
    for (const BorrowerAttachment& file : importAttachmentFolder(folder, now))
        files.append(loanAttachmentOf(file));
    return files;
}

LoanAttachment scannedAttachment(const QString& fileName) {
    LoanAttachment a;
    a.FJName = fileName;
    a.FileName = fileName;
    // The shown name and the stored file name are the same, and the type is fixed to JPG.
    a.ExdNAME = QStringLiteral("JPG");
    return a;
}

}  // namespace kelvane
