#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/top_menu_screen.h"
#include "src/ui/popup/two_button_popup.h"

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

class ObjHint;

// Asks whether to play in a club room or to watch one: play first (index 0), watch second.
class InternetClubPrevSpectatePopup final : public TwoButtonPopup {
public:
    static constexpr uint32_t kPlay = 0;
    static constexpr uint32_t kWatch = 1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit InternetClubPrevSpectatePopup(qel::fnd::IAllocator* allocator);

protected:
    void ApplySetup() override;
};

// Before the list of rooms the player picks the rule family whose rooms they want to see:
// seven rule panels, three above and four below, each row wrapping round, with the panel's
// note below. Deciding a panel stores its room rule and goes on to the club select (or, in an
// internet session, first asks whether to play or to watch on the first two panels), or to
// the endless menu for the last panel. The left face button opens the panel's rule hint. The
// way the screen was last left survives in the online menu's club step, so that the panels
// come back with the animations that match it; the first visit ever shows the clubs'
// tutorial once the panels are in.
class InternetClubPrevTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 28;
    static constexpr uint32_t kClubSelectMenuId = 26;
    static constexpr uint32_t kSpectateSelectMenuId = 47;
    static constexpr uint32_t kEndlessMenuId = 30;
    static constexpr int32_t kPanelCount = 7;
    static constexpr int32_t kEndlessPanel = 6;
    // The main menu's game mode of the endless menu the last panel opens.
    static constexpr uint32_t kEndlessGameMode = 21;
    // The primary profile's word that keeps the tutorial seen, and its bit.
    static constexpr uint32_t kTutorialProfileWord = 3;
    static constexpr uint32_t kTutorialProfileBit = 0x40;
    static constexpr int32_t kNoHint = -1;

    // How the screen is left: back, cancelled, on to the club select, to the endless menu,
    // or to the club select as a spectator.
    enum class Exit : int32_t { kBack = 0, kCancelled = 1, kClubSelect = 2, kEndlessMenu = 3, kSpectate = 4 };
    enum class State : uint8_t { kOpening, kTutorial, kSelection, kHint, kPressing, kPlayOrWatch, kLeaving, kIdle };

    // One panel: its layer, its note, the room rule deciding it stores, its rule hint and its
    // neighbours.
    struct Panel {
        const char* layer;
        const char* noteKey;
        int32_t roomRule;
        int32_t hintIndex;
        int8_t up;
        int8_t down;
        int8_t left;
        int8_t right;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    [[nodiscard]] static const Panel& GetPanel(int32_t index);
    // The panel the screen starts on for the main menu's last game mode.
    [[nodiscard]] static int32_t CursorForGameMode(uint32_t mode);
    // The panel a room rule chooses; rules that choose none keep `fallback`.
    [[nodiscard]] static int32_t CursorForRoomRule(int32_t rule, int32_t fallback);

    explicit InternetClubPrevTask(qel::fnd::IAllocator* allocator);
    ~InternetClubPrevTask() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] Exit GetExit() const { return exit_; }
    // The panel whose note shows.
    [[nodiscard]] int32_t GetNoteItem() const { return noteItem_; }
    // The animation a panel's layer plays now ("" before it played one).
    [[nodiscard]] const char* GetPanelAnimation(int32_t index) const;
    [[nodiscard]] ObjHint* GetHint() const;
    // The clubs' tutorial while it shows; null otherwise.
    [[nodiscard]] rk::game::GameObject* GetTutorial() const;
    // The play-or-watch question; null before it was first asked.
    [[nodiscard]] InternetClubPrevSpectatePopup* GetPlayOrWatch() const;

private:
    void PlayPanels(int32_t clubStep);
    void FinishEntry();
    void SettlePanels();
    void StepSelection(uint32_t pressedSlots);
    void StepHint(uint32_t pressedSlots);
    void StepPlayOrWatch();
    void MoveTo(int32_t panel);
    void Decide(int32_t panel);
    void FinishPress();
    void OpenHint();
    [[nodiscard]] bool OpenTutorial();
    void AskPlayOrWatch();
    void Cancel();
    void LeaveBy(Exit exit, int32_t clubStep);
    void FinishLeaving();
    void ShowNote(int32_t panel);
    void PlayPanel(int32_t index, const char* animation);
    void EnableInput(bool enabled);
    [[nodiscard]] bool AllEnded() const;
    [[nodiscard]] bool AreMovesEnded() const;

    State state_ = State::kOpening;
    Exit exit_ = Exit::kBack;
    int32_t cursor_ = 0;
    int32_t noteItem_ = -1;
    bool hintPressed_ = false;
    bool settling_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    rk::game::GameObjectHandle hint_;
    rk::game::GameObjectHandle tutorial_;
    rk::game::GameObjectHandle playOrWatch_;
    std::array<rk::ui::LayerController*, kPanelCount> panels_{};
    std::array<const char*, kPanelCount> animations_{};
};

}  // namespace app::ui
