#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/internet_menu/matching_command_request.h"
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
class BaseAuthentication;
}

namespace app::ui {

// The first screen of online play: seven panels (puzzle league, clubs, the broadcast replays,
// friends, player data, rankings, club select) over the menu background, with the chosen
// panel's help line below. Deciding a panel hands its screen id to the main-menu sequence;
// a panel whose screen is not built yet shows the "not ready" notice and comes back; the
// friends panel, whose platform overlay does not exist here, says in a window how friends
// meet through the hub. Before the panels take input the connect
// pop-up starts the internet session and signs in, unless one runs already; a connection that
// fails leaves for the main menu. Back asks whether to leave for the main menu, which ends the
// session. Which panel
// was chosen last and which way the menu was left survive in the online menu state.
class ObjInternetMenu final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 17;
    static constexpr int32_t kItemCount = 7;
    static constexpr int32_t kFriendsItem = 3;
    // No screen of the sequence: the item opens an overlay of the platform's.
    static constexpr uint32_t kNoMenuId = 0;

    // One item: its layer, its help line, the room rule deciding it sets (0 none) and the
    // screen it opens, and its neighbours.
    struct Item {
        const char* layer;
        const char* helpKey;
        int32_t roomRule;
        uint32_t menuId;
        int8_t up;
        int8_t down;
        int8_t left;
        int8_t right;
    };
    enum class State : uint8_t {
        kOpening, kSelection, kPressing, kNotice, kLeaveQuestion, kLeaving, kIdle,
        // Before the panels take input: the internet session starts and the player signs in,
        // then chooses a home region once, reads the tutorial once, or is told the connection
        // failed.
        kConnecting, kHomeRegion, kTutorial, kConnectionError,
        // The clubs and the friends overlay first have the sign-in object send a command;
        // a penalty the sign-in took for an interrupted league match is told before the
        // panels take input.
        kCommandRequest, kPenaltyNotice,
        // The friends panel: there is no platform overlay of friends here, so a window says
        // how friends meet through the hub; the panels take input again once it has closed.
        kFriendsNote,
    };
    static constexpr const char* kFriendsNoteKey = "internet_friends_hub";
    // The first profile word's mark that the online tutorial has been shown.
    static constexpr uint32_t kTutorialProfileWord = 3;
    static constexpr uint8_t kTutorialProfileBit = 0x10;
    static constexpr const char* kTutorialKey = "internet_tutorial";
    static constexpr const char* kConnectionErrorKey = "online_service_error";
    static constexpr int32_t kLeagueCount = 4;
    // The penalty notice of each league: puzzle, blob, four-block, skill.
    [[nodiscard]] static const char* GetPenaltyNoticeKey(int32_t league);
    // Whether deciding the item first has the sign-in object send a command.
    [[nodiscard]] static bool ItemSendsCommand(int32_t item);

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    [[nodiscard]] static const Item& GetItem(int32_t index);
    // The screen deciding an item asks for, as the screens of this build stand.
    [[nodiscard]] static uint32_t GetItemMenuId(int32_t index);

    explicit ObjInternetMenu(qel::fnd::IAllocator* allocator);
    ~ObjInternetMenu() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;
    // The session's sign-in object, which must outlive the screen; by default the running
    // connection's, looked up on each ask.
    void SetSignIn(net::BaseAuthentication* signIn) {
        givenSignIn_ = signIn;
        signInGiven_ = true;
    }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    // The item whose help line shows.
    [[nodiscard]] int32_t GetHelpItem() const { return helpItem_; }
    // The animation an item's layer plays now ("" before it played one).
    [[nodiscard]] const char* GetItemAnimation(int32_t index) const;
    // Set by back until an item is decided.
    [[nodiscard]] bool IsLeaving() const { return leave_ != 0; }
    // The question back asks; null before the first back.
    [[nodiscard]] class InternetMenuPopupDisconnectMainMenu* GetLeavePopup() const;
    // The pop-up that starts the internet session; null once it has closed.
    [[nodiscard]] class InternetMenuPopupConnectInternet* GetConnectPopup() const;
    [[nodiscard]] class InternetMenuPopupHomeTown* GetHomeTownPopup() const;
    // The tutorial or the connection error window while it shows.
    [[nodiscard]] rk::game::GameObject* GetMessagePopup() const { return messagePopup_.Get(); }
    [[nodiscard]] const MatchingCommandRequest& GetCommandRequest() const { return commandRequest_; }
    // The league whose penalty notice shows; -1 none.
    [[nodiscard]] int32_t GetNoticeLeague() const { return noticeLeague_; }

private:
    void PlayPage(int32_t page);
    void FinishEntry();
    void StepSelection(uint32_t pressedSlots);
    void MoveTo(int32_t item);
    void Decide(int32_t item);
    void FinishPress();
    void AskToLeave();
    void StepLeaveQuestion();
    void Leave();
    void FinishLeaving();
    void ShowHelp(int32_t item);
    void PlayItem(int32_t index, const char* animation);
    void EnableInput(bool enabled);
    [[nodiscard]] bool ItemOpensScreen(int32_t item) const;
    [[nodiscard]] static bool NeedsConnection();
    bool OpenConnectPopup();
    void StepConnecting();
    void StepHomeRegion();
    void StepTutorial();
    void StepConnectionError();
    void OpenTutorialOrSelect();
    bool OpenMessagePopup(const char* key);
    void EnterSelection();
    void LeaveAfterFailedConnection();
    [[nodiscard]] net::BaseAuthentication* SignIn() const;
    void LeaveForItem();
    void StepCommandRequest();
    [[nodiscard]] bool ShowPendingNotice();
    void StepPenaltyNotice();

    State state_ = State::kOpening;
    int32_t cursor_ = 0;
    int32_t helpItem_ = -1;
    uint8_t leave_ = 0;
    uint8_t pageAnimation_ = 0;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    rk::game::GameObjectHandle leavePopup_;
    rk::game::GameObjectHandle connectPopup_;
    rk::game::GameObjectHandle homeTownPopup_;
    rk::game::GameObjectHandle messagePopup_;
    std::array<rk::ui::LayerController*, kItemCount> items_{};
    std::array<const char*, kItemCount> animations_{};
    MatchingCommandRequest commandRequest_;
    net::BaseAuthentication* givenSignIn_ = nullptr;
    bool signInGiven_ = false;
    int32_t noticeLeague_ = -1;
};

// Puts the online top menu in the main-menu sequence's place of its least screen.
void RegisterInternetMenu();

}  // namespace app::ui
