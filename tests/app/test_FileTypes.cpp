#include "app/FileTypes.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, TheThreeChecklistTypes)
{
    struct Row {
        const FileTypes::FileType &type;
        const char *displayName, *extensions, *typeCode, *nameFilter;
    };
    const Row rows[] = {
        {FileTypes::NewRerodododChecklistXML(), "Rerododod 2.x Checklist", ".pqf", "tRXM",
         "Rerododod 2.x Checklist (*.pqf)"},
        {FileTypes::OldRerodododChecklist(), "Rerododod 1.x Checklist", ".pql", "tRVM",
         "Rerododod 1.x Checklist (*.pql)"},
        {FileTypes::RerodododChecklist(), "Rerododod Checklist", ".pqf;pql", "tR?M",
         "Rerododod Checklist (*.pqf *.pql)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.displayName);
        EXPECT_EQ(row.type.displayName, QLatin1String(row.displayName));
        EXPECT_EQ(row.type.extensions, QLatin1String(row.extensions));
        EXPECT_EQ(row.type.typeCode, QLatin1String(row.typeCode));
        EXPECT_EQ(row.type.creatorCode, QLatin1String("Pqvi"));
        EXPECT_EQ(row.type.nameFilter(), QLatin1String(row.nameFilter));
    }
    // The accessors hand out the one object of each type.
    EXPECT_EQ(&FileTypes::RerodododChecklist(), &FileTypes::RerodododChecklist());
}

TEST(FileTypes, WhichFileNamesEachTypeAdmits)
{
    struct Row {
        const char *name;
        bool version2, either;
    };
    const Row rows[] = {
        {"list.pqf", true, true},
        {"list.pql", false, true},
        {"LIST.PQF", true, true},     // letter case plays no part
        {"list.Pql", false, true},
        {"list.pqf.txt", false, false},
        {"listpqf", false, false},    // the point belongs to the extension
        {".pqf", true, true},
        {"list.pq", false, false},
        {"", false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileTypes::matches(FileTypes::NewRerodododChecklistXML(), QLatin1String(row.name)), row.version2);
        EXPECT_EQ(FileTypes::matches(FileTypes::RerodododChecklist(), QLatin1String(row.name)), row.either);
    }
}

} // namespace
