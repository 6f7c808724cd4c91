#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

class ResTex;

namespace KloGumo::P2P {

class KloGumoField2P;

// The draw object behind a mixed field: the centre of the player's field picture as the back
// plate, straight or bent by the rules field's row shifts (with lit edges when bent), the
// nine-piece overlay and the three-piece frame (both only while the frame is shown), and the
// invisible mask that marks the field area for the field layer. Sizes follow the display's
// field size.
class FieldBg2P : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 35;
    static constexpr uint32_t kWaveEdges = 37;
    static constexpr uint32_t kWaveBands = kWaveEdges - 1;
    // The field picture is laid out as 400 x 725; the plate takes its centre.
    static constexpr float kPictureWidth = 400.0f;
    static constexpr float kPictureHeight = 725.0f;
    // The overlay's pieces on the well picture: a top, a middle repeated down the field and a
    // bottom.
    static constexpr Gumo::P2P::CellRect kOverlayTop{4.0f, 156.0f, 384.0f, 44.0f};
    static constexpr Gumo::P2P::CellRect kOverlayMiddle{4.0f, 200.0f, 384.0f, 88.0f};
    static constexpr Gumo::P2P::CellRect kOverlayBottom{4.0f, 288.0f, 384.0f, 44.0f};
    static constexpr uint32_t kOverlayMiddles = 7;

    FieldBg2P(KloGumoField2P* field, ResTex* plate, ResTex* frame);

    void Draw(void* context) override;
    void SetFlipX(bool on) { flipX_ = on ? 1 : 0; }
    void SetFlipY(bool on) { flipY_ = on ? 1 : 0; }
    void SetWavy(bool on) { wavy_ = on ? 1 : 0; }
    void SetFrameVisible(bool on) { frameVisible_ = on ? 1 : 0; }
    [[nodiscard]] bool IsFlippedX() const { return flipX_ != 0; }
    [[nodiscard]] bool IsWavy() const { return wavy_ != 0; }
    [[nodiscard]] bool IsFrameVisible() const { return frameVisible_ != 0; }
    [[nodiscard]] ResTex* GetFirstParam() const { return nullptr; }
    // Marks the field area (the display's background rectangle, bent like the plate when wavy)
    // in the depth buffer only; called by the field layer.
    void DrawMask(float depth);

    // The plate's texel range on the 400 x 725 picture for a field size: {u0, v0, u1, v1},
    // each pair swapped when mirrored.
    struct TexelRange {
        float u0, v0, u1, v1;
    };
    [[nodiscard]] static TexelRange PlateTexels(Gumo::Vec2 fieldSize, bool flipX, bool flipY);
    // The horizontal offsets of the bent plate's 37 band edges from twelve row shifts (in
    // cells, rows 3 to 14) and the cell width: every third edge at a row's shift, the two
    // between at a third and two thirds of the way to the next, the last four at the last
    // row's.
    using WaveOffsets = std::array<float, kWaveEdges>;
    [[nodiscard]] static WaveOffsets ComputeWaveOffsets(const float* rowShifts, float cellWidth);
    [[nodiscard]] const WaveOffsets& GetWaveOffsets() const { return waveOffsets_; }
    // A box of the frame and its texture rectangle, by the display slot's parity.
    struct FrameBox {
        float x0, y0, x1, y1;
        float u, v, w, h;
    };
    [[nodiscard]] static const std::array<FrameBox, 3>& FrameBoxes(uint8_t displaySlot);

    static constexpr uint32_t kShiftRows = 12;

protected:
    virtual void DrawBackPlate();
    void DrawStraightPlate();
    void DrawWavyPlate();
    void DrawWavyEdges();
    virtual void DrawOverlay();
    void DrawFrame();
    // The row shifts of rows 3 to 14 from the rules field (all 0 without one).
    void ReadRowShifts(float* shifts) const;
    [[nodiscard]] static bool HasPicture(const ResTex* texture);

    KloGumoField2P* field_;
    ResTex* plate_;
    ResTex* frame_;
    ResTex* overlay_ = nullptr;
    uint16_t plateColour_ = 0x7FFF;
    uint8_t flipX_ = 0;
    uint8_t flipY_ = 0;
    uint8_t wavy_ = 0;
    uint8_t frameVisible_ = 1;
    float depth_ = 0.0f;
    WaveOffsets waveOffsets_{};
};

}  // namespace KloGumo::P2P
