#pragma once
// A small catalogue and zone tables for the harnesses, installed once.

#include "data/modAppSpecific.h"

#include <QString>

inline void installFuzzCatalogue()
{
    using namespace modAppSpecific;
    for (int i = 1; i <= 20; ++i) {
        const QString number = QString::number(i).rightJustified(6, QLatin1Char('0'));
        arrySpeciesNo << number;
        arrySpeciesSortID << QStringLiteral("S") + number;
        arrySpeciesDescription << QStringLiteral("Species ") + number;
        arrySpeciesLatinName << QStringLiteral("Avis ") + number;
    }
    arryZonesMainKey = {QStringLiteral("00001"), QStringLiteral("00005")};
    arryZonesMainDescr = {QStringLiteral("First"), QStringLiteral("Fifth")};
    arryZonesCustKey = {QStringLiteral("C0001")};
    arryZonesCustDescr = {QStringLiteral("Mine")};
    arryZonesCustIDKey = {QStringLiteral("20240101120000000001")};
    arryZonesCustModKey = {QStringLiteral("20240102120000000002")};
    strDBEdition = QStringLiteral("14");
}
