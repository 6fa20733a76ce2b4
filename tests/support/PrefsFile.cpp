#include "PrefsFile.h"

#include <QFile>

QMap<QString, QString> readPrefsFile(const QString &path)
{
    QMap<QString, QString> prefs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return prefs;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString entry = QString::fromUtf8(QByteArray::fromBase64(line));
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon > 0)
            prefs.insert(entry.left(colon), entry.mid(colon + 1));
    }
    return prefs;
}
