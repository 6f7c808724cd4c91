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

// What the leaver reads of the watched match and the input, and how it ends the match. The
// program's port reads the running match scene and the input layer; a test gives its own.
class SpectatorLeaverPort {
public:
    virtual ~SpectatorLeaverPort() = default;
    // Play is running and no pause menu is open: only then does holding count.
    [[nodiscard]] virtual bool CanHold() const = 0;
    // Cancel on the pad or Escape on the keyboard is held.
    [[nodiscard]] virtual bool IsLeaveHeld() const = 0;
    // The keyboard or the mouse is the device in use.
    [[nodiscard]] virtual bool IsKeyboardInUse() const = 0;
    // Ends the watched match at once; false without a match to end.
    virtual bool EndMatch() const = 0;
};

// Lets a spectator leave a watched match by holding cancel until a ring fills: a tap shows the
// ring and lets it drain again, a full ring ends the match once.
class SpectatorLeaver final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 110;
    static constexpr const char* kProject = "ui_watching_exit";
    static constexpr float kFull = 100.0f;
    // A full ring in 75 frames of holding; an empty one in 38 of letting go.
    static constexpr float kFillPerFrame = 1.3333334f;
    static constexpr float kDrainPerFrame = 2.6666667f;
    // The ring's animation frame per unit of fill: a full ring is frame 75.
    static constexpr float kRingFramesPerFill = 0.75f;

    enum class State : uint8_t { kHidden = 0, kComingIn = 1, kGoingOut = 2, kFilling = 3, kLeaving = 4 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit SpectatorLeaver(qel::fnd::IAllocator* allocator);

    // Reads this port instead of the program's (it must outlive the object); before adding.
    void SetPort(const SpectatorLeaverPort* port) { port_ = port; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] float GetFill() const { return fill_; }
    [[nodiscard]] bool IsHolding() const { return holding_; }
    [[nodiscard]] bool HasRequestedLeave() const { return leaveRequested_; }
    [[nodiscard]] int32_t GetGuideMode() const { return guideMode_; }
    [[nodiscard]] rk::ui::LayerController* GetExitLayer() const { return exit_; }

private:
    [[nodiscard]] const SpectatorLeaverPort& Port() const;
    void ReadHolding();
    void StepFill();
    void StepState();

    const SpectatorLeaverPort* port_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* exit_ = nullptr;
    State state_ = State::kHidden;
    bool leaveRequested_ = false;
    bool holding_ = false;
    float fill_ = 0.0f;
    int32_t guideMode_ = -1;
};

}  // namespace Gumo::P2P
