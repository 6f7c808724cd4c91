#include "engine/devtools/live_link/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace rk::fnd {

bool ByteStream::ReadU32(uint32_t* value) {
    if (GetRemaining() < 4) return false;
    const uint8_t* p = bytes_.data() + position_;
    *value = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    position_ += 4;
    return true;
}

bool ByteStream::ReadF32(float* value) {
    uint32_t bits = 0;
    if (!ReadU32(&bits)) return false;
    std::memcpy(value, &bits, sizeof(bits));
    return true;
}

bool ByteStream::ReadCString(std::string* text) {
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    const auto end = std::find(begin, bytes_.end(), uint8_t{0});
    if (end == bytes_.end()) return false;
    text->assign(begin, end);
    position_ += static_cast<uint64_t>(end - begin) + 1;
    return true;
}

void ByteStream::WriteU32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteStream::WriteF32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(bits);
}

void ByteStream::WriteCString(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
}

}  // namespace rk::fnd
