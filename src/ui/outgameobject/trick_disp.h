#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app {

// The message that confirms a special command a player entered: it comes in, stays three
// seconds and goes out. One instance for the whole game, made when the legacy framework runs.
class TrickDisp final : public rk::game::GameObject {
public:
    static constexpr uint8_t kDrawPriority = 110;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr int32_t kShownFrames = 180;
    static constexpr int32_t kNoCommand = -1;
    static constexpr int32_t kCommandCount = 14;
    static constexpr const char* kProject = "ui_info_command";
    enum State : uint32_t { kStateIdle = 0, kStateIn = 1, kStateShown = 2, kStateOut = 3 };

    // Makes the display, adds it to the game manager and holds it; a second call keeps the
    // first.
    static TrickDisp* Create(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator = nullptr);
    // Kills the held display.
    static void Destroy();
    static rk::game::GameObject* CreateObject(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The text key of command message n; empty for any other n.
    [[nodiscard]] static const char* GetCommandKey(int32_t command);

    explicit TrickDisp(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void ShowCommand(int32_t command);

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] int32_t GetPendingCommand() const { return pending_; }
    [[nodiscard]] int32_t GetTimer() const { return timer_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer() const { return layer_; }

private:
    void StartIn();

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
    uint32_t state_ = kStateIdle;
    int32_t pending_ = kNoCommand;
    int32_t timer_ = 0;
};

// The held display, or null.
[[nodiscard]] TrickDisp* GetTrickDisp();

}  // namespace app
