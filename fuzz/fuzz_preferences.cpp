// The preferences loader on arbitrary file contents: afterwards every key
// still reads a value that passes its check.

#include "services/modNVPrefs.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace modNVPrefs;
    static const QStringList keys{
        QStringLiteral("SelectedZone"),        QStringLiteral("SortOrder"),        QStringLiteral("NotifyOnReset"),
        QStringLiteral("NotifyOnQuit"),        QStringLiteral("IncludeSpeciesCount"), QStringLiteral("SpreadSheetMode"),
        QStringLiteral("Window1VertSize"),     QStringLiteral("Window1HorizSize"), QStringLiteral("AltColorsOnLB"),
        QStringLiteral("LBRowEvenColor"),      QStringLiteral("AutoUpdateCheck"),  QStringLiteral("MainGridDefaultRowHeight")};
    static const bool prepared = [] {
        modNVPrefsApp::setZoneCodeCheck(
            [](const QString &code) { return code == QLatin1String("00001") || code == QLatin1String("C0001"); });
        return modNVPrefsApp::funProcSetDefValues();
    }();
    if (!prepared)
        std::abort();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!modNVPrefsEngine::funLoadPrefsFrom(bytes))
        std::abort(); // the contents alone never make the load fail
    for (const QString &key : keys) {
        const QString value = modNVPrefsEngine::funGetPreference(key);
        if (value.isEmpty() || !modNVPrefsApp::funValidateSetting(key, value))
            std::abort();
    }
    return 0;
}
