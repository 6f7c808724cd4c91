#include "src/system/oo_crc32_ieee.h"

#include <cstring>

#include "src/system/checksum.h"

namespace Math {

bool clsOOCrc32IEEE::Update(const void* data, int64_t length) {
    if (length == 0) return true;
    if (data == nullptr || length < 0) return false;
    running_ = ChecksumUpdate(running_, data, static_cast<uint64_t>(length));
    return true;
}

bool clsOOCrc32IEEE::GetResult(void* output, uint64_t outputSize) const {
    if (output == nullptr || outputSize < 4) return false;
    const uint32_t result = ~running_;
    std::memcpy(output, &result, sizeof(result));
    return true;
}

}  // namespace Math
