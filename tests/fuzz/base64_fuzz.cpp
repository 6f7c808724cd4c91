// Fuzz target of the base64 text that lobby data carries: any text is decoded into records of
// the sizes the lobby readers use, and whatever decodes must encode back to text that decodes
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/network/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A host id, a user record and a room record.
    for (const uint32_t recordSize : {8u, 80u, 424u, 0u, 1u, 2u, 3u}) {
        uint8_t record[424];
        std::memset(record, 0xA5, sizeof record);
        if (!app::net::DecodeBase64Exact(text, record, recordSize)) {
            for (const uint8_t byte : record) {
                if (byte != 0xA5) std::abort();  // a refused text leaves the record as it was
            }
            continue;
        }
        uint8_t again[424];
        const std::string encoded = app::net::EncodeBase64(record, recordSize);
        if (!app::net::DecodeBase64Exact(encoded, again, recordSize) || std::memcmp(record, again, recordSize) != 0) {
            std::abort();
        }
    }
    return 0;
}
