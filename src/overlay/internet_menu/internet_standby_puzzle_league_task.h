#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "src/network/matching/base_matching.h"
#include "src/overlay/internet_menu/league_standby_packets.h"
#include "src/overlay/internet_menu/league_standby_players.h"
#include "src/overlay/internet_menu/internet_standby_greeting.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::net {
class MatchingInet_Win;
}

namespace app::ui {

// The league room's waiting room, where the two players of a rated match meet before every
// match: both players' cards, a greeting button and a ready button, the 30-second ready
// countdown once both are in (whoever is not ready when it runs out is made ready), the
// promotion or demotion a match brought, and the start once both are ready. Player 0 (the
// room's host) drives the start: it begins the rated match, shows the class changes and sends
// the start; player 1 follows the start and acknowledges it. Back takes a ready mark back, or
// leaves the room while not ready.
class InternetStandbyPuzzleLeagueTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 33;
    static constexpr uint32_t kMatchMenuId = 18;
    static constexpr int32_t kPlayerCount = league_standby::kPlayerCount;
    static constexpr int32_t kReadyCountdown = league_standby::kLongestTime;
    // The start's countdown: long enough to read a class change, else a short hidden one.
    static constexpr int32_t kResultCountdown = 5;
    static constexpr int32_t kPlainStartCountdown = 3;
    static constexpr uint32_t kGreetingFrames = 300;
    static constexpr uint32_t kResendFrames = 60;
    static constexpr uint32_t kTimeoutFrames = 1800;
    static constexpr int32_t kGreetingButton = 0;
    static constexpr int32_t kReadyButton = 1;
    static constexpr uint32_t kButtonCount = 2;

    enum class State : uint8_t {
        kFirstSync = 1,
        kStandby = 2,
        kStartReceived = 3,
        kStarting = 5,
        kClosed = 6,
        kLaunching = 7,
        kLeaving = 8,
        kDone = 9,
    };
    // The ready countdown: waiting for two members, for their cards, running, run out.
    enum class Countdown : uint8_t { kWaitingForMembers, kWaitingForPanels, kRunning, kRanOut };

    // The hit shapes of the greeting and the ready button.
    static constexpr uint32_t kFirstButtonShape = 2;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetStandbyPuzzleLeagueTask(qel::fnd::IAllocator* allocator);
    ~InternetStandbyPuzzleLeagueTask() override;

    // The room's matching object, which must outlive the screen; by default the running
    // connection's internet matching.
    void SetMatching(net::MatchingInet_Win* matching) { matchingSource_.Give(matching); }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    // The pointer over the two buttons: moving onto the other button takes the cursor there, a
    // tap decides the button under it; the keys' limits hold (no ready change once the
    // countdown has blocked the input).
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    // The greeting the local player chose in the greeting selector: shown on its card and
    // sent to the opponent. The selector calls it with its result; out of range does nothing.
    void ChooseGreeting(int32_t greeting);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Countdown GetCountdown() const { return countdownStep_; }
    [[nodiscard]] bool IsTimeRunning() const { return countdown_.IsRunning(); }
    [[nodiscard]] int32_t GetTime() const { return countdown_.GetTime(); }
    [[nodiscard]] int32_t GetLocalPlayer() const { return localPlayer_; }
    [[nodiscard]] bool IsLocalReady() const { return localReady_; }
    [[nodiscard]] int32_t GetButtonCursor() const { return buttonCursor_; }
    [[nodiscard]] bool IsPresent(int32_t player) const { return present_[Slot(player)]; }
    [[nodiscard]] bool IsReadyMarkShown(int32_t player) const { return readyMark_[Slot(player)]; }
    [[nodiscard]] int32_t GetGreeting(int32_t player) const { return greeting_[Slot(player)]; }
    [[nodiscard]] int32_t GetLeagueType(int32_t player) const { return leagueType_[Slot(player)]; }
    [[nodiscard]] LeagueClassChange GetClassChange(int32_t player) const { return classChange_[Slot(player)]; }
    [[nodiscard]] const LeagueStandbyPlayer& GetPlayer(int32_t player) const { return players_[Slot(player)]; }
    // How often the greeting button asked for the greeting selector, and the open one (null
    // for none).
    [[nodiscard]] uint32_t GetGreetingSelectorRequests() const { return greetingSelectorRequests_; }
    // The card's character: the picture it shows ("" before one was found) and whether it
    // shows, which a character's greeting takes its place from.
    [[nodiscard]] const std::string& GetCharacterPicture(int32_t player) const { return shownCharacter_[Slot(player)]; }
    [[nodiscard]] bool IsCharacterShown(int32_t player) const;
    [[nodiscard]] InternetStandbyGreeting* GetGreetingSelector() const;

private:
    static constexpr uint32_t kSetupSynced = 0x1;
    static constexpr uint32_t kSetupEntered = 0x2;

    struct DeferredMemberEvent {
        bool stored = false;
        int32_t event = 0;
        int32_t player = 0;
        net::UserRecord record{};
    };

    [[nodiscard]] static size_t Slot(int32_t player) { return player == 1 ? 1 : 0; }
    static void ReceiveRecord(void* context, int32_t sender, const uint8_t* payload, uint32_t length);
    static void ReceiveMemberEvent(int32_t event, int32_t player, const net::UserRecord* record, void* context);
    [[nodiscard]] net::MatchingInet_Win* Matching() const;
    void Attach();
    void Detach();
    [[nodiscard]] bool IsMatchingIdle() const;
    [[nodiscard]] int32_t MemberCount() const;

    void MakeLayout();
    void UpdateTimers();
    void UpdateGreetingTimers();
    void UpdateTransitions();
    void StepState(uint32_t pressedSlots);
    void StepFirstSync();
    void StepStandby();
    void StepCountdown();
    void StepStartReceived();
    void StepStarting();
    void StepLaunching();
    void ResendState();
    void CountTimeout();

    void HandleInput(uint32_t pressedSlots);
    void MoveButtonCursor();
    void Decide();
    void Cancel();
    // Out of the room and back to the league screen.
    void LeaveStandby();
    // The greeting button opens the greeting selector; while it is open it takes the keys,
    // and its choice goes to the opponent and onto the local card.
    void OpenGreetingSelector();
    bool StepGreetingSelector(uint32_t pressedSlots);
    void CloseGreetingSelector();

    void OnCommandRecord(int32_t sender, const uint8_t* payload, uint32_t length);
    void OnMemberEvent(int32_t event, int32_t player, const net::UserRecord& record);
    void ApplyMemberEvent(int32_t event, int32_t player, const net::UserRecord& record);
    void RefreshPlayers();
    void SetPlayerEntry(int32_t player, const net::UserRecord* record);
    void SetPresent(int32_t player, bool present);

    void Send(const LeagueStandbyRecord& record);
    void SetLocalReady(bool ready);
    // The mark of a player, the local player's ready state with it.
    void ShowReadyMark(int32_t player, bool shown);
    // The mark alone.
    void SetReadyMarkShown(int32_t player, bool shown);
    void ShowLeagueType(int32_t player, int32_t type);
    void ShowGreeting(int32_t player, int32_t greeting);
    void HideGreeting(int32_t player);
    void SetTimeDisplay(bool show, int32_t time, bool blockInput);
    void ShowTime();
    void HideTime();
    [[nodiscard]] bool BeginMatch();
    [[nodiscard]] bool ShowLeagueResults();
    void ShowGradeChange(int32_t player, bool promoted);
    // One side of a grade panel: the badge of the class's division shown with its words, the
    // other six hidden and emptied.
    void ShowGradeSide(int32_t player, const char* side, uint8_t leagueClass, const char* key, const char* variable);
    void TakeGradePanelsOut();
    void ShowGreetingPicture(int32_t player, int32_t greeting);
    void ShowCharacterPicture(int32_t player);
    void ShowCharacterCast(int32_t player);
    void ReturnToStandby();
    void PlayStandbyTransition(bool in);
    void OnExitTransitionEnded();
    void FillPlayerPanel(int32_t player);
    void RefreshButtons();
    void EnableInput(bool enabled);

    State state_ = State::kFirstSync;
    Countdown countdownStep_ = Countdown::kWaitingForMembers;
    LeagueStandbyCountdown countdown_;
    matching_wait_panel::MatchingSource matchingSource_;
    net::MatchingInet_Win* attachedTo_ = nullptr;
    std::array<LeagueStandbyPlayer, kPlayerCount> players_{};
    std::array<bool, kPlayerCount> present_{true, false};
    std::array<bool, kPlayerCount> readyMark_{};
    std::array<int32_t, kPlayerCount> greeting_{-1, -1};
    std::array<uint32_t, kPlayerCount> greetingTimer_{};
    std::array<int32_t, kPlayerCount> leagueType_{-1, -1};
    std::array<LeagueClassChange, kPlayerCount> classChange_{};
    std::array<std::string, kPlayerCount> shownCharacter_{};
    DeferredMemberEvent deferred_;
    bool deferEvents_ = true;
    int32_t localPlayer_ = 0;
    int32_t buttonCursor_ = kReadyButton;
    uint32_t setupFlags_ = 0;
    uint32_t frameCounter_ = 0;
    uint32_t timeoutFrames_ = 0;
    uint32_t greetingSelectorRequests_ = 0;
    bool localReady_ = false;
    bool sendPending_ = false;
    bool startMatch_ = false;
    bool started_ = false;
    bool startingFirstFrame_ = false;
    bool reopenPending_ = false;
    bool timeoutCounting_ = false;
    bool blockInput_ = false;
    bool exitPending_ = false;
    bool inputEnabled_ = false;

    qel::fnd::IAllocator* allocator_;
    rk::game::GameObjectHandle greetingSelector_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kPlayerCount> panels_{};
    std::array<rk::ui::LayerController*, kPlayerCount> greetingBalloons_{};
    std::array<rk::ui::LayerController*, kPlayerCount> gradePanels_{};
    std::array<rk::ui::LayerController*, kPlayerCount> leagueTypePanels_{};
    rk::ui::LayerController* banner_ = nullptr;
    rk::ui::LayerController* vsPanel_ = nullptr;
    rk::ui::LayerController* time_ = nullptr;
    rk::ui::LayerController* buttonBar_ = nullptr;
};

}  // namespace app::ui
