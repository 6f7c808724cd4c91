#pragma once
#include <cstdint>

namespace Gumo::P2P {

// The battle history's column cursor: single steps with the directions, ten with the
// shoulders; at either end a press stops there, and a press after letting go wraps round.
class BattleHistoryCursor {
public:
    static constexpr uint32_t kRight = 0x10;
    static constexpr uint32_t kLeft = 0x20;
    static constexpr uint32_t kShoulderRight = 0x100;
    static constexpr uint32_t kShoulderLeft = 0x200;
    static constexpr uint32_t kShoulders = kShoulderRight | kShoulderLeft;
    static constexpr uint32_t kMoveBits = kRight | kLeft | kShoulders;
    static constexpr int32_t kShoulderStep = 10;

    struct Move {
        bool moved = false;
        int32_t column = -1;
        // A step in its own direction scrolls; a wrap or a repeat jumps.
        bool animate = false;
    };

    // The history opened at `selected` among `columnCount` columns.
    void Open(int32_t selected, int32_t columnCount);
    // One frame: the buttons pressed and held, and whether the press is a repeat.
    Move Step(uint32_t pressed, uint32_t held, bool jump);

    [[nodiscard]] int32_t GetCursor() const { return cursor_; }

private:
    [[nodiscard]] int32_t StepOf(uint32_t pressed, uint32_t held) const;

    int32_t cursor_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    int32_t count_ = 0;
    bool atMinimumLatch_ = true;
    bool atMaximumLatch_ = true;
};

}  // namespace Gumo::P2P
