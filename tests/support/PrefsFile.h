#pragma once

#include <QMap>
#include <QString>

// key -> value of a preferences file as written at quit; empty when there is none.
QMap<QString, QString> readPrefsFile(const QString &path);
