#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvane {

class Database;

// The collection follow-up notes of a schedule line: one history text, newest
// note first, one note per line ("yy-MM-dd" + " " + text), kept in
// TDKYDDetail.RecentTZDesp with the moment of the last note in RecentTZDate.

// What the history column holds at most.
inline constexpr int kNoteHistoryCapacity = 250;
// Longest note that fits the column on its own with its date.
inline constexpr int kLongestNote = kNoteHistoryCapacity - 9;

// The history with the note put on top. When the whole no longer fits the
// column, the oldest notes are dropped, whole, until it does.
QString historyWithNote(const QString& history, const QDate& day, const QString& note);

// Stores the note on the line at once; false on a database error.
bool storeFollowUpNote(Database& db, qint64 lineId, const QString& history, const QString& note,
                       const QDateTime& now);

// What the follow-up dialog shows of a line.
struct FollowUpView {
    QString borrower;
    QString telephone;  // of the first borrower of that name
    QDate due;
    double principalDue = 0;  // PayBJ − GHBJ
    double interestDue = 0;   // PayLX − GHLX
    double extensionDue = 0;  // extension interest not yet repaid
    QString history;
    double total() const { return principalDue + interestDue + extensionDue; }
};

// The line with that ID and its borrower; an invalid date when there is no such line.
FollowUpView followUpViewOf(Database& db, qint64 lineId);

}  // namespace kelvane
