#pragma once
#include <cstdint>

#include "src/game/match/input/pad_reader.h"

namespace Input {

// What a match player's input reads of this layer: a player's held buttons and where its
// directions came from, with the keyboard's operation byte for the keyboard player.
class MatchPadReader final : public Gumo::Input::IPadReader {
public:
    uint32_t GetHold(uint32_t pad) const override;
    uint32_t GetDirectionBits(uint32_t pad) const override;
    uint8_t GetInjectedByte(uint32_t pad) const override;
    void Vibrate(uint32_t pad, uint16_t frames) override;
    void SetVibration(uint32_t pad, uint32_t motor, uint16_t frames, uint8_t strength) override;
};

}  // namespace Input
