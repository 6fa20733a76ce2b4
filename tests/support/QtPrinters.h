#pragma once
// Readable GoogleTest failure messages for Qt texts (QStringList prints
// through the QString printer).

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
