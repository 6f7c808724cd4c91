#include "platform/input/key_tap_latch.h"

namespace platform::input {
namespace {
constexpr uint8_t kLatchedDown = 0x80;
}  // namespace

void KeyTapLatch::NoteKeyDown(uint32_t key) {
    if (key < kKeyCount) noted_.set(key);
}

void KeyTapLatch::StartFrame() {
    frame_ = noted_;
    noted_.reset();
}

void KeyTapLatch::MarkPressedKeys(uint8_t states[kKeyCount]) const {
    if (frame_.none()) return;
    for (uint32_t key = 0; key < kKeyCount; ++key) {
        if (frame_.test(key)) states[key] |= kLatchedDown;
    }
}

}  // namespace platform::input
