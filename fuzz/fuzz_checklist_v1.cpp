// The version-1 checklist decoder on arbitrary bytes.

#include "data/ChecklistV1Record.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ChecklistV1Record::Result result = ChecklistV1Record::decode(bytes);
    if (result.status == ChecklistV1Record::Status::Ok) {
        // Every entry takes at least 26 bytes of the decoded record.
        if (result.record.entries.size() * 26 > bytes.size() || result.record.version > 3)
            std::abort();
    }
    return 0;
}
