#pragma once
#include <cstdint>

#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_next_klotan.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"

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
    [[nodiscard]] bool UseMixBackground() const override;
};

// Opens a four-player field's frame at a centre offset: false unless the field is shown and
// its player exists. The caller pops the matrix.
[[nodiscard]] bool BeginFieldDraw8P(const Gumo::P2P::Field2PBase& display, Gumo::Vec2 centre);

// The spot lights of a four-player field, drawn in the four-player frame.
class FieldSpot8P final : public P2P::FieldSpot2P {
public:
    using P2P::FieldSpot2P::FieldSpot2P;

protected:
    [[nodiscard]] bool BeginDraw() override {
        if (!BeginFieldDraw8P(*display_, {})) return false;
        BeginMask();
        return true;
    }
};

// The block layer of a four-player field: 34-pixel cells, and the band above the field's top
// marked in depth before the cells are drawn.
class FieldBlock8P : public P2P::FieldBlock2P {
public:
    static constexpr float kCellSize = 34.0f;

    explicit FieldBlock8P(Field8P* display);

    // Depth only, over the band above the field top.
    void DrawFieldMask8P();

protected:
    bool BeginDraw() override;
};

// The four-player background: the field layout frames the four fields, so it draws nothing of
// its own.
class FieldBg8P : public P2P::FieldBg2P {
public:
    using P2P::FieldBg2P::FieldBg2P;
    void Draw(void* /*context*/) override {}

protected:
    void DrawBackPlate() override {}
    void DrawFrame() override {}
};

// The four-player background in a match with a blob player: the field stands 15 pixels further
// right, and its frame is the 20-cell gauge beside the field.
class FieldBg8P_Mix : public FieldBg8P {
public:
    static constexpr float kFieldShiftX = 15.0f;

    FieldBg8P_Mix(Field8P* display, ResTex* plate, ResTex* frame);

    // The gauge's frame and its 20 cells (the cells lit only while a blob player takes part).
    void DrawMixGauge8P();
    // A cell of the gauge: where it stands and its texture rectangle.
    struct GaugeCell {
        float x, y;
        float u, v, w, h;
    };
    // Cell i (0 at the bottom) of the gauge for a gauge count.
    [[nodiscard]] static GaugeCell GaugeCell8P(uint32_t count, uint32_t cell, bool anyBlobPlayer);

protected:
    void DrawFrame() override { DrawMixGauge8P(); }

private:
    ResTex* gauge_ = nullptr;
};

// The next pieces above a four-player field: absolute points from the field's place, three
// previews seen (the last two stand off the screen), smaller cells and shadows.
class NextKlotan8P : public P2P::NextKlotan2P {
public:
    static constexpr uint8_t kPriority = 46;
    static constexpr Percentages kPercentages8P = {98, 80, 70, 75, 75, 75, 90, 90};
    static constexpr Percentages kPercentagesBigBang8P = {98, 80, 70, 75, 75, 75, 90, 85};
    static constexpr Gumo::Vec2 kPreviewCell8P{18.0f, 18.0f};

    // The big-bang kind places the pieces in its own next panel.
    explicit NextKlotan8P(Field8P* display, bool bigBang = false);

    // The next pieces the last draw showed.
    [[nodiscard]] uint32_t GetPiecesDrawn() const { return piecesDrawn_; }

protected:
    // A variant's pieces at its own sizes (the anchors are the plain display's until it sets
    // its own).
    NextKlotan8P(Field8P* display, const Percentages& percentages, Gumo::Vec2 cellSize);
    bool BeginDraw() override;
    // The hold stands in the same unturned frame as the next pieces.
    [[nodiscard]] bool BeginHoldDraw() override { return BeginDraw(); }
    // Four players' fields have no next or hold box.
    void DrawNextMask() override {}
    void DrawHoldBox() override {}
    [[nodiscard]] Gumo::Vec2 GetShadowOffset() const override { return {2.0f, 2.0f}; }
    [[nodiscard]] Gumo::Vec2 PieceOrigin() const override { return {}; }
    // In the big-bang kind the pieces show only once the player's first turn has ended (the
    // rules mark it by the field's display slot), every shown entry drawn past an empty one.
    void DrawNextQueue() override;

private:
    bool bigBang_;
    uint32_t piecesDrawn_ = 0;
};

}  // namespace Klotan::P8P
