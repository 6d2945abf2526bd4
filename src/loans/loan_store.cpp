/*
 * Maps the loan tables onto their records and reads or writes a whole loan contract. Each table's
 * mapping is a function-local static built on its first call and shared by every store, pairing a
 * table name and ID member with its column bindings. load reads the main row by ID, then the lines
 * by MainID and the other child rows by the loan's number. save runs write on a copy inside its
 * own transaction, while append marks everything new and calls write inside the caller's
 * transaction. write stores the main row first, so that the child rows can take its ID and number,
 * then stores the children and deletes rows that are no longer in the contract.
 */
#include "loans/loan_store.h"

#include "frame/row_mapper.h"

namespace kelvane {

namespace {

// The ID member is passed apart from the column list; the other TDKMain columns map one to one
// onto same-named Loan members.
const RowMapper<Loan>& loanTable() {
    static const RowMapper<Loan> t{
        QStringLiteral("TDKMain"),
        &Loan::ID,
        {column("BillID", &Loan::BillID),     column("ClientID", &Loan::ClientID),
         column("OcrDate", &Loan::OcrDate),   column("JDStart", &Loan::JDStart),
         column("JDEnd", &Loan::JDEnd),       column("Total", &Loan::Total),
         column("LLType", &Loan::LLType),     column("LLRate", &Loan::LLRate),
         column("LLRateYQ", &Loan::LLRateYQ), column("StepSays", &Loan::StepSays),
         column("FDJX", &Loan::FDJX),         column("SRJX", &Loan::SRJX),
         column("YQLXCalc", &Loan::YQLXCalc), column("UseFor", &Loan::UseFor),
         column("Industry", &Loan::Industry), column("ClientType", &Loan::ClientType),
         column("XYXT", &Loan::XYXT),         column("MortgageAssets", &Loan::MortgageAssets),
         column("YWJB", &Loan::YWJB),         column("YWYID", &Loan::YWYID),
         column("YWYRate", &Loan::YWYRate),   column("DLR", &Loan::DLR),
         column("DLRID", &Loan::DLRID),       column("DLRRate", &Loan::DLRRate),
         column("SalerID", &Loan::SalerID),   column("OtherProv", &Loan::OtherProv),
         column("desp", &Loan::desp),         column("YingHTotal", &Loan::YingHTotal),
         column("YiHTotal", &Loan::YiHTotal), column("FinStu", &Loan::FinStu),
         column("CheckStu", &Loan::CheckStu), column("WasteStu", &Loan::WasteStu),
         column("SZStu", &Loan::SZStu),       column("JTStu", &Loan::JTStu)}};
    return t;
}

// MainID, BillID, YWYRate and DLRRate are mapped here but are overwritten by write from the loan
// before every save.
const RowMapper<LoanLine>& lineTable() {
    static const RowMapper<LoanLine> t{QStringLiteral("TDKYDDetail"),
                                       &LoanLine::ID,
                                       {column("MainID", &LoanLine::MainID),
                                        column("BillID", &LoanLine::BillID),
                                        column("SortIdx", &LoanLine::SortIdx),
                                        column("YDDate", &LoanLine::YDDate),
                                        column("JXDays", &LoanLine::JXDays),
                                        column("BJLift", &LoanLine::BJLift),
                                        column("PayBJ", &LoanLine::PayBJ),
                                        column("PayLX", &LoanLine::PayLX),
                                        column("PayTotal", &LoanLine::PayTotal),
                                        column("GHStu", &LoanLine::GHStu),
                                        column("GHTotal", &LoanLine::GHTotal),
                                        column("GHBJ", &LoanLine::GHBJ),
                                        column("GHLX", &LoanLine::GHLX),
                                        column("GHDate", &LoanLine::GHDate),
                                        column("NeedGH", &LoanLine::NeedGH),
                                        column("YCGHLX", &LoanLine::YCGHLX),
                                        column("YCGHLXGHStu", &LoanLine::YCGHLXGHStu),
                                        column("OutTimeCust", &LoanLine::OutTimeCust),
                                        column("YQDealStu", &LoanLine::YQDealStu),
                                        column("YWYRate", &LoanLine::YWYRate),
                                        column("DLRRate", &LoanLine::DLRRate),
                                        column("Desp", &LoanLine::Desp),
                                        column("RecentTZDate", &LoanLine::RecentTZDate),
                                        column("RecentTZDesp", &LoanLine::RecentTZDesp)}};
    return t;
}

// load sorts these rows by UType, so borrowers (0) come before guarantors (1).
const RowMapper<LoanParty>& partyTable() {
    static const RowMapper<LoanParty> t{
        QStringLiteral("TDKJKDBRInfo"),
        &LoanParty::ID,
        {column("BillID", &LoanParty::BillID), column("UType", &LoanParty::UType),
         column("Name", &LoanParty::Name), column("SFCode", &LoanParty::SFCode),
         column("Tele", &LoanParty::Tele), column("Address", &LoanParty::Address),
         column("Company", &LoanParty::Company)}};
    return t;
}

const RowMapper<OutsideLender>& lenderTable() {
    static const RowMapper<OutsideLender> t{
        QStringLiteral("TDKDSFProv"),
        &OutsideLender::ID,
        {column("BillID", &OutsideLender::BillID), column("ProvID", &OutsideLender::ProvID),
         column("Name", &OutsideLender::Name), column("Total", &OutsideLender::Total),
         column("SFCode", &OutsideLender::SFCode), column("MobileCode", &OutsideLender::MobileCode),
         column("Tele", &OutsideLender::Tele), column("Address", &OutsideLender::Address),
         column("Company", &OutsideLender::Company)}};
    return t;
}

}  // namespace

// Outside the anonymous namespace because the header declares it for use beyond this file.
const RowMapper<LoanAttachment>& attachmentRows() {
    static const RowMapper<LoanAttachment> t{
        QStringLiteral("TDKFJ"),
        &LoanAttachment::ID,
        {column("BillID", &LoanAttachment::BillID), column("FJName", &LoanAttachment::FJName),
         column("ExdNAME", &LoanAttachment::ExdNAME),
         column("FileName", &LoanAttachment::FileName)}};
    return t;
}

// The statement cache is built on the same database, so every mapper save in write reuses its
// prepared statements.
LoanStore::LoanStore(Database& db) : db_(db), statements_(db) {}

LoanStore::~LoanStore() = default;

// The error is cleared first, so a nullopt with an empty error means no TDKMain row had that ID.
std::optional<LoanContract> LoanStore::load(qint64 loanId, QString* error) {
    if (error)
        error->clear();
    LoanContract c;
    QList<Loan> loans;
    if (!loanTable().select(db_, QStringLiteral("Select * from TDKMain where ID=?"), {loanId},
                            loans, error) ||
        loans.isEmpty())
        return std::nullopt;
    c.loan = loans.first();
    // The number the child rows were stored under; write deletes dropped rows under this number
    // even when the user has since changed BillID.
    c.loadedBillID = c.loan.BillID;
    const SqlParams bill{c.loan.BillID};
    // Lines are read by the loan's ID and the other rows by its number; any failing read returns
    // nullopt rather than a contract with rows missing.
    if (!lineTable().select(db_,
                            QStringLiteral("Select * from TDKYDDetail where MainID=? Order by ID"),
                            {loanId}, c.lines, error) ||
        !partyTable().select(
            db_, QStringLiteral("Select * from TDKJKDBRInfo where BillID=? Order by UType, ID"),
            bill, c.parties, error) ||
        !lenderTable().select(
            db_, QStringLiteral("Select * from TDKDSFProv where BillID=? Order by Total Desc, ID"),
            bill, c.lenders, error) ||
        !attachmentRows().select(db_,
                                 QStringLiteral("Select * from TDKFJ where BillID=? Order by ID"),
                                 bill, c.attachments, error))
        return std::nullopt;
    return c;
}

// Only the copy gains IDs. For example, if a new loan with ID -1 is written but the commit fails,
// contract.loan.ID stays -1, so a retry inserts the loan instead of updating a row that was never
// committed.
bool LoanStore::save(LoanContract& contract, QString* error) {
    // Work on a copy so that a failed save leaves the caller's IDs as they were.
    LoanContract work = contract;
    Transaction tx(db_);
    if (!tx.active()) {
        if (error)
            *error = db_.lastErrorMessage();
        return false;
    }
    if (!write(work, error))
        return false;
    if (!tx.commit()) {
        if (error)
            *error = db_.lastErrorMessage();
        return false;
    }
    contract = work;
    return true;
}

// No transaction is opened here. Setting every ID to -1 makes existed false in write, and clearing
// loadedBillID skips the number-based deletions, so appending a copy of a loaded contract never
// touches the original's rows.
bool LoanStore::append(LoanContract& contract, QString* error) {
    // Everything is new: no row may update or delete one already stored.
    contract.loan.ID = -1;
    contract.loadedBillID.clear();
    for (LoanLine& l : contract.lines)
        l.ID = -1;
    for (LoanParty& p : contract.parties)
        p.ID = -1;
    for (OutsideLender& p : contract.lenders)
        p.ID = -1;
    for (LoanAttachment& a : contract.attachments)
        a.ID = -1;
    return write(contract, error);
}

bool LoanStore::write(LoanContract& c, QString* error) {
    // Taken before the main row is saved, because saving a new loan gives it an ID above zero.
    const bool existed = c.loan.ID > 0;
    if (!loanTable().save(statements_, c.loan, error))
        return false;

    // Runs after the main row is saved so a new loan's ID is known; every child row follows the
    // loan's current number and the lines take its commission rates.
    for (LoanLine& l : c.lines) {
        l.MainID = c.loan.ID;
        l.BillID = c.loan.BillID;
        l.YWYRate = c.loan.YWYRate;
        l.DLRRate = c.loan.DLRRate;
    }
    for (LoanParty& p : c.parties)
        p.BillID = c.loan.BillID;
    for (OutsideLender& p : c.lenders)
        p.BillID = c.loan.BillID;
    for (LoanAttachment& a : c.attachments)
        a.BillID = c.loan.BillID;

    // Each saveRows call fills its list with IDs of the rows it stored; removeRowsNotKept deletes
    // the other rows under the given key.
    QList<qint64> lines, parties, lenders, attachments;
    if (!saveRows(statements_, lineTable(), c.lines, lines, error) ||
        !saveRows(statements_, partyTable(), c.parties, parties, error) ||
        !saveRows(statements_, lenderTable(), c.lenders, lenders, error) ||
        !saveRows(statements_, attachmentRows(), c.attachments, attachments, error))
        return false;

    // A loan that did not exist before this write has no stored lines to prune.
    if (existed && !removeRowsNotKept(statements_, QStringLiteral("TDKYDDetail"),
                                      QStringLiteral("MainID"), c.loan.ID, lines, error))
        return false;
    // Deletes by the old number. For example, a contract loaded as A, renamed B, with one of two
    // parties dropped: the kept party is saved with B, and the dropped one is still under A and is
    // not in the kept list, so it is deleted.
    if (!c.loadedBillID.isEmpty()) {
        const QString bill = QStringLiteral("BillID");
        if (!removeRowsNotKept(statements_, QStringLiteral("TDKJKDBRInfo"), bill, c.loadedBillID,
                               parties, error) ||
            !removeRowsNotKept(statements_, QStringLiteral("TDKDSFProv"), bill, c.loadedBillID,
                               lenders, error) ||
            !removeRowsNotKept(statements_, QStringLiteral("TDKFJ"), bill, c.loadedBillID,
                               attachments, error))
            return false;
    }
    // The next save of this same contract then prunes under the number just stored.
    c.loadedBillID = c.loan.BillID;
    return true;
}

}  // namespace kelvane
