/*
 * Stores financing contracts, lenders and lender classes through one RowMapper per table: TRZMain,
 * TRZDetail, TProvider and TProviderClass, with attachments in TDKFJ. load reads the main row,
 * then its lines in ID order, then the attachments under its bill number. save runs write on a
 * copy inside atomically and hands the copy back only on success. append resets every ID and calls
 * write with no transaction of its own. write refuses a duplicate bill number, stores the main
 * row, stamps its ID and number on the lines and attachments, stores those, and deletes the rows
 * the contract no longer holds.
 */
#include "financing/financing_store.h"

#include "frame/row_mapper.h"
#include "loans/loan_store.h"

namespace kelvane {

namespace {

const RowMapper<FinancingMain>& mainTable() {
    using M = FinancingMain;
    // Each mapper is a function-local static, built once on first use; ID is passed as the key
    // member, apart from the column list.
    static const RowMapper<M> t{QStringLiteral("TRZMain"),
                                &M::ID,
                                {column("BillID", &M::BillID),
                                 column("ClientID", &M::ClientID),
                                 column("RZClientID", &M::RZClientID),
                                 column("OcrDate", &M::OcrDate),
                                 column("RZStart", &M::RZStart),
                                 column("RZEnd", &M::RZEnd),
                                 column("Total", &M::Total),
                                 column("YiHTotal", &M::YiHTotal),
                                 column("LLType", &M::LLType),
                                 column("StepSays", &M::StepSays),
                                 column("LLRate", &M::LLRate),
                                 column("TCRate", &M::TCRate),
                                 column("SRJX", &M::SRJX),
                                 column("FinStu", &M::FinStu),
                                 column("MainType", &M::MainType),
                                 column("Desp", &M::Desp),
                                 column("TZDirect", &M::TZDirect),
                                 column("YWJB", &M::YWJB),
                                 column("JTStu", &M::JTStu),
                                 column("CheckStu", &M::CheckStu),
                                 column("WasteStu", &M::WasteStu)}};
    return t;
}

const RowMapper<FinancingLine>& lineTable() {
    using L = FinancingLine;
    static const RowMapper<L> t{
        QStringLiteral("TRZDetail"),
        &L::ID,
        {column("MainID", &L::MainID), column("BillID", &L::BillID), column("SortIdx", &L::SortIdx),
         column("YDDate", &L::YDDate), column("JXDays", &L::JXDays), column("BJLift", &L::BJLift),
         column("PayBJ", &L::PayBJ), column("PayLX", &L::PayLX), column("PayTotal", &L::PayTotal),
         column("GHStu", &L::GHStu), column("GHTotal", &L::GHTotal), column("GHBJ", &L::GHBJ),
         column("GHLX", &L::GHLX), column("GHDate", &L::GHDate), column("Bank", &L::Bank),
         column("KHR", &L::KHR), column("BankNo", &L::BankNo), column("Desp", &L::Desp)}};
    return t;
}

const RowMapper<Lender>& lenderTable() {
    using P = Lender;
    static const RowMapper<P> t{QStringLiteral("TProvider"),
                                &P::ID,
                                {column("TypeCode", &P::TypeCode),
                                 column("ClientCode", &P::ClientCode),
                                 column("ClientName", &P::ClientName),
                                 column("HYCode", &P::HYCode),
                                 column("ZJCode", &P::ZJCode),
                                 column("Sex", &P::Sex),
                                 column("MainType", &P::MainType),
                                 column("Address", &P::Address),
                                 column("PostCode", &P::PostCode),
                                 column("Tele", &P::Tele),
                                 column("MobileCode", &P::MobileCode),
                                 column("Fax", &P::Fax),
                                 column("HomePage", &P::HomePage),
                                 column("EMail", &P::EMail),
                                 column("Company", &P::Company),
                                 column("LinkName", &P::LinkName),
                                 column("TaxCode", &P::TaxCode),
                                 column("Bank", &P::Bank),
                                 column("KHR", &P::KHR),
                                 column("BankNo", &P::BankNo),
                                 column("Desp", &P::Desp)}};
    return t;
}

const RowMapper<LenderClass>& classTable() {
    using C = LenderClass;
    static const RowMapper<C> t{
        QStringLiteral("TProviderClass"),
        &C::ID,
        {column("TypeCode", &C::TypeCode), column("TypeName", &C::TypeName),
         column("ParTypeCode", &C::ParTypeCode), column("nLeveal", &C::nLeveal)}};
    return t;
}

// The screens store an empty remark or project as one space.
QString spaceWhenEmpty(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Whether another row than `id` of the table holds the value in the column.
bool takenByAnother(Database& db, const char* table, const char* column, const QString& value,
                    qint64 id, QString* error) {
    // The table and column names are spliced into the text; only the value and ID are bound.
    Statement st(db,
                 QStringLiteral("Select count(*) from %1 where %2=? and ID<>?")
                     .arg(QLatin1String(table), QLatin1String(column)),
                 {value, id});
    // A failed count is reported as taken, with the database's reason in error, so every caller
    // stops; callers put in their own message only when error is still empty.
    if (!st.next()) {
        if (error)
            *error = st.error();
        return true;
    }
    // For a new row with ID -1, every row holding the value counts as another.
    return st.integer(0) > 0;
}

}  // namespace

FinancingStore::FinancingStore(Database& db) : db_(db), statements_(db) {}

FinancingStore::~FinancingStore() = default;

std::optional<FinancingContract> FinancingStore::load(qint64 contractId, QString* error) {
    if (error)
        error->clear();
    FinancingContract c;
    std::optional<FinancingMain> main = loadMain(contractId, error);
    // A missing row also gives nullopt, but error stays empty because loadMain cleared it.
    if (!main)
        return std::nullopt;
    c.main = *main;
    // The number the contract was loaded under; write uses it to delete removed attachments even
    // after the bill number has been changed.
    c.loadedBillID = c.main.BillID;
    // Lines are read in ID order, the order FinancingContract.lines is kept in.
    if (!lineTable().select(db_,
                            lineTable().selectSql() + QStringLiteral(" where MainID=? Order by ID"),
                            {contractId}, c.lines, error) ||
        !attachmentRows().select(db_,
                                 QStringLiteral("Select * from TDKFJ where BillID=? Order by ID"),
                                 {c.main.BillID}, c.attachments, error))
        return std::nullopt;
    return c;
}

std::optional<FinancingMain> FinancingStore::loadMain(qint64 contractId, QString* error) {
    if (error)
        error->clear();
    QList<FinancingMain> mains;
    if (!mainTable().select(db_, mainTable().selectSql() + QStringLiteral(" where ID=?"),
                            {contractId}, mains, error) ||
        mains.isEmpty())
        return std::nullopt;
    return mains.first();
}

bool FinancingStore::save(FinancingContract& contract, QString* error) {
    if (error)
        error->clear();
    // Work on a copy so that a failed save leaves the caller's IDs as they were.
    FinancingContract work = contract;
    // If write returns false or the transaction fails, the copy is dropped; with no reason from
    // write, the database's last error message is used.
    if (!atomically(db_, [&] { return write(work, error); })) {
        if (error && error->isEmpty())
            *error = db_.lastErrorMessage();
        return false;
    }
    // Only now do the new IDs, the stamped MainID and BillID, and the space-for-empty fields reach
    // the caller.
    contract = work;
    return true;
}

bool FinancingStore::append(FinancingContract& contract, QString* error) {
    // With every ID at -1 and no loaded number, write treats the contract as new and deletes no
    // old lines or attachments.
    contract.main.ID = -1;
    contract.loadedBillID.clear();
    for (FinancingLine& l : contract.lines)
        l.ID = -1;
    for (LoanAttachment& a : contract.attachments)
        a.ID = -1;
    return write(contract, error);
}

bool FinancingStore::write(FinancingContract& c, QString* error) {
    // The uniqueness test runs before anything is written; for a new contract it compares against
    // every row.
    if (takenByAnother(db_, "TRZMain", "BillID", c.main.BillID, c.main.ID, error)) {
        if (error && error->isEmpty())
            *error = kFinancingNumberTaken;
        return false;
    }
    // This is taken before the save, because storing a new main row gives it an ID.
    const bool existed = c.main.ID > 0;
    c.main.Desp = spaceWhenEmpty(c.main.Desp);
    c.main.TZDirect = spaceWhenEmpty(c.main.TZDirect);
    if (!mainTable().save(statements_, c.main, error))
        return false;
    for (FinancingLine& l : c.lines) {
        // New lines can only point at the contract once its ID exists, so this comes after the
        // main row is saved.
        l.MainID = c.main.ID;
        l.BillID = c.main.BillID;
    }
    for (LoanAttachment& a : c.attachments)
        a.BillID = c.main.BillID;
    QList<qint64> kept, keptAttachments;
    if (!saveRows(statements_, lineTable(), c.lines, kept, error) ||
        !saveRows(statements_, attachmentRows(), c.attachments, keptAttachments, error))
        return false;
    // TRZDetail rows of this contract whose IDs were not just saved are deleted; a new contract
    // has none, so the step is skipped.
    if (existed && !removeRowsNotKept(statements_, QStringLiteral("TRZDetail"),
                                      QStringLiteral("MainID"), c.main.ID, kept, error))
        return false;
    // The old number is used, so a renumbered contract leaves no attachments behind under its
    // former number.
    if (!c.loadedBillID.isEmpty() &&
        !removeRowsNotKept(statements_, QStringLiteral("TDKFJ"), QStringLiteral("BillID"),
                           c.loadedBillID, keptAttachments, error))
        return false;
    // A later save of the same object then deletes against the number that was just written.
    c.loadedBillID = c.main.BillID;
    return true;
}

std::optional<Lender> FinancingStore::loadLender(qint64 lenderId, QString* error) {
    // Unlike load, error is not cleared first; a missing lender gives nullopt.
    QList<Lender> lenders;
    if (!lenderTable().select(db_, lenderTable().selectSql() + QStringLiteral(" where ID=?"),
                              {lenderId}, lenders, error) ||
        lenders.isEmpty())
        return std::nullopt;
    return lenders.first();
}

bool FinancingStore::saveLender(Lender& lender, QString* error) {
    if (error)
        error->clear();
    // Lender names must be unique across TProvider, and a new lender is compared with all of them.
    if (takenByAnother(db_, "TProvider", "ClientName", lender.ClientName, lender.ID, error)) {
        if (error && error->isEmpty())
            *error = kLenderNameTaken;
        return false;
    }
    // An empty HYCode is stored as one space.
    lender.HYCode = spaceWhenEmpty(lender.HYCode);
    return lenderTable().save(statements_, lender, error);
}

bool FinancingStore::saveLenderClass(LenderClass& lenderClass, QString* error) {
    // No uniqueness check is made here, and error is not cleared first.
    return classTable().save(statements_, lenderClass, error);
}

}  // namespace kelvane
