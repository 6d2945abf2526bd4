/*
 * Reads and changes bank accounts and their ledger tables through the table helpers from
 * ledger_tables. The readers build SQL from a table's selectSql() plus a where clause and fill
 * record lists. readBanks and readBank report read success apart from whether rows were found,
 * while the total and journal readers give an empty optional for both failure and absence.
 * Deletion is split: bankDeletion checks for TBankTotal rows, and deleteBank removes the account
 * without checking.
 */
#include "ledger/bank_accounts.h"

#include "frame/data_module.h"
#include "ledger/ledger_tables.h"

namespace kelvane {

bool readBanks(bool includeDisabled, QList<TBank>& banks) {
    // "where 1=1" lets the optional condition always begin with "and". UseStu=0 leaves out
    // accounts whose UseStu is anything else.
    QString sql = bankTable().selectSql() + QStringLiteral(" where 1=1 ");
    if (!includeDisabled)
        sql += QStringLiteral(" and UseStu=0");
    sql += QStringLiteral("  Order by BankName");
    return bankTable().select(DM().db(), sql, {}, banks);
}

bool readBank(qint64 id, TBank& bank, bool& found) {
    QList<TBank> rows;
    const bool read = bankTable().select(
        DM().db(), bankTable().selectSql() + QStringLiteral(" Where ID=?"), {id}, rows);
    found = !rows.isEmpty();
    if (found)
        bank = rows.first();
    return read;
}

bool saveBank(TBank& bank) {
    StatementCache statements(DM().db());
    return bankTable().save(statements, bank);
}

BankDeletion bankDeletion(qint64 id) {
    Statement st(DM().db(), QStringLiteral("Select Count(*) from TBankTotal where BankID=?"), {id});
    // Count(*) always yields one row, so no row here means the query failed.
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
    // A failed read and an account with no lines both give an empty list.
    bankDetailTable().select(
        DM().db(), bankDetailTable().selectSql() + QStringLiteral(" where BankID=? Order by ID"),
        {bankId}, rows);
    return rows;
}

std::optional<TXJDetail> readJournalLine(int billType, qint64 mainId) {
    QList<TXJDetail> rows;
    journalTable().select(
        DM().db(), journalTable().selectSql() + QStringLiteral(" where BillType=? and MainID=?"),
        {billType, mainId}, rows);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

}  // namespace kelvane
