#include "engine/resource/reload/reloader_message.h"

#include <algorithm>

namespace rk::fnd {

void ReloaderMessage::WriteU32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void ReloaderMessage::WriteText(const std::string& text) {
    // A text stops at its first NUL: what the reader will see.
    const std::string::size_type end = std::min(text.find('\0'), text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end));
    bytes_.push_back(0);
}

bool ReloaderMessage::ReadBool(bool* value) {
    if (GetRemaining() < 1) {
        return false;
    }
    *value = bytes_[position_++] != 0;
    return true;
}

bool ReloaderMessage::ReadU32(uint32_t* value) {
    if (GetRemaining() < 4) {
        return false;
    }
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        result = result << 8 | bytes_[position_++];
    }
    *value = result;
    return true;
}

bool ReloaderMessage::ReadText(std::string* text) {
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    const auto terminator = std::find(begin, bytes_.end(), uint8_t{0});
    if (terminator == bytes_.end()) {
        return false;
    }
    text->assign(begin, terminator);
    position_ += static_cast<uint64_t>(terminator - begin) + 1;
    return true;
}

}  // namespace rk::fnd
