#pragma once
#include <cstdint>

#include "src/network/network_result.h"
#include "src/overlay/error/error_base.h"
#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
}  // namespace rk::game

namespace app::ui {

class NetworkIndicator;

// The error the internet error screen shows next: set by whoever sends the scene sequence to
// the screen, cleared by the screen when it opens.
void SetErrorInetKind(uint32_t kind, uint32_t detail);
[[nodiscard]] uint32_t GetErrorInetKind();
[[nodiscard]] uint32_t GetErrorInetDetail();

// The internet error screen: shows the error's message, takes the network session down as
// far as the error needs, waits for the player's OK at each step and leaves to the menu the
// error leads back to.
class ErrorInet final : public ErrorBase {
public:
    static constexpr uint32_t kCountdownFrames = 60;
    static constexpr uint32_t kReturnedMenuValue = 4;
    static constexpr uint8_t kIndicatorSetupByte = 98;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ErrorInet(qel::fnd::IAllocator* allocator);
    ~ErrorInet() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void UpdateScreen(float dt) override;
    // One step of the session's teardown for a screen that goes at once; always true.
    [[nodiscard]] bool CanClose() override;

    [[nodiscard]] uint32_t GetScreenState() const { return state_; }
    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] uint32_t GetDetail() const { return detail_; }
    [[nodiscard]] uint32_t GetCountdown() const { return countdown_; }
    [[nodiscard]] NetworkIndicator* GetIndicator() const;

private:
    void StepState();
    void ShowFirstMessage();
    void ChooseReturnScene();
    void LeaveMatchingRoom();
    [[nodiscard]] bool CountDown();
    [[nodiscard]] bool OkAfterWindow() const { return IsOkPressed() && IsWindowAnimationDone(); }

    uint32_t state_ = 0;
    uint32_t kind_ = 0;
    uint32_t detail_ = 0;
    uint32_t countdown_ = 0;
    bool busyAtOpen_ = false;
    uint8_t clubFlag_ = 0;
    bool teardownStarted_ = false;
    rk::game::GameObjectHandle indicator_;
};

// Scene 29: a legacy task that owns one internet error screen, killed with the task.
class ErrorInetTask final : public TaskBase {
public:
    ErrorInetTask(TaskBase* parent, rk::game::GameManager* manager);
    ~ErrorInetTask() override;
    [[nodiscard]] ErrorInet* GetScreen() const;

private:
    rk::game::GameObjectHandle screen_;
};

[[nodiscard]] TaskBase* CreateErrorInetTask(TaskBase* parent, rk::game::GameManager* manager);

// What the online layer calls on a grave report: the kind goes to the error screen and the
// scene sequence unwinds to it.
class ErrorInetSink final : public app::net::INetworkErrorSink {
public:
    void StopAllSound() override;
    [[nodiscard]] int32_t GetNetworkErrorSubKind() const override;
    void ShowNetworkError(int32_t kind, int32_t subKind) override;
};

}  // namespace app::ui
