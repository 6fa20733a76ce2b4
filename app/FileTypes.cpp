#include "app/FileTypes.h"

namespace FileTypes {
namespace {
// Created in the order the program declares them and kept for the whole run.
const FileType pNewRerodododChecklistXML{QStringLiteral("Rerododod 2.x Checklist"), QStringLiteral(".pqf"),
                                         QStringLiteral("tRXM"), QStringLiteral("Pqvi")};
const FileType pOldRerodododChecklist{QStringLiteral("Rerododod 1.x Checklist"), QStringLiteral(".pql"),
                                      QStringLiteral("tRVM"), QStringLiteral("Pqvi")};
const FileType pRerodododChecklist{QStringLiteral("Rerododod Checklist"), QStringLiteral(".pqf;pql"),
                                   QStringLiteral("tR?M"), QStringLiteral("Pqvi")};
} // namespace

QStringList FileType::suffixes() const
{
    QStringList result;
    for (QString extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        if (!extension.isEmpty())
            result << extension;
    }
    return result;
}

QString FileType::nameFilter() const
{
    QStringList patterns;
    for (const QString &suffix : suffixes())
        patterns << QStringLiteral("*.") + suffix;
    return displayName + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::matches(const QString &fileName) const
{
    for (const QString &suffix : suffixes())
        if (fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return true;
    return false;
}

const FileType &NewRerodododChecklistXML()
{
    return pNewRerodododChecklistXML;
}

const FileType &OldRerodododChecklist()
{
    return pOldRerodododChecklist;
}

const FileType &RerodododChecklist()
{
    return pRerodododChecklist;
}

} // namespace FileTypes
