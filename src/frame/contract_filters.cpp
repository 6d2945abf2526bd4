/*
 * Appends " and BillID in (...)" conditions to a WHERE text and their values to a parameter list,
 * always keeping placeholders and values in the same order. Table and column names are pasted in
 * as text, so callers pass fixed names; typed text goes through likeContaining and is bound.
 */
#include "frame/contract_filters.h"

#include "frame/like_pattern.h"

namespace kelvane {

void addPartyFilter(const char* contracts, const char* parties, const char* nameColumn,
                    const char* codeColumn, const QString& text, QString& where,
                    QVariantList& params) {
    if (text.isEmpty())
        return;
    where += QStringLiteral(
                 " and BillID in (Select BillID from %1 where CLientID in (Select ID from %2 "
                 "where %3 like ? escape '\\' Or %4 Like ? escape '\\'))")
                 .arg(QLatin1String(contracts), QLatin1String(parties), QLatin1String(nameColumn),
                      QLatin1String(codeColumn));
    // The condition has two placeholders, so the same pattern is bound twice.
    params << likeContaining(text) << likeContaining(text);
}

void addContractFilter(const char* contracts, const char* column, const QString& text,
                       QString& where, QVariantList& params) {
    if (text.isEmpty())
        return;
    where += QStringLiteral(" and BillID in (Select BillID from %1 where %2 Like ? escape '\\')")
                 .arg(QLatin1String(contracts), QLatin1String(column));
    params << likeContaining(text);
}

void addAgreedDateRange(const QDate& start, const QDate& end, bool earlierToo, QString& where,
                        QVariantList& params) {
    if (earlierToo) {
        where += QStringLiteral(" and ((YDDate<? and YDDate>=?) Or YDDate<?)");
        // Three placeholders: end plus one day as an exclusive bound, start, and start again to
        // take in every line agreed before the range.
        params << end.addDays(1) << start << start;
    } else {
        where += QStringLiteral(" and (YDDate<? and YDDate>=?)");
        params << end.addDays(1) << start;
    }
}

}  // namespace kelvane
