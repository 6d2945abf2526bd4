/*
 * Maps three ledger records to their tables. Each accessor builds a RowMapper on its first call
 * and returns that same instance on every later call. A RowMapper names the table and the member
 * holding the row ID, and binds each column name to a struct field. The posting code passes these
 * mappers a StatementCache: it inserts account movements through bankDetailTable and saves journal
 * lines through journalTable.
 */
#include "ledger/ledger_tables.h"

namespace kelvane {

const RowMapper<TBank>& bankTable() {
    // A function-local static, so it is built once, with initialization that C++11 makes
    // thread-safe, and shared afterwards. ID is passed on its own as the key and is not in the
    // column list.
    static const RowMapper<TBank> t{
        QStringLiteral("TBank"),
        &TBank::ID,
        {column("BankName", &TBank::BankName), column("BankNo", &TBank::BankNo),
         column("KHRName", &TBank::KHRName), column("UseStu", &TBank::UseStu)}};
    return t;
}

const RowMapper<TBankDetail>& bankDetailTable() {
    // OcrTime is the one field bound through timestampColumn rather than column. Every other
    // member maps to the column of the same name.
    static const RowMapper<TBankDetail> t{
        QStringLiteral("TBankDetail"),
        &TBankDetail::ID,
        {column("BankID", &TBankDetail::BankID), column("BillType", &TBankDetail::BillType),
         column("BillID", &TBankDetail::BillID), column("ProvID", &TBankDetail::ProvID),
         column("ClientID", &TBankDetail::ClientID),
         timestampColumn("OcrTime", &TBankDetail::OcrTime),
         column("PreTotal", &TBankDetail::PreTotal),
         column("IncomeTotal", &TBankDetail::IncomeTotal),
         column("OutTotal", &TBankDetail::OutTotal), column("Total", &TBankDetail::Total),
         column("Desp", &TBankDetail::Desp), column("YWJB", &TBankDetail::YWJB),
         column("CustType", &TBankDetail::CustType)}};
    return t;
}

const RowMapper<TXJDetail>& journalTable() {
    // The party and both accounts are stored twice: by ID and also by their names and numbers as
    // text. journalLineOf fills both from the posting record when the line is written.
    static const RowMapper<TXJDetail> t{QStringLiteral("TXJDetail"),
                                        &TXJDetail::ID,
                                        {column("BillID", &TXJDetail::BillID),
                                         column("MainID", &TXJDetail::MainID),
                                         column("BillType", &TXJDetail::BillType),
                                         column("SZType", &TXJDetail::SZType),
                                         timestampColumn("OcrTime", &TXJDetail::OcrTime),
                                         column("ClientID", &TXJDetail::ClientID),
                                         column("ClientName", &TXJDetail::ClientName),
                                         column("ProvID", &TXJDetail::ProvID),
                                         column("ProvName", &TXJDetail::ProvName),
                                         column("SRTotal", &TXJDetail::SRTotal),
                                         column("ZCTotal", &TXJDetail::ZCTotal),
                                         column("BankID", &TXJDetail::BankID),
                                         column("BankName", &TXJDetail::BankName),
                                         column("BankNo", &TXJDetail::BankNo),
                                         column("BankKRH", &TXJDetail::BankKRH),
                                         column("TgtBankName", &TXJDetail::TgtBankName),
                                         column("TgtBankNo", &TXJDetail::TgtBankNo),
                                         column("TgtBankKRH", &TXJDetail::TgtBankKRH),
                                         column("Desp", &TXJDetail::Desp),
                                         column("YWJB", &TXJDetail::YWJB)}};
    return t;
}

}  // namespace kelvane
