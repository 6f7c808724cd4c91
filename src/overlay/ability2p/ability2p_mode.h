#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/ability2p/field_hp_gauge.h"
#include "src/system/task_ref.h"

namespace Gumo::P2P {
class cGumo2P;
struct MatchPartMakers;
}  // namespace Gumo::P2P

namespace Ability::P2P {

using Gumo::Vec2;

class AbilityMode2P;

// A player's HP gauge below the field: a plate, the red tail of the last loss, the green bar of
// the HP left and a frame, faded in and out on the mode's say.
class cFieldHpDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 73;
    static constexpr float kFrameWidth = 404.0f;
    static constexpr float kFrameHeight = 54.0f;
    static constexpr float kBarWidth = 389.0f;
    static constexpr float kBarHeight = 39.0f;
    static constexpr float kBarInset = 8.0f;

    cFieldHpDraw(TaskBase* owner, uint8_t player);

    // Every frame: the rectangles once the field display is there, then the fade and the tail.
    void Update();
    void ResetFade();
    void FillHp() { gauge_.FillHp(); }
    void SetMaxHp(int32_t value) { gauge_.SetMaxHp(value); }
    void SetHp(int32_t value) { gauge_.SetHp(value); }
    // True fades the gauge in, false out (the draw object itself stays shown).
    void SetFadeIn(bool visible) { gauge_.SetVisible(visible); }
    // Places the frame and the bar from the player's field display; false while it has none.
    bool Layout();
    void Draw(void* context) override;

    [[nodiscard]] const FieldHpGauge& Gauge() const { return gauge_; }
    [[nodiscard]] bool IsLaidOut() const { return laidOut_; }
    [[nodiscard]] Vec2 FrameOrigin() const { return frameOrigin_; }
    [[nodiscard]] Vec2 FrameSize() const { return frameSize_; }
    [[nodiscard]] Vec2 BarOrigin() const { return barOrigin_; }
    [[nodiscard]] Vec2 BarSize() const { return barSize_; }

private:
    void DrawRect(Vec2 at, Vec2 size) const;

    FieldHpGauge gauge_;
    Vec2 barOrigin_;
    Vec2 frameOrigin_;
    Vec2 barSize_;
    Vec2 frameSize_;
    uint8_t player_;
    bool laidOut_ = false;
};

// The task that carries a player's HP gauge and steps it.
class cFieldHpObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;

    cFieldHpObj(AbilityMode2P* mode, uint8_t player);
    void Update() override;
    [[nodiscard]] cFieldHpDraw* GetDraw() const { return draw_; }

private:
    cFieldHpDraw* draw_;
};

// One garbage piece of a player's pool: its motion state, on the screen current when the pool
// was made. No piece of the skill battle is ever started and none has a look of its own, so it
// draws nothing.
class cOjamaDraw final : public DrawList::Obj {
public:
    cOjamaDraw(TaskBase* owner, uint8_t player);
    void Draw(void* /*context*/) override {}
    // Back at rest and inactive.
    void Reset();
    // Started: active from its rest position.
    void Start();
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] uint8_t GetPlayerIndex() const { return player_; }

private:
    bool active_ = false;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float speed_ = 0.0f;
    uint8_t player_;
};

// A player's garbage pieces: a pool of 20 rows of six that a pending count would start row by
// row. The skill battle never makes a piece pending, so the pool stays idle and draws nothing.
class cOjamaObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;
    static constexpr uint32_t kRows = 20;
    static constexpr uint32_t kPiecesPerRow = 6;

    // The 120 pieces are made with the pool, its children, and end with it.
    cOjamaObj(AbilityMode2P* mode, uint8_t player);
    void Update() override;
    // Nothing pending, no delay, back to the first row, every piece at rest and inactive.
    void Reset();

    [[nodiscard]] uint32_t Pending() const { return pending_; }
    [[nodiscard]] uint32_t ActivePieces() const;
    [[nodiscard]] uint8_t Row() const { return row_; }
    [[nodiscard]] const cOjamaDraw* GetPiece(uint32_t row, uint32_t column) const;

private:
    std::array<std::array<cOjamaDraw*, kPiecesPerRow>, kRows> pieces_{};
    uint32_t pending_ = 0;
    uint32_t delay_ = 0;
    uint16_t serial_ = 0;
    uint8_t player_;
    uint8_t row_ = 0;
};

// The skill battle of a drawn match (the duel and the boss battle): the rules' mode with the
// per-player HP gauges and garbage pieces below the fields. The HUD over the fields is the
// scene's, made at every game start through its part makers.
class AbilityMode2P : public Gumo::GameMode::AbilityMode {
public:
    static constexpr uint32_t kPlayers = 4;
    // Where the gauge frame stands from the field's corner: a blob field's, a four-block field's.
    static constexpr Vec2 kBlobGaugeOffset{-2.0f, 670.0f};
    static constexpr Vec2 kKlotanGaugeOffset{-22.0f, 666.0f};

    AbilityMode2P(Gumo::P2P::cGumo2P& scene, int32_t gameKind);
    ~AbilityMode2P() override;

    // The current drawn skill-battle mode, or null.
    [[nodiscard]] static AbilityMode2P* GetCurrent2P();

    void OnGameStart() override;
    void OnGameEnd() override;
    void SetSpotLight(uint32_t player, bool on, uint32_t frames) override;

    void ResetHpGauge(uint32_t player);
    // The gauge takes the maximum and shows itself full, whatever the current value.
    void InitHpGauge(uint32_t player, int32_t current, int32_t maximum);
    void SetHp(uint32_t player, int32_t value);
    void SetMaxHp(uint32_t player, int32_t value);
    void SetHpGaugeVisible(uint32_t player, bool visible);
    // Index 0 for a blob field, any other index for a four-block field.
    [[nodiscard]] static Vec2 GetHpGaugeOffset(uint32_t index);
    void ResetOjamaPieces(uint32_t player);
    // Makes the player's garbage pieces and HP gauge where it has none yet.
    void CreatePlayerDisplays(uint32_t player);
    void CreateHpGauge(uint32_t player);

    [[nodiscard]] cFieldHpDraw* GetHpGauge(uint32_t player) const;
    [[nodiscard]] cOjamaObj* GetOjamaPieces(uint32_t player) const;
    [[nodiscard]] Gumo::P2P::cGumo2P& GetScene() const { return scene_; }

private:
    std::array<TaskRef, kPlayers> ojama_{};
    std::array<TaskRef, kPlayers> hpGauges_{};
    Gumo::P2P::cGumo2P& scene_;
};

// Fills the drawn skill battle's mode into a match's part makers.
void AddAbilityDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Ability::P2P
