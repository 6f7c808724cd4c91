#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/task_base.h"
#include "src/ui/outgameobject/common_menu_task.h"

namespace app::ui {
class ObjActiveUserName;
struct OutgameContext;
}

namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game

// What a menu screen is made with: the 16-byte set-up record the screen reads, and whether
// the screen is marked as made by the menu sequence.
struct MenuScreenSetup {
    std::array<uint8_t, 16> record{};
    uint8_t inMenuSequence = 0;
};

// A menu screen by its screen id, as a task under the sequence; null shows nothing.
using MenuScreenCreator = CommonMenuTask* (*)(TaskBase* parent, rk::game::GameManager* manager, uint32_t screenId,
                                              const MenuScreenSetup& setup);

// One menu session between two top-level scenes: one screen at a time by a small screen id,
// a history of ids so that going back returns to the screen before, and, when the history
// runs out or a leaving id is asked for, the next top-level scene. At most one lives at a
// time; screens reach it through the static operations.
class MainMenuSeq final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint32_t kHistorySize = 16;
    static constexpr uint32_t kScreenBack = 49;
    static constexpr uint32_t kScreenCount = 49;

    enum State : uint32_t { kStateWaitForFade = 0, kStateRun = 1, kStateLeave = 2 };

    MainMenuSeq(TaskBase* parent, rk::game::GameManager* manager, uint32_t firstId);
    ~MainMenuSeq() override;
    void Update() override;

    [[nodiscard]] static MainMenuSeq* GetInstance();
    // Asks the live sequence for a screen (49 goes back); ignored without one.
    static void RequestScreen(uint32_t id);
    [[nodiscard]] static bool IsScreenInHistory(uint32_t id);
    // The entry below the top; with fewer than two entries only "back" matches.
    [[nodiscard]] static bool IsPreviousScreen(uint32_t id);
    // The return-button object of the current screen; menus in the sequence own none.
    [[nodiscard]] static rk::game::GameObject* GetCurrentScreen();
    // Drops the top entry; an emptied history leaves the session.
    static void PopHistory();

    // Back, or a new top entry, then the screen of the top entry. A push onto a full history
    // is ignored, so the screen on top is made again.
    void ChangeScreen(uint32_t id);

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetHistoryCount() const { return historyCount_; }
    [[nodiscard]] uint32_t GetHistoryEntry(uint32_t index) const { return index < kHistorySize ? history_[index] : 0; }
    [[nodiscard]] CommonMenuTask* GetCurrentScreenTask() const { return currentScreen_; }
    [[nodiscard]] CommonMenuTask* GetClosingScreenTask() const { return closingScreen_; }
    [[nodiscard]] bool IsEndlessMenu() const { return endlessMenu_ != 0; }
    // The one background behind every screen of the session; null without a game.
    [[nodiscard]] rk::game::GameObject* GetMenuBackground() const { return menuBackground_.Get(); }
    // The active user's name in the corner of the session's screens, which they show and
    // hide by message; null without a game.
    [[nodiscard]] app::ui::ObjActiveUserName* GetActiveUserName() const;

    // Screens of the subsystems above this one are made through what they register here; a
    // null creator puts back the least screen that stands in for them. False for an id
    // outside the table.
    static bool SetScreenCreator(uint32_t id, MenuScreenCreator creator);
    // A screen whose own creator has been registered, not the least screen.
    [[nodiscard]] static bool HasScreenCreator(uint32_t id);

private:
    void CreateMenuBackground();
    void CreateActiveUserName();
    void ApplyRememberedSelection(uint32_t* firstId);
    void CreateFirstScreen(uint32_t firstId);
    void CreateScreen(uint32_t screenId, MenuScreenSetup setup);
    [[nodiscard]] bool MakeSetup(uint32_t screenId, MenuScreenSetup* setup);
    void PushHistory(uint32_t id);
    void RunRequests();
    void Leave();

    uint32_t state_ = kStateWaitForFade;
    CommonMenuTask* currentScreen_ = nullptr;
    CommonMenuTask* closingScreen_ = nullptr;
    std::array<uint32_t, kHistorySize> history_{};
    uint32_t historyCount_ = 0;
    bool requestPending_ = false;
    uint32_t requestedId_ = kScreenBack;
    float lastBrightness_ = -32.0f;
    rk::game::GameManager* manager_ = nullptr;
    // The out-game context the sequence joined as its running one.
    app::ui::OutgameContext* context_ = nullptr;
    rk::game::GameObjectHandle menuBackground_;
    rk::game::GameObjectHandle activeUserName_;
    uint8_t endlessMenu_ = 0;
    bool left_ = false;
};

template <uint32_t FirstId>
TaskBase* CreateMainMenuSeq(TaskBase* parent, rk::game::GameManager* manager) {
    return new MainMenuSeq(parent, manager, FirstId);
}
