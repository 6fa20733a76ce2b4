#include "DbFixtures.h"

#include "tools/catalogue/CatalogueWriter.h"

#include <QFile>

namespace DbFixtures {

CatalogueData smallCatalogue()
{
    CatalogueData rows;
    rows.editions = {QStringLiteral("00014")};
    rows.zones = {
        {QStringLiteral("00001"), QStringLiteral("North America"), QStringLiteral("North America")},
        {QStringLiteral("00002"), QStringLiteral("Britain and Ireland"), QStringLiteral("Britain and Ireland")},
    };
    rows.species = {
        {QStringLiteral("000001"), QStringLiteral("000010"), QStringLiteral("Canada Goose"),
         QStringLiteral("Branta canadensis")},
        {QStringLiteral("000002"), QStringLiteral("000020"), QStringLiteral("Mallard"),
         QStringLiteral("Anas platyrhynchos")},
        {QStringLiteral("000003"), QStringLiteral("000030"), QStringLiteral("Common Loon"),
         QStringLiteral("Gavia immer")},
        {QStringLiteral("000004"), QStringLiteral("000040"), QStringLiteral("Blue Jay"),
         QStringLiteral("Cyanocitta cristata")},
        {QStringLiteral("000005"), QStringLiteral("000050"), QStringLiteral("European Robin"),
         QStringLiteral("Erithacus rubecula")},
    };
    rows.members = {
        {QStringLiteral("00001"), QStringLiteral("000001")}, {QStringLiteral("00001"), QStringLiteral("000002")},
        {QStringLiteral("00001"), QStringLiteral("000003")}, {QStringLiteral("00001"), QStringLiteral("000004")},
        {QStringLiteral("00002"), QStringLiteral("000002")}, {QStringLiteral("00002"), QStringLiteral("000003")},
        {QStringLiteral("00002"), QStringLiteral("000005")},
    };
    return rows;
}

bool writeSpeciesDatabase(const QString &path, const CatalogueData &rows, QString *error)
{
    return CatalogueWriter::write(rows, path, error);
}

bool writeGarbage(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    bytes.reserve(size);
    const QByteArray pattern("not a database \x01\x02\x03\xfe\xff ");
    while (bytes.size() < size)
        bytes.append(pattern);
    bytes.truncate(size);
    return file.write(bytes) == size && file.flush();
}

} // namespace DbFixtures
