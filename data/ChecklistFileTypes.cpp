#include "data/ChecklistFileTypes.h"

#include <QStringList>

namespace ChecklistFileTypes {

QString FileType::nameFilter() const
{
    QStringList patterns;
    for (QString extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        patterns << QStringLiteral("*.") + extension;
    }
    return displayName + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

const FileType &newChecklistXml()
{
    static const FileType type{QStringLiteral("Rerododod 2.x Checklist"), QStringLiteral(".pqf"),
                               QStringLiteral("tRXM"), QStringLiteral("Pqvi")};
    return type;
}

const FileType &oldChecklist()
{
    static const FileType type{QStringLiteral("Rerododod 1.x Checklist"), QStringLiteral(".pql"),
                               QStringLiteral("tRVM"), QStringLiteral("Pqvi")};
    return type;
}

const FileType &anyChecklist()
{
    static const FileType type{QStringLiteral("Rerododod Checklist"), QStringLiteral(".pqf;pql"),
                               QStringLiteral("tR?M"), QStringLiteral("Pqvi")};
    return type;
}

} // namespace ChecklistFileTypes
