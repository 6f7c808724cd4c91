#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace Gumo::GameMode::Swap {

// The operation bytes of one remote slot on their way to its side players: the relay's bytes
// are queued every tick and only the side in front takes them, so every machine applies the
// same byte to the same side on the same frame. The ring is bounded; an overflow and a slot
// that keeps sending nothing both end in the relay's time-out.
class InputRing {
public:
    static constexpr uint32_t kCapacity = 250;
    static constexpr uint8_t kFillerByte = 254;
    // Ticks a slot may send nothing while its fields wait at a swap point.
    static constexpr uint32_t kSwapStallLimit = 10800;

    enum class QueueResult { Queued, Dropped, Overflow };

    // Queues a byte from the relay (nothing, a filler byte or a byte of an ended slot is
    // dropped). A full ring refuses it: the caller reports the time-out.
    QueueResult Queue(std::optional<uint8_t> byte, bool slotEnded);
    // The next byte for a side: the front side takes the next byte that is not filler (0 once
    // an ended slot's ring is empty, nothing while a live slot's ring is empty); the side at
    // the back reads 0.
    std::optional<uint8_t> Pop(bool isFront, bool slotEnded);

    // Counts a tick of waiting at a swap point: ready when bytes are waiting or the slot has
    // ended (the count restarts), else the count grows.
    bool CountStall(bool slotEnded);
    [[nodiscard]] bool IsStallTimedOut() const { return stallCount_ >= kSwapStallLimit; }

    [[nodiscard]] uint32_t Count() const { return count_; }
    void Clear();

private:
    std::array<uint8_t, kCapacity> bytes_{};
    uint8_t head_ = 0;
    uint8_t count_ = 0;
    uint32_t stallCount_ = 0;
};

}  // namespace Gumo::GameMode::Swap
