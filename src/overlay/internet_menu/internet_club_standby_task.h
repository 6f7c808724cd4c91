#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "src/overlay/internet_menu/club_standby_flow.h"
#include "src/overlay/internet_menu/club_standby_packets.h"
#include "src/overlay/internet_menu/internet_standby_selector.h"
#include "src/overlay/internet_menu/internet_standby_cheer_panel.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/watching_list_disp.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace rk::ui {
class GOCUICollider;
}
namespace app::net {
class BaseAuthentication;
class MatchingInet_Win;
}

namespace app::ui {

// The club room's waiting room: a panel for each player seat with its member's name, ready
// mark and last greeting, the countdown once the start is agreed, and the room's own records
// (greetings, pings) between the members. A row of buttons, chosen with left and right or the
// pointer: greeting and ready for a player, start for the host and, in a room with spectator
// seats, the host's wait for spectators (the match then starts by itself once every seat is
// taken); cheer for a spectator. A decided button plays its press first and acts when the
// press has ended; greeting and cheer open their selector, whose choice goes to the other
// members and shows here too. Buttons that take no decide now (start without a second member,
// waiting without one) are passed over by the cursor and the pointer. The other keys: the top
// face button invites friends, the left face button opens the members' profiles, the left
// shoulder the host's pop-up to send a member away, the right shoulder the spectator list.
// Back takes a ready back, and otherwise leaves the room for the club select. The start itself
// is the standby flow's; when the host's wait for spectators brought it, every machine says
// so in a notice until the match begins. Each member's panel shows the quality of its
// connection as the room's pings measure it, and a guest whose connection to the host stays
// below the room's minimum level fails. The footer names the keys of the host's row or of a
// member's, and none while a member pop-up or the greeting selector takes them.
class InternetClubStandByTask final : public TopMenuScreen, public ObjFooterTouchListener, private ClubStandbyPacketHost {
public:
    static constexpr uint32_t kMenuId = 34;
    static constexpr int32_t kPanelCount = 4;
    static constexpr int32_t kCheerSlots = 6;

    enum class State : uint8_t { kRoom, kLeaveRoom, kLeaving, kDone };
    // The buttons of the row, by what they do.
    enum class Button : uint8_t { kGreeting = 0, kReady = 1, kStart = 2, kWait = 3, kCheer = 4 };
    static constexpr int32_t kButtonSlots = 4;
    // Who this machine is in the room, which gives the row its buttons.
    enum class LayoutKind : uint8_t { kHost = 0, kHostWithSeats = 1, kGuest = 2, kSpectator = 3 };
    // The pop-ups the face and shoulder buttons open, and the notice that every spectator seat
    // is taken (which the start opens).
    enum class Popup : uint8_t { kNone, kProfile, kRemoveMember, kSpectators, kWatchingFull };
    // The footer's guides: the host's, every other member's, and the plain one while a member
    // pop-up or the greeting selector takes the keys.
    static constexpr int32_t kHostFooterLabel = 34;
    static constexpr int32_t kMemberFooterLabel = 32;
    static constexpr int32_t kPopupFooterLabel = 0;
    static constexpr int32_t kNoFooterLabel = -1;
    // The error a guest's session fails with when its connection stays below the room's
    // minimum level (the network's code for a member the room cannot keep).
    static constexpr int32_t kPoorConnectionError = -20;
    // The hit shapes of the row's buttons, button 0 first.
    static constexpr uint32_t kFirstButtonShape = 2;
    // The hit shape of the balloon that counts a room's spectators; a tap lists them.
    static constexpr uint32_t kSpectatorBalloonShape = kFirstButtonShape + kButtonSlots;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetClubStandByTask(qel::fnd::IAllocator* allocator);
    ~InternetClubStandByTask() override;

    // The room's matching object, which must outlive the screen; by default the running
    // connection's internet matching, looked up each frame.
    void SetMatching(net::MatchingInet_Win* matching) { matchingSource_.Give(matching); }
    // The session's sign-in object the invitations go through, which must outlive the screen;
    // by default the running connection's, looked up on each ask.
    void SetSignIn(net::BaseAuthentication* signIn) {
        givenSignIn_ = signIn;
        signInGiven_ = true;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    // A tapped name of the footer's guide: taken as its key in the next step.
    bool OnFooterButton(uint32_t button) override;
    // The footer's codes of the names the standby's guides show.
    static constexpr uint32_t kFooterBack = 0;
    static constexpr uint32_t kFooterDecide = 1;
    static constexpr uint32_t kFooterProfiles = 11;
    static constexpr uint32_t kFooterInvite = 32;
    static constexpr uint32_t kFooterRemove = 39;
    static constexpr uint32_t kFooterSpectators = 40;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    // The pointer over the row: moving onto an enabled button takes the cursor there (not on a
    // spectator's machine), a tap decides it; a tap on the spectators' balloon lists them.
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const ClubStandbyFlow* GetFlow() const { return flow_.get(); }
    [[nodiscard]] const std::string& GetPanelName(int32_t slot) const { return names_[static_cast<size_t>(slot)]; }
    [[nodiscard]] bool IsPanelReady(int32_t slot) const { return ready_[static_cast<size_t>(slot)]; }
    [[nodiscard]] int32_t GetPanelGreeting(int32_t slot) const override { return greetings_[static_cast<size_t>(slot)]; }
    // The spectators' cheers received.
    [[nodiscard]] const CheerPanel& GetCheers() const { return cheers_; }
    // The button under the cursor, and the open greeting or cheer selector (null for none).
    [[nodiscard]] Button GetCursorButton() const;
    // Whether the button takes the cursor and decide now: the host's start needs a second
    // member, but in the co-op boss battle, which one player may start alone.
    [[nodiscard]] bool IsButtonEnabled(Button button) const;
    [[nodiscard]] InternetStandbySelector* GetSelector() const;
    [[nodiscard]] LayoutKind GetLayoutKind() const;
    [[nodiscard]] int32_t GetButtonCount() const { return ButtonCount(); }
    // The open pop-up and which one it is (null and kNone for none).
    [[nodiscard]] rk::game::GameObject* GetPopup() const { return popup_.Get(); }
    [[nodiscard]] Popup GetPopupKind() const { return popup_.Get() != nullptr ? popupKind_ : Popup::kNone; }
    // This machine's own ready, as its ready button shows it.
    [[nodiscard]] bool IsOwnReady() const { return ownReady_; }
    // The room's wait for spectators, as the host set it.
    [[nodiscard]] bool IsHostWaiting() const;
    // The button whose press is playing, whose action follows when it ends (-1 none).
    [[nodiscard]] int32_t GetPressedButton() const { return pressedButton_; }
    // How often the friends' invitation and a member's profile were asked for (this build has
    // no platform overlay that shows a profile: the request is only counted).
    [[nodiscard]] uint32_t GetInviteRequests() const { return inviteRequests_; }
    [[nodiscard]] uint32_t GetProfileRequests() const { return profileRequests_; }
    // The footer's guide last asked for (kNoFooterLabel before the first).
    [[nodiscard]] int32_t GetFooterLabel() const { return footerLabel_; }
    // The connection icon of a seat's member: 4 best, 1 worst, 0 hidden (no member, this
    // machine's own seat, or not enough pings answered yet).
    [[nodiscard]] int32_t GetPanelSignalLevel(int32_t slot) const { return signalLevels_[static_cast<size_t>(slot)]; }
    // Whether the panel saying the host waits for every spectator seat shows.
    [[nodiscard]] bool IsWaitingPanelShown() const { return waitingShown_; }
    // The text key of the key shown beside the spectators' balloon (null before it is set).
    [[nodiscard]] const char* GetSpectatorListKeyText() const { return listKeyText_; }
    // Frames in a row this guest's connection to the host has been below the room's minimum.
    [[nodiscard]] uint32_t GetPoorConnectionFrames() const { return packets_.GetPoorConnectionFrames(); }

private:
    static void ReceiveStandbyPacket(void* context, int32_t sender, const uint8_t* payload, uint32_t length);
    [[nodiscard]] net::MatchingInet_Win* Matching() const;
    void Attach();
    void Detach();
    void StepRoom(uint32_t pressedSlots);
    void RefreshPanels();
    void ShowCountdown();
    void Leave();
    [[nodiscard]] bool IsSpectator() const;
    [[nodiscard]] int32_t ButtonCount() const;
    [[nodiscard]] Button ButtonAt(int32_t index) const;
    // Bit n for each button of the row that takes a decide now.
    [[nodiscard]] uint32_t EnabledButtonMask() const;
    void RefreshButtons();
    void MoveButtonCursor(int32_t step);
    void MoveCursorOffDisabled();
    [[nodiscard]] net::BaseAuthentication* SignIn() const;
    // The room's spectator seats, as its record holds them (0 without a room).
    [[nodiscard]] uint32_t RoomSpectatorSeats() const;
    [[nodiscard]] bool RoomHasSpectatorSeats() const;
    [[nodiscard]] bool AreSpectatorSeatsFilled() const;
    void StartAsHost();
    void Decide();
    void StepPress();
    void UseButton(Button button);
    void ToggleReady();
    void QueueReadySend();
    void SendHostWaitFlag(bool waiting);
    void StepHostWait();
    void HandleFaceButtons(uint32_t pressedSlots);
    void OpenPopup(Popup kind);
    // The open pop-up's frame; true while one is open (the room takes no keys then).
    bool StepPopup();
    void ClosePopup();
    // Closes the member pop-ups (profiles, removing, spectators), not the notice.
    void CloseMemberPopups();
    void OnStartAgreed();
    void StepWatchingFull();
    void UpdateFooterLabel();
    void RefreshLatencyIcons();
    void StepMinimumConnection();
    void RefreshWaitingPanel();
    void RefreshSpectatorListKey();
    void EnableRoomInput(bool enabled);
    void RefreshSpectatorBalloon();
    void OpenSelector();
    // The open selector's frame; true while it takes the keys.
    bool StepSelector(uint32_t pressedSlots);
    void CloseSelector();

    // What the room's records reach.
    [[nodiscard]] bool IsPlayerSlot(int32_t playerNo) const override;
    [[nodiscard]] bool IsPanelBusy(int32_t /*playerNo*/) const override { return false; }
    [[nodiscard]] bool IsReadyMarkShown(int32_t playerNo) const override;
    void SetReadyMark(int32_t playerNo, bool shown) override;
    [[nodiscard]] bool IsTypeIconShown(int32_t /*playerNo*/) const override { return false; }
    void SetTypeIconShown(int32_t /*playerNo*/, bool /*shown*/) override {}
    void ShowPanelGreeting(int32_t playerNo, int32_t greeting) override;
    void ShowSpectatorCheer(int32_t playerNo, int32_t cheer) override;
    void SendReliable(int32_t playerNo, const StandbyPacket& packet) override;
    void SendReliableToAll(const StandbyPacket& packet) override;
    void SendUnreliableToAllWithSpectators(const StandbyPacket& packet) override;
    [[nodiscard]] uint32_t NowMicroseconds() const override;
    [[nodiscard]] int32_t GetRoundTripOffset() const override { return 0; }
    [[nodiscard]] float GetAverageFrameTime() const override;

    qel::fnd::IAllocator* allocator_;
    State state_ = State::kRoom;
    bool attached_ = false;
    bool ownReady_ = false;
    uint32_t frameCounter_ = 0;
    int32_t shownDigits_ = -2;
    int32_t buttonCursor_ = 1;
    int32_t shownButtons_ = -1;
    int32_t pressedButton_ = -1;
    uint32_t inviteRequests_ = 0;
    uint32_t profileRequests_ = 0;
    bool signInGiven_ = false;
    net::BaseAuthentication* givenSignIn_ = nullptr;
    rk::game::GameObjectHandle selector_;
    rk::game::GameObjectHandle popup_;
    Popup popupKind_ = Popup::kNone;
    // Where the spectator list pop-up reads the room.
    std::unique_ptr<SpectatorListSource> spectatorSource_;
    matching_wait_panel::MatchingSource matchingSource_;
    // The matching object the records and the flow are on.
    net::MatchingInet_Win* attachedTo_ = nullptr;
    std::unique_ptr<ClubStandbyFlow> flow_;
    ClubStandbyPackets packets_{this};
    CheerPanel cheers_{kCheerSlots};
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* time_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    rk::ui::LayerController* spectatorBalloon_ = nullptr;
    rk::ui::LayerController* waitingPanel_ = nullptr;
    int32_t shownSpectators_ = -1;
    int32_t footerLabel_ = kNoFooterLabel;
    // The action slots of footer names tapped since the last step.
    uint32_t footerSlots_ = 0;
    bool wasWaiting_ = false;
    bool waitingShown_ = false;
    int32_t shownListKeyboard_ = -1;
    const char* listKeyText_ = nullptr;
    std::array<bool, kPanelCount> members_{};
    std::array<int32_t, kPanelCount> signalLevels_{};
    std::array<rk::ui::LayerController*, kPanelCount> panels_{};
    std::array<rk::ui::LayerController*, kButtonSlots> buttons_{};
    std::array<std::string, kPanelCount> names_{};
    std::array<bool, kPanelCount> ready_{};
    std::array<int32_t, kPanelCount> greetings_{-1, -1, -1, -1};
};

}  // namespace app::ui
