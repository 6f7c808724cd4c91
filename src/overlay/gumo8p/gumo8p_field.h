#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/gumo2p/field/field_spot_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"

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

// Opens a four-player field's frame at an offset: false unless the field's part is shown and
// its player exists (whether the scene shows fields is not asked). Unlike the two-player
// frame it applies no layout scale or offset. The caller pops the matrix.
[[nodiscard]] bool BeginFieldDraw8P(const P2P::Field2PBase& display, Vec2 offset);

// The blob layer of a four-player field, drawn in the four-player frame; hidden while the
// pause menu is open outside a replay.
class FieldGumo8P : public P2P::FieldGumo2P {
public:
    using P2P::FieldGumo2P::FieldGumo2P;

protected:
    [[nodiscard]] bool BeginDraw() override;
};

// The four-player background: the field layout frames the four fields, so it draws nothing
// of its own (its mirror flag still tells which way the field faces).
class FieldBg8P : public P2P::FieldBg2P {
public:
    using P2P::FieldBg2P::FieldBg2P;
    void Draw(void* /*context*/) override {}
};

// The four-player background of a fever match: while its player's field is in fever time,
// the fever tunnel of the current game mode in the four-player frame.
class FieldBgFever8P final : public FieldBg8P {
public:
    FieldBgFever8P(P2P::GumoField2P* field, ResTex* plate) : FieldBg8P(field, plate, nullptr), field_(field) {}
    void Draw(void* context) override;

private:
    P2P::GumoField2P* field_;
};

// The spot lights of a four-player blob field, drawn in the four-player frame.
class FieldSpot8P final : public P2P::FieldSpot2P {
public:
    using P2P::FieldSpot2P::FieldSpot2P;

protected:
    [[nodiscard]] bool BeginDraw() override;
};

// The four-player next display: 36-pixel cells, the first piece larger, all seats alike,
// drawn from the last piece to the first so that the first stands over the others.
class NextGumo8P : public P2P::NextGumo2P {
public:
    static constexpr uint8_t kPriority = 46;

    NextGumo8P(P2P::GumoField2P* field, bool besideGauge);

    // The mask stands only in a four-player scene's background (none without it).
    void DrawNextMask() override;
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
