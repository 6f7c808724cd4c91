#pragma once
#include <array>
#include <cstdint>

#include "src/graphic/draw_list.h"

class ResTex;

namespace Gumo::P2P {

class GumoField2P;

// The draw object behind a player's field: the back plate (the player's field picture) with
// its lit edges and optional highlight, and the three-slice well overlay.
class FieldBg2P : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 35;
    static constexpr float kHighlightTop = 12.0f;
    static constexpr float kHighlightStep = 1.0f / 3.0f;
    static constexpr uint32_t kEdgeLevelAtRest = 6;
    // The bent plate is drawn as 36 bands between 37 edges.
    static constexpr uint32_t kWaveEdges = 37;
    static constexpr uint32_t kWaveBands = kWaveEdges - 1;
    // The rules field's rows whose shifts bend the plate: rows 3 to 14, one every third edge.
    static constexpr uint32_t kFirstShiftRow = 3;
    static constexpr uint32_t kShiftRows = 12;

    FieldBg2P(GumoField2P* field, ResTex* plate, ResTex* frame);

    void Draw(void* context) override;
    void SetFlipX(bool on) { flipX_ = on ? 1 : 0; }
    void SetFlipY(bool on) { flipY_ = on ? 1 : 0; }
    void SetFrameVisible(bool on) { frameVisible_ = on ? 1 : 0; }
    // Bent by the rules field's row shifts: the plate, its edges and the mask follow the rows.
    void SetWavy(bool on) { wavy_ = on ? 1 : 0; }
    [[nodiscard]] bool IsWavy() const { return wavy_ != 0; }
    // Set while the field slides into its place (an entering opponent of a winning streak).
    void SetEntering(bool on) { entering_ = on ? 1 : 0; }
    [[nodiscard]] bool IsEntering() const { return entering_ != 0; }
    void SetHighlight(bool on) { highlight_ = on ? 1 : 0; }
    void SetHighlightColour(uint16_t rgb555) { highlightColour_ = rgb555; }
    [[nodiscard]] ResTex* GetFirstParam() const { return plate_; }
    [[nodiscard]] bool IsFlippedX() const { return flipX_ != 0; }
    [[nodiscard]] float GetHighlightLevel() const { return highlightLevel_; }
    // Lit-edge level (0..6) and whether the edges swap colours, from a depth-axis tilt.
    static void GetEdgeLight(uint16_t tilt, uint32_t* level, bool* dark);
    // One step of the highlight pulse: 0, 1/3 .. 12 and back.
    void StepHighlight();
    // The field area written into the depth buffer alone, at a depth, so that the cell layer
    // drawn after it with an equal test shows only inside the field. The layer draws it, not
    // the background's own draw; afterwards depth writes are off and the test is greater or
    // equal.
    void DrawMask(float depth);
    [[nodiscard]] bool IsFrameVisible() const { return frameVisible_ != 0; }
    [[nodiscard]] GumoField2P* GetFieldDisplay() const { return field_; }
    // The horizontal offsets, in pixels, of the bent plate's 37 band edges from the twelve row
    // shifts (in cells) and the cell width: every third edge at a row's shift, the two between
    // at a third and two thirds of the way to the next, the last four at the last row's.
    using WaveOffsets = std::array<float, kWaveEdges>;
    [[nodiscard]] static WaveOffsets ComputeWaveOffsets(const float* rowShifts, float cellWidth);
    // The offsets of the last bent draw.
    [[nodiscard]] const WaveOffsets& GetWaveOffsets() const { return waveOffsets_; }

protected:
    // The well overlay that frames the field, while the frame is shown (a chance-time background
    // draws it over its tunnel).
    virtual void DrawOverlay();
    // What a variant's background draws over the field after the rest, in a frame of its own.
    virtual void DrawAfter() {}

private:
    void DrawBackPlate();
    void DrawEdges();
    void ReadRowShifts(float* shifts) const;
    void DrawWavyPlate();
    void DrawWavyEdges();

    GumoField2P* field_;
    ResTex* plate_;
    ResTex* frame_;
    ResTex* overlay_ = nullptr;
    uint16_t plateColour_ = 0x7FFF;
    uint8_t flipX_ = 0;
    uint8_t flipY_ = 0;
    uint8_t frameVisible_ = 1;
    uint8_t wavy_ = 0;
    uint8_t entering_ = 0;
    uint8_t highlight_ = 0;
    uint16_t highlightColour_ = 0x7FFF;
    float highlightLevel_ = 0.0f;
    float highlightStep_ = kHighlightStep;
    float depth_ = 0.0f;
    WaveOffsets waveOffsets_{};
};

}  // namespace Gumo::P2P
