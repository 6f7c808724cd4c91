#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/graphic/draw_list.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;
class FeverMode2P;

// The orb that flies from one field to another when fever time is added: it reaches its target
// exactly when the receiving player's clock reaches the end time.
class FeverTimeAddEffTask final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kPriority = 78;
    static constexpr uint32_t kOrbRect = 41;

    FeverTimeAddEffTask(TaskBase* target, Field2PBase* from, Field2PBase* to, float frames);
    void Update() override;
    // One frame of the flight; true when the receiving player's clock has reached the end.
    bool Step(float speed, uint32_t targetFrame);
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }
    [[nodiscard]] const Vec2& GetTarget() const { return target_; }

private:
    TaskBase* targetPlayer_;
    float endTime_;
    Sprite* sprite_ = nullptr;
    Vec2 start_;
    Vec2 target_;
    Vec2 velocity_;
    Vec2 acceleration_;
    Vec2 position_;
    float elapsed_ = 0.0f;
};

// Draws the fever tunnel on every field whose player is in fever time, over the field's plate.
class FeverBackgroundDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 36;

    FeverBackgroundDraw(FeverMode2P* owner);
    void Draw(void* context) override;

private:
    FeverMode2P* mode_;
};

// The fever mode of a match that is drawn: the fever tunnel behind a field in fever time, the
// orb of added fever time and the smoke where it lands. It only reads the rules.
class FeverMode2P : public GameMode::FeverMode {
public:
    static constexpr uint32_t kColours = 5;
    static constexpr uint32_t kRingPoints = 17;
    static constexpr uint32_t kRings = 4;

    struct RingVertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        float alpha = 0.0f;
    };

    explicit FeverMode2P(TaskBase* scene);
    ~FeverMode2P() override;

    void ShowFeverBonusTime(uint32_t fromPlayer, uint32_t toPlayer, float frames) override;
    void OnFeverTimeAdded(uint32_t playerIndex, uint32_t frames) override;
    void ShowFeverStart(uint32_t /*seat*/, float /*frames*/) override {}
    void ReloadTextures();
    // The tunnel of a field in fever time, drawn in the field's transform.
    void DrawFeverBackground(const Field2PBase& display);
    // The same tunnel in the frame the caller has opened for the field (nothing is pushed).
    void DrawFeverTunnel(const Field2PBase& display);
    using RingBuffer = std::array<RingVertex, kRings * kRingPoints>;

    // Fills a ring buffer for a colour's texture width, scroll counters and centre cell: ring 0
    // reaches past the field's edges, ring 3 closes on the centre, fading out towards it.
    static void BuildRings(RingBuffer& rings, float textureWidth, uint32_t scrollU, uint32_t scrollV, Vec2 centre,
                           Vec2 cellSize);
    [[nodiscard]] static const RingVertex& RingVertexAt(const RingBuffer& rings, uint32_t ring, uint32_t point) {
        return rings[(ring % kRings) * kRingPoints + point % kRingPoints];
    }
    // The tint of a fever colour index (0 blue, 1 red, 2 green, 3 yellow, 4 purple).
    static void GetFeverColour(uint32_t index, float rgb[3]);

protected:
    // A screen form whose field backgrounds draw the tunnel themselves makes no draw object
    // of its own.
    enum class TunnelDraw : uint8_t { kOwnDrawObject, kByFieldBackgrounds };
    FeverMode2P(TaskBase* scene, TunnelDraw tunnel);

private:
    TaskBase* scene_;
    std::array<ResTex*, kColours> textures_{};
    RingBuffer rings_{};
};

}  // namespace Gumo::P2P
