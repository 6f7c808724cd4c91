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

// What the spectator guide reads of the match and the input; the program's port reads the
// running match scene and the input layer, a test gives its own.
class SpectatorBtnInfoPort {
public:
    virtual ~SpectatorBtnInfoPort() = default;
    // This machine only watches the match.
    [[nodiscard]] virtual bool IsSpectator() const = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    [[nodiscard]] virtual bool IsKeyboardInUse() const = 0;
};

// The button guide of the spectator list over a match of a room with places for spectators:
// a player sees the list button, a spectator also the button to leave. It comes in with the
// game's start and leaves after 31 frames of running play.
class SpectatorBtnInfo final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 112;
    static constexpr const char* kProject = "ui_watching_btn_info";
    static constexpr int32_t kShownFrames = 31;

    enum class State : uint8_t { kHidden = 0, kComingIn = 1, kShown = 2, kGoingOut = 3 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit SpectatorBtnInfo(qel::fnd::IAllocator* allocator);

    void SetPort(const SpectatorBtnInfoPort* port) { port_ = port; }

    // Built hidden, then shown as a game's start shows it.
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Show();
    void Hide();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetCountdown() const { return countdown_; }
    [[nodiscard]] bool IsSpectator() const { return spectator_; }
    [[nodiscard]] int32_t GetGuideMode() const { return guideMode_; }
    [[nodiscard]] bool IsButtonShown() const;
    [[nodiscard]] bool IsListShown() const;

private:
    [[nodiscard]] const SpectatorBtnInfoPort& Port() const;
    void FollowDevice();
    void StepLayerEnds();

    const SpectatorBtnInfoPort* port_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* button_ = nullptr;
    rk::ui::LayerController* list_ = nullptr;
    State state_ = State::kHidden;
    int32_t countdown_ = 0;
    bool spectator_ = false;
    int32_t guideMode_ = -1;
    // Which animation each layer runs, so that its end is told apart.
    bool buttonLeaving_ = false;
    bool listLeaving_ = false;
};

}  // namespace Gumo::P2P
