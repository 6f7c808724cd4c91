#include "engine/render/base/chunk_reader.h"

#include <cstring>

namespace rk::vadrel {

uint32_t ChunkReader::PeekU32() const {
    const uint8_t* p = data_ + position_;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool ChunkReader::ReadPaddedString(const char** text) {
    if (!Remains(1)) return false;
    const void* end = std::memchr(data_ + position_, 0, size_ - position_);
    if (end == nullptr) return false;
    const uint64_t length = static_cast<uint64_t>(static_cast<const uint8_t*>(end) - (data_ + position_));
    *text = reinterpret_cast<const char*>(data_ + position_);
    // The string, its NUL and zero padding to a multiple of 4 bytes. The padding may lie
    // past the block; every later read then fails.
    position_ += (length + 4) & ~uint64_t{3};
    return true;
}

bool ChunkReader::EnterChunk(const char (&tag)[9], uint64_t* chunkEnd, const char** name) {
    const uint64_t start = position_;
    if (!Remains(8) || std::memcmp(data_ + position_, tag, 8) != 0) return false;
    position_ += 8;
    if (!Remains(4)) {
        position_ = start;
        return false;
    }
    const uint64_t end = position_ + PeekU32();
    position_ += 4;
    const char* chunkName = nullptr;
    if (end > size_ || !ReadPaddedString(&chunkName)) {
        position_ = start;
        return false;
    }
    if (chunkEnd != nullptr) *chunkEnd = end;
    if (name != nullptr) *name = chunkName;
    return true;
}

bool ChunkReader::ReadU32(uint32_t* value) {
    if (!Remains(4)) return false;
    *value = PeekU32();
    position_ += 4;
    return true;
}

bool ChunkReader::ReadFloat(float* value) {
    uint32_t bits = 0;
    if (!ReadU32(&bits)) return false;
    std::memcpy(value, &bits, sizeof(bits));
    return true;
}

bool ChunkReader::ReadU64(uint64_t* value) {
    if (!Remains(8)) return false;
    const uint64_t high = PeekU32();
    position_ += 4;
    const uint64_t low = PeekU32();
    position_ += 4;
    *value = (high << 32) | low;
    return true;
}

bool ChunkReader::ReadTag(char (&tag)[9]) {
    if (!Remains(8)) return false;
    std::memcpy(tag, data_ + position_, 8);
    tag[8] = '\0';
    position_ += 8;
    return true;
}

bool ChunkReader::ReadString(const char** text) {
    const uint64_t start = position_;
    if (ReadPaddedString(text)) return true;
    position_ = start;
    return false;
}

bool ChunkReader::ReadBlob(uint32_t* length, const uint8_t** bytes) {
    if (!Remains(4)) return false;
    const uint32_t stored = PeekU32();
    const uint64_t padded = (uint64_t{stored} + 3) & ~uint64_t{3};
    if (size_ - position_ - 4 < padded) return false;
    *length = stored;
    *bytes = data_ + position_ + 4;
    position_ += 4 + padded;
    return true;
}

bool ChunkReader::ReadBlockEnd(uint64_t* end) {
    if (!Remains(4)) return false;
    *end = position_ + PeekU32();
    position_ += 4;
    return true;
}

bool ChunkReader::ReadInnerSize(uint32_t* size) {
    if (!Remains(4)) return false;
    const uint32_t stored = PeekU32();
    // A stored value below 4 cannot count itself; it is refused rather than wrapped.
    if (stored < 4) return false;
    *size = stored - 4;
    position_ += 4;
    return true;
}

}  // namespace rk::vadrel
