#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

class Database;

// Cuts a script into its batches: every line since the previous separator (a
// line reading "GO" once trimmed, in any letter case), each line kept whole and
// followed by CR LF. A separator always ends a batch, even an empty one; the
// text after the last separator is a batch when it holds more than blanks.
QStringList scriptBatches(const QString& text);

// Runs a GBK script file batch by batch. Errors are ignored by design (an
// update's scripts may rely on it): an unreadable file runs nothing, a failing
// batch does not stop the next.
void RunSQLScript(Database& db, const QString& scriptPath);

}  // namespace kelvane
