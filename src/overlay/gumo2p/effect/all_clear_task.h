#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// The all-clear lettering over a field: it pops up, throws its stars, settles, then squashes
// flat and fades. Its clock is the match's speed times the player's field speed.
class AllClearFontTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kPriority = 47;

    AllClearFontTask(TaskBase* player, Field2PBase* display, ResTex* texture);
    // A lettering of another rule set's manager: drawn at its own priority.
    AllClearFontTask(TaskBase* player, Field2PBase* display, ResTex* texture, uint8_t priority);
    void Update() override;
    // One frame at the notice's clock; true when it is over.
    virtual bool Step(float dt);
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] Vec2 GetScale() const { return {scaleX_, scaleY_}; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

protected:
    void ApplyToSprite();
    // The stars thrown from the lettering's place as it settles, a priority below it.
    virtual void ThrowStars(Vec2 position, uint8_t priority);

    TaskBase* player_;
    Field2PBase* display_;
    Sprite* sprite_ = nullptr;
    uint32_t phase_ = 0;
    float timer_ = 0.0f;
    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
    float alpha_ = 255.0f;
    Vec2 layoutScale_{1.0f, 1.0f};
};

// The classic all-clear lettering: it slides up from below the screen, waits while the field
// still shows its all-clear, throws its stars, then flips away upwards.
class AllClearFontClassicTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kPriority = 47;
    // How far down the field the lettering comes to rest, in field heights.
    static constexpr float kFieldDrop = 0.21527778f;

    AllClearFontClassicTask(TaskBase* player, Field2PBase* display, ResTex* texture);
    void Update() override;
    // From now on the lettering parks hidden when it is over instead of ending.
    void KeepForReuse() { keptForReuse_ = true; }
    // A lettering made ahead of its first all-clear: kept for reuse and parked, hidden.
    void ParkUnused();
    // A parked lettering shows another all-clear, as a new one would: it steps where a new
    // task would and its sprite draws where a new one would.
    void Restart(ResTex* texture);
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] TaskBase* GetParentTask() const { return player_; }
    // One frame at the notice's clock; true when it is over.
    virtual bool Step(float dt);
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] float GetOffset() const { return offset_; }
    [[nodiscard]] Vec2 GetPosition() const { return position_; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

protected:
    // The scale the lettering is drawn at besides its own: the display's layout scale.
    [[nodiscard]] virtual Vec2 LayoutScale() const;
    [[nodiscard]] bool FieldStillShowsClear() const;

    TaskBase* player_;
    Field2PBase* display_;
    Sprite* sprite_ = nullptr;
    uint32_t phase_ = 0;
    float timer_ = 0.0f;
    float riseSpeed_ = 0.0f;
    uint16_t flip_ = 0;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Vec2 position_;
    float startOffset_ = 0.0f;
    float offset_ = 0.0f;

private:
    // Where the lettering starts: below the screen, sliding up to its place over the field.
    void SetStart();
    void Park();

    bool keptForReuse_ = false;
    bool parked_ = false;
};

// A twinkling star thrown by an all-clear: it waits, fades in, drifts aside, then shrinks away.
class AllClearFontStarTask final : public EffectTask {
public:
    static constexpr uint32_t kStars = 5;
    // Where a star starts from the lettering, how long it waits before fading in and how long
    // it drifts before shrinking, in frames.
    struct Throw {
        int16_t dx;
        int16_t dy;
        int16_t delay;
        int16_t hold;
    };

    AllClearFontStarTask(TaskBase* player, Field2PBase* display, ResTex* texture, Vec2 position, uint8_t priority,
                         uint32_t star);
    // A star thrown exactly as told, with no scatter of its own.
    AllClearFontStarTask(TaskBase* player, ResTex* texture, Vec2 position, uint8_t priority, uint32_t star,
                         const Throw& thrown);
    bool Step(float speed) override;

    [[nodiscard]] Vec2 GetPosition() const { return position_; }

private:
    void Start(ResTex* texture, uint8_t priority, uint32_t star);

    uint32_t phase_ = 0;
    float moveTime_;
    float delay_;
    float timer_ = 0.0f;
    float alpha_ = 255.0f;
    float scale_ = 1.0f;
    Vec2 position_;
    Vec2 velocity_;
    Sprite* sprite_ = nullptr;
};

// The five stars of an all-clear around a point.
void ThrowAllClearStars(TaskBase* player, Field2PBase* display, Vec2 position, uint8_t priority);

}  // namespace Gumo::P2P
