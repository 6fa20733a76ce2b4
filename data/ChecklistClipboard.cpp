#include "data/ChecklistClipboard.h"

#include "data/MainWindowOps.h"
#include "services/UiServices.h"
#include "services/modNVPrefs.h"

namespace modAppSpecific {

namespace {
// The decimal number a quantity text starts with, as plain digits with at
// most one point ("007" -> "7", "2.50" -> "2.5", "12 birds" -> "12"); empty
// when the text does not start with a number above 0.
QString leadingQuantity(QStringView text)
{
    const auto digitAt = [&text](qsizetype i) {
        return i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9';
    };
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    const qsizetype wholeAt = at;
    while (digitAt(at))
        ++at;
    QStringView whole = text.sliced(wholeAt, at - wholeAt);
    if (whole.isEmpty())
        return {};
    QStringView fraction;
    if (at < text.size() && text[at] == u'.' && digitAt(at + 1)) {
        const qsizetype fractionAt = ++at;
        while (digitAt(at))
            ++at;
        fraction = text.sliced(fractionAt, at - fractionAt);
    }
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    const bool zero = whole == u"0" && fraction.isEmpty();
    if (negative || zero)
        return {};
    return fraction.isEmpty() ? whole.toString() : whole.toString() + u'.' + fraction.toString();
}

bool hasNote(const QString &note)
{
    for (QChar c : note)
        if (!c.isSpace())
            return true;
    return false;
}
} // namespace

QString funChecklistText(const MasterListing &listing, std::size_t firstTicked, int mode, bool withCount,
                         const QString &lineEnd, const QLocale &locale)
{
    const QString separator = mode == CopySpreadsheet ? QStringLiteral("\t") : QStringLiteral(" - ");
    QString text;
    int count = 0;
    for (std::size_t i = firstTicked; i < listing.size(); ++i) {
        const MasterRow &row = listing[i];
        if (!isTicked(row))
            continue;
        ++count;
        text += isBold(row) ? row[colDescription].toUpper() : row[colDescription];
        const QString quantity = leadingQuantity(row[colQuantity]);
        if (mode == CopySpreadsheet) {
            text += separator;
            text += quantity;
        } else if (!quantity.isEmpty()) {
            text += separator;
            text += row[colQuantity];
        }
        if (hasNote(row[colNote])) {
            text += separator;
            text += row[colNote];
        }
        text += lineEnd;
    }
    if (withCount) {
        QLocale grouping = locale;
        grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
        text += lineEnd;
        text += QStringLiteral("Number of Species: ");
        text += grouping.toString(count);
    }
    return text;
}

void funCopyChecklist(int mode)
{
    MainWindowOps &window = mainWindow();
    const int firstTicked = window.funChecklistDirty();
    if (firstTicked == -1) {
        ui().messageBox(QStringLiteral("You have not selected any species."));
        return;
    }
    if (firstTicked < 0)
        return; // the scan failed: there is nothing sound to copy
    window.showPressedPicture(window.intImageClicked(), QStringLiteral("pqgraphicdown"), 250);
    const bool withCount = modNVPrefs::funAccessPref(QStringLiteral("IncludeSpeciesCount")) == QLatin1String("1");
    ui().setClipboardText(funChecklistText(arryMasterListing, static_cast<std::size_t>(firstTicked), mode,
                                           withCount, strLineDelimiter));
}

} // namespace modAppSpecific
