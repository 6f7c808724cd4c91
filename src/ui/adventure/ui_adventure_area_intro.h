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

// The banner that names an area the first time the player enters it: it comes in, holds for
// the time it is given and goes.
class UIAdventureAreaIntro final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kWait, kIn, kShowing, kOut };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The name key of an area 0 to 5 ("" for another).
    [[nodiscard]] static const char* AreaNameKey(int32_t area);

    explicit UIAdventureAreaIntro(qel::fnd::IAllocator* allocator);
    ~UIAdventureAreaIntro() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void Show(float seconds, int32_t area);
    // Once the banner has gone the first time, this stays true.
    [[nodiscard]] bool IsFinished() const { return finished_ != 0; }
    [[nodiscard]] bool IsIdle() const { return idle_ != 0; }
    void Step(float seconds);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] float GetRemaining() const { return remaining_; }
    [[nodiscard]] rk::ui::LayerController* GetBanner() const { return banner_; }

private:
    void WriteTexts();

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* banner_ = nullptr;
    State state_ = State::kWait;
    uint8_t started_ = 0;
    uint8_t idle_ = 0;
    uint8_t showRequest_ = 0;
    uint8_t finished_ = 0;
    float remaining_ = 0.0f;
    int32_t area_ = 0;
};

}  // namespace app::ui
