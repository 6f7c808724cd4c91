#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/next_gumo_2p.h"
#include "src/overlay/gumo2p/warning_ojama_2p.h"

namespace Gumo::P8P {

// A field display of a match with up to four fields on a screen: smaller fields side by side
// (seat mod 4 gives the place, seat / 4 the screen), the blob parts of the two-player
// display and a smaller next display above each field's right edge.
class Field8P : public P2P::GumoField2P {
public:
    static constexpr float kFieldWidth = 380.0f;
    static constexpr float kFieldHeight = 689.0f;
    static constexpr uint32_t kSeatsPerScreen = 4;

    Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t seat, int32_t frameColour);

    void Setup() override;

protected:
    void CreateParts(int32_t gameKind) override;

private:
    uint8_t seat_;
};

// The four-player next display: 36-pixel cells, the first piece larger, all seats alike,
// drawn from the last piece to the first so that the first stands over the others.
class NextGumo8P final : public P2P::NextGumo2P {
public:
    static constexpr uint8_t kPriority = 46;

    NextGumo8P(P2P::GumoField2P* field, bool besideGauge);
};

// The four-player garbage warning: slightly smaller blocks, and only the rows of even seats
// slide aside as a gauge appears (the odd seats' rows would run into the next field).
class WarningOjama8P final : public P2P::WarningOjama2P {
public:
    static constexpr float kDisplayScale = 0.95f;

    WarningOjama8P(P2P::GumoField2P* field, int32_t gaugeIndex);

    [[nodiscard]] const Vec2* GetIconTable() const override;
};

}  // namespace Gumo::P8P
