#pragma once
#include <cstdint>
#include <vector>

#include "src/system/task_base.h"

namespace app::net {

// What the invitation checker needs of the screens above the online layer: the fade, the
// connecting icon, the sounds, the online menu's room rule, the main menu's cursor, the scene
// sequence and the replay channel. The program registers it.
class IInviteCheckerHost {
public:
    virtual ~IInviteCheckerHost() = default;
    virtual void SetFadeColor(uint32_t color) = 0;
    // One step toward normal brightness (or black) over `frames`; true once it is reached.
    virtual bool StepFadeToNormal(uint32_t frames) = 0;
    virtual bool StepFadeToBlack(uint32_t frames) = 0;
    virtual void SendNetworkConnectionOpen() = 0;
    virtual void SendNetworkConnectionClose() = 0;
    [[nodiscard]] virtual bool IsNetworkConnectingIconClosed() const = 0;
    virtual void StopAllSe() = 0;
    [[nodiscard]] virtual int32_t GetOnlineRoomRule() const = 0;
    virtual void SetOnlineRoomRule(int32_t rule) = 0;
    virtual void SetMainMenuEntry(int32_t entry) = 0;
    virtual void PushScene(uint32_t scene) = 0;
    virtual void SetSceneSubState(uint32_t subState) = 0;
    virtual void ChangeSceneUnwind(uint32_t scene) = 0;
    // The replay channel: false when it does not exist.
    [[nodiscard]] virtual bool IsReplayChannelBusy() const = 0;
    // Destroys the replay channel (when it exists) and clears the menus' hold on it.
    virtual void ReleaseReplayChannel() = 0;
};

// Carries one lobby invitation through: waits for the running mode to leave at a safe point,
// brings up a signed-in internet connection, leaves any lobby, checks the league profile,
// joins the invited lobby and lands on the online scene (or falls back to a menu). At most one
// exists at a time.
class NetworkInviteCheckerTask final : public TaskBase {
public:
    static constexpr uint32_t kRequestSize = 16;
    static constexpr uint32_t kSceneMainMenu = 5;
    static constexpr uint32_t kSceneOnlineMenu = 21;
    static constexpr uint32_t kSceneOnlineRoom = 30;

    // Registered by the program; the host must outlive every task.
    static void SetHost(IInviteCheckerHost* host);
    // Makes the current task with its own copy of the request (a u64 lobby id and the
    // inviting friend's u64 platform id); null when one exists already or memory runs out.
    static NetworkInviteCheckerTask* Create(const void* request, uint32_t size);
    [[nodiscard]] static NetworkInviteCheckerTask* GetCurrent();
    [[nodiscard]] static bool IsAccepting();
    static void LeaveCurrentMode(NetworkInviteCheckerTask* task);

    ~NetworkInviteCheckerTask() override;
    void Update() override;

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetReturnScene() const { return returnScene_; }
    [[nodiscard]] int32_t GetRoomRule() const { return roomRule_; }

private:
    NetworkInviteCheckerTask(const void* request, uint32_t size);
    void Connect();
    void Join();
    void Finish();
    void ChangeToReturnScene();

    uint32_t state_ = 0;
    uint32_t returnScene_ = kSceneMainMenu;
    std::vector<uint8_t> request_;
    int32_t roomRule_ = 1;
};

}  // namespace app::net
