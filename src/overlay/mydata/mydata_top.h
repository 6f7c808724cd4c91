#pragma once
#include <array>
#include <cstdint>

#include "src/ui/outgame_context.h"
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

// The first screen of the player-data area: six panels in two rows of three (profile, team
// settings, shop; gallery, records, options) that wrap round in both directions. Decide opens
// the panel's screen through the main-menu sequence, back returns to the main menu. The panel
// last chosen is remembered across visits (the title puts it back on the first), and coming
// back from a screen plays the return animation on it instead of the first entry's.
//
// The menu holds the player-data area's reference on the shared replay-broadcast manager: it
// takes it as it opens (and starts the listing of the saved replays the gallery shows), keeps
// it while the player goes from screen to screen, and drops it once the player has backed
// out to the main menu, after waiting for the manager's running request to end.
class MydataMenuTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 7;
    static constexpr int32_t kPanelCount = 6;
    static constexpr int32_t kNoPanel = -1;
    // The menus' music, and what the player's presence says while in the player-data area.
    static constexpr uint32_t kMusicCue = 1;
    static constexpr uint32_t kMusicSlot = 0;
    static constexpr uint32_t kPresenceActivity = 26;

    // One panel: its layer, its neighbours, its help text and the screen it opens.
    struct Panel {
        const char* layer;
        int8_t up;
        int8_t down;
        int8_t left;
        int8_t right;
        const char* helpKey;
        uint32_t menuId;
    };
    // The transitions: which animations the chosen and the other panels play.
    enum class Transition : uint8_t { kFirstEntry = 0, kReturn = 1, kToScreen = 2, kToMainMenu = 3 };
    enum class State : uint8_t { kOpening, kSelection, kPressing, kLeaving, kIdle };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataMenuTask(qel::fnd::IAllocator* allocator);
    ~MydataMenuTask() override;

    static void ResetRememberedCursor() { RememberedCursor() = 0; }
    // The panel the menu opens on; -1 after a cancel (kept in the out-game context).
    [[nodiscard]] static int32_t& RememberedCursor() { return OutgameContext::Current().playerDataCursor; }
    // Set when the player backed out to the main menu: the next visit is a first entry.
    [[nodiscard]] static uint8_t& FirstEntry() { return OutgameContext::Current().playerDataFirstEntry; }
    [[nodiscard]] static const Panel& GetPanel(int32_t index);

    // Whether the player-data menus hold their reference on the broadcast manager (kept in
    // the out-game context; the online layer may set it as well).
    static void SetBroadcastManagerHeld(bool held);
    [[nodiscard]] static bool IsBroadcastManagerHeld();
    // On a pending error report, or when forced: the held reference goes, the menu opens on
    // its first panel with its first entry, and the gallery forgets where it was. True when a
    // reference went; without error or force nothing happens.
    static bool ReleaseBroadcastManagerOnError(bool force);
    // Drops the held reference, for a screen that leaves the menus for a scene; true when one
    // was held.
    static bool ReleaseHeldBroadcastManager();
    // Whether a back out waits for the broadcast manager to finish its request.
    [[nodiscard]] bool IsWaitingForBroadcast() const { return waitForBroadcast_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] Transition GetTransition() const { return transition_; }
    [[nodiscard]] bool IsDecided() const { return decided_; }
    // The panel whose help text the bar shows.
    [[nodiscard]] int32_t GetHelpPanel() const { return helpPanel_; }
    // The animation a panel's layer plays now ("" without the layout).
    [[nodiscard]] const char* GetPanelAnimation(int32_t index) const;

private:
    void StepState(uint32_t pressedSlots);
    void RunTransition(bool in, int32_t chosen);
    void FinishEntry();
    void StepSelection(uint32_t pressedSlots);
    void MoveTo(int32_t panel);
    void Decide(int32_t panel);
    void Cancel();
    void FinishLeaving();
    void ShowHelp(int32_t panel);
    void PlayPanel(int32_t index, const char* animation);
    [[nodiscard]] rk::ui::LayerController* WaitedLayer() const;
    void TakeBroadcastManager();
    [[nodiscard]] bool WaitForBroadcast();

    State state_ = State::kOpening;
    Transition transition_ = Transition::kFirstEntry;
    int32_t cursor_ = 0;
    int32_t helpPanel_ = kNoPanel;
    bool decided_ = false;
    bool waitForBroadcast_ = false;
    bool releaseOnDestroy_ = false;
    std::array<const char*, kPanelCount> animations_{};
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::array<rk::ui::LayerController*, kPanelCount> panels_{};
    rk::ui::LayerController* messagePanel_ = nullptr;
};

// Registers the player-data menu and the screens built under it with the main-menu sequence;
// the panels whose screens are not built show the "not ready" notice through the sequence.
void RegisterPlayerDataScreens();

}  // namespace app::ui
