#include "engine/hid/vibration_data.h"

#include <cstring>

namespace rk::hid {
namespace {

// The loaded block's extent; a pointer is followed only when what it points to lies inside.
class Block {
public:
    Block(const void* data, uint64_t size) : begin_(reinterpret_cast<uintptr_t>(data)), size_(size) {}

    template <class T>
    [[nodiscard]] bool Holds(const T* pointer, uint64_t count = 1) const {
        const auto address = reinterpret_cast<uintptr_t>(pointer);
        if (pointer == nullptr || address < begin_ || address % alignof(T) != 0) return false;
        const uint64_t offset = address - begin_;
        return offset <= size_ && count <= (size_ - offset) / sizeof(T);
    }
    [[nodiscard]] bool HoldsString(const char* text) const {
        if (!Holds(text)) return false;
        const uint64_t left = size_ - (reinterpret_cast<uintptr_t>(text) - begin_);
        return std::memchr(text, 0, left) != nullptr;
    }

private:
    uintptr_t begin_;
    uint64_t size_;
};

bool IsTrackValid(const Block& block, const VibrationTrack* track) {
    if (!block.Holds(track) || track->keyCount < 0) return false;
    if (track->keyCount == 0) return true;
    if (!block.Holds(track->keys, static_cast<uint64_t>(track->keyCount))) return false;
    for (int32_t k = 0; k < track->keyCount; ++k) {
        if (!block.Holds(track->keys[k])) return false;
    }
    return true;
}

bool IsRecordValid(const Block& block, const VibrationRecord* record) {
    if (!block.Holds(record) || !block.HoldsString(record->name) || record->trackCount < 0) return false;
    if (record->trackCount == 0) return true;
    if (!block.Holds(record->tracks, static_cast<uint64_t>(record->trackCount))) return false;
    for (int32_t t = 0; t < record->trackCount; ++t) {
        if (!IsTrackValid(block, record->tracks[t])) return false;
    }
    return true;
}

}  // namespace

bool IsVibrationDataValid(const void* data, uint64_t size) {
    const Block block(data, size);
    const auto* root = static_cast<const VibrationResourceRoot*>(data);
    if (!block.Holds(root) || root->count < 0) return false;
    if (root->count == 0) return true;
    if (!block.Holds(root->records, static_cast<uint64_t>(root->count))) return false;
    for (int32_t r = 0; r < root->count; ++r) {
        if (!IsRecordValid(block, root->records[r])) return false;
    }
    return true;
}

}  // namespace rk::hid
