#pragma once
// Where the running program's application package is: the folder above the
// executable's folder plays the package's Contents folder.

#include <QString>

namespace AppInfo {

// The running program's executable file.
QString executableFile();
// The parent of the executable's folder, unless overridden.
QString contentsFolder();
QString supportFolder();   // contentsFolder() + "/Support"
QString resourcesFolder(); // contentsFolder() + "/Resources"
// Points the program at another package (tests run from the build tree).
void setContentsFolder(const QString &folder);

} // namespace AppInfo
