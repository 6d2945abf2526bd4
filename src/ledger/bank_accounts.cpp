#include "ledger/bank_accounts.h"

#include "frame/data_module.h"

namespace kelvane {

namespace {

TBank bankFrom(Statement& st) {
    TBank b;
    b.ID = st.integer(0);
    b.BankName = st.text(1);
    b.BankNo = st.text(2);
    b.KHRName = st.text(3);
    b.UseStu = int(st.integer(4));
    return b;
}

const char* const kBankColumns = "Select ID,BankName,BankNo,KHRName,UseStu from TBank";

}  // namespace

QDateTime ledgerTimeFromText(const QString& text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}

bool readBanks(bool includeDisabled, QList<TBank>& banks) {
    banks.clear();
    QString sql = QLatin1String(kBankColumns) + QStringLiteral(" where 1=1 ");
    if (!includeDisabled)
        sql += QStringLiteral(" and UseStu=0");
    sql += QStringLiteral("  Order by BankName");
    Statement st(DM().db(), sql);
    while (st.next())
        banks << bankFrom(st);
    return st.ok();
}

bool readBank(qint64 id, TBank& bank, bool& found) {
    Statement st(DM().db(), QLatin1String(kBankColumns) + QStringLiteral(" Where ID=?"), {id});
    found = st.next();
    if (found)
        bank = bankFrom(st);
    return st.ok();
}

bool saveBank(TBank& bank) {
    Database& db = DM().db();
    const SqlParams values{bank.BankName, bank.BankNo, bank.KHRName, bank.UseStu};
    if (bank.ID >= 0)
        return db.exec(
            QStringLiteral("Update TBank set BankName=?,BankNo=?,KHRName=?,UseStu=? where ID=?"),
            values + SqlParams{bank.ID});
    if (!db.exec(
            QStringLiteral("Insert into TBank (BankName,BankNo,KHRName,UseStu) values (?,?,?,?)"),
            values))
        return false;
    bank.ID = db.lastInsertId();
    return true;
}

BankDeletion bankDeletion(qint64 id) {
    Statement st(DM().db(), QStringLiteral("Select Count(*) from TBankTotal where BankID=?"), {id});
    if (!st.next())
        return BankDeletion::CheckFailed;
    return st.integer(0) > 0 ? BankDeletion::HasLedger : BankDeletion::Allowed;
}

bool deleteBank(qint64 id) {
    return DM().db().exec(QStringLiteral("Delete from TBank where ID=?"), {id});
}

std::optional<TBankTotal> readBankTotal(qint64 bankId) {
    Statement st(
        DM().db(),
        QStringLiteral("Select BankID,Total,InComeTotal,OutTotal from TBankTotal where BankID=?"),
        {bankId});
    if (!st.next())
        return std::nullopt;
    return TBankTotal{st.integer(0), st.real(1), st.real(2), st.real(3)};
}

QList<TBankDetail> readBankDetails(qint64 bankId) {
    QList<TBankDetail> rows;
    Statement st(DM().db(),
                 QStringLiteral("Select ID,BankID,OcrTime,BillType,BillID,ProvID,ClientID,"
                                "PreTotal,IncomeTotal,OutTotal,Total,Desp,YWJB,CustType "
                                "from TBankDetail where BankID=? Order by ID"),
                 {bankId});
    while (st.next()) {
        TBankDetail d;
        d.ID = st.integer(0);
        d.BankID = st.integer(1);
        d.OcrTime = ledgerTimeFromText(st.text(2));
        d.BillType = int(st.integer(3));
        d.BillID = st.text(4);
        d.ProvID = st.integer(5);
        d.ClientID = st.integer(6);
        d.PreTotal = st.real(7);
        d.IncomeTotal = st.real(8);
        d.OutTotal = st.real(9);
        d.Total = st.real(10);
        d.Desp = st.text(11);
        d.YWJB = st.text(12);
        d.CustType = int(st.integer(13));
        rows << d;
    }
    return rows;
}

std::optional<TXJDetail> readJournalLine(int billType, qint64 mainId) {
    Statement st(DM().db(),
                 QStringLiteral("Select ID,BillID,MainID,BillType,SZType,OcrTime,ClientID,"
                                "ClientName,ProvID,ProvName,SRTotal,ZCTotal,BankID,BankName,"
                                "BankNo,BankKRH,TgtBankName,TgtBankNo,TgtBankKRH,Desp,YWJB "
                                "from TXJDetail where BillType=? and MainID=?"),
                 {billType, mainId});
    if (!st.next())
        return std::nullopt;
    TXJDetail x;
    x.ID = st.integer(0);
    x.BillID = st.text(1);
    x.MainID = st.integer(2);
    x.BillType = int(st.integer(3));
    x.SZType = int(st.integer(4));
    x.OcrTime = ledgerTimeFromText(st.text(5));
    x.ClientID = st.integer(6);
    x.ClientName = st.text(7);
    x.ProvID = st.integer(8);
    x.ProvName = st.text(9);
    x.SRTotal = st.real(10);
    x.ZCTotal = st.real(11);
    x.BankID = st.integer(12);
    x.BankName = st.text(13);
    x.BankNo = st.text(14);
    x.BankKRH = st.text(15);
    x.TgtBankName = st.text(16);
    x.TgtBankNo = st.text(17);
    x.TgtBankKRH = st.text(18);
    x.Desp = st.text(19);
    x.YWJB = st.text(20);
    return x;
}

}  // namespace kelvane
