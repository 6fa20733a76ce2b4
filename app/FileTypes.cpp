#include "app/FileTypes.h"

namespace FileTypes {

const FileType &NewRerodododChecklistXML()
{
    return ChecklistFileTypes::newChecklistXml();
}

const FileType &OldRerodododChecklist()
{
    return ChecklistFileTypes::oldChecklist();
}

const FileType &RerodododChecklist()
{
    return ChecklistFileTypes::anyChecklist();
}

QStringList suffixes(const FileType &type)
{
    QStringList result;
    for (QString extension : type.extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        if (!extension.isEmpty())
            result << extension;
    }
    return result;
}

bool matches(const FileType &type, const QString &fileName)
{
    for (const QString &suffix : suffixes(type))
        if (fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace FileTypes
