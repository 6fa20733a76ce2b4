#include "services/UpdateInformation.h"


#include <algorithm>

namespace UpdateInformation {

namespace {

// A field of plain decimal digits; anything else is no number.
bool readNumber(const QString &text, qint64 &value)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

} // namespace

qint64 installedVersionNumber(int major, int minor, int maintenance, int nonRelease)
{
    const QString text = QString::number(major) + QString::number(minor) + QString::number(maintenance)
        + QStringLiteral("%1").arg(nonRelease + 1000, 4, 10, QLatin1Char('0'));
    return text.toLongLong();
}

QStringList readLines(const QByteArray &text)
{
    QString decoded = QString::fromUtf8(text);
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (decoded.isEmpty())
        return {};
    // A line end closes its line; it opens no further, empty one.
    if (decoded.endsWith(QLatin1Char('\n')))
        decoded.chop(1);
    QStringList lines = decoded.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

Offer evaluate(const QStringList &lines, qint64 installedVersion, const QString &installedEdition)
{
    if (lines.isEmpty())
        return Offer::NoLines;
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const QString &l) { return l.startsWith(QLatin1Char('M')); });
    if (line == lines.end())
        return Offer::NoProgramLine;
    const QStringList fields = line->split(QLatin1Char('#'));
    qint64 offeredVersion = 0;
    qint64 offeredEdition = 0;
    qint64 edition = 0;
    if (fields.size() < 4 || !readNumber(fields.at(1) + fields.at(2), offeredVersion)
        || !readNumber(fields.at(3), offeredEdition) || !readNumber(installedEdition.trimmed(), edition))
        return Offer::Invalid;
    const bool programNewer = installedVersion < offeredVersion;
    const bool dataNewer = edition < offeredEdition;
    if (programNewer && dataNewer)
        return Offer::ProgramAndData;
    if (dataNewer)
        return Offer::DataOnly;
    if (programNewer)
        return Offer::ProgramOnly;
    return Offer::NothingNewer;
}

} // namespace UpdateInformation
