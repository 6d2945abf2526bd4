#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

// Opens a file or web address with the desktop's default program.
bool openWithDefaultProgram(const QString& fileOrUrl);

// Starts a program with an argument list (never through a shell) and leaves it running.
bool startProgram(const QString& program, const QStringList& arguments = {});

// The desktop's calculator program, or empty when none is installed.
QString findCalculator();

// Path of a sibling program of the running executable (for example the updater).
QString siblingProgram(const QString& baseName);

}  // namespace kelvane
