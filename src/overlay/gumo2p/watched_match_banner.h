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

namespace Gumo::P2P {

// The banner over a two-player match that says the match is being watched. A match of three
// or more players builds none.
class SpectatorDisp2P final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 92;
    static constexpr const char* kProject = "ui_watching_status_2p";
    static constexpr uint32_t kLayerCount = 3;
    static constexpr int32_t kMaxPlayers = 2;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit SpectatorDisp2P(qel::fnd::IAllocator* allocator);

    // The match's player count, read at set-up; -1 reads the running match's.
    void SetPlayerCount(int32_t count) { playerCount_ = count; }

    // Built hidden with two players or fewer, then shown as a game's restart shows it.
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Show();
    void Hide();

    [[nodiscard]] bool IsBuilt() const { return built_; }
    [[nodiscard]] bool IsShown() const { return shown_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layers_[kLayerCount] = {};
    bool leaving_[kLayerCount] = {};
    int32_t playerCount_ = -1;
    bool built_ = false;
    bool shown_ = false;
};

}  // namespace Gumo::P2P
