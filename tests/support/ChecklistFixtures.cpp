#include "ChecklistFixtures.h"

#include "services/Numbers.h"

using namespace modAppSpecific;

namespace ChecklistFixtures {

QString speciesNumber(int i)
{
    return zeroPadded(i, 6);
}

void installCatalogue(int species)
{
    arrySpeciesNo.clear();
    arrySpeciesSortID.clear();
    arrySpeciesDescription.clear();
    arrySpeciesLatinName.clear();
    for (int i = 1; i <= species; ++i) {
        arrySpeciesNo << speciesNumber(i);
        arrySpeciesSortID << QStringLiteral("S") + zeroPadded(i, 5);
        arrySpeciesDescription << QStringLiteral("Species ") + decimalText(i);
        arrySpeciesLatinName << QStringLiteral("Avis ") + decimalText(i);
    }
    arryZonesMainKey = {QStringLiteral("00001")};
    arryZonesMainDescr = {QStringLiteral("Test Zone")};
    arryZonesCustKey = {QStringLiteral("C0001")};
    arryZonesCustDescr = {QStringLiteral("My Patch")};
    arryZonesCustIDKey = {QStringLiteral("20240101120000000001")};
    arryZonesCustModKey = {QStringLiteral("20240102120000000002")};
}

MasterListing listing(int rows, int tickEvery)
{
    MasterListing result;
    result.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        MasterRow row;
        row[colDescription] = arrySpeciesDescription.value(i);
        row[colSortId] = arrySpeciesSortID.value(i);
        row[colSpeciesNo] = arrySpeciesNo.value(i);
        row[colBold] = QStringLiteral("N");
        if (tickEvery > 0 && i % tickEvery == 0) {
            row[colTicked] = QStringLiteral("Y");
            row[colNote] = QStringLiteral("seen near the pond, row ") + decimalText(i);
            row[colQuantity] = decimalText(i % 7 + 1);
            row[colBold] = (i / tickEvery) % 2 ? QStringLiteral("Y") : QStringLiteral("N");
        }
        result.push_back(row);
    }
    return result;
}

} // namespace ChecklistFixtures
