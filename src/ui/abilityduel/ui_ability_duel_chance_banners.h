#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// What the chance-time banners follow of the boss battle: the chance times started and
// finished, and whether the players have lost.
struct ChanceBannerSource {
    uint32_t started = 0;
    uint32_t finished = 0;
    bool playersLost = false;
};

// The chance-time balloon over the player's field as chance time starts (the blob or the
// four-block balloon by player 0's pieces).
class UIAbilityDuelChanceBalloon final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_minnade_boss";
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr int32_t kObjectLayer = 3;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UIAbilityDuelChanceBalloon(qel::fnd::IAllocator* allocator);

    // Only before the object is added.
    void SetKlotan(bool klotan) { klotan_ = klotan; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Follow(const ChanceBannerSource& source);

    [[nodiscard]] rk::ui::LayerController* GetBalloon(uint32_t index) const { return index < 2 ? balloons_[index] : nullptr; }
    [[nodiscard]] uint32_t GetShowings() const { return showings_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* balloons_[2] = {};
    ChanceBannerSource followed_;
    uint32_t showings_ = 0;
    bool klotan_ = false;
};

// The chance-time banner across the middle: in and looping while chance time runs, out when
// it ends or the players have lost.
class UIAbilityDuelChain final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_minnade_boss";
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kStartSound = 134;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UIAbilityDuelChain(qel::fnd::IAllocator* allocator);

    // Only before the object is added: whether player 1 plays four-block pieces.
    void SetOpponentKlotan(bool klotan) { opponentKlotan_ = klotan; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Follow(const ChanceBannerSource& source);

    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] rk::ui::LayerController* GetBanner() const { return banner_; }

private:
    void Leave();

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* banner_ = nullptr;
    ChanceBannerSource followed_;
    bool opponentKlotan_ = false;
    bool shown_ = false;
};

// The running boss battle's record as the banners read it (all zero outside one).
[[nodiscard]] ChanceBannerSource ReadChanceBannerSource();

}  // namespace app::ui
