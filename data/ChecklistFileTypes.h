#pragma once
// The checklist file types as the open and save choosers offer them.

#include <QString>

namespace ChecklistFileTypes {

struct FileType {
    QString displayName;
    QString extensions; // as declared: ".pqf", ".pql", ".pqf;pql"
    QString typeCode;
    QString creatorCode;
    // Qt name filter, e.g. "Rerododod 2.x Checklist (*.pqf)".
    QString nameFilter() const;
};

const FileType &newChecklistXml(); // version 2, ".pqf"
const FileType &oldChecklist();    // version 1, ".pql" (never written)
const FileType &anyChecklist();    // both, the Open chooser's filter

// Extended attribute that carries a file's creator code (best effort).
inline constexpr const char *CreatorCodeAttribute = "user.rerododod.creator";

} // namespace ChecklistFileTypes
