#pragma once
#include <bitset>
#include <cstdint>

#include "platform/input/input_backend.h"

namespace platform::input {

// The keys that went down between two frames. A key pressed and let go before the frame reads
// the keyboard leaves nothing in the keyboard's state; the latch keeps the press for the one
// frame that follows it, so that every reader of that frame sees the key down once and the
// frame after sees it let go.
class KeyTapLatch {
public:
    // A key went down (a repeat of a held key adds nothing).
    void NoteKeyDown(uint32_t key);
    // Once a frame, before the keyboard is read: the presses noted since the previous call
    // become this frame's, and the earlier frame's are forgotten.
    void StartFrame();
    // Marks this frame's presses down in a keyboard state (bit 0x80 of states[key]).
    void MarkPressedKeys(uint8_t states[kKeyCount]) const;

private:
    std::bitset<kKeyCount> noted_;
    std::bitset<kKeyCount> frame_;
};

}  // namespace platform::input
