#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The boss battle's chance-time countdown over the middle of the screen: it comes in when
// chance time starts, counts the whole seconds left, turns red with a tick under ten seconds
// and goes when chance time ends. It follows the boss battle's record of what its displays
// show.
class UIAbilityDuelChanceTimer final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "tokoton_uptimer";
    static constexpr uint8_t kDrawPriority = 66;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr int32_t kDangerBelow = 10;
    static constexpr uint32_t kTickSound = 20;
    static constexpr uint32_t kLastTickSound = 21;
    static constexpr int32_t kNoCount = 0x7FFFFFFF;
    static constexpr int32_t kNoSound = -1;

    // What a new count changes: whether it shows at all, whether it is in danger, whether the
    // digits turn red now, and the match sound entry it ticks with (kNoSound none).
    struct CountStep {
        bool changed = false;
        bool danger = false;
        bool turnsRed = false;
        int32_t sound = kNoSound;
    };
    [[nodiscard]] static CountStep StepCount(int32_t shown, int32_t count, bool red);

    // What the display follows: the chance times started and finished, the seconds shown.
    struct Source {
        uint32_t started = 0;
        uint32_t finished = 0;
        int32_t seconds = -1;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelChanceTimer(qel::fnd::IAllocator* allocator);

    // Only before the object is added: whether player 0 plays four-block pieces.
    void SetKlotan(bool klotan) { klotan_ = klotan; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One look at the boss battle's record.
    void Follow(const Source& source);

    void Start(int32_t count);
    void SetCount(int32_t count);
    void PlayOut(bool jump);

    [[nodiscard]] int32_t GetShownCount() const { return shown_; }
    [[nodiscard]] bool IsRed() const { return red_; }
    [[nodiscard]] uint32_t GetTicks() const { return ticks_; }
    [[nodiscard]] rk::ui::LayerController* GetTimerLayer() const { return timer_; }
    [[nodiscard]] rk::ui::LayerController* GetDigitsLayer() const { return digits_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* timer_ = nullptr;
    rk::ui::LayerController* digits_ = nullptr;
    const char* digitsCast_ = "timer_gumo";
    Source followed_;
    int32_t shown_ = kNoCount;
    uint32_t ticks_ = 0;
    bool red_ = false;
    bool klotan_ = false;
    bool started_ = false;
};

}  // namespace app::ui
