#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace kelvane {

// Conditions on the lines of contracts (by their BillID) that the list pages
// share, with the typed text bound as an escaped LIKE pattern.

// Lines of contracts whose party's name or short code contains the text:
// " and BillID in (Select BillID from <contracts> where CLientID in (Select ID
// from <parties> where <name> like … Or <code> Like …))". Nothing when empty.
void addPartyFilter(const char* contracts, const char* parties, const char* nameColumn,
                    const char* codeColumn, const QString& text, QString& where,
                    QVariantList& params);

// Lines of contracts whose column contains the text. Nothing when empty.
void addContractFilter(const char* contracts, const char* column, const QString& text,
                       QString& where, QVariantList& params);

// Lines agreed from start to end (both days included) and, with earlierToo,
// every line agreed before the start.
void addAgreedDateRange(const QDate& start, const QDate& end, bool earlierToo, QString& where,
                        QVariantList& params);

}  // namespace kelvane
