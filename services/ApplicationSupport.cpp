#include "services/modGeneral.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace modGeneral {

QString applicationSupportFolder()
{
    const QString path = QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!QDir::isAbsolutePath(path))
        return {};
    if (!QFileInfo::exists(path)) {
        // Each missing folder on the way is private to the user.
        const QFileDevice::Permissions ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString folder;
        for (const QString &part : parts) {
            folder += QLatin1Char('/') + part;
            if (!QFileInfo::exists(folder) && !QDir().mkdir(folder, ownerOnly))
                return {};
        }
    }
    return QFileInfo(path).isDir() ? path : QString();
}

} // namespace modGeneral
