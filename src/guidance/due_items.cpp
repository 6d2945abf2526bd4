/*
 * Counts open schedule lines falling due and formats those counts as the hint's text.
 * countDueItems joins seven openLines subqueries into one SELECT, binds their date bounds in
 * placeholder order, and reads all seven counts from the single row returned. dueItemsText lays a
 * DueItemCounts out two counts per line.
 */
#include "guidance/due_items.h"

#include "frame/database.h"
#include "frame/date_text.h"

namespace kelvane {

namespace {

// Open lines of a schedule table due in [from, to); no lower bound when from is empty.
QString openLines(const char* table, bool loans, bool bounded) {
    // The upper bound is always the first placeholder and the lower bound, when present, the
    // second, so callers must pass arguments in that order. Rows whose GHStu equals 1 are left
    // out.
    QString sql = QStringLiteral("(Select Count(*) from %1 where GHStu<>1 and YDDate<?")
                      .arg(QLatin1String(table));
    if (bounded)
        sql += QStringLiteral(" and YDDate>=?");
    if (loans)
        sql += QStringLiteral(" and MainID in (Select ID from TDKMain where SZStu=0)");
    return sql + u')';
}

}  // namespace

std::optional<DueItemCounts> countDueItems(Database& db, const QDate& today) {
    const QString t = dateText(today);
    auto upTo = [&today](int days) { return dateText(today.addDays(days)); };
    const QString sql =
        QStringLiteral("Select ") + openLines("TDKYDDetail", true, true) + u',' +
        openLines("TDKYDDetail", true, true) + u',' + openLines("TDKYDDetail", true, true) + u',' +
        openLines("TDKYDDetail", true, false) + u',' + openLines("TRZDetail", false, true) + u',' +
        openLines("TRZDetail", false, true) + u',' + openLines("TRZDetail", false, true);
    QueryResult r;
    // There are thirteen arguments for thirteen placeholders. upTo(1),t counts today only,
    // upTo(7),t today to today+6, upTo(31),t today to today+30, and the lone t everything before
    // today, so the week and month counts include today's lines. A failed query, no row or fewer
    // than seven columns all give nullopt.
    if (!db.select(sql,
                   {upTo(1), t, upTo(7), t, upTo(31), t, t, upTo(1), t, upTo(7), t, upTo(31), t},
                   r) ||
        r.rows.isEmpty() || r.rows[0].size() < 7)
        return std::nullopt;
    const auto& row = r.rows[0];
    return DueItemCounts{row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toInt(),
                         row[4].toInt(), row[5].toInt(), row[6].toInt()};
}

QString dueItemsText(const DueItemCounts& c) {
    return QStringLiteral(
               "贷款-本日-%1笔;贷款-近周-%2笔\n贷款-近月-%3笔;贷款-逾期-%4笔\n"
               "拆借-本日-%5笔;拆借-近周-%6笔\n拆借-近月%7笔\n")
        .arg(c.todayLoans)
        .arg(c.weekLoans)
        .arg(c.monthLoans)
        .arg(c.overdueLoans)
        .arg(c.todayFinancing)
        .arg(c.weekFinancing)
        .arg(c.monthFinancing);
}

}  // namespace kelvane
