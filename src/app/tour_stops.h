#pragma once
#include <cstdint>
#include <span>

namespace app {

// A match as a player would set it up in the menus: game kind, seats, computer levels and
// the seed the match draws from.
struct TourMatchPlan {
    static constexpr uint32_t kMaxSeats = 4;
    int32_t gameKind = 0;
    uint8_t players = 2;
    uint32_t seed = 1;
    uint8_t levels[kMaxSeats] = {};       // computer level 0..9 of each seat
    bool fourBlock[kMaxSeats] = {};       // the seat plays the four-block rules (versus kind)
};

// How the tour gets from the stop before to this one.
enum class TourReach : uint8_t {
    kStartUp,    // the program's start-up screens, coming by themselves
    kSameMatch,  // the match of the stop before plays on
    kNewMatch,   // back to the menus, into the plan's match
    kReplay,     // back to the menus, viewing the replay of the first match played
    kBackToTitle,  // the match (or screen) left for the title, then the stop's keys pressed there
    kPresses,      // the stop's keys pressed on the screen of the stop before
    kRoomLost,     // the online layer reports the player's room lost
    kMenuMatch,    // back to the title; the stop's keys lead through the menus into the match
                   // they set up, played by the person at the tour's keyboard
    kPersonLoses,  // the stop's keys pressed in that match, then the person drops every piece
                   // at once until the game is decided
    kPadPulledOut,  // the tour's pad is plugged in, one of its buttons pressed on the screen of
                    // the stop before, and the pad pulled out
    kNetworkWait,   // the online layer starts a wait on the network, as it does before it
                    // connects (the menus' online entry is not open in this build)
    kSavesReplay,   // as kMenuMatch, with the save's automatic replay saving turned off
                    // first; the person then loses the match and presses the stop's result keys
                    // on its result menu
    kSecondPlayerAtTitle,  // back to the title, leaving online play if a stop before was
                           // online, where the tour's pad is plugged in for a second
                           // player; then the stop's keys pressed there. The pad stays in while
                           // the stops after it go on by key presses, and is pulled out before
                           // any other way
    kTitleIdle,  // back to the title with the menus' match hosted; nothing is pressed until
                 // the title's idle time starts its demo, which the next stop leaves for the
                 // title
    kMouseMoved,  // back to the title, where the tour's mouse moves onto the screen (the game's
                  // own mouse is on once character select has opened)
    kSecondPlayerPointing,  // as kSecondPlayerAtTitle; once the stop's keys are pressed and its
                            // scene has opened, the tour's mouse moves onto the stop's point of
                            // the window and is the device in use for the picture. The next
                            // stop's way leaves by keys
    kMenuScreen,  // back to the title, the stop's keys pressed there into the menus, then the
                  // main-menu sequence asked for the stop's menu screen as the online menus ask
                  // for it (no entry of this build's menus leads there, or the way there is
                  // another stop's), and the stop's result keys pressed on that screen
    kOnlineAtTitle,  // back to the title, with the tour's own hub started on loopback and named
                     // in the save folder's services settings, which the program reads again;
                     // then the stop's keys pressed there. The hub serves every stop after it
    kMenuScreenGuestRooms,  // as kMenuScreen, once another player of the tour's hub has made
                            // a club room and a league room there; their host never answers
                            // those who join, so a join waits on it. The rooms stay
    kGuestLeavesRoom,       // the other player leaves its league room, whose host the one who
                            // joined it becomes; then the stop's keys on the screen before
    kStoryUnasked,   // back to the title with the story's question (whether the computers follow
                     // the player's results) unanswered in the save, as a save that never chose
                     // the story has it; then the stop's keys pressed there
    kStoryChapterWon,  // as kStoryUnasked, with the story's first chapter won in the save as its
                       // won matches leave it (the tour's person wins no match)
};

// The moment of the screen a stop waits for before it counts its frames.
enum class TourMoment : uint8_t {
    kNoticeHeld,  // the first attention notice of the start-up has faded in and holds
    kLogoHeld,    // the first logo of the start-up shows and holds
    kAutoSaveNoticeHeld,  // the autosave notice's window has grown in and holds
    kPlay,        // the match's play has begun
    kChainCount,  // a chain's count shows over a field
    kDecided,     // the game is decided
    kSceneShown,  // the stop's scene runs
    kPauseMenuShown,   // the menus' match shows its pause menu, taking keys
    kResultMenuShown,  // the menus' match shows a result menu, taking keys
    kPadNoticeShown,   // the banner of a disconnected pad has begun to show
    kSaveIconShown,    // the save icon shows after a write to the save
    kConnectingIconShown,  // the network connecting icon shows
    kMessagePopupShown,    // a one-button message window shows over the menus, taking keys
    kReplayQuestionShown,  // the menus' match's replay save window asks whether to save, taking keys
    kHintShown,            // a menu's hint window shows
    kActiveUserNameShown,  // the menus show the active user's name, its animation played
    kCommandMessageShown,  // the message that confirms a player's command has come in and holds
    kTitleQuitShown,       // the title's question whether to quit has opened, taking keys; the
                           // person answers no before the next stop
    kDemoPlay,             // the menus' match plays the title's demo and its play has begun
    kMouseCursorShown,     // the mouse cursor has faded in over the screen
    kBigBangBurst,         // a big-bang match's garbage bursts have begun over its fields
    kMenuMatchPlay,        // the menus' match (not a demo) plays and its play has begun
    kBattleHistoryShown,   // a viewed replay's battle history has opened over its paused match
    kItemNameShown,        // a party match's item-name banner has begun to show over a field
    kMenuScreenShown,      // the main-menu sequence shows the stop's menu screen (`menuScreen`),
                           // a screen of its own rather than the "not ready" notice
};

// A key the tour's keyboard presses on the way to a stop, once the screen it is pressed on
// has run `framesBefore` frames (its opening played, so that it takes keys).
struct TourPress {
    // A key no player button stands for (a menu action's or a command's own key): it is
    // held for a few frames instead of until the input layer reports a button.
    static constexpr uint32_t kKeyOnly = 0;
    // In place of a key: the decide button of the tour's pad, in the second player's hands
    // (no keyboard key has this code); with `kKeyOnly` it is held for a few frames.
    static constexpr uint8_t kPadDecide = 0;
    uint8_t key;            // the keyboard key (platform::input::dik)
    uint32_t button;        // the player's button the input layer reads it as, or kKeyOnly
    uint32_t framesBefore;
};

// One stop of the screen tour: its picture is DIR/NN_name.png (NN its place in the table).
struct TourStop {
    const char* name;
    TourReach reach;
    const TourMatchPlan* plan;  // the match of a kNewMatch stop
    TourMoment moment;
    uint32_t framesAfter;       // frames from the moment to the picture (at least one)
    uint32_t scene = 0;         // the scene of a kSceneShown moment
    std::span<const TourPress> presses = {};  // the keys of a kPresses or kBackToTitle stop, in order
    // A kSavesReplay stop's keys on the result menu, a kMenuScreen stop's on its screen, and a
    // kPersonLoses stop's keys once the game is decided.
    std::span<const TourPress> resultPresses = {};
    uint32_t menuScreen = 0;  // the main-menu sequence's screen of a kMenuScreen stop or moment
    // Where a kSecondPlayerPointing stop's mouse goes, in the tour's 640 x 360 window.
    uint16_t pointX = 0;
    uint16_t pointY = 0;
    // The screen a kMenuScreenShown moment waits for when it is another than `menuScreen`
    // (a kMenuScreen stop asks for one screen and its keys lead on to the next); 0 none.
    uint32_t shownScreen = 0;
};

// The screens the tour walks, in order: each screen the game gains adds its line here.
[[nodiscard]] std::span<const TourStop> GetTourStops();

// The keys that take the person from the menus' match, at its result menu, back to the main
// menu before the next stop (or before the tour ends).
[[nodiscard]] std::span<const TourPress> GetLeavingPresses();

}  // namespace app
