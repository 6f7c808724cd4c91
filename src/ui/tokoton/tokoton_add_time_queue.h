#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace app::ui::tokoton {

// The fever seconds each player gained, popped up one after the other over the player's
// timer: each gain comes in, stays a tenth of a second once it is in, and goes out before the
// next one of the same player comes in. The players' pop-ups run side by side.
class TokotonAddTimeQueue {
public:
    static constexpr uint32_t kPlayers = 4;
    // A gain stays this long once its "in" has played.
    static constexpr float kShownSeconds = 0.1f;

    // What the pop-up layer of a player is to do this frame.
    enum class Action : uint8_t {
        kNone,
        kShowIn,   // show the layer, play "in", write the text
        kPlayLoop,
        kPlayOut,
        kHide,     // the gain has gone out: hide the layer
    };

    // A gain of `frames` fever frames for a player 0 to 3 (others are ignored); false when
    // it was ignored.
    bool Add(uint32_t player, uint32_t frames);
    // One frame of a player's front gain: `seconds` is the frame's time step and
    // `animationEnded` whether the layer's animation has ended.
    Action Step(uint32_t player, float seconds, bool animationEnded);
    // The text of a player's front gain ("+3.0"), empty without one.
    [[nodiscard]] std::string FrontText(uint32_t player) const;
    [[nodiscard]] uint32_t Pending(uint32_t player) const {
        return player < kPlayers ? static_cast<uint32_t>(queues_[player].size()) : 0;
    }

private:
    struct Entry {
        float seconds = 0.0f;
        float elapsed = 0.0f;
        uint32_t step = 0;
    };
    std::array<std::deque<Entry>, kPlayers> queues_{};
};

}  // namespace app::ui::tokoton
