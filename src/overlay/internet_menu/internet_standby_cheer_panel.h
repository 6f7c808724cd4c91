#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app::ui {

// The spectators' cheers: fifteen stamps.
inline constexpr int32_t kCheerStampCount = 15;

// The stamp's text key ("watching_stampNN"); empty for a stamp past the last. False without a
// string.
bool FormatCheerStampKey(std::string* out, int32_t stamp);

// The club standby's balloons of the cheers received: each shows its sender's stamp for 300
// frames in a slot of its own; a new cheer takes one of the first free slots, or any slot when
// none is free.
class CheerPanel {
public:
    static constexpr int32_t kShownFrames = 300;
    // At most this many of the first free slots are drawn from.
    static constexpr uint32_t kFreeSlotsDrawn = 4;
    static constexpr int32_t kColourCount = 6;

    struct Slot {
        bool free = true;
        int32_t framesLeft = 0;
        int32_t stamp = -1;
        int32_t spectator = -1;
        std::string senderName;
    };

    // At least one slot.
    explicit CheerPanel(int32_t slotCount);

    // A spectator's cheer; `draw` picks among the candidate slots (any value, taken modulo
    // their number). Answers the slot it took.
    int32_t Show(int32_t spectator, const std::string& senderName, int32_t stamp, uint32_t draw);
    // One frame: a balloon whose time is up goes.
    void Tick();
    void HideAll();

    [[nodiscard]] int32_t GetSlotCount() const { return static_cast<int32_t>(slots_.size()); }
    [[nodiscard]] const Slot& GetSlot(int32_t index) const { return slots_[static_cast<size_t>(index)]; }
    // The balloon cast of a slot, and its colour look by the sender's place among the
    // spectators (null outside 0 to 5).
    [[nodiscard]] static const char* GetSlotName(int32_t index);
    [[nodiscard]] static const char* GetColourLook(int32_t spectator);

private:
    std::vector<Slot> slots_;
};

}  // namespace app::ui
