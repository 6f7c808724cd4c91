#pragma once
#include <cstdint>

#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_next_klotan.h"

namespace Klotan::P8P {

// A four-block field on a screen of four: 34-pixel cells, four fields side by side, with the
// two-player display's parts in their smaller forms.
class Field8P : public P2P::Field2P {
public:
    static constexpr float kFieldWidth = 341.0f;
    static constexpr float kFieldHeight = 680.0f;
    static constexpr float kCellSize = 34.0f;
    static constexpr uint32_t kSeatsPerScreen = 4;

    Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t seat, int32_t frameColour);
    void Setup() override;

protected:
    bool CreateKlotanParts(int32_t gameKind) override;
    void CreateWarning(int32_t gameKind) override;
    [[nodiscard]] bool DecideMixBackground() const override;
};

// The four-player background: the field layout frames the four fields, so it draws nothing of
// its own.
class FieldBg8P : public P2P::FieldBg2P {
public:
    using P2P::FieldBg2P::FieldBg2P;
    void Draw(void* /*context*/) override {}
};

// The next pieces above a four-player field: absolute points from the field's place, three
// previews seen (the last two stand off the screen), smaller cells and shadows.
class NextKlotan8P : public P2P::NextKlotan2P {
public:
    static constexpr uint8_t kPriority = 46;
    static constexpr Percentages kPercentages8P = {98, 80, 70, 75, 75, 75, 90, 90};

    explicit NextKlotan8P(Field8P* display);

protected:
    bool BeginDraw() override;
    // Four players' fields have no next or hold box.
    void DrawNextMask() override {}
    void DrawHoldBox() override {}
    [[nodiscard]] Gumo::Vec2 GetShadowOffset() const override { return {2.0f, 2.0f}; }
    [[nodiscard]] Gumo::Vec2 PieceOrigin() const override { return {}; }
};

}  // namespace Klotan::P8P
