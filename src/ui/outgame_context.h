#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/menu_selection_state.h"
#include "src/overlay/main_menu/online_menu_state.h"

namespace Platform {
class Connectivity;
}
class ColorUniversalManager;
class CommonMenuTask;
class Graphic;
class MainMenuSeq;
class TaskBase;
struct MenuScreenRequests;
struct MenuScreenSetup;
namespace rk::game {
class GameManager;
}
namespace Gumo::P2P {
class MenuMatchPlayer;
}

namespace app::ui {

struct PersistentMenuBg;

// The replay store of the program's save file, opened for a screen that lists or changes the
// saved replays while it runs: each Update runs one step of the queued requests and writes
// what they changed into the file; the store closes with the object, its requests run out.
class MenuReplayStore {
public:
    virtual ~MenuReplayStore() = default;
    virtual void Update() = 0;
};

// The pointer as a set of out-game screens last saw it: only one screen of a kind runs its
// input at a time, and a click that began on one screen must not count on the next.
struct ScreenPointer {
    int32_t lastX = -1;
    int32_t lastY = -1;
    int32_t hoverCode = 0;
    int32_t cooldown = 0;
};

// What the screens and displays drawn beside one match share: the colour-accessibility filter
// they read and the pointer of the object screens and of the task screens. The program's menus
// keep one in their context; a match scene installs one of its own on the thread that steps it,
// which starts without a filter, so two matches never share its settings or a click.
struct ScreenSet {
    // Owned by the set it was created in.
    ::ColorUniversalManager* colorFilter = nullptr;
    ScreenPointer objectPointer;
    ScreenPointer taskPointer;
};

// The error the internet error screen opens with.
struct PendingInetError {
    uint32_t kind = 0;
    uint32_t detail = 0;
};

// The out-game screens' state that outlives a screen: owned by the program, which installs it
// for its run, and reached by the screens through `Current()`. Code that runs without one
// installed (a tool, a test) reads a context of its own.
struct OutgameContext {
    // The legacy 2D layer the screens draw with (null: the program's own).
    ::Graphic* graphic = nullptr;
    // The menus' screens (a match scene's thread reads its own set instead, `CurrentScreens`).
    ScreenSet screens;
    // Where the player was when a match was started from a menu.
    MenuSelection menuSelection;
    // What the online screens keep across their screen changes (see OnlineMenuState).
    OnlineMenuRecord onlineMenu;
    // The hidden-command display, while it lives (a handle: it dies with its game).
    rk::game::GameObjectHandle trickDisplay;
    // Set to 1 by the menus that start a new match set-up: the settings screen then resets its
    // rules to their defaults when it opens, and clears the flag.
    uint8_t gameSettingResetPending = 0;
    PendingInetError pendingInetError;
    // The panel the player-data menu opens on; -1 after a cancel.
    int32_t playerDataCursor = 0;
    // 1 until a player-data panel is chosen, and again once the player backs out of the
    // player-data menu: the menu then opens with its first entry's animation.
    uint8_t playerDataFirstEntry = 1;
    // While the player-data menus hold their reference on the shared replay-broadcast
    // manager (from the player-data menu's opening until the player backs out to the main
    // menu, a replay or story scene is left for, or an error report drops it): the number of
    // the manager it was taken on, 0 otherwise. A manager the online layer let go takes the
    // hold with it.
    uint32_t playerDataBroadcastHold = 0;
    // Drops that hold (and the menu's remembered state) when an error report is pending, or
    // at once when forced; true when a reference went. Set by the player-data screens; the
    // main menu's sequence calls it as it is made.
    bool (*releaseBroadcastOnError)(bool force) = nullptr;
    // Drops the hold alone; the main menu's sequence calls it as it is made, since a player
    // coming into the menus afresh is no longer in the player-data area.
    bool (*releaseHeldBroadcast)() = nullptr;
    // The demonstrations' own generator word: the program seeds it, so that a run with the
    // same seed shows the same demos, and no match or menu draws from it.
    uint32_t demoWord = 0;
    // The main menu's sequence while it runs (it clears itself from the context it joined).
    ::MainMenuSeq* mainMenu = nullptr;
    // What the screens ask of the main menu's sequence, filled in by the sequence.
    const ::MenuScreenRequests* menuScreenRequests = nullptr;
    // Told when one of the start-up notice scenes is made (the device-disconnection manager
    // sets it, so that a pad pulled out during the notices shows no banner over them).
    void (*sceneStartupNoticeHook)(rk::game::GameManager* manager) = nullptr;
    // Makes the menu screen of an id that has no screen of its own yet (set by the top menus:
    // the "not ready" notice, then back); null: the sequence's least screen.
    CommonMenuTask* (*unbuiltMenuScreen)(TaskBase* parent, rk::game::GameManager* manager, uint32_t screenId,
                                         const MenuScreenSetup& setup) = nullptr;
    // The player of the menus' matches the program installed (the match scenes find it here:
    // the scene sequence's creators carry nothing of their own); null: the scenes stand empty.
    Gumo::P2P::MenuMatchPlayer* menuMatchPlayer = nullptr;
    // The saved teams the team select last left with: the first and the second player's in an
    // offline game of two people, and the one player's against a computer, online or in a
    // boss battle. The next visit starts on them.
    uint8_t teamSelectFirstOffline = 0;
    uint8_t teamSelectSecondOffline = 0;
    uint8_t teamSelectSingle = 0;
    // Makes the menu background's texture set a screen keeps while it runs (set by the
    // player-data screens); null: an empty set.
    std::unique_ptr<PersistentMenuBg> (*makePersistentMenuBg)() = nullptr;
    // Set by the program when its settings name an online hub: the menus then offer online
    // play (a menu given an answer of its own takes that instead).
    uint8_t onlineHubNamed = 0;
    // Reaches the online hub the settings name, the first time an online screen needs a
    // network manager: afterwards the process's network manager runs on that hub. False (the
    // reason said in the log) when the hub is silent or refuses the user. Set by the program
    // when its settings name a hub; null: there is no hub to reach.
    bool (*connectOnlineHub)(void* context) = nullptr;
    void* connectOnlineHubContext = nullptr;
    // The hub connection's count of frames without the hub, which the online screens ask once
    // a frame whether the user is still online (set with the hub connection); null: no hub.
    const Platform::Connectivity* onlineConnectivity = nullptr;
    // Opens the program's replay store for a screen that lists the saved replays (set by the
    // program); null, or a null answer while a store is already open: the screen uses the
    // store that is open, if any.
    std::unique_ptr<MenuReplayStore> (*openMenuReplayStore)() = nullptr;
    // What the gallery keeps while a replay chosen in its lists is watched (its lists, the
    // list position and the menus' selection from before), so that it comes back where it
    // was; only the gallery knows its shape. Null: nothing is kept.
    std::shared_ptr<void> galleryKeep;
    // The gallery's tab last shown (0 the sound test, 1 the story's scenes, 2 and 3 the replay
    // lists): the gallery opens on it; the player-data menu's first entry puts it back to 0.
    int32_t galleryTabIndex = 0;

    // The installed context, else the one of code that runs without any.
    [[nodiscard]] static OutgameContext& Current();
    // The screen set installed on this thread (a match scene's), else the current context's.
    [[nodiscard]] static ScreenSet& CurrentScreens();
    // The legacy 2D layer of the current context.
    [[nodiscard]] static ::Graphic* CurrentGraphic();
};

// Makes a context the current one for its scope and puts the one before back when it ends.
class OutgameContextScope {
public:
    explicit OutgameContextScope(OutgameContext* context);
    ~OutgameContextScope();
    OutgameContextScope(const OutgameContextScope&) = delete;
    OutgameContextScope& operator=(const OutgameContextScope&) = delete;

private:
    OutgameContext* previous_;
};

// Installs a screen set on this thread for its scope (null: the current context's own), and
// puts the one before back when it ends.
class ScreenSetScope {
public:
    explicit ScreenSetScope(ScreenSet* screens);
    ~ScreenSetScope();
    ScreenSetScope(const ScreenSetScope&) = delete;
    ScreenSetScope& operator=(const ScreenSetScope&) = delete;

private:
    ScreenSet* previous_;
};

}  // namespace app::ui
