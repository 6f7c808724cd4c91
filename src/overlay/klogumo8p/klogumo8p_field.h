#pragma once
#include <cstdint>

#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"
#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"
#include "src/overlay/klogumo2p/klogumo2p_next.h"
#include "src/overlay/klogumo2p/klogumo2p_warning.h"

namespace KloGumo::P8P {

// The mixed field display of a four-field screen: a 360 x 657 field at one of four places a
// screen (display slot mod 4), on the screen of its display slot's half, with the four-player
// cell pitches and sprite sizes, the four-player next display, and its background mirrored on
// the right half of the screen.
class Field8P : public P2P::KloGumoField2P {
public:
    static constexpr float kFieldWidth = 360.0f;
    static constexpr float kFieldHeight = 657.0f;

    Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot);

    void Setup() override;

protected:
    void CreateMixedParts() override;
    void ApplyStyleSizes(uint32_t style) override;
    void ArrangeBackground() override;
};

// The four-player background: the whole field picture as the plate, never bent, without the
// overlay; the field layout frames the four fields.
class FieldBg8P : public P2P::FieldBg2P {
public:
    using P2P::FieldBg2P::FieldBg2P;

protected:
    void DrawBackPlate() override;
    // Nine pieces down the 360 x 657 field: 41 rows, seven times 82 and 41 again.
    void DrawOverlay() override;
};

// The mixed field layer of a four-field screen: drawn in the four-player frame (hidden by the
// pause menu outside a replay), its landing guides one pixel further left of the piece.
class FieldGumo8P final : public P2P::FieldGumo2P {
public:
    explicit FieldGumo8P(P2P::KloGumoField2P* field) : P2P::FieldGumo2P(field, true) {}

protected:
    [[nodiscard]] bool BeginDraw() override;
};

// The four-player next display: the two-player one on the four-player path, sizes and mask.
class NextGumo8P final : public P2P::NextGumo2P {
public:
    explicit NextGumo8P(P2P::KloGumoField2P* field) : P2P::NextGumo2P(field, FourPlayerLayout()) {}
};

// The four-player garbage warning: the two-player row as it stands (same priority and icons).
class WarningOjama8P final : public P2P::WarningOjama2P {
public:
    using P2P::WarningOjama2P::WarningOjama2P;
};

}  // namespace KloGumo::P8P
