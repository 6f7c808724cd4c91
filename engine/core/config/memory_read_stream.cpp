#include "engine/core/config/memory_read_stream.h"

#include <cstring>

namespace rk::fnd {

uint64_t MemoryReadStream::Read(void* buffer, int64_t offset, uint64_t size) {
    if (data_ == nullptr || buffer == nullptr || offset < -1) {
        return 0;
    }
    const uint64_t start = offset == -1 ? position_ : static_cast<uint64_t>(offset);
    if (start >= size_) {
        return 0;
    }
    const uint64_t count = size < size_ - start ? size : size_ - start;
    std::memcpy(buffer, data_ + start, count);
    position_ = start + count;
    return count;
}

}  // namespace rk::fnd
