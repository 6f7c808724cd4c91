#include "tools/pactool/byte_sink.h"

#include <cstring>

namespace pactool {

void ByteSink::Align(uint64_t alignment) {
    if (alignment > 1) {
        bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment, 0);
    }
}

uint64_t ByteSink::Append(const void* data, uint64_t size) {
    const uint64_t at = bytes_.size();
    bytes_.resize(at + size);
    if (size != 0) {
        std::memcpy(bytes_.data() + at, data, size);
    }
    return at;
}

uint64_t ByteSink::AppendText(const std::string& text) { return Append(text.c_str(), text.size() + 1); }

void ByteSink::Put8(uint64_t at, uint8_t value) {
    Reserve(at + 1);
    bytes_[at] = value;
}

void ByteSink::Put16(uint64_t at, uint16_t value) {
    Reserve(at + 2);
    for (int i = 0; i < 2; ++i) {
        bytes_[at + i] = static_cast<uint8_t>(value >> (8 * (bigEndian_ ? 1 - i : i)));
    }
}

void ByteSink::Put32(uint64_t at, uint32_t value) {
    Reserve(at + 4);
    for (int i = 0; i < 4; ++i) {
        bytes_[at + i] = static_cast<uint8_t>(value >> (8 * (bigEndian_ ? 3 - i : i)));
    }
}

void ByteSink::Put64(uint64_t at, uint64_t value) {
    Reserve(at + 8);
    for (int i = 0; i < 8; ++i) {
        bytes_[at + i] = static_cast<uint8_t>(value >> (8 * (bigEndian_ ? 7 - i : i)));
    }
}

}  // namespace pactool
