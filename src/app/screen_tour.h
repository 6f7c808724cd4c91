#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/framework/run/framework_listener.h"
#include "platform/input/virtual_input_backend.h"
#include "src/app/contact_sheet.h"
#include "src/app/menu_match.h"
#include "src/app/tour_hub.h"
#include "src/app/tour_stops.h"
#include "src/system/game/game_locale.h"

namespace Gumo::P2P {
class HeadlessMatch;
}

namespace app {

// The screen tour: walks the game's screens headless the way a player reaches them (key
// presses through the input layer, scenes through the scene sequence, matches through the
// real match scene with its displays), waits for each stop's moment, paints that frame and
// writes it as DIR/NN_name.png; at the end it draws a contact sheet of every picture with its
// name (DIR/tour.png), says how many resource names were missing and how many GL errors were
// reported, and ends the program with 1 when there was one (or a stop was not reached).
class ScreenTour final : public rk::fw::FrameworkFrameListener {
public:
    // Frames a stop may take to reach its moment, and a scene or key step to be taken.
    static constexpr uint32_t kMomentFrameLimit = 60 * 60 * 10;
    static constexpr uint32_t kStepFrameLimit = 600;
    static constexpr const char kSheetFile[] = "tour.png";
    // The sheet is painted once its textures have been drawn from.
    static constexpr uint32_t kSheetFrames = 2;

    ScreenTour(std::string folder, std::span<const TourStop> stops);
    ~ScreenTour() override;
    ScreenTour(const ScreenTour&) = delete;
    ScreenTour& operator=(const ScreenTour&) = delete;

    // Makes the folder; false with a message when it cannot be made.
    [[nodiscard]] bool Prepare();
    // What the program does once the tour has written the save folder's services settings:
    // it reads them again, as it reads them at start-up.
    void SetServicesReader(std::function<void()> reader) { readServices_ = std::move(reader); }
    // Once a frame, in the legacy frame where the scene sequence runs.
    void Frame();
    [[nodiscard]] bool IsDone() const { return phase_ == Phase::kDone; }
    [[nodiscard]] int32_t GetExitCode() const { return failed_ ? 1 : 0; }

    void OnPostUpdate(rk::fw::FrameworkContext* context) override;
    void OnPostDraw(rk::fw::FrameworkContext* context) override;

    // The picture's file name of the stop at `index` in the table.
    [[nodiscard]] static std::string PictureName(uint32_t index, const char* name);

private:
    enum class Phase : uint8_t { kWalk, kWaitForMoment, kCountFrames, kPaint, kClearScreen, kSheet, kDone };
    // One step of the way to a stop. Where a menu is not built yet, a step of the walk stands
    // for what the player would choose in it.
    enum class StepKind : uint8_t {
        kScene,           // the scene sequence shows the scene
        kNoticeLanguage,  // the start-up runs in a language that shows the attention notices
        kAwaitScene,      // the scene comes by itself
        kAwaitTitleShown,  // the title has faded in from the white the autosave notice left
        kAwaitFrames,     // the screen runs this many frames
        kPress,           // the key, down until the input layer reports its button
        kLeaveMatch,      // the running match ends and is left
        kStartMatch,      // the stop's planned match begins
        kStartReplay,     // the first match's replay begins
        kReportRoomLost,  // the online layer reports that the player's room went away
        kHostMenuMatch,   // the matches the menus set up are played from here on
        kDropUntilDecided,  // the person drops every piece at once until the game is decided
        kPlugPad,           // the tour's pad is plugged in
        kPadPress,          // a button of the pad, down until the input layer reports it
                            // (`value` 1: its decide, else up)
        kUnplugPad,         // the pad is pulled out
        kOpenNetworkWait,   // the online layer's word that a wait on the network starts
        kCloseNetworkWait,  // ... and that it ends
        kAutoReplaySave,    // the save's automatic replay saving is turned on (value 1) or off; it
                            // stands for the options' switch, not built yet
        kAwaitMatchPlay,    // the menus' match has begun its play
        kAwaitResultMenu,   // the menus' match shows its result menu, taking keys
        kAwaitReplayNotice,  // the replay save window of the menus' match shows the notice that
                             // ends a save, taking keys
        kAwaitPopupGone,     // the message window has closed and gone
        kAwaitTitleQuitGone,  // the title's quit question has closed and gone
        kMoveMouse,           // the tour's mouse moves to its point on the window (`value`: the
                              // stop's point, 0 for the title's)
        kEndMenuMatches,      // the menus' matches are no longer played from here
        kRequestMenuScreen,   // the main-menu sequence is asked for the screen `value`
        kStartHub,            // the tour's hub serves, named in the save's services settings
        kOpenGuestRooms,      // another player of the tour's hub has made its rooms there
        kGuestLeavesRoom,     // ... and has left its league room
        kUnaskStory,          // the save's story question is unanswered again, the adjustment off
        kWinStoryChapter,     // the save's first story chapter is won, each stage with one star
        kLeaveOnline,         // the internet session a stop before left running ends, as the
                              // online top menu ends it when the player leaves online play
    };
    struct Step {
        StepKind kind;
        uint32_t value = 0;  // the scene, or the frames to wait
        TourPress press = {};
    };

    void Start();
    void PlanWalk(const TourStop& stop);
    void PlanLeavingStartUp();
    void PlanBackToTitle();
    void PlanPresses(std::span<const TourPress> presses);
    void PlanLeavingLastStop();
    void PlanLeavingMenuMatchSteps();
    void PlanLeavingWatchedReplay();
    void PlanAnsweringReplaySave();
    void PlanClosingMessagePopup();
    // The quit question a title stop left open is answered no.
    void PlanLeavingTitleStop();
    // The demo a stop left playing is left for the title.
    void PlanLeavingDemo();
    // The mouse a stop left in use is given up for the keyboard.
    void PlanLeavingMouseStop();
    void Walk();
    [[nodiscard]] bool TakeStep(const Step& step);
    [[nodiscard]] static bool SceneIsRunning();
    [[nodiscard]] bool IsMomentReached(TourMoment moment) const;
    [[nodiscard]] bool IsScreenMomentReached(TourMoment moment) const;
    [[nodiscard]] bool TakePress(const TourPress& press, bool begun);
    [[nodiscard]] bool DropUntilDecided();
    [[nodiscard]] bool IsMenuMatchMomentReached(TourMoment moment) const;
    [[nodiscard]] static bool IsIndicatorMomentReached(TourMoment moment);
    // The pad's up button, or its decide button.
    [[nodiscard]] bool TakePadPress(bool begun, bool decide);
    [[nodiscard]] bool TapPadDecide();
    // A menu's hint window is in the game and not yet answered.
    [[nodiscard]] static bool IsHintShown();
    [[nodiscard]] static bool IsTitleQuitShown();
    // The main-menu sequence shows that screen, built (not the "not ready" notice).
    [[nodiscard]] static bool IsMenuScreenShown(uint32_t menuScreen);
    // The mouse cursor has faded in all the way.
    [[nodiscard]] static bool IsMouseCursorShown();
    // The connecting icon, the save icon and the command message have gone, so that the sheet
    // shows alone.
    [[nodiscard]] static bool AreIndicatorsHidden();
    void ReportRoomLost();
    // Starts the tour's hub once, names it in the services settings and has the program read
    // them; a hub that cannot start fails the tour.
    void StartHub();
    // Has the hub's guest make its rooms: true once they are made (or the tour has failed).
    [[nodiscard]] bool OpenGuestRooms();
    // Has the guest leave its league room: true once it has.
    [[nodiscard]] bool LeaveGuestLeagueRoom();
    void MoveMouseOntoWindow(uint32_t point);
    void RestoreProgramLanguage();
    // Puts a new logo screen on the tour's frame clock.
    void ClockLogo();
    [[nodiscard]] uint64_t FrameClockMs() const;
    [[nodiscard]] bool IsChainCountShowing() const;
    [[nodiscard]] bool IsItemNameShowing() const;
    void StartMatch(const TourMatchPlan& plan);
    void StartReplay();
    void LeaveMatch();
    void KeepReplay();
    void NextStop();
    void ClearForSheet();
    void ShowSheetOnceClear();
    void WriteStopPicture(const Picture& picture);
    void WriteSheet(const Picture& picture);
    void Fail(const std::string& problem);
    void End();

    std::string folder_;
    std::span<const TourStop> stops_;
    uint32_t stop_ = 0;
    Phase phase_ = Phase::kWalk;
    std::vector<Step> walk_;
    size_t walkStep_ = 0;
    bool stepBegun_ = false;
    uint32_t frames_ = 0;
    uint32_t loadingFrames_ = 0;
    // Frames the tour has run: its logo's clock.
    uint64_t tourFrames_ = 0;
    bool started_ = false;
    bool startUpPassed_ = false;  // the walk has left the start-up screens for the title
    // The program's own language while the attention notices run in theirs.
    std::optional<game::GameLocale> programLocale_;
    bool failed_ = false;
    // The keyboard the tour presses keys on, as the input layer reads it.
    platform::input::VirtualInputBackend keys_;
    // The person watching a viewed replay whose controls the stop presses (kept as long as the
    // match that reads it).
    std::unique_ptr<Gumo::P2P::ScreenInput> viewer_;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
    // The match the menus set up, once a stop has the person play one.
    std::unique_ptr<MenuMatch> menuMatch_;
    // How many times the menus' matches were hosted: their replays' stamps follow it.
    uint32_t menuMatchesHosted_ = 0;
    bool leavingPlanned_ = false;  // the way from the menus' match back to the menus is planned
    bool networkWaiting_ = false;  // the tour told the connecting icon that a wait started
    bool messagePopupOpen_ = false;   // a stop left a message window open over the menus
    bool titleQuitOpen_ = false;      // a stop left the title's quit question open
    bool replaySaveAsked_ = false;    // the person's replay save waits for the answer
    bool autoReplaySaveOff_ = false;  // the tour turned the automatic replay saving off
    bool padPlugged_ = false;      // the tour's pad is in
    bool demoShown_ = false;       // a stop left the title's demo playing
    bool mouseShown_ = false;      // a stop left the mouse as the device in use
    // The hub the online stops sign in at, from the first of them to the end of the run.
    TourHub hub_;
    std::function<void()> readServices_;
    std::vector<uint8_t> replayImage_;
    std::vector<ContactSheet::Entry> pictures_;
    std::unique_ptr<ContactSheet> sheet_;
};

}  // namespace app
