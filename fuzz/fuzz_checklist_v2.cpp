// The version-2 checklist reader on arbitrary bytes. Beyond not crashing, a
// document that was read is consistent and copies into the master listing.

#include "FuzzCatalogue.h"
#include "data/clsCheckList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = (installFuzzCatalogue(), true);
    (void)installed;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    clsCheckList document;
    const int result = document.funReadChecklistXml(bytes);
    if (result != 0 && result != 202 && result != 203)
        std::abort();
    if (result == 0) {
        const int entries = document.noOfSpeciesIncluded();
        if (entries != document.arryOfSpeciesNumbers.size() || document.noOfSpeciesSelected() > entries
            || document.noOfSpeciesSelected() < 0)
            std::abort();
        if (entries > 0 && !document.funCopyToMasterArray())
            std::abort();
    }
    return 0;
}
