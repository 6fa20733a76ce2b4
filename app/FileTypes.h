#pragma once
// The checklist file types under the names the program's shell uses, and the
// name checks the shell makes with them. The records themselves live in the
// data layer (ChecklistFileTypes), which the save chooser of a checklist
// document uses too, so that there is one table of them.

#include "data/ChecklistFileTypes.h"

#include <QString>
#include <QStringList>

namespace FileTypes {

using FileType = ChecklistFileTypes::FileType;

// Version-2 checklist files: the save chooser's type.
const FileType &NewRerodododChecklistXML();
// Version-1 checklist files: opened, never written; no chooser uses the type alone.
const FileType &OldRerodododChecklist();
// Both versions: the Open chooser's type.
const FileType &RerodododChecklist();

// A type's extensions without their points: {"pqf", "pql"}.
QStringList suffixes(const FileType &type);
// Whether a file name ends in one of the type's extensions (any letter case).
bool matches(const FileType &type, const QString &fileName);

} // namespace FileTypes
