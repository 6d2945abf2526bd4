/*
 * Builds and stores a schedule line's follow-up history and reads back what the follow-up dialog
 * shows. historyWithNote produces the new history text. storeFollowUpNote writes that text and the
 * current moment in one update, so the caller must pass the history it last read for that line.
 * followUpViewOf loads the line, its borrower's name and that name's telephone.
 */
#include "loans/follow_up_notes.h"

#include <QStringList>

#include "frame/database.h"
#include "frame/date_text.h"

namespace kelvane {

QString historyWithNote(const QString& history, const QDate& day, const QString& note) {
    // The note is cut to kLongestNote before its date is added, so the new entry fits the column
    // on its own: a dated prefix of eight characters plus a space, then 241 characters, makes 250.
    QStringList notes{shortDateText(day) + u' ' + note.left(kLongestNote)};
    // Notes are separated by line ends; a history written elsewhere may use
    // either kind.
    QString rest = history;
    rest.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& old : rest.split(u'\n', Qt::SkipEmptyParts))
        notes << old;
    QString text = notes.join(QStringLiteral("\r\n"));
    // Oldest notes are dropped whole, and the new note is never dropped, even when it alone is too
    // long. Example: a 200-character new entry and two 40-character old notes join to 284
    // characters, over 250, so the last note goes and 242 remain.
    while (text.size() > kNoteHistoryCapacity && notes.size() > 1) {
        notes.removeLast();
        text = notes.join(QStringLiteral("\r\n"));
    }
    return text;
}

bool storeFollowUpNote(Database& db, qint64 lineId, const QString& history, const QString& note,
                       const QDateTime& now) {
    return db.exec(
        QStringLiteral("Update TDKYDDetail set RecentTZDate=?, RecentTZDesp=? where ID=?"),
        {sqlMoment(now), historyWithNote(history, now.date(), note), lineId});
}

FollowUpView followUpViewOf(Database& db, qint64 lineId) {
    FollowUpView v;
    QueryResult r;
    // On a failed query or an unknown ID the default view is returned, and its due date is
    // invalid. Extension interest counts only while YCGHLXGHStu is 0.
    if (!db.select(QStringLiteral("Select (Select name from TBuy where ID=(Select ClientID from "
                                  "TDKMain where BillID=d.BillID)), d.YDDate, d.PayBJ-d.GHBJ, "
                                  "d.PayLX-d.GHLX, case when d.YCGHLXGHStu=0 then d.YCGHLX else 0 "
                                  "end, d.RecentTZDesp from TDKYDDetail d where d.ID=?"),
                   {lineId}, r) ||
        r.rows.isEmpty())
        return v;
    const QVariantList& row = r.rows[0];
    v.borrower = row[0].toString();
    v.due = dateFromSql(row[1]);
    v.principalDue = row[2].toDouble();
    v.interestDue = row[3].toDouble();
    v.extensionDue = row[4].toDouble();
    v.history = row[5].toString();
    QueryResult tel;
    // The match is by name, so with several borrowers of that name the lowest ID wins; a failed
    // lookup leaves the telephone empty.
    if (db.select(QStringLiteral("Select Mobile from TBuy where Name=? Order by ID limit 1"),
                  {v.borrower}, tel) &&
        !tel.rows.isEmpty())
        v.telephone = tel.rows[0][0].toString();
    return v;
}

}  // namespace kelvane
