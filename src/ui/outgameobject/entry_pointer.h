#pragma once
#include <cstdint>

namespace app::ui {

// What a pointer message of the collision world on a screen's entries asks the screen to do.
// The rule every menu and pop-up follows: moving over another entry than the focused one
// takes the focus there (the screen plays its cursor cue), a tap on an entry decides it (the
// focus goes there first when it was elsewhere), and a tap on the backdrop cancels.
//
// A screen gives its entries' hit shapes the user values `firstShape` .. `firstShape + count
// - 1` (entry 0 first), the backdrop `cancelShape`, and reads each entered or tapped message
// with `Read` against the entry its focus is on:
//
//     const EntryPointer::Step step = kEntries.Read(messageId, shape, focused);
//     switch (step.action) {
//         case EntryPointer::kFocus: PlayCursorCue(); Focus(step.entry); break;
//         case EntryPointer::kDecide: if (step.focusMoves) Focus(step.entry); Decide(); break;
//         case EntryPointer::kCancel: Cancel(); break;
//         case EntryPointer::kNothing: break;
//     }
//
// Entries the pointer must pass over (out of reach, not shown) are left out of `enabled`.
struct EntryPointer {
    static constexpr uint32_t kNoShape = 0xFFFFFFFFu;
    static constexpr uint32_t kAllEntries = 0xFFFFFFFFu;

    enum Action : uint8_t { kNothing, kFocus, kDecide, kCancel };
    struct Step {
        Action action = kNothing;
        // The entry hovered or tapped (kFocus, kDecide).
        uint32_t entry = 0;
        // kDecide on an entry other than the focused one.
        bool focusMoves = false;
    };

    uint32_t count = 0;
    uint32_t firstShape = 0;
    uint32_t cancelShape = kNoShape;
    // Bit n clear: entry n does not take the pointer (entries from 32 on always do).
    uint32_t enabled = kAllEntries;

    // `messageId` is the collision world's entered or tapped message (anything else is
    // nothing), `shape` the hit shape's user value.
    [[nodiscard]] Step Read(uint32_t messageId, uint32_t shape, uint32_t focused) const;
    // The entry a shape stands for; false for a shape that is no enabled entry.
    [[nodiscard]] bool EntryOf(uint32_t shape, uint32_t* entry) const;
};

}  // namespace app::ui
