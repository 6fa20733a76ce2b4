#pragma once
// Writes the species database file from catalogue rows. The file is built
// under a temporary name beside `path` and renamed into place only when
// complete, so an interrupted or failed build leaves the previous file as it
// was.

#include "tools/catalogue/CatalogueData.h"

#include <QString>

namespace CatalogueWriter {

// False with `error` set on failure; the rows are written as given (the
// checks belong to CatalogueSources::read).
bool write(const CatalogueData &data, const QString &path, QString *error);

} // namespace CatalogueWriter
