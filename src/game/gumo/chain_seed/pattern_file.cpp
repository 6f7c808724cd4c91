#include "src/game/gumo/chain_seed/pattern_file.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/system/wolm_debug.h"

namespace Gumo::ChainSeed {

void PatternFile::Clear() {
    bytes_.clear();
    loaded_ = false;
}

bool PatternFile::Fail(const char* what) {
    Clear();
    error_ = "chain seed file \"" + name_ + "\": " + what;
    rk::wolm::DebugPrintf("%s\n", error_.c_str());
    return false;
}

uint32_t PatternFile::ReadU32(size_t offset) const {
    return static_cast<uint32_t>(bytes_[offset]) | (static_cast<uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes_[offset + 2]) << 16) | (static_cast<uint32_t>(bytes_[offset + 3]) << 24);
}

size_t PatternFile::GroupOffset(uint8_t key) const {
    const uint8_t clamped = std::clamp(key, GetFirstKey(), GetLastKey());
    return ReadU32(kHeaderSize + 4u * static_cast<size_t>(clamped - GetFirstKey()));
}

bool PatternFile::MarkUnreadable(const std::string& name) {
    name_ = name;
    return Fail("could not be read");
}

bool PatternFile::Load(const std::string& name, std::vector<uint8_t> bytes) {
    name_ = name;
    error_.clear();
    bytes_ = std::move(bytes);
    loaded_ = false;
    const size_t size = bytes_.size();
    if (size < kHeaderSize) return Fail("shorter than its header");
    if (GetFirstKey() > GetLastKey()) return Fail("first key above the last key");
    if (GetWidth() == 0 || GetHeight() == 0) return Fail("pattern width or height is 0");
    const size_t keys = static_cast<size_t>(GetLastKey() - GetFirstKey()) + 1;
    if (kHeaderSize + 4 * keys > size) return Fail("offset table runs past the end of the file");
    const size_t cells = static_cast<size_t>(GetWidth()) * GetHeight();
    const size_t needed = kAnchorSize + (cells + 1) / 2;
    for (size_t k = 0; k < keys; ++k) {
        const size_t offset = ReadU32(kHeaderSize + 4 * k);
        if (offset > size || size - offset < kGroupHeaderSize) return Fail("pattern group starts past the end of the file");
        const size_t count = bytes_[offset];
        const size_t patternSize = bytes_[offset + 1];
        if (count != 0 && patternSize < needed) return Fail("pattern size too small for the pattern width and height");
        if (count * patternSize > size - offset - kGroupHeaderSize) return Fail("pattern group runs past the end of the file");
        for (size_t p = 0; p < count; ++p) {
            const uint8_t* pattern = bytes_.data() + offset + kGroupHeaderSize + p * patternSize;
            if (pattern[0] >= GetWidth() || pattern[1] >= GetHeight()) return Fail("pattern anchor outside the pattern");
        }
    }
    loaded_ = true;
    return true;
}

PatternFile::Group PatternFile::GetGroup(uint8_t key) const {
    Group group;
    if (!loaded_) return group;
    const size_t offset = GroupOffset(key);
    group.count = bytes_[offset];
    group.size = bytes_[offset + 1];
    group.patterns = bytes_.data() + offset + kGroupHeaderSize;
    return group;
}

uint8_t PatternFile::GetCell(const uint8_t* pattern, uint32_t column, uint32_t row) const {
    if (!pattern || column >= GetWidth() || row >= GetHeight()) return 0;
    const uint32_t cell = row * GetWidth() + column;
    const uint8_t byte = pattern[kAnchorSize + cell / 2];
    return (cell & 1) == 0 ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

}  // namespace Gumo::ChainSeed
