#pragma once

#include <QString>

namespace kelvane {

// Puts a finished file at its final name in one step, replacing what is there:
// a reader sees either the old file or the whole new one, never a part, and the
// rename is flushed to the disk before this returns.
bool moveIntoPlace(const QString& from, const QString& to, QString* error = nullptr);

// Creates the folder (and its parents) readable by the owner only; an existing
// folder is narrowed to the owner.
bool makePrivateFolder(const QString& path, QString* error = nullptr);

// Narrows a file to its owner (read and write).
bool makePrivateFile(const QString& path);

}  // namespace kelvane
