#pragma once
#include <cstdint>

namespace Gumo::GameMode::Swap {

// The swap combo of one screen position: a chain on one side opens a window, a chain on the
// other side inside it starts a combo, and every chain while the combo runs counts into it and
// sends a stronger attack.
class Combo {
public:
    static constexpr uint32_t kRunSeconds = 6;
    static constexpr uint32_t kBlobWindowSeconds = 6;
    static constexpr uint32_t kKlotanWindowSeconds = 8;
    static constexpr uint32_t kMaxFactorStep = 4;

    // Frames per second as the windows count them: the setting truncated, 60 when not positive.
    [[nodiscard]] static uint32_t WholeFps(float fps);

    [[nodiscard]] bool IsRunning(uint32_t frame, uint32_t fps) const;
    [[nodiscard]] bool IsWindowOpen(uint32_t frame, uint32_t fps) const;
    // A chain of a side is about to send its attack; true when it counted into a combo.
    bool CountChain(bool chainIsBlob, uint32_t frame, uint32_t fps);
    // The attack a chain sends: unchanged outside a combo, else scaled by the combo's factor
    // for the chain's rule set (and one more).
    [[nodiscard]] uint32_t ScaleAttack(uint32_t attack, bool chainIsBlob, uint32_t frame, uint32_t fps);
    // The score bonus of the running combo's multiplier m = min(count, 5): (m + 1) * m * 500.
    [[nodiscard]] uint32_t BonusScore() const;
    // Ends a combo and closes a window whose time has passed; true when a running combo ended.
    bool Expire(uint32_t frame, uint32_t fps);
    void Clear() { *this = Combo{}; }

    [[nodiscard]] uint8_t GetCount() const { return count_; }
    [[nodiscard]] uint8_t GetMaxCount() const { return maxCount_; }

private:
    [[nodiscard]] uint32_t FactorStep() const;

    uint8_t openSide_ = 0;  // 1: a blob chain opened the window
    uint8_t closed_ = 0;
    uint8_t count_ = 0;
    uint8_t maxCount_ = 0;
    uint32_t start_ = 0;
    uint32_t openFrame_ = 0;
};

}  // namespace Gumo::GameMode::Swap
