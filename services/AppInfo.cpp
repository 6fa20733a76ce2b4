#include "services/AppInfo.h"

#include <QCoreApplication>
#include <QDir>

namespace AppInfo {
namespace {
QString overriddenContents;
}

QString executableFile()
{
    return QCoreApplication::applicationFilePath();
}

QString contentsFolder()
{
    if (!overriddenContents.isEmpty())
        return overriddenContents;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

QString supportFolder()
{
    return contentsFolder() + QStringLiteral("/Support");
}

QString resourcesFolder()
{
    return contentsFolder() + QStringLiteral("/Resources");
}

void setContentsFolder(const QString &folder)
{
    overriddenContents = folder;
}

} // namespace AppInfo
