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

// What the hard-drop light's lines and particles share: a draw object of one texture, stepped
// by match time whose whole frames drive its fade steps.
class LightEffDraw_Base : public DrawList::Obj {
public:
    LightEffDraw_Base(TaskBase* owner, uint8_t screen, ResTex* texture) : DrawList::Obj(owner, screen), texture_(texture) {}

protected:
    // Starts the clock over, drawing from a texture.
    void ResetClock(ResTex* texture);
    // Adds match time; the whole frame it reaches.
    int32_t AddTime(float step);
    [[nodiscard]] ResTex* Texture() const { return texture_; }
    [[nodiscard]] int32_t Frame() const { return frame_; }

private:
    ResTex* texture_;
    float tick_ = 0.0f;
    int32_t frame_ = 0;
};

// One burst of light lines rising from a landed piece: four sprites with their own fade steps,
// stepped once per whole frame of match time.
class KloHarddrop_LineEff : public LightEffDraw_Base {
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

    KloHarddrop_LineEff(TaskBase* owner, uint8_t screen, ResTex* texture, float textureWidth, Vec2 point, Vec2 scale,
                        uint32_t width);
    // The burst of another landing, shown and drawn where a new one would.
    void Restart(ResTex* texture, float textureWidth, Vec2 point, Vec2 scale, uint32_t width);
    void Draw(void* context) override;
    // Adds match time; runs the sprites' steps when the whole frame changes.
    void Advance(float step);
    [[nodiscard]] const SpriteState& GetSprite(uint32_t i) const { return sprites_[i]; }
    [[nodiscard]] uint32_t CountShown() const;

private:
    void Init(Vec2 point, Vec2 scale, uint32_t width);
    void StepSprite(uint32_t index, SpriteState& s);

    float unit_;
    std::array<SpriteState, kSprites> sprites_{};
    int32_t lastFrame_ = -1;
};

// One small particle of the hard-drop waves: kind 0, 1 or 2, each with its fade steps; it ends
// itself after its fade.
class KloHarddrop_ParticleEff : public LightEffDraw_Base {
public:
    static constexpr uint8_t kPriority = 54;

    KloHarddrop_ParticleEff(TaskBase* owner, uint8_t screen, ResTex* texture, uint32_t kind, Vec2 point, Vec2 scale,
                            KlotanDisplays& random);
    // A particle made ahead of its first landing: hidden, drawing no numbers, until a restart.
    KloHarddrop_ParticleEff(TaskBase* owner, uint8_t screen, ResTex* texture);
    // A particle of another landing, drawing the same numbers a new one would, shown and drawn
    // where a new one would.
    void Restart(ResTex* texture, uint32_t kind, Vec2 point, Vec2 scale, KlotanDisplays& random);
    void Draw(void* context) override;
    void Advance(float step);
    [[nodiscard]] bool IsEnded() const { return ended_; }
    [[nodiscard]] int32_t GetAlpha() const { return alpha_; }
    [[nodiscard]] uint32_t GetKind() const { return kind_; }

private:
    void Init(Vec2 point, Vec2 scale, KlotanDisplays& random);
    bool Fade();
    void StepPhase();

    float textureWidth_;
    uint32_t kind_ = 0;
    float u_ = 0.0f, v_ = 0.0f, size_ = 0.0f;
    Vec2 at_;
    Vec2 scale_;
    float speedY_;
    int32_t angle_;
    int32_t angleSpeed_;
    int32_t alpha_ = 0;
    int32_t fadeStep_;
    uint8_t phase_ = 0;
    bool ended_ = false;
};

// The spawner of a hard-drop light: it makes the line bursts and the waves of particles of one
// landing, each wave by the count, spawn rectangle and size it was last given, on its screen.
// The lines and particles are draw objects of the light's task, so that they go with it; a
// light kept for reuse restarts the ones it made before showing more.
class LightEff_Create {
public:
    static constexpr uint32_t kMaxLines = 2;
    static constexpr uint32_t kMaxParticles = 12;

    explicit LightEff_Create(TaskBase* owner) : owner_(owner) {}

    // Starts another landing, drawing its numbers from `random`: nothing is shown until made.
    void Begin(KlotanDisplays& random);
    // Between `minimum` and `minimum + range` particles per wave.
    void SetCountRange(uint32_t range, uint32_t minimum);
    // How far left, up, right and down of the wave's point its particles may start.
    void SetSpawnRect(const float rect[4]);
    // Particle sizes step by a tenth from `-base` to `range - base` tenths over the scale.
    void SetSizeRange(uint32_t range, uint32_t base);
    void SetScreen(uint8_t screen) { screen_ = screen; }
    // A wave of particles of a kind (0, 1 or 2; any other kind makes none) around a point.
    void CreateParticles(ResTex* texture, Vec2 point, Vec2 scale, uint32_t kind);
    // A line burst for a piece `width` blocks wide.
    void CreateLine(ResTex* texture, Vec2 point, Vec2 scale, uint32_t width);
    // One step of match time for everything shown.
    void Advance(float step);
    // Hides everything made.
    void Hide();
    // Makes the particles a later landing may show beyond those made so far, hidden, so that no
    // landing makes one.
    void MakeEveryParticle(ResTex* texture);

    [[nodiscard]] uint32_t GetLineCount() const { return lineCount_; }
    [[nodiscard]] uint32_t GetParticleCount() const { return particleCount_; }
    [[nodiscard]] const KloHarddrop_LineEff* GetLine(uint32_t i) const { return i < lineCount_ ? lines_[i] : nullptr; }
    [[nodiscard]] const KloHarddrop_ParticleEff* GetParticle(uint32_t i) const {
        return i < particleCount_ ? particles_[i] : nullptr;
    }

private:
    TaskBase* owner_;
    KlotanDisplays* random_ = nullptr;
    uint8_t screen_ = 0;
    uint32_t countRange_ = 0;
    uint32_t countMinimum_ = 0;
    float spawnRect_[4] = {};
    uint32_t sizeRange_ = 0;
    uint32_t sizeBase_ = 0;
    std::array<KloHarddrop_LineEff*, kMaxLines> lines_{};
    uint32_t lineCount_ = 0;
    std::array<KloHarddrop_ParticleEff*, kMaxParticles> particles_{};
    uint32_t particleCount_ = 0;
    // The particles made so far: a restarted light shows only its first particleCount_.
    uint32_t particlesMade_ = 0;
};

// The hard-drop light: one or two line bursts (two for a four-wide piece, the second four
// cells to the right) and four waves of one to three particles. The whole effect is killed 61
// frames after the request, counted in frames whatever the match speed.
class KloHarddropEffTask_Light : public TaskBase {
public:
    static constexpr int32_t kLifeFrames = 60;
    static constexpr uint32_t kWaves = 4;
    static constexpr uint32_t kMaxParticles = LightEff_Create::kMaxParticles;

    // cell: the landing cell (leftmost column, lowest row); width: the piece's width in blocks.
    KloHarddropEffTask_Light(Gumo::P2P::Field2PBase* display, Vec2 cell, uint32_t width);
    // A parked light shows another landing, as a new one would: its lines and particles are
    // made anew in place (more made when it needs more, the rest left hidden).
    void Restart(Vec2 cell, uint32_t width);
    void Update() override;
    // From now on the light parks hidden when its life is over instead of ending; the
    // particles a later landing may show are made now, hidden.
    void KeepForReuse();
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] TaskBase* GetParentTask() const;
    [[nodiscard]] const LightEff_Create& GetSpawner() const { return spawner_; }
    [[nodiscard]] uint32_t GetLineCount() const { return spawner_.GetLineCount(); }
    [[nodiscard]] uint32_t GetParticleCount() const { return spawner_.GetParticleCount(); }
    [[nodiscard]] const KloHarddrop_LineEff* GetLine(uint32_t i) const { return spawner_.GetLine(i); }
    [[nodiscard]] const KloHarddrop_ParticleEff* GetParticle(uint32_t i) const { return spawner_.GetParticle(i); }

private:
    // Places the landing on the display and has the spawner make its lines and waves.
    void CreateLights(Vec2 cell, uint32_t width);
    void Park();

    Gumo::P2P::Field2PBase* display_;
    LightEff_Create spawner_;
    bool keptForReuse_ = false;
    bool parked_ = false;
    int32_t frames_ = 0;
};

}  // namespace Klotan::P2P
