/*
 * Builds the next document number from a number pattern and checks whether a loan number is free.
 * nextBillNumber splits the pattern into a prefix, a run of I's for the serial, and a suffix. It
 * fills the date tokens into the prefix, asks the table for the largest number that starts with
 * that prefix, and puts that number's serial plus one between prefix and suffix. CheckBillID
 * refuses a number that is empty or already held by another loan in TDKMain.
 */
#include "loans/bill_numbers.h"

#include "frame/data_module.h"
#include "frame/like_pattern.h"

namespace kelvane {

namespace {

// The prefix with its brackets removed and each date token replaced once.
QString fillDateTokens(QString prefix, const QDate& today) {
    // YYYY is tried before YY so that a four-digit year token is not consumed as YY. For example
    // the prefix "DK[YYMM]-" becomes "DK", then the two-digit year and the two-digit month, then
    // "-".
    prefix.remove(u'[').remove(u']');
    const struct {
        const char* token;
        const char* format;
    } tokens[] = {{"YYYY", "yyyy"}, {"YY", "yy"}, {"MM", "MM"}, {"DD", "dd"}};
    for (const auto& t : tokens) {
        const QString token = QLatin1String(t.token);
        const qsizetype at = prefix.indexOf(token);
        if (at >= 0)
            prefix.replace(at, token.size(), today.toString(QLatin1String(t.format)));
    }
    return prefix;
}

}  // namespace

QString GetBillIDNew(const QString& pattern, const QDate& today) {
    return nextBillNumber(pattern, today, NumberedTable::Loans);
}

QString nextBillNumber(const QString& pattern, const QDate& today, NumberedTable table) {
    const QString trimmed = pattern.trimmed();
    // Example: for "AB[III]C", open is 2 and "I]" is found at 5, so the serial span runs from 3 to
    // 5 and holds three I's, giving width 3 and suffix "C". Without "I]", the serial runs to the
    // end of the pattern and there is no suffix.
    const qsizetype open = trimmed.indexOf(QLatin1String("[I"));
    if (open < 0)
        return QString();
    const QString prefix = fillDateTokens(trimmed.left(open), today);
    const qsizetype close = trimmed.indexOf(QLatin1String("I]"), open);
    const qsizetype serialEnd = close < 0 ? trimmed.size() : close + 1;
    const int width = int(trimmed.mid(open + 1, serialEnd - open - 1).count(u'I'));
    const QString suffix = close < 0 ? QString() : trimmed.mid(close + 2);

    QueryResult result;
    const QString name = table == NumberedTable::Loans ? QStringLiteral("TDKMain")
                                                        : QStringLiteral("TRZMain");
    // Max compares the numbers as text, so among serials of the same width the largest text is
    // also the largest number. A failed query gives an empty result rather than a guessed serial.
    if (!DM().db().select(
            QStringLiteral("Select Max(BillID) from %1 where BillID like ? escape '\\'").arg(name),
            {likeStartingWith(prefix)}, result))
        return QString();
    QString serial;
    if (!result.rows.isEmpty() && !result.rows.first().value(0).isNull()) {
        const QString last = result.rows.first().value(0).toString();
        bool numeric = false;
        // The serial is read right after the prefix, for width characters. Example: with prefix
        // "DK" and width 4, the number "DK0041X" gives n = 41 and the next serial "0042". Text
        // that does not parse there gives an empty result.
        const qint64 n = last.mid(prefix.size(), width).toLongLong(&numeric);
        if (!numeric)
            return QString();
        serial = QString::number(n + 1);
    } else {
        serial = QStringLiteral("1");
    }
    // rightJustified pads but never truncates, so serial 9999 plus one at width 4 becomes "10000"
    // and the number gains a digit.
    return prefix + serial.rightJustified(width, u'0') + suffix;
}

QString CheckBillID(const QString& billId, qint64 loanId) {
    const QString trimmed = billId.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入单号！");
    // ID<>? leaves out the loan being edited, so saving a loan under its own unchanged number is
    // not refused.
    if (!DM().GetDataBySQL(QStringLiteral("Select BillID from TDKMain where BillID=? and ID<>?"),
                           {trimmed, loanId})
             .isEmpty())
        return QStringLiteral("您输入的单号已经被使用，请使用其他单号！");
    return QString();
}

}  // namespace kelvane
