#pragma once
// The checklist file types, as the open and save choosers offer them and as
// the desktop matches checklist files to the program.

#include <QString>
#include <QStringList>

namespace FileTypes {

struct FileType {
    QString displayName;
    QString extensions; // as declared: ".pqf", ".pql", ".pqf;pql"
    QString typeCode;
    QString creatorCode; // kept for the record; on Linux at most an extended attribute

    // The extensions without their points: {"pqf", "pql"}.
    QStringList suffixes() const;
    // Qt name filter: "Rerododod Checklist (*.pqf *.pql)".
    QString nameFilter() const;
    // Whether a file name ends in one of the extensions (any letter case).
    bool matches(const QString &fileName) const;
};

// Version-2 checklist files: the save chooser's type.
const FileType &NewRerodododChecklistXML();
// Version-1 checklist files: opened, never written; no chooser uses the type alone.
const FileType &OldRerodododChecklist();
// Both versions: the Open chooser's type.
const FileType &RerodododChecklist();

} // namespace FileTypes
