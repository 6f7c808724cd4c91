#pragma once
#include <cstdint>
#include <span>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"

class ResTex;

namespace Gumo::P2P {
class Field2PBase;
}

namespace Klotan::P2P {

using Gumo::Vec2;

// One sparkle layer's keyframes of the line-clear light.
struct LineEraseKey {
    uint8_t enabled;
    int32_t firstTick, lastTick;
    int32_t rotStart, rotEnd;
    float rotFrom, rotTo;
    int32_t t0, t1, t2;
    float xFrom, xTo;
    float y0, y1, y2;
    int32_t scaleStart, scaleEnd;
    float scaleFrom, scaleTo;
    int32_t a0, a1, a2, a3;
    float alpha0, alpha1, alpha2, alpha3;
    float x0, y0Box, x1, y1Box;
    float u, v, width, height;
};

// The light over cleared rows: a flash over the rows, a sweeping ring and two beams, sparkle
// layers chosen by the number of lines, and for four lines or more a large glow. It lives 91
// ticks of match speed. One kept for reuse parks hidden when it is over, waiting to be
// restarted by a later clear.
class KloLineEraseEffTaskLight : public TaskBase {
public:
    static constexpr float kLastTick = 90.0f;
    static constexpr uint32_t kModes = 5;
    static constexpr uint32_t kLargeClearLines = 5;
    enum Table : uint8_t { kTableA, kTableB, kTableC, kTableD, kTableE, kTableF, kTableG, kTableH, kTableI };

    // lines: cleared lines; cell: the reference cell (column, top cleared row).
    KloLineEraseEffTaskLight(Gumo::P2P::Field2PBase* display, uint32_t lines, Vec2 cell);
    // A light made ahead of its first clear: kept for reuse, parked and drawing nothing.
    static KloLineEraseEffTaskLight* MakeParked(Gumo::P2P::Field2PBase* display);
    // A parked light shows another clear from its start, updating and drawing where a new one
    // would.
    void Restart(uint32_t lines, Vec2 cell);
    void Update() override;
    // From now on the light parks hidden when it is over instead of ending.
    void KeepForReuse() { keptForReuse_ = true; }
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] bool IsDrawn() const;
    [[nodiscard]] TaskBase* GetParentTask() const;

    [[nodiscard]] static uint32_t ModeOf(uint32_t lines) { return lines == 0 ? 0 : (lines - 1 < 4 ? lines - 1 : 4); }
    // The sparkle tables a mode draws, in drawing order: a bigger clear adds layers in front.
    [[nodiscard]] static std::span<const Table> TablesOf(uint32_t mode);
    // Whether the large glow shows, and whether the large-clear texture is used.
    [[nodiscard]] static bool HasGlow(uint32_t mode) { return mode >= 3; }
    [[nodiscard]] static bool UsesLargeTexture(uint32_t lines) { return lines >= kLargeClearLines; }
    // Frames the effect is seen at a match speed.
    [[nodiscard]] static uint32_t FramesAtSpeed(float speed);
    [[nodiscard]] float GetTick() const { return tick_; }

    // Interpolations of the keys (clamped outside start..end).
    [[nodiscard]] static float Linear(float t, float start, float end, float from, float to);
    [[nodiscard]] static float Eased(float t, float start, float end, float from, float to);
    // The flash band's scale at a tick.
    [[nodiscard]] static Vec2 FlashScale(float tick);
    // The flash's alpha (0..31) at a tick.
    [[nodiscard]] static int32_t FlashAlpha(float tick);

private:
    class KloLineEraseDrawObj;
    explicit KloLineEraseEffTaskLight(Gumo::P2P::Field2PBase* display);
    // Points the draw object at a clear of `lines` lines from `cell`, from tick 0.
    void Start(uint32_t lines, Vec2 cell);
    void Park();

    Gumo::P2P::Field2PBase* display_;
    KloLineEraseDrawObj* draw_;
    float tick_ = 0.0f;
    bool keptForReuse_ = false;
    bool parked_ = false;
};

}  // namespace Klotan::P2P
