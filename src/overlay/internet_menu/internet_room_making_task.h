#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/internet_menu/player_icon_manager.h"
#include "src/overlay/internet_menu/room_making_editor.h"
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

namespace app::ui {

class InternetRoomMakingCancelPopup;
class InternetRoomMakingInfoPopup;

// Where a player sets up a new online room of the room rule the online menus chose: four tabs
// on the left (the match rules, the number of players, the game rules and a room tag), each
// with its rows and the OK panel below, and on the right the information panel that sums the
// room up. Left and right change tabs on the header and values on a rule row; deciding a
// players or tag row chooses it. Back on a row returns to the header; on the header or the OK
// panel it asks whether to stop, and leaving keeps the edits for the next visit. Right after it
// has come in it asks the room options first (not in LAN play of a fixed rule); cancelling
// them leaves. OK makes the room's lobby through the matching service and, once it is made,
// goes on to the club matching screen; a refused or unanswered request comes back to editing.
// Without an internet session or without the club matching screen OK shows the "not ready"
// notice and comes back.
class InternetRoomMakingTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 29;
    static constexpr int32_t kRuleRows = 9;
    static constexpr int32_t kChoiceRows = 5;
    static constexpr int32_t kInfoLines = 9;
    static constexpr uint32_t kClubMatchingId = 32;
    // Frames a lobby request may take before the screen gives up on it.
    static constexpr int32_t kCreateTimeOutFrames = 3600;
    enum class State : uint8_t {
        kOpening,
        kOptions,
        kEditing,
        kOkPressing,
        kNotice,
        kCancelQuestion,
        kMakingLobby,   // waiting for the matching service to take the request
        kAwaitingLobby, // the lobby request runs
        kLeaving,
        kIdle
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetRoomMakingTask(qel::fnd::IAllocator* allocator);
    ~InternetRoomMakingTask() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const RoomMakingEditor& GetEditor() const { return editor_; }
    [[nodiscard]] InternetRoomMakingCancelPopup* GetCancelPopup() const;
    // The room options asked after the entry; null before they open and where they are not
    // asked.
    [[nodiscard]] InternetRoomMakingInfoPopup* GetOptionsPopup() const;
    // The host's icon in the information panel is icon 0.
    [[nodiscard]] const PlayerIconManager& GetIcons() const { return icons_; }

private:
    void FinishOkPress();
    void MakeLobby();
    void AwaitLobby();
    void OpenOptions();
    void StepOptions();
    void Activate();
    void StepEditing(uint32_t pressedSlots);
    void Move(int32_t direction);
    void Decide();
    void Cancel();
    void AskToStop();
    void StepCancelQuestion();
    void Leave();
    void ShowTab();
    void ShowRuleRows();
    void ShowChoiceRows();
    void ShowInfoPanel();
    void HighlightCursor();
    void ShowKeyAndStyleIcons(bool entering);
    void ShowHostIcon();
    void SetRuleLineText(const char* group, int32_t itemIndex);
    void EnableInput(bool enabled);

    State state_ = State::kOpening;
    RoomMakingEditor editor_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* settingPanel_ = nullptr;
    rk::ui::LayerController* tabArrows_ = nullptr;
    rk::ui::LayerController* leftPanel_ = nullptr;
    rk::ui::LayerController* okPanel_ = nullptr;
    rk::ui::LayerController* infoPanel_ = nullptr;
    rk::ui::LayerController* keyIcon_ = nullptr;
    rk::ui::LayerController* styleIcon_ = nullptr;
    std::array<rk::ui::LayerController*, kRuleRows> ruleRows_{};
    std::array<rk::ui::LayerController*, kChoiceRows> choiceRows_{};
    std::array<rk::ui::LayerController*, kInfoLines> infoLines_{};
    PlayerIconManager icons_;
    rk::game::GameObjectHandle cancelPopup_;
    rk::game::GameObjectHandle optionsPopup_;
    // Where the exit animation leads: back, or on to the club matching screen.
    uint32_t leaveTo_ = 0;
    int32_t lobbyFrames_ = 0;
};

// Puts the room-making screen in the main-menu sequence's place for its id.
void RegisterRoomMaking();

}  // namespace app::ui
