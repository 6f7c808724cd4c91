#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::tokoton {

// The clock of the endless games beside their lists: one player's timer (the fever time left in
// fever endless, the time of the game otherwise), one per player for two fever players, and one
// shared clock for several players outside fever. Its list starts and stops it, and it leaves
// once every player is done.
class UITokotonUpTimer final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "tokoton_uptimer";
    static constexpr uint8_t kDrawPriority = 66;
    static constexpr uint32_t kObjectLayer = 3;
    static constexpr uint32_t kTimers = 4;
    // The layouts: one player's (0), two players' (1), the shared clock (4).
    static constexpr uint32_t kLayoutShared = 4;

    explicit UITokotonUpTimer(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    // The kind and player count of the list's game, before the timer is added.
    void SetSetup(int32_t gameKind, uint32_t playerCount);
    [[nodiscard]] uint32_t GetLayoutMode() const { return layoutMode_; }
    // The layout layer of a layout mode in a game kind.
    [[nodiscard]] static const char* LayoutLayerName(uint32_t layoutMode, int32_t gameKind);
    void Start() { running_ = true; }
    void Stop() { running_ = false; }
    [[nodiscard]] bool IsReady() const { return layout_ != nullptr; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    enum class State : uint8_t { kWait, kIn, kRun, kOut, kDone };
    [[nodiscard]] State GetState() const { return state_; }

private:
    void RefreshNumbers();
    void SetTimerText(uint32_t timer, const std::string& text);

    int32_t gameKind_ = 11;
    uint32_t playerCount_ = 1;
    uint32_t layoutMode_ = 0;
    bool running_ = false;
    State state_ = State::kWait;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layout_ = nullptr;
    std::array<std::string, kTimers> shown_{};
};

}  // namespace app::ui::tokoton
