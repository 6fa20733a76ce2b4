#pragma once
// The update-information file: finding this system's program line and
// comparing what it offers with the installed program and species edition.

#include <QString>
#include <QStringList>

namespace UpdateInformation {

enum class Offer {
    NoLines,        // the file held nothing
    NoProgramLine,  // no line for this system
    Invalid,        // the program line is short or not numbers
    NothingNewer,
    ProgramAndData,
    DataOnly,
    ProgramOnly,
};

// major, minor and maintenance in decimal, then non-release + 1000 as
// "0000", joined and read as a number (2, 0, 0, 0 gives 2001000).
qint64 installedVersionNumber(int major, int minor, int maintenance, int nonRelease);

// The trimmed lines of the file's text; "\n", "\r\n" and "\r" end a line.
QStringList readLines(const QByteArray &text);

// The first line beginning with "M", split at "#": field 1 and 2 joined are
// the offered version, field 3 the offered edition. An installed edition
// that is not a number counts as Invalid.
Offer evaluate(const QStringList &lines, qint64 installedVersion, const QString &installedEdition);

} // namespace UpdateInformation
