#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/party2p/party_mode_2p.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace Party::P8P {

using Gumo::Vec2;

// The digits of the four-field countdown: the first at -125, -170 or -200 by their count, then
// one every 60 pixels.
[[nodiscard]] P2P::TimerDigitRow PlacePartyTimerDigits8P(uint32_t seconds);
// {u, v, width, height} of a digit of the number sheet's smaller rows (64 x 84 in 72 x 92
// cells under the larger digits).
[[nodiscard]] std::array<float, 4> PartyTimerDigitRect8P(uint32_t digit);

// The party mode of a drawn match of three or four players: the countdown smaller and right of
// the middle, over the four fields' row.
class PartyMode8P final : public P2P::PartyMode2P {
public:
    static constexpr Vec2 kTimerPosition{1070.0f, 73.0f};
    static constexpr uint8_t kTimerPriority = 62;

    using PartyMode2P::PartyMode2P;

protected:
    [[nodiscard]] P2P::cTimerObj* MakeTimer() override;
    // Along the bottom of the screen, under each field.
    [[nodiscard]] Vec2 GetRankPlace(uint32_t displaySlot) const override {
        constexpr std::array<Vec2, 4> kPlaces{{{240.0f, 995.0f}, {658.0f, 995.0f}, {1078.0f, 995.0f}, {1496.0f, 995.0f}}};
        return kPlaces[displaySlot % kPlaces.size()];
    }
    // Closer together and smaller, a little inside the field's left edge.
    [[nodiscard]] P2P::ReflectLook GetReflectLook() const override {
        return {75.0f, 70.0f, {40.0f, -25.0f}, {30.0f, -30.0f}, 0.85f};
    }
};

// Gives a drawn party match its mode by its players: the four-field one from three players.
// It follows the two-field registration and keeps its blob displays.
void AddPartyDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Party::P8P
