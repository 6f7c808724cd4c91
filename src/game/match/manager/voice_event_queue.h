#pragma once
#include <cstdint>
#include <cstring>

namespace Gumo {

// The match's voice events waiting to be spoken, one at a time in the order they came: the
// first is started, and leaves the queue once its player's voice has stopped.
class VoiceEventQueue {
public:
    static constexpr uint32_t kCapacity = 4;

    // Appends an event; a full queue drops the new one and answers false.
    bool Push(uint8_t player, uint8_t kind) {
        if (count_ >= kCapacity) return false;
        events_[count_++] = {player, kind};
        return true;
    }
    [[nodiscard]] uint8_t GetCount() const { return count_; }

    // One frame: starts the first event with speak(player, kind), or, while it is spoken,
    // drops it once isSpeaking(player) answers false.
    template <typename Speak, typename IsSpeaking>
    void Step(Speak speak, IsSpeaking isSpeaking) {
        if (state_ == 0) {
            if (count_ > 0) {
                speak(events_[0].player, events_[0].kind);
                state_ = 1;
            }
        } else if (!isSpeaking(events_[0].player)) {
            std::memmove(events_, events_ + 1, sizeof(Event) * (kCapacity - 1));
            if (count_ > 0) --count_;
            state_ = 0;
        }
    }

private:
    struct Event {
        uint8_t player;
        uint8_t kind;
    };
    Event events_[kCapacity] = {};
    uint8_t count_ = 0;
    uint8_t state_ = 0;
};

}  // namespace Gumo
