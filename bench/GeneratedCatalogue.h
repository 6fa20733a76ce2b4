#pragma once
// A species catalogue of any size for the benchmarks: made-up names and sort
// ids in no particular row order, so sorting has real work to do. Zone
// "00001" holds every species, zone "00002" every hundredth.

#include "tools/catalogue/CatalogueWriter.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

inline bool writeGeneratedCatalogue(const QString &path, int speciesCount)
{
    static const char *const first[] = {"Lesser", "Greater", "Spotted", "Little", "Common", "Black", "White",
                                        "Red", "Grey", "Golden", "Eastern", "Western", "Northern", "Southern"};
    static const char *const second[] = {"crowned", "throated", "billed", "winged", "tailed", "breasted",
                                         "headed", "backed", "eyed", "capped"};
    static const char *const third[] = {"Warbler", "Finch", "Thrush", "Owl", "Heron", "Plover", "Sandpiper",
                                        "Woodpecker", "Flycatcher", "Sparrow", "Tern", "Gull", "Kingfisher"};
    std::mt19937 random(20240501);
    std::vector<int> sortOrder(static_cast<std::size_t>(speciesCount));
    std::iota(sortOrder.begin(), sortOrder.end(), 1);
    std::shuffle(sortOrder.begin(), sortOrder.end(), random);

    CatalogueData data;
    data.editions = {QStringLiteral("00014")};
    data.zones = {{QStringLiteral("00001"), QStringLiteral("World"), QStringLiteral("World")},
                  {QStringLiteral("00002"), QStringLiteral("Small"), QStringLiteral("Small")}};
    for (int i = 0; i < speciesCount; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        data.species.push_back(
            {number, QStringLiteral("%1").arg(sortOrder[static_cast<std::size_t>(i)] * 10, 7, 10, QLatin1Char('0')),
             QString::fromLatin1(first[random() % std::size(first)]) + QLatin1Char(' ')
                 + QString::fromLatin1(second[random() % std::size(second)]) + QLatin1Char(' ')
                 + QString::fromLatin1(third[random() % std::size(third)]) + QLatin1Char(' ')
                 + QString::number(i),
             QStringLiteral("Avis ") + number, 1});
        data.members.push_back({QStringLiteral("00001"), number});
        if (i % 100 == 0)
            data.members.push_back({QStringLiteral("00002"), number});
    }
    QString error;
    if (!CatalogueWriter::write(data, path, &error)) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return false;
    }
    return true;
}
