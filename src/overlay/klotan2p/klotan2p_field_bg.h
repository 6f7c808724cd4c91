#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"

class ResTex;

namespace Klotan::P2P {

class Field2P;

// The back plate, cell grid and frame of a four-block field. The grid and the frame show only
// while the frame is shown (the two-player displays hide it, the field layout frames them).
class FieldBg2P : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 35;
    static constexpr uint32_t kGaugeCells = 20;

    FieldBg2P(Field2P* display, ResTex* plate, ResTex* frame);

    void Draw(void* context) override;
    void SetFlipX(bool on) { flipX_ = on; }
    void SetFlipY(bool on) { flipY_ = on; }
    void SetFrameVisible(bool on) { frameVisible_ = on; }
    [[nodiscard]] bool IsFlippedX() const { return flipX_; }
    [[nodiscard]] bool IsFrameVisible() const { return frameVisible_; }
    [[nodiscard]] Field2P* GetFieldDisplay() const { return display_; }
    // Which half of the frame sheet a player's frame comes from: 0 left (even players), 1 right.
    [[nodiscard]] static uint32_t FrameHalf(uint32_t playerIndex) { return playerIndex & 1u; }
    // The field pictures are made 400 x 725 texels, whatever the texture's own resolution.
    static constexpr float kPictureWidth = 400.0f;
    static constexpr float kPictureHeight = 725.0f;
    // The texels of the field picture the plate shows: the 360 x 720 middle of the picture
    // (u from 20, v from 2.5), run backwards along a mirrored or flipped axis (a negative
    // width or height from the far edge).
    struct PlateTexels {
        float u, v, width, height;
    };
    [[nodiscard]] static PlateTexels PlateTexelsFor(bool flipX, bool flipY);

protected:
    virtual void DrawBackPlate();
    virtual void DrawOverlay();
    virtual void DrawFrame();
    // What a variant's background draws over the field after the rest, in a frame of its own.
    virtual void DrawAfter() {}
    void DrawFrameBoxes();

    Field2P* display_;
    ResTex* plate_;
    ResTex* frame_;
    ResTex* grid_ = nullptr;
    bool flipX_ = false;
    bool flipY_ = false;
    bool frameVisible_ = true;
    float depth_ = 0.0f;
};

// The background of a four-block field in a match with a blob player: the same, with the
// 20-cell gauge beside the field.
class FieldBg2P_Mix : public FieldBg2P {
public:
    FieldBg2P_Mix(Field2P* display, ResTex* plate, ResTex* frame);

    // The look of gauge cell i (0 at the bottom) for a gauge count: 0 empty, else the level 1
    // to 3 (counts above 20 repaint the lower cells a level brighter, up to 59).
    [[nodiscard]] static uint32_t GaugeCellLevel(uint32_t count, uint32_t cell);
    // The four-player gauge's levels step a count earlier (1 to 19, 20 to 39, 40 to 59).
    [[nodiscard]] static uint32_t GaugeCellLevel8P(uint32_t count, uint32_t cell);
    [[nodiscard]] uint32_t GetGaugeCount() const;

protected:
    void DrawFrame() override;
    void DrawMixGauge();

    ResTex* gauge_ = nullptr;
};

}  // namespace Klotan::P2P
