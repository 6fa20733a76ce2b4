// Build-time tool: turns the catalogue's text sources into the species
// database file of the package.
//   catalogue_builder <source folder> <database file>

#include "tools/catalogue/CatalogueSources.h"
#include "tools/catalogue/CatalogueWriter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: catalogue_builder <source folder> <database file>\n");
        return 2;
    }

    CatalogueData data;
    QStringList errors;
    if (!CatalogueSources::read(args.at(1), &data, &errors)) {
        for (const QString &error : std::as_const(errors))
            std::fprintf(stderr, "error: %s\n", qPrintable(error));
        std::fprintf(stderr, "catalogue: %d error(s); %s not written\n", static_cast<int>(errors.size()),
                     qPrintable(args.at(2)));
        return 1;
    }
    QString error;
    if (!CatalogueWriter::write(data, args.at(2), &error)) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("catalogue: edition %s, %d zones, %d species, %d zone entries\n",
                qPrintable(data.editions.value(0)), static_cast<int>(data.zones.size()),
                static_cast<int>(data.species.size()), static_cast<int>(data.members.size()));
    return 0;
}
