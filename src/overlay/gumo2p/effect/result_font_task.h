#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// The words over a field at the end of a game or match. Each ends when the effect manager's
// result flag of its player is set; the match words set it themselves when they land.
class ResultFontTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;

    ResultFontTask(TaskBase* player, const uint8_t* resultFlags, uint32_t playerIndex);
    void Update() override;
    virtual bool Step(float speed, uint32_t sceneFrame) = 0;
    [[nodiscard]] Sprite* GetSprite() const { return sprite_; }
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }

protected:
    [[nodiscard]] bool IsFlagged() const { return flags_ != nullptr && flags_[index_] != 0; }
    void SetFlag();
    void Place(const Field2PBase& display, float drop, uint32_t rect, uint8_t priority);

    Sprite* sprite_ = nullptr;
    const uint8_t* flags_;
    uint32_t index_;
    uint32_t phase_ = 0;
    Vec2 position_;
    Vec2 baseScale_{1.0f, 1.0f};
};

// "Won": bobs over the field.
class WinFontTask final : public ResultFontTask {
public:
    WinFontTask(TaskBase* player, Field2PBase* display, const uint8_t* flags, uint32_t playerIndex);
    bool Step(float speed, uint32_t sceneFrame) override;
};

// "Lost": wobbles; when the result comes it falls away turning, unless its player has already
// won the match.
class LoseFontTask final : public ResultFontTask {
public:
    LoseFontTask(TaskBase* player, Field2PBase* display, const uint8_t* flags, uint32_t playerIndex);
    bool Step(float speed, uint32_t sceneFrame) override;

private:
    float fallDistance_ = 0.0f;
    float fallSpeed_ = 0.0f;
    uint16_t rotation_ = 0;
};

// The match's "lost": drops in tilted, lands with a bounce, rights itself, then breathes.
class MatchLoseFontTask final : public ResultFontTask {
public:
    MatchLoseFontTask(TaskBase* player, Field2PBase* display, uint8_t* flags, uint32_t playerIndex);
    bool Step(float speed, uint32_t sceneFrame) override;

private:
    uint8_t* writableFlags_;
    float landingY_;
    float fallSpeed_ = 0.0f;
    float acceleration_ = 0.0f;
    float timer_ = 0.0f;
    float yScale_;
    uint16_t rotation_ = 0xF000;
};

// The match's "won": appears after a delay zoomed in, lands, swells and settles, then bobs.
class MatchWinFontTask final : public ResultFontTask {
public:
    static constexpr float kDelay = 30.0f;

    MatchWinFontTask(TaskBase* player, Field2PBase* display, uint8_t* flags, uint32_t playerIndex);
    bool Step(float speed, uint32_t sceneFrame) override;
    [[nodiscard]] float GetZoom() const { return zoom_; }

private:
    void ThrowConfetti();

    uint8_t* writableFlags_;
    Field2PBase* display_;
    float baseY_;
    float zoom_ = 5.0f;
    float delay_ = kDelay;
};

// A piece of the confetti the match's winner throws: it bursts up, starts to fall, then sways
// down out of the screen, its colour cell flickering through its frames.
class GameWinEff final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 88;
    static constexpr uint32_t kPieces = 30;

    GameWinEff(TaskBase* word, Vec2 start, Vec2 scale, uint32_t piece);
    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }

private:
    Sprite* sprite_ = nullptr;
    uint32_t phase_ = 0;
    float timer_ = 0.0f;
    float animation_ = 0.0f;
    uint32_t period_;
    float amplitude_ = 0.0f;
    Vec2 scale_;
    Vec2 base_;
    Vec2 position_;
    Vec2 velocity_;
    uint16_t sway_ = 0;
    uint32_t cell_;
    float fallTimer_ = 0.0f;
    float fallLimit_;
};

// A field knocked out by an attack flies off the screen in an arc, then is hidden.
class LoseByAttackTask final : public EffectTask {
public:
    // A frame count of zero counts as one.
    LoseByAttackTask(Field2PBase* display, float frames);
    bool Step(float speed) override;
    [[nodiscard]] const Vec2& GetVelocity() const { return velocity_; }

private:
    Field2PBase* display_;
    Vec2 baseShift_;
    Vec2 acceleration_{0.0f, 0.5f};
    Vec2 velocity_;
    float framesLeft_;
};

// Four puffs of smoke when fever time is added: they burst out to the diagonals and stop.
class FeverTimeAddEffSmokeTask final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 78;

    FeverTimeAddEffSmokeTask(TaskBase* parent, Field2PBase* display, Vec2 offset, uint32_t puff);
    bool Step(float speed) override;
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }
    [[nodiscard]] uint32_t GetSmokeRow() const;

private:
    float delay_;
    float timer_ = 0.0f;
    Sprite* sprite_ = nullptr;
    Vec2 start_;
    Vec2 position_;
    Vec2 velocity_;
    float alpha_ = 255.0f;
};

}  // namespace Gumo::P2P
