#include "loans/loan_store.h"

#include <QSet>

#include <functional>

#include "frame/date_text.h"

namespace kelvane {

namespace {

// One column of a record: how to bind it and how to read it back.
template <typename T>
struct Field {
    QString name;
    std::function<QVariant(const T&)> get;
    std::function<void(T&, const QVariant&)> set;
};

template <typename T>
Field<T> column(const char* name, QString T::*m) {
    return {QString::fromLatin1(name), [m](const T& r) { return QVariant(r.*m); },
            [m](T& r, const QVariant& v) { r.*m = v.toString(); }};
}
template <typename T>
Field<T> column(const char* name, double T::*m) {
    return {QString::fromLatin1(name), [m](const T& r) { return QVariant(r.*m); },
            [m](T& r, const QVariant& v) { r.*m = v.toDouble(); }};
}
template <typename T>
Field<T> column(const char* name, int T::*m) {
    return {QString::fromLatin1(name), [m](const T& r) { return QVariant(r.*m); },
            [m](T& r, const QVariant& v) { r.*m = v.toInt(); }};
}
template <typename T>
Field<T> column(const char* name, qint64 T::*m) {
    return {QString::fromLatin1(name), [m](const T& r) { return QVariant(r.*m); },
            [m](T& r, const QVariant& v) { r.*m = v.toLongLong(); }};
}
template <typename T>
Field<T> column(const char* name, QDate T::*m) {
    return {QString::fromLatin1(name), [m](const T& r) { return sqlDate(r.*m); },
            [m](T& r, const QVariant& v) { r.*m = dateFromSql(v); }};
}
template <typename T>
Field<T> column(const char* name, QDateTime T::*m) {
    return {QString::fromLatin1(name), [m](const T& r) { return sqlMoment(r.*m); },
            [m](T& r, const QVariant& v) { r.*m = momentFromSql(v); }};
}

// The stored columns of one table (all but ID) and the statements over them.
template <typename T>
struct Table {
    QString name;
    QList<Field<T>> fields;
    QString insertSql;
    QString updateSql;

    Table(const QString& table, const QList<Field<T>>& columns) : name(table), fields(columns) {
        QStringList names;
        QStringList marks;
        QStringList sets;
        for (const Field<T>& f : fields) {
            names << f.name;
            marks << QStringLiteral("?");
            sets << f.name + QStringLiteral("=?");
        }
        insertSql = QStringLiteral("Insert into %1 (%2) values (%3)")
                        .arg(name, names.join(u','), marks.join(u','));
        updateSql = QStringLiteral("Update %1 Set %2 where ID=?").arg(name, sets.join(u','));
    }
    SqlParams values(const T& r) const {
        SqlParams v;
        v.reserve(fields.size() + 1);
        for (const Field<T>& f : fields)
            v << f.get(r);
        return v;
    }
    // Reads every row of a statement; columns are matched by name.
    QList<T> readAll(Statement& st) const {
        QList<int> index;
        for (const Field<T>& f : fields) {
            int found = -1;
            for (int c = 0; c < st.columnCount(); ++c)
                if (st.columnName(c).compare(f.name, Qt::CaseInsensitive) == 0)
                    found = c;
            index << found;
        }
        int idColumn = -1;
        for (int c = 0; c < st.columnCount(); ++c)
            if (st.columnName(c).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
                idColumn = c;
        QList<T> rows;
        while (st.next()) {
            T r;
            r.ID = idColumn >= 0 ? st.integer(idColumn) : -1;
            for (int i = 0; i < fields.size(); ++i)
                if (index[i] >= 0)
                    fields[i].set(r, st.value(index[i]));
            rows << r;
        }
        return rows;
    }
};

const Table<Loan>& loanTable() {
    static const Table<Loan> t{
        QStringLiteral("TDKMain"),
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

const Table<LoanLine>& lineTable() {
    static const Table<LoanLine> t{QStringLiteral("TDKYDDetail"),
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

const Table<LoanParty>& partyTable() {
    static const Table<LoanParty> t{
        QStringLiteral("TDKJKDBRInfo"),
        {column("BillID", &LoanParty::BillID), column("UType", &LoanParty::UType),
         column("Name", &LoanParty::Name), column("SFCode", &LoanParty::SFCode),
         column("Tele", &LoanParty::Tele), column("Address", &LoanParty::Address),
         column("Company", &LoanParty::Company)}};
    return t;
}

const Table<OutsideLender>& lenderTable() {
    static const Table<OutsideLender> t{
        QStringLiteral("TDKDSFProv"),
        {column("BillID", &OutsideLender::BillID), column("ProvID", &OutsideLender::ProvID),
         column("Name", &OutsideLender::Name), column("Total", &OutsideLender::Total),
         column("SFCode", &OutsideLender::SFCode), column("MobileCode", &OutsideLender::MobileCode),
         column("Tele", &OutsideLender::Tele), column("Address", &OutsideLender::Address),
         column("Company", &OutsideLender::Company)}};
    return t;
}

const Table<LoanAttachment>& attachmentTable() {
    static const Table<LoanAttachment> t{
        QStringLiteral("TDKFJ"),
        {column("BillID", &LoanAttachment::BillID), column("FJName", &LoanAttachment::FJName),
         column("ExdNAME", &LoanAttachment::ExdNAME),
         column("FileName", &LoanAttachment::FileName)}};
    return t;
}

template <typename T>
bool readRows(Database& db, const Table<T>& table, const QString& sql, const SqlParams& params,
              QList<T>& rows, QString* error) {
    Statement st(db, sql, params);
    rows = table.readAll(st);
    if (!st.ok() && error)
        *error = st.error();
    return st.ok();
}

}  // namespace

LoanStore::LoanStore(Database& db) : db_(db) {}

LoanStore::~LoanStore() = default;

Statement& LoanStore::prepared(const QString& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.insert(sql, std::make_shared<Statement>(db_, sql));
    return **it;
}

bool LoanStore::run(const QString& sql, const SqlParams& params, QString* error) {
    Statement& st = prepared(sql);
    if (st.reset(params) && st.exec())
        return true;
    if (error)
        *error = st.error().isEmpty() ? db_.lastErrorMessage() : st.error();
    return false;
}

std::optional<LoanContract> LoanStore::load(qint64 loanId, QString* error) {
    if (error)
        error->clear();
    LoanContract c;
    QList<Loan> loans;
    if (!readRows(db_, loanTable(), QStringLiteral("Select * from TDKMain where ID=?"), {loanId},
                  loans, error) ||
        loans.isEmpty())
        return std::nullopt;
    c.loan = loans.first();
    c.loadedBillID = c.loan.BillID;
    const SqlParams bill{c.loan.BillID};
    if (!readRows(db_, lineTable(),
                  QStringLiteral("Select * from TDKYDDetail where MainID=? Order by ID"), {loanId},
                  c.lines, error) ||
        !readRows(db_, partyTable(),
                  QStringLiteral("Select * from TDKJKDBRInfo where BillID=? Order by UType, ID"),
                  bill, c.parties, error) ||
        !readRows(db_, lenderTable(),
                  QStringLiteral("Select * from TDKDSFProv where BillID=? Order by Total Desc, ID"),
                  bill, c.lenders, error) ||
        !readRows(db_, attachmentTable(),
                  QStringLiteral("Select * from TDKFJ where BillID=? Order by ID"), bill,
                  c.attachments, error))
        return std::nullopt;
    return c;
}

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

bool LoanStore::removeDropped(const QString& table, const QString& keyColumn, const QVariant& key,
                              const QList<qint64>& kept, QString* error) {
    // Table and column names are this file's own constants, never outside input.
    Statement st(db_, QStringLiteral("Select ID from %1 where %2=?").arg(table, keyColumn), {key});
    QList<qint64> dropped;
    const QSet<qint64> keep(kept.begin(), kept.end());
    while (st.next())
        if (!keep.contains(st.integer(0)))
            dropped << st.integer(0);
    if (!st.ok()) {
        if (error)
            *error = st.error();
        return false;
    }
    const QString sql = QStringLiteral("Delete from %1 where ID=?").arg(table);
    for (qint64 id : dropped)
        if (!run(sql, {id}, error))
            return false;
    return true;
}

namespace {

// Inserts new rows and updates stored ones of a table, through statements
// prepared once; collects the IDs the table keeps.
template <typename T, typename Prepare>
bool storeRows(Database& db, const Table<T>& table, QList<T>& rows, Prepare&& prepare,
               QList<qint64>& kept, QString* error) {
    Statement* insert = nullptr;
    Statement* update = nullptr;
    for (T& r : rows) {
        const bool stored = r.ID > 0;
        Statement*& st = stored ? update : insert;
        if (!st)
            st = &prepare(stored ? table.updateSql : table.insertSql);
        SqlParams values = table.values(r);
        if (stored)
            values << r.ID;
        if (!st->reset(values) || !st->exec()) {
            if (error)
                *error = st->error();
            return false;
        }
        if (!stored)
            r.ID = db.lastInsertId();
        kept << r.ID;
    }
    return true;
}

}  // namespace

bool LoanStore::write(LoanContract& c, QString* error) {
    auto prepare = [this](const QString& sql) -> Statement& { return prepared(sql); };
    const bool existed = c.loan.ID > 0;
    QList<qint64> keptLoan;
    QList<Loan> loanRow{c.loan};
    if (!storeRows(db_, loanTable(), loanRow, prepare, keptLoan, error))
        return false;
    c.loan.ID = loanRow.first().ID;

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

    QList<qint64> lines, parties, lenders, attachments;
    if (!storeRows(db_, lineTable(), c.lines, prepare, lines, error) ||
        !storeRows(db_, partyTable(), c.parties, prepare, parties, error) ||
        !storeRows(db_, lenderTable(), c.lenders, prepare, lenders, error) ||
        !storeRows(db_, attachmentTable(), c.attachments, prepare, attachments, error))
        return false;

    if (existed && !removeDropped(QStringLiteral("TDKYDDetail"), QStringLiteral("MainID"),
                                  c.loan.ID, lines, error))
        return false;
    if (!c.loadedBillID.isEmpty()) {
        const QString bill = QStringLiteral("BillID");
        if (!removeDropped(QStringLiteral("TDKJKDBRInfo"), bill, c.loadedBillID, parties, error) ||
            !removeDropped(QStringLiteral("TDKDSFProv"), bill, c.loadedBillID, lenders, error) ||
            !removeDropped(QStringLiteral("TDKFJ"), bill, c.loadedBillID, attachments, error))
            return false;
    }
    c.loadedBillID = c.loan.BillID;
    return true;
}

}  // namespace kelvane
