#include "engine/resource/file/memory_file_reader.h"

#include <cstring>

namespace rk::fnd {

uint64_t MemoryFileReader::Read(void* buffer, int64_t offset, uint64_t size) {
    if (offset >= 0) {
        const auto wanted = static_cast<uint64_t>(offset);
        position_ = wanted < size_ ? wanted : size_;
    }
    if (size == 0 || position_ >= size_ || buffer == nullptr) {
        return 0;
    }
    const uint64_t left = size_ - position_;
    const uint64_t count = size < left ? size : left;
    std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    return count;
}

}  // namespace rk::fnd
