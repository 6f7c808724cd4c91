#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "src/app/computer_match.h"
#include "src/app/frame_pacer.h"
#include "src/app/online_match_options.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/overlay/error/error_inet.h"

namespace app::net {
class HubPlatform;
class NetworkManager;
class RelayPort;
}  // namespace app::net

namespace app {

// The screens an invitation passes through, for a program without them: fades end at once,
// the connecting icon (where the program made one) shows while the network connects, the
// online menu's room rule is kept, and the scene the invitation lands on is remembered for
// the program to act on.
class HeadlessInviteScreens final : public net::IInviteCheckerHost {
public:
    void SetFadeColor(uint32_t) override {}
    bool StepFadeToNormal(uint32_t) override { return true; }
    bool StepFadeToBlack(uint32_t) override { return true; }
    void SendNetworkConnectionOpen() override;
    void SendNetworkConnectionClose() override;
    [[nodiscard]] bool IsNetworkConnectingIconClosed() const override;
    void StopAllSe() override {}
    [[nodiscard]] int32_t GetOnlineRoomRule() const override { return roomRule_; }
    void SetOnlineRoomRule(int32_t rule) override { roomRule_ = rule; }
    void SetMainMenuEntry(int32_t) override {}
    void PushScene(uint32_t) override {}
    void SetSceneSubState(uint32_t) override {}
    void ChangeSceneUnwind(uint32_t scene) override { scene_ = scene; }
    [[nodiscard]] bool IsReplayChannelBusy() const override;
    void ReleaseReplayChannel() override;

    // The scene the invitation ended on; 0 while it runs.
    [[nodiscard]] uint32_t GetScene() const { return scene_; }

private:
    int32_t roomRule_ = 0;
    uint32_t scene_ = 0;
};

// What ended an online match, in words a player reads, with the connection's code and level
// after it for a bug report. `hubAnswering` tells a silent hub from a silent peer.
[[nodiscard]] std::string DescribeOnlineError(int32_t code, int32_t level, bool hubAnswering);

// One blob match against another copy of the program through a hub: the host makes a
// two-player lobby and prints its id; the guest is handed that id as an invitation, which the
// invitation check carries into the lobby. Once both are in the room and the relay reaches
// both, each machine's computer plays its seat in lockstep, and the match ends the run as
// the computer match does. Any failure ends the run with 1 and a message.
class OnlineMatch {
public:
    // Frames the room may take to fill and connect before the run gives up.
    static constexpr uint32_t kMeetingFrameLimit = 60 * 60;

    OnlineMatch(const ComputerMatchOptions& match, const OnlineMatchOptions& online, std::string hubAddress,
                uint64_t userId, std::string userName, bool headless);
    ~OnlineMatch();
    OnlineMatch(const OnlineMatch&) = delete;
    OnlineMatch& operator=(const OnlineMatch&) = delete;

    // The score check key of the session (16 hexadecimal digits, already checked; empty: none).
    void SetScoreCheckKey(std::string key) { scoreCheckKey_ = std::move(key); }
    // The save folder that keeps the user's hub secret, and how long the hub may stay silent
    // before the match ends.
    void SetHubAccess(std::string secretFolder, uint32_t hubTimeoutSeconds) {
        secretFolder_ = std::move(secretFolder);
        hubTimeoutSeconds_ = hubTimeoutSeconds;
    }

    // Once a frame, before the legacy task frame runs.
    void Frame();
    [[nodiscard]] bool HasBegun() const { return state_ != State::kStart; }
    [[nodiscard]] bool IsDone() const { return state_ == State::kDone; }
    // The connection's manager once the hub has signed the user in; null before and after.
    [[nodiscard]] net::NetworkManager* GetNetworkManager() const;

private:
    enum class State : uint8_t { kStart, kSignIn, kCreateRoom, kInvited, kInRoom, kConnecting, kPlaying, kDone };

    void Start();
    void SignIn();
    void CreateRoom();
    void FollowInvitation();
    void WaitForGuest();
    void WaitForRelay();
    void Fail(const std::string& why);
    [[nodiscard]] bool ErrorReported();

    ComputerMatchOptions matchOptions_;
    OnlineMatchOptions onlineOptions_;
    std::string hubAddress_;
    uint64_t userId_;
    std::string userName_;
    std::string scoreCheckKey_;
    std::string secretFolder_;
    uint32_t hubTimeoutSeconds_ = 10;
    bool headless_;
    State state_ = State::kStart;
    uint32_t meetingFrames_ = 0;
    // A headless run paints nothing, so nothing holds its frames to the display's rate; the
    // meeting counts its time in frames, which must take real time.
    FramePacer meetingPacer_;
    bool signInAsked_ = false;
    bool roomAsked_ = false;
    HeadlessInviteScreens screens_;
    // Grave reports of the connection go to the internet error screen, as in every screen
    // of the program; declared before the platform, so that it outlives the manager.
    ui::ErrorInetSink errorSink_;
    std::unique_ptr<net::HubPlatform> platform_;
    std::unique_ptr<net::RelayPort> port_;
    // Declared after the port it plays through, so that it goes first.
    std::unique_ptr<ComputerMatch> match_;
};

}  // namespace app
