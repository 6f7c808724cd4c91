#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"

class ResTex;

namespace Gumo::P2P {
class Field2PBase;
}

namespace Klotan::P2P {

using Gumo::Vec2;
class KlotanDisplays;

// One burst of light lines rising from a landed piece: four sprites with their own fade steps,
// stepped once per whole frame of match time.
class KloHarddropLineEff : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 73;
    static constexpr uint32_t kSprites = 4;

    struct SpriteState {
        Vec2 offset;
        Vec2 at;
        Vec2 scale;
        float u, v, w, h;
        int32_t alpha = 0;
        uint8_t phase = 0;
        bool shown = true;
    };

    KloHarddropLineEff(TaskBase* owner, uint8_t screen, ResTex* texture, float textureWidth, Vec2 point, Vec2 scale,
                       uint32_t width);
    // The burst of another landing, shown and drawn where a new one would.
    void Restart(ResTex* texture, float textureWidth, Vec2 point, Vec2 scale, uint32_t width);
    void Draw(void* context) override;
    // Adds match time; runs the sprites' steps when the whole frame changes.
    void Advance(float step);
    [[nodiscard]] const SpriteState& GetSprite(uint32_t i) const { return sprites_[i]; }
    [[nodiscard]] uint32_t CountShown() const;

private:
    void Start(Vec2 point, Vec2 scale, uint32_t width);
    void StepSprite(uint32_t index, SpriteState& s);

    ResTex* texture_;
    float unit_;
    std::array<SpriteState, kSprites> sprites_{};
    float tick_ = 0.0f;
    int32_t frame_ = 0;
    int32_t lastFrame_ = -1;
};

// One small particle of the hard-drop waves: kind 0, 1 or 2, each with its fade steps; it ends
// itself after its fade.
class KloHarddropParticleEff : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 54;

    KloHarddropParticleEff(TaskBase* owner, uint8_t screen, ResTex* texture, uint32_t kind, Vec2 point, Vec2 scale,
                           KlotanDisplays& random);
    // A particle of another landing, drawing the same numbers a new one would, shown and drawn
    // where a new one would.
    void Restart(ResTex* texture, uint32_t kind, Vec2 point, Vec2 scale, KlotanDisplays& random);
    void Draw(void* context) override;
    void Advance(float step);
    [[nodiscard]] bool IsEnded() const { return ended_; }
    [[nodiscard]] int32_t GetAlpha() const { return alpha_; }
    [[nodiscard]] uint32_t GetKind() const { return kind_; }

private:
    void Start(Vec2 point, Vec2 scale, KlotanDisplays& random);
    bool Fade();
    void StepPhase();

    ResTex* texture_;
    float textureWidth_;
    uint32_t kind_;
    float u_, v_, size_;
    Vec2 at_;
    Vec2 scale_;
    float speedY_;
    int32_t angle_;
    int32_t angleSpeed_;
    int32_t alpha_ = 0;
    int32_t fadeStep_;
    uint8_t phase_ = 0;
    float tick_ = 0.0f;
    int32_t frame_ = 0;
    bool ended_ = false;
};

// The hard-drop light: one or two line bursts (two for a four-wide piece, the second four
// cells to the right) and four waves of one to three particles. The whole effect is killed 61
// frames after the request, counted in frames whatever the match speed.
class KloHarddropEffTaskLight : public TaskBase {
public:
    static constexpr int32_t kLifeFrames = 60;
    static constexpr uint32_t kWaves = 4;
    static constexpr uint32_t kMaxParticles = 12;

    // cell: the landing cell (leftmost column, lowest row); width: the piece's width in blocks.
    KloHarddropEffTaskLight(Gumo::P2P::Field2PBase* display, Vec2 cell, uint32_t width);
    // A parked light shows another landing, as a new one would: its lines and particles are
    // made anew in place (more made when it needs more, the rest left hidden).
    void Restart(Vec2 cell, uint32_t width);
    void Update() override;
    // From now on the light parks hidden when its life is over instead of ending.
    void KeepForReuse() { keptForReuse_ = true; }
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] TaskBase* GetParentTask() const;
    [[nodiscard]] uint32_t GetLineCount() const { return lineCount_; }
    [[nodiscard]] uint32_t GetParticleCount() const { return particleCount_; }
    [[nodiscard]] const KloHarddropLineEff* GetLine(uint32_t i) const { return i < lineCount_ ? lines_[i] : nullptr; }
    [[nodiscard]] const KloHarddropParticleEff* GetParticle(uint32_t i) const {
        return i < particleCount_ ? particles_[i] : nullptr;
    }

private:
    void Start(Vec2 cell, uint32_t width);
    void StartLine(uint32_t index, ResTex* texture, float textureWidth, Vec2 point, Vec2 scale, uint32_t width);
    void CreateParticles(KlotanDisplays& displays, uint32_t kind, Vec2 point, Vec2 scale, const float rect[4],
                         uint32_t sizeRange, uint32_t sizeBase);
    void Park();

    Gumo::P2P::Field2PBase* display_;
    bool keptForReuse_ = false;
    bool parked_ = false;
    int32_t frames_ = 0;
    uint8_t screen_ = 0;
    std::array<KloHarddropLineEff*, 2> lines_{};
    uint32_t lineCount_ = 0;
    std::array<KloHarddropParticleEff*, kMaxParticles> particles_{};
    uint32_t particleCount_ = 0;
    // The particles made so far: a restarted light shows only its first particleCount_.
    uint32_t particlesMade_ = 0;
};

}  // namespace Klotan::P2P
