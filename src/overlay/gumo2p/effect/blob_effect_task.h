#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;
struct CellRect;

// The glow over a group as it vanishes: it grows to a size by the group's size, then fades.
class GumoEraseEffTask final : public EffectTask {
public:
    static constexpr uint32_t kMaxGroup = 7;
    static constexpr uint8_t kPriority = 78;

    GumoEraseEffTask(Field2PBase* display, Vec2 cell, uint32_t groupSize, ResTex* texture);
    // A glow made ahead of play, parked with its sprite hidden, for the manager to restart.
    [[nodiscard]] static GumoEraseEffTask* MakeParkedGlow(Field2PBase* display, ResTex* texture);
    // A parked glow grows again over another group, drawn where a new glow would.
    void Restart(Vec2 cell, uint32_t groupSize, ResTex* texture);
    // One frame; true when the glow has faded out.
    bool Step(float speed) override;
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] float GetMaxScale() const;
    [[nodiscard]] float GetAlpha() const { return alpha_; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

protected:
    void Park() override;

private:
    void Start(Vec2 cell, ResTex* texture);

    Field2PBase* display_;
    Sprite* sprite_ = nullptr;
    float scale_ = 0.0f;
    Vec2 displayScale_;
    uint32_t groupSize_;
    float alpha_ = 255.0f;
};

// A piece of a popped blob: it waits its delay, jumps out, falls and shrinks; its end lowers the
// manager's count of live bursts of the player. A parked piece counts down when the manager next
// counts its timers, where a piece that ends counts down as it is deleted at the frame's end.
class GumoHajikeEffTask final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 73;
    static constexpr float kLifeFrames = 20.0f;

    GumoHajikeEffTask(Field2PBase* display, uint8_t player, float delay);
    ~GumoHajikeEffTask() override;
    // A piece made ahead of play with its hidden sprite, parked and counted for nothing, for
    // the manager to restart at a pop.
    [[nodiscard]] static GumoHajikeEffTask* MakeParkedPiece(Field2PBase* display, uint8_t player, ResTex* texture);
    // A parked piece waits a new delay as a new piece does, and steps where a new piece would
    // among the other effects; Setup follows as for a new one.
    void Restart(float delay);
    // The sprite of a restarted piece is made anew in place and draws where a new one would.
    void Setup(Vec2 position, ResTex* texture, const CellRect& cell, bool mirror);
    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

protected:
    void Park() override;

private:
    Field2PBase* display_;
    bool countedDown_ = false;
    uint32_t phase_ = 0;
    float clock_;
    uint8_t player_;
    Sprite* sprite_ = nullptr;
    Vec2 position_;
    Vec2 velocity_;
    float gravity_ = 0.0f;
    float scale_ = 0.5f;
    Vec2 displayScale_;
    float depth_ = 0.0f;
    float depthChange_ = 0.0f;
};

// The afterimage of a blob that falls several rows at once: half-cell pieces of it that slide
// down to the landing cell and fade from the bottom up.
class GumoFallEffDraw final : public DrawList::Obj {
public:
    static constexpr uint32_t kRecords = 38;
    static constexpr uint8_t kPriority = 54;

    struct Streak {
        uint8_t frames = 0;
        uint8_t alpha = 0;
        float speed = 0.0f;
        float offset = 0.0f;
        float baseY = 0.0f;
    };

    GumoFallEffDraw(TaskBase* owner, Field2PBase* display, uint32_t kind, Vec2 cell, int32_t topRow, uint8_t frames);
    // Starts the streak over for another fall, as a new one would start.
    void Renew(uint32_t kind, Vec2 cell, int32_t topRow, uint8_t frames);
    void Draw(void* context) override;
    [[nodiscard]] bool IsActive() const { return active_ != 0; }
    [[nodiscard]] uint32_t GetStreakCount() const;
    [[nodiscard]] const Streak& GetStreak(uint32_t i) const { return streaks_[i < kRecords ? i : 0]; }
    // The entry of the normal cell table a blob kind's streak pieces are cut from: the kind's
    // afterimage cell, kept inside the table.
    [[nodiscard]] static uint32_t GetStreakCell(uint32_t kind);

private:
    void Build(Vec2 cell, int32_t topRow, uint8_t frames);

    std::array<Streak, kRecords> streaks_{};
    Field2PBase* display_;
    uint32_t kind_;
    uint8_t active_ = 1;
    float columnX_ = 0.0f;
};

// Owns a fall streak; it ends when the streak is over or the player's next fall replaces it.
// A streak about to be replaced can be renewed for the next fall instead, so that falling
// parts do not make a task, a draw object and a renderable every frame; one its manager keeps
// parks hidden instead of ending, for a later fall to restart.
class GumoFallEffTask final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;

    GumoFallEffTask(Field2PBase* display, uint8_t player, uint32_t startTick, uint32_t kind, Vec2 cell, int32_t topRow,
                    uint8_t frames);
    void Update() override;
    // The streak of a later fall of the same player on the same display; false (nothing
    // changed) for another display or a task without its draw object.
    bool Renew(Field2PBase* display, uint32_t startTick, uint32_t kind, Vec2 cell, int32_t topRow, uint8_t frames);
    // A parked streak renewed and shown again, drawing where a new streak would; false as Renew.
    bool Restart(Field2PBase* display, uint32_t startTick, uint32_t kind, Vec2 cell, int32_t topRow, uint8_t frames);
    // From now on the task parks when it would end.
    void KeepForReuse() { keptForReuse_ = true; }
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] GumoFallEffDraw* GetDraw() const { return draw_; }
    [[nodiscard]] uint32_t GetStartTick() const { return startTick_; }
    // Whether the task ends at its next step: its streak is over, or the player's fall word
    // has moved on from the fall it shows.
    [[nodiscard]] bool IsEnding(uint32_t playerWord) const;

private:
    Field2PBase* display_;
    GumoFallEffDraw* draw_ = nullptr;
    uint8_t player_;
    uint32_t startTick_;
    bool keptForReuse_ = false;
    bool parked_ = false;
};

}  // namespace Gumo::P2P
