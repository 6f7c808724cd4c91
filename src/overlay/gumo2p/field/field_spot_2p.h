#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"

class ResTex;

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Gumo::P2P {

class Field2PBase;

// Darkens a player's field and lets only its lights show it: a searchlight sweeping from above
// the field, and lights on the falling piece and on falling, landing and erasing blobs. The
// lights mark depth with colour writes off; the darkness then covers only what no light marked.
class FieldSpot2PBase : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 72;
    static constexpr uint16_t kBeamTop = 0x3800;
    static constexpr uint16_t kBeamStep = 0x80;

    explicit FieldSpot2PBase(Field2PBase* display);

    virtual void SetOn(bool on, bool resetBeam);
    [[nodiscard]] bool IsOn() const { return on_ != 0; }
    // Switches on for a number of frames (the count runs down with TickTimer), or off.
    virtual void SetSpotLight(bool on, int32_t frames);
    // One frame of a timed switch-on; true on the frame it switches the lights off.
    virtual bool TickTimer();
    [[nodiscard]] virtual bool IsActive() const;
    [[nodiscard]] int32_t GetFramesLeft() const { return framesLeft_; }
    [[nodiscard]] bool IsTimed() const { return timed_ != 0; }
    [[nodiscard]] uint16_t GetBeamAngle() const { return beamAngle_; }
    [[nodiscard]] uint32_t GetSlotMask() const { return slotMask_; }
    // Advances the beam by match time: a step per whole unit, to the top and back.
    void StepBeam(float time);

protected:
    // Opens the field's frame and sets the lights' depth marking; a field of another screen
    // form opens its own frame and then sets the marking with BeginMask.
    [[nodiscard]] virtual bool BeginDraw();
    void BeginMask();
    void EndDraw();
    void ClearDepth();
    void DrawSweepLight(float time);
    void DrawDarkness();

    Field2PBase* display_;
    ResTex* texture_ = nullptr;
    Vec2 cellSize_;
    uint8_t on_ = 0;
    int32_t framesLeft_ = 0;
    uint8_t timed_ = 0;
    float sweepTime_ = 0.0f;
    uint16_t beamAngle_ = 0;
    uint8_t beamReturning_ = 0;
    uint32_t slotMask_;
};

// The blob field's lights: a grid of light records, one per visible cell, that fade in, hold
// and fade out, and the light of the falling piece.
class FieldSpot2P : public FieldSpot2PBase {
public:
    static constexpr int32_t kColumns = 12;
    static constexpr int32_t kRows = 22;
    static constexpr int32_t kFadeFrames = 12;
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kReserved = 1;
    static constexpr uint32_t kFadingIn = 2;
    static constexpr uint32_t kHolding = 3;
    static constexpr uint32_t kFadingOut = 4;

    struct Light {
        uint32_t state = kFree;
        int32_t timer = 0;
        float level = 0.0f;
        Vec2 position;
        uint8_t sizeClass = 1;
        uint16_t angle = 0;
    };

    explicit FieldSpot2P(Field2PBase* display);

    void Draw(void* context) override;
    void Reset();
    void SetLight(int32_t column, int32_t row, Vec2 position, uint8_t sizeClass, uint16_t angle, uint32_t kind);
    // One frame of every record's fade; the lit records are drawn when asked.
    void UpdateLights(bool draw);
    [[nodiscard]] const Light* GetLight(int32_t column, int32_t row) const;

private:
    void ResetAllLights();
    static void ResetLight(Light& light) { light = Light{}; }
    void DrawFieldLights();
    void DrawPieceLight();
    void DrawLight(Vec2 position, uint32_t sizeClass, uint16_t angle, float level);

    Field::GumoFieldBase* rules_ = nullptr;
    std::array<Light, kColumns * kRows> lights_{};
    uint32_t pieceState_ = 0;
    int32_t pieceTimer_ = 0;
    float pieceLevel_ = 0.0f;
};

}  // namespace Gumo::P2P
