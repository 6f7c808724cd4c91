#include "src/app/screen_tour.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/framework/app/application.h"
#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/window/window.h"
#include "platform/window/window.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/sprite/layer_controller.h"
#include "platform/gpu/gl_error_report.h"
#include "platform/input/dik_key.h"
#include "src/app/computer_match.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/replay_save_switch.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/app/match_parts.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/overlay/bigbang2p/bigbang_mode_2p.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/replay/obj_replay_playback_speed.h"
#include "src/overlay/party2p/party_mode_2p.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/overlay/error/error_inet.h"
#include "src/overlay/title/attention.h"
#include "src/overlay/title/auto_save_check.h"
#include "src/overlay/title/logo.h"
#include "src/graphic/draw_list.h"
#include "src/system/app_time.h"
#include "src/system/input.h"
#include "src/system/random.h"
#include "src/system/save/storage.h"
#include "src/ui/outgameobject/device_disconnection_manager.h"
#include "src/ui/outgameobject/network_connecting_icon.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/popup/obj_hint.h"
#include "src/ui/popup/obj_popup.h"
#include "src/ui/outgameobject/save_icon.h"
#include "src/ui/title/obj_title_quit_popup.h"
#include "src/ui/topmenu/later_menu_screen.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "src/ui/mouse/ui_mouse_cursor.h"

namespace app {
namespace {

constexpr uint32_t kOpaque = 255;
constexpr uint32_t kBytesPerPixel = 4;
// The players' side the match scene's field displays hang their chain counts under.
constexpr uint32_t kDisplaySide = 2;

// The program starts at the attention notices; they, the logo and the autosave notice come
// one after another by themselves, and the autosave notice leaves for the title by itself.
constexpr uint32_t kFirstScene = SceneSequence::kSceneAttention;
constexpr uint8_t kMainScreen = 0;
// The input layer's mode while the menus read the keys (the match reads them in its own).
constexpr uint32_t kMenusInputMode = 0;
constexpr float kNormalBrightness = 0.0f;
// The notices show for a Japanese game only.
constexpr const char kNoticeLanguage[] = "ja";
constexpr uint32_t kFirstNotice = 1;  // the notice index once the first one shows
constexpr uint32_t kFirstLogo = 0;
constexpr uint32_t kEmptyScene = SceneSequence::kSceneMatch;
constexpr TourPress kDecidePress{platform::input::dik::kReturn, Input::button::kDecide, 0};
// Back on the title asks whether to quit; the question grows in before it takes keys.
constexpr TourPress kQuitQuestionPress{platform::input::dik::kEscape, Input::button::kCancel, 0};
constexpr uint32_t kQuitQuestionOpened = 60;
// The menu the title's keys opened has come in before the menu sequence is asked for another.
constexpr uint32_t kMenuScreenSettled = 60;
// The matching service's code for a room that went away, and the connection it comes on.
constexpr int32_t kRoomLostCode = -12;
constexpr uint32_t kOnlineConnection = 0;

// The logo times its blank pauses by a millisecond clock, and the headless tour steps its
// frames far faster than a displayed program's 60 a second: its logo reads the tour's frames
// as that program's clock, so the pauses take the same frames on every run.
constexpr uint64_t kDisplayedFramesPerSecond = 60;
constexpr uint64_t kMillisecondsPerSecond = 1000;
// The menus' match draws from a fixed word: the tour shows the same frames on every run.
constexpr uint32_t kMenuMatchSeed = 20261216;
// And so does the program outside a match (the clock seeds it at start-up): the screens'
// random choices, such as the computers a tournament draws, are the same on every run.
constexpr uint32_t kTourProcessSeed = 20261218;
// And the replays it saves carry fixed dates, a minute apart: the gallery lists them in the
// same order on every run.
constexpr Gumo::Replay::ReplayStamp kMenuMatchReplayStamp{1, 1, 2026, 12, 16, 0, 0, 0};
constexpr uint32_t kStampClockPerHosting = 1000;
// And the screens that show today's date (the rate ranking's note) show this one.
constexpr PackedDateTime kTourToday{2026, 12, 16, 12, 0, 0};
constexpr uint32_t kStampHoursPerDay = 24;
// The person's hard drop: the key is down and up for this many frames each, over and over.
constexpr uint8_t kDropKey = platform::input::dik::kSpace;
constexpr uint32_t kDropPressFrames = 4;
// The tour's pad: the first slot, read as the first player's; its pad up is the menus' up.
constexpr uint32_t kTourPad = 0;
constexpr uint16_t kTourPadButton = platform::input::kPadDpadUp;
constexpr uint32_t kTourPadPress = Input::button::kUp;
// The second player's decide on the pad, which a stop's keys ask for by `TourPress::kPadDecide`.
constexpr uint16_t kTourPadDecideButton = platform::input::kPadA;
constexpr uint32_t kTourPadDecidePress = Input::button::kDecide;
constexpr uint32_t kPadDecideStep = 1;
// The input layer opens a plugged pad at its next device frame.
constexpr uint32_t kPadOpened = 10;
// The banner of a pulled-out pad comes in, loops twice and goes within this many frames.
constexpr uint32_t kBannerGone = 180;
// Where the tour's mouse goes on the tour's 640 x 360 window: right of the title's buttons.
constexpr int32_t kMouseX = 480;
constexpr int32_t kMouseY = 150;
// The frames a pointing stop's screen runs before the mouse moves over it: its opening played.
constexpr uint32_t kPointedScreenOpened = 120;
constexpr uint16_t kPointingApproach = 12;
constexpr uint32_t kPointingFrames = 3;
// A stop's point of the window as a step carries it: x in the low half, y in the high one.
constexpr uint32_t TourPointValue(uint16_t x, uint16_t y) { return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16); }
// A key with no player button is down this many frames: every reader of the keyboard sees
// it go down once.
constexpr uint32_t kKeyTapFrames = 2;

// The moments of screens outside a match.
bool IsScreenMoment(TourMoment moment) {
    return moment == TourMoment::kNoticeHeld || moment == TourMoment::kLogoHeld ||
           moment == TourMoment::kAutoSaveNoticeHeld || moment == TourMoment::kSceneShown ||
           moment == TourMoment::kMessagePopupShown || moment == TourMoment::kTitleQuitShown ||
           moment == TourMoment::kMenuScreenShown;
}

bool IsMenuMatchMoment(TourMoment moment) {
    return moment == TourMoment::kPauseMenuShown || moment == TourMoment::kResultMenuShown ||
           moment == TourMoment::kReplayQuestionShown || moment == TourMoment::kDemoPlay ||
           moment == TourMoment::kMenuMatchPlay;
}

bool IsIndicatorMoment(TourMoment moment) {
    return moment == TourMoment::kPadNoticeShown || moment == TourMoment::kSaveIconShown ||
           moment == TourMoment::kConnectingIconShown || moment == TourMoment::kHintShown ||
           moment == TourMoment::kActiveUserNameShown || moment == TourMoment::kCommandMessageShown ||
           moment == TourMoment::kMouseCursorShown;
}

// The stop takes its picture on the menus, or in a match other than the menus' match.
bool LeavesMenuMatch(TourReach reach) { return reach != TourReach::kSameMatch && reach != TourReach::kPersonLoses; }

rk::game::GameManager* ProgramGame() {
    rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
    return application != nullptr ? application->GetGameManager() : nullptr;
}

// The object of the program's game of that class; null when none is left.
template <class Object>
const Object* FindLiveObject() {
    rk::game::GameManager* game = ProgramGame();
    if (game == nullptr) return nullptr;
    for (rk::game::GameObject* object : game->GetObjects()) {
        const auto* found = dynamic_cast<const Object*>(object);
        if (found != nullptr && !found->IsKilled()) return found;
    }
    return nullptr;
}

// How far the program's mouse cursor has faded in: 0 when it has none.
float MouseCursorOpacity() {
    const ui::UIMouseCursor* object = ui::FindMouseCursor(ProgramGame());
    const ui::MouseCursorTask* task = object != nullptr ? object->GetTask() : nullptr;
    return task != nullptr && task->GetCursor() != nullptr ? task->GetCursor()->GetOpacity() : 0.0f;
}

// The one-button message window a screen of the program's game shows.
const ui::ObjPopup* FindMessagePopup() { return FindLiveObject<ui::ObjPopup>(); }

// The story's question whether the computers follow the player's results: bit 3 of the
// profile's word at byte 16 says it was answered, bit 0 of the options' word at byte 8 that
// the adjustment is on. A save that never chose the story has both clear.
constexpr size_t kStoryAskedByte = 16;
constexpr uint8_t kStoryAskedBit = 0x08;
constexpr size_t kStoryAdjustByte = 8;
constexpr uint8_t kStoryAdjustBit = 0x01;

void UnaskStoryQuestion() {
    if (uint8_t* profile = GetPrimarySaveProfile()) profile[kStoryAskedByte] &= static_cast<uint8_t>(~kStoryAskedBit);
    if (uint8_t* options = GetSaveOptionsBlock()) options[kStoryAdjustByte] &= static_cast<uint8_t>(~kStoryAdjustBit);
}

// Each ordinary stage of the first chapter as a won match leaves its progress entry: opened,
// chosen and cleared with one star. The map opens what follows and announces it.
constexpr int32_t kFirstChapter = 1;
constexpr uint8_t kOrdinaryStage = 0;
constexpr uint16_t kOneStar = 1u << 1;

void WinFirstStoryChapter() {
    adventure::PrimaryAdventureBook primary;
    adventure::AdventureBook& book = primary.Book();
    if (book.common == nullptr || book.progress == nullptr) return;
    for (const rfl::AdventureStageParam& stage : book.common->chapterParam[kFirstChapter - 1].stageParam) {
        if (stage.stageNo == 0 || stage.stageType != kOrdinaryStage) continue;
        AdventureStageProgress& entry =
            adventure::GetStageProgress(book, kFirstChapter, stage.stageNo, stage.stageType);
        entry.flags = static_cast<uint16_t>(entry.flags | adventure::kProgressOpened | adventure::kProgressChosen |
                                            adventure::kProgressCleared | kOneStar);
    }
}

bool IsMixedKind(int32_t kind) {
    return kind == Gumo::kKindMixed7 || kind == Gumo::kKindMixed8 || kind == Gumo::kKindMixedActive;
}

}  // namespace

ScreenTour::ScreenTour(std::string folder, std::span<const TourStop> stops)
    : folder_(std::move(folder)), stops_(stops) {}

ScreenTour::~ScreenTour() {
    RestoreProgramLanguage();
    if (started_) SetFixedLocalDateTime(nullptr);
    sheet_.reset();
    menuMatch_.reset();
    match_.reset();
    if (started_) {
        platform::input::SetBackend(nullptr);
        Gumo::Think::SetThinkMakers(Gumo::Think::ThinkMakers{});
    }
}

std::string ScreenTour::PictureName(uint32_t index, const char* name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02u_", index + 1);
    return number + std::string(name);
}

bool ScreenTour::Prepare() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_, error)) {
        std::fprintf(stderr, "tour: the folder %s cannot be made%s%s\n", folder_.c_str(), error ? ": " : "",
                     error ? error.message().c_str() : "");
        return false;
    }
    return true;
}

void ScreenTour::Start() {
    started_ = true;
    SetGlobalRandomState(kTourProcessSeed);
    SetFixedLocalDateTime(&kTourToday);
    platform::input::SetBackend(&keys_);
    (void)SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneLogo, &CreateLogo);
    SceneSequence::Init(kFirstScene);
    std::printf("tour: %zu stops into %s\n", stops_.size(), folder_.c_str());
    std::fflush(stdout);
    if (stops_.empty()) {
        End();
        return;
    }
    PlanWalk(stops_[0]);
}

uint64_t ScreenTour::FrameClockMs() const { return tourFrames_ * kMillisecondsPerSecond / kDisplayedFramesPerSecond; }

void ScreenTour::ClockLogo() {
    auto* logo = dynamic_cast<clLogo*>(SceneSequence::GetSceneTask());
    if (logo != nullptr && logo->IsOnProgramClock()) logo->SetClock([this] { return FrameClockMs(); });
}

void ScreenTour::Frame() {
    if (phase_ == Phase::kDone) return;
    if (!started_) Start();
    ClockLogo();
    ++tourFrames_;
    if (programLocale_.has_value() && SceneSequence::GetCurrentScene() != SceneSequence::kSceneAttention) {
        RestoreProgramLanguage();
    }
    switch (phase_) {
        case Phase::kWalk:
            Walk();
            break;
        case Phase::kWaitForMoment:
            if (!IsScreenMoment(stops_[stop_].moment) && !IsIndicatorMoment(stops_[stop_].moment) &&
                (IsMenuMatchMoment(stops_[stop_].moment) ? menuMatch_ == nullptr : match_ == nullptr)) {
                Fail("no match runs for " + PictureName(stop_, stops_[stop_].name));
                NextStop();
            } else if (IsMomentReached(stops_[stop_].moment)) {
                phase_ = Phase::kCountFrames;
                frames_ = 0;
            } else if (++frames_ > kMomentFrameLimit) {
                Fail("the moment of " + PictureName(stop_, stops_[stop_].name) + " did not come within " +
                     std::to_string(kMomentFrameLimit) + " frames (the scene running is " +
                     std::to_string(SceneSequence::GetCurrentScene()) + ")");
                NextStop();
            }
            break;
        case Phase::kClearScreen:
            ShowSheetOnceClear();
            break;
        case Phase::kSheet:
            if (sheet_ != nullptr) sheet_->Show();
            break;
        default:
            break;
    }
    // The match steps its own task tree once the tour has moved for this frame; its displays
    // register what this frame paints. The menus' match steps on its scene, in the task frame
    // that follows.
    if (match_ != nullptr && match_->GetScene() != nullptr) match_->StepTasks();
    if (phase_ == Phase::kCountFrames && ++frames_ >= std::max<uint32_t>(1, stops_[stop_].framesAfter)) {
        phase_ = Phase::kPaint;
    }
}

void ScreenTour::PlanWalk(const TourStop& stop) {
    // What the stop before left running is ended first, as its person would end it.
    if (networkWaiting_) walk_.push_back({StepKind::kCloseNetworkWait});
    if (messagePopupOpen_) PlanClosingMessagePopup();
    PlanLeavingTitleStop();
    PlanLeavingDemo();
    PlanLeavingMouseStop();
    if (padPlugged_ && stop.reach != TourReach::kPresses && stop.reach != TourReach::kSameMatch) {
        walk_.push_back({StepKind::kUnplugPad});
    }
    if (menuMatch_ != nullptr && menuMatch_->IsWatchingReplay() && LeavesMenuMatch(stop.reach)) {
        PlanLeavingWatchedReplay();
    }
    if (menuMatch_ != nullptr && menuMatch_->IsRunning() && !leavingPlanned_ && LeavesMenuMatch(stop.reach)) {
        PlanLeavingMenuMatchSteps();
    }
    switch (stop.reach) {
        case TourReach::kStartUp:
            if (stop.moment == TourMoment::kNoticeHeld) walk_.push_back({StepKind::kNoticeLanguage});
            break;
        case TourReach::kSameMatch:
            break;
        case TourReach::kBackToTitle:
            PlanBackToTitle();
            PlanPresses(stop.presses);
            break;
        case TourReach::kPresses:
            PlanLeavingStartUp();
            PlanPresses(stop.presses);
            break;
        case TourReach::kGuestLeavesRoom:
            walk_.push_back({StepKind::kGuestLeavesRoom});
            PlanPresses(stop.presses);
            break;
        case TourReach::kSecondPlayerAtTitle:
            PlanBackToTitle();
            // The screens played together are offline ones: a session the online stops left
            // running would take them for an online game.
            walk_.push_back({StepKind::kLeaveOnline});
            walk_.push_back({StepKind::kPlugPad});
            PlanPresses(stop.presses);
            break;
        case TourReach::kSecondPlayerPointing:
            PlanBackToTitle();
            walk_.push_back({StepKind::kPlugPad});
            PlanPresses(stop.presses);
            // The input layer reports a move in the frame it comes: the screen must take the
            // pointer by then.
            walk_.push_back({StepKind::kAwaitScene, stop.scene});
            walk_.push_back({StepKind::kAwaitFrames, kPointedScreenOpened});
            // As a hand moves it: from a little way off onto the point, a few frames apart.
            walk_.push_back({StepKind::kMoveMouse,
                             TourPointValue(static_cast<uint16_t>(stop.pointX - kPointingApproach), stop.pointY)});
            walk_.push_back({StepKind::kAwaitFrames, kPointingFrames});
            walk_.push_back({StepKind::kMoveMouse, TourPointValue(stop.pointX, stop.pointY)});
            walk_.push_back({StepKind::kAwaitFrames, kPointingFrames});
            break;
        case TourReach::kRoomLost:
            walk_.push_back({StepKind::kReportRoomLost});
            break;
        case TourReach::kMenuMatch:
            PlanBackToTitle();
            walk_.push_back({StepKind::kHostMenuMatch});
            PlanPresses(stop.presses);
            break;
        case TourReach::kPersonLoses:
            PlanPresses(stop.presses);
            walk_.push_back({StepKind::kDropUntilDecided});
            // A game that shows what it reached waits for the person's say before its menu.
            PlanPresses(stop.resultPresses);
            break;
        case TourReach::kSavesReplay:
            PlanBackToTitle();
            walk_.push_back({StepKind::kAutoReplaySave, 0});
            walk_.push_back({StepKind::kHostMenuMatch});
            PlanPresses(stop.presses);
            walk_.push_back({StepKind::kAwaitMatchPlay});
            walk_.push_back({StepKind::kDropUntilDecided});
            walk_.push_back({StepKind::kAwaitResultMenu});
            PlanPresses(stop.resultPresses);
            // This match is left on its own way, with the answer to the save.
            leavingPlanned_ = false;
            replaySaveAsked_ = true;
            break;
        case TourReach::kPadPulledOut:
            PlanLeavingStartUp();
            walk_.push_back({StepKind::kPlugPad});
            walk_.push_back({StepKind::kAwaitFrames, kPadOpened});
            walk_.push_back({StepKind::kPadPress});
            walk_.push_back({StepKind::kUnplugPad});
            break;
        case TourReach::kNetworkWait:
            PlanLeavingStartUp();
            walk_.push_back({StepKind::kAwaitFrames, kBannerGone});
            walk_.push_back({StepKind::kOpenNetworkWait});
            break;
        case TourReach::kTitleIdle:
            PlanBackToTitle();
            walk_.push_back({StepKind::kHostMenuMatch});
            // The demo is no match of the person's: it is left by going back to the title.
            leavingPlanned_ = true;
            demoShown_ = true;
            break;
        case TourReach::kMenuScreenGuestRooms:
        case TourReach::kMenuScreen:
            PlanBackToTitle();
            if (stop.reach == TourReach::kMenuScreenGuestRooms) walk_.push_back({StepKind::kOpenGuestRooms});
            PlanPresses(stop.presses);
            walk_.push_back({StepKind::kAwaitFrames, kMenuScreenSettled});
            walk_.push_back({StepKind::kRequestMenuScreen, stop.menuScreen});
            PlanPresses(stop.resultPresses);
            break;
        case TourReach::kOnlineAtTitle:
            PlanBackToTitle();
            walk_.push_back({StepKind::kStartHub});
            PlanPresses(stop.presses);
            break;
        case TourReach::kStoryUnasked:
        case TourReach::kStoryChapterWon:
            PlanBackToTitle();
            walk_.push_back({StepKind::kUnaskStory});
            if (stop.reach == TourReach::kStoryChapterWon) walk_.push_back({StepKind::kWinStoryChapter});
            PlanPresses(stop.presses);
            break;
        case TourReach::kMouseMoved:
            PlanBackToTitle();
            walk_.push_back({StepKind::kAwaitTitleShown});
            walk_.push_back({StepKind::kMoveMouse});
            mouseShown_ = true;
            break;
        case TourReach::kNewMatch:
        case TourReach::kReplay: {
            const bool mixed = stop.plan != nullptr && IsMixedKind(stop.plan->gameKind);
            PlanLeavingStartUp();
            walk_.push_back({StepKind::kLeaveMatch});
            // A match scene the menus' match still hosted would start a match of its own
            // beside the tour's.
            walk_.push_back({StepKind::kEndMenuMatches});
            // Decide on the menu: it stands for the choices of the versus menu, character
            // select and game settings (and the replay list) the tour does not walk through
            // for every match; the stop's plan is what the player chose there.
            walk_.push_back({StepKind::kPress, 0, kDecidePress});
            walk_.push_back({StepKind::kScene, mixed ? SceneSequence::kSceneMixedMatch : SceneSequence::kSceneMatch});
            walk_.push_back({stop.reach == TourReach::kReplay ? StepKind::kStartReplay : StepKind::kStartMatch});
            // The person watching the replay presses its controls.
            if (stop.reach == TourReach::kReplay) PlanPresses(stop.presses);
            break;
        }
    }
    // The window stays open for the picture; the next walk closes it first.
    if (stop.moment == TourMoment::kMessagePopupShown) messagePopupOpen_ = true;
    if (stop.moment == TourMoment::kTitleQuitShown) titleQuitOpen_ = true;
    walkStep_ = 0;
    stepBegun_ = false;
    frames_ = 0;
    phase_ = Phase::kWalk;
    Walk();
}

void ScreenTour::PlanPresses(std::span<const TourPress> presses) {
    for (const TourPress& press : presses) {
        walk_.push_back({StepKind::kAwaitFrames, press.framesBefore});
        if (press.key == TourPress::kPadDecide) {
            walk_.push_back({StepKind::kPadPress, kPadDecideStep, press});
        } else {
            walk_.push_back({StepKind::kPress, 0, press});
        }
    }
}

// The start-up screens are waited out once: the autosave notice holds, closes and leaves for
// the title, and the person waits for the title to have faded in before pressing anything.
void ScreenTour::PlanLeavingStartUp() {
    if (startUpPassed_) return;
    walk_.push_back({StepKind::kAwaitScene, SceneSequence::kSceneTitle});
    walk_.push_back({StepKind::kAwaitTitleShown});
    startUpPassed_ = true;
}

// Whatever match runs is left and the title shown, once the start-up has been waited out.
void ScreenTour::PlanBackToTitle() {
    PlanLeavingStartUp();
    walk_.push_back({StepKind::kLeaveMatch});
    walk_.push_back({StepKind::kScene, SceneSequence::kSceneTitle});
}

// The person quits the menus' match for the main menu; once only, whether or not the way is
// found.
void ScreenTour::PlanLeavingMenuMatchSteps() {
    leavingPlanned_ = true;
    if (replaySaveAsked_) PlanAnsweringReplaySave();
    PlanPresses(GetLeavingPresses());
    walk_.push_back({StepKind::kAwaitScene, SceneSequence::kSceneMainMenu});
    if (autoReplaySaveOff_) walk_.push_back({StepKind::kAutoReplaySave, 1});
}

// A replay watched from the menus plays to its end; the person leaves its result menu as a
// match's, back to the menus that handed the replay over.
void ScreenTour::PlanLeavingWatchedReplay() {
    walk_.push_back({StepKind::kAwaitResultMenu});
    PlanPresses(GetLeavingPresses());
    walk_.push_back({StepKind::kAwaitScene, SceneSequence::kSceneMainMenu});
    // The menus open the gallery again and fade in before the person goes on.
    walk_.push_back({StepKind::kAwaitFrames, kMenuScreenSettled});
}

// The person says yes to the save, reads the notice of the saved replay with OK and is back on
// the result menu, which no longer has its save entry.
void ScreenTour::PlanAnsweringReplaySave() {
    replaySaveAsked_ = false;
    walk_.push_back({StepKind::kPress, 0, kDecidePress});
    walk_.push_back({StepKind::kAwaitReplayNotice});
    walk_.push_back({StepKind::kPress, 0, kDecidePress});
    walk_.push_back({StepKind::kAwaitResultMenu});
}

// The person presses the window's one button; it closes and goes by itself.
void ScreenTour::PlanClosingMessagePopup() {
    messagePopupOpen_ = false;
    walk_.push_back({StepKind::kPress, 0, kDecidePress});
    walk_.push_back({StepKind::kAwaitPopupGone});
}

// The demo ends with its scene: the title comes back, and the menus' match leaves with it.
void ScreenTour::PlanLeavingDemo() {
    if (!demoShown_) return;
    demoShown_ = false;
    walk_.push_back({StepKind::kScene, SceneSequence::kSceneTitle});
}

// The person goes back to the keyboard: back asks on the title whether to quit, and no answers
// it; the cursor fades out with the first key.
void ScreenTour::PlanLeavingMouseStop() {
    if (!mouseShown_) return;
    mouseShown_ = false;
    walk_.push_back({StepKind::kPress, 0, kQuitQuestionPress});
    walk_.push_back({StepKind::kAwaitFrames, kQuitQuestionOpened});
    walk_.push_back({StepKind::kPress, 0, kDecidePress});
    walk_.push_back({StepKind::kAwaitTitleQuitGone});
}

// No is the question's first selection: decide answers it.
void ScreenTour::PlanLeavingTitleStop() {
    if (!titleQuitOpen_) return;
    titleQuitOpen_ = false;
    walk_.push_back({StepKind::kPress, 0, kDecidePress});
    walk_.push_back({StepKind::kAwaitTitleQuitGone});
}

void ScreenTour::Walk() {
    while (walkStep_ < walk_.size()) {
        const Step& step = walk_[walkStep_];
        if (!TakeStep(step)) {
            if (step.kind == StepKind::kAwaitFrames && !SceneIsRunning()) {
                // A scene still loading takes as many frames as the loader threads need: the
                // count waits for it, so that what runs from the scene's start (the menus'
                // looping background) has run the same frames at every stop of every run.
                if (++loadingFrames_ > kMomentFrameLimit) {
                    Fail("the way to " + PictureName(stop_, stops_[stop_].name) + " waited for a scene to load");
                    walk_.clear();
                    NextStop();
                }
                return;
            }
            const bool longWait = step.kind == StepKind::kAwaitScene || step.kind == StepKind::kDropUntilDecided ||
                                  step.kind == StepKind::kAwaitMatchPlay || step.kind == StepKind::kAwaitResultMenu ||
                                  step.kind == StepKind::kAwaitReplayNotice;
            if (++frames_ > (longWait ? kMomentFrameLimit : kStepFrameLimit)) {
                const std::string way = stop_ < stops_.size() ? "to " + PictureName(stop_, stops_[stop_].name)
                                                              : std::string("back to the menus");
                Fail("the way " + way + " stopped at its step " + std::to_string(walkStep_ + 1));
                walk_.clear();
                NextStop();
            }
            return;
        }
        ++walkStep_;
        stepBegun_ = false;
        frames_ = 0;
        loadingFrames_ = 0;
    }
    walk_.clear();
    frames_ = 0;
    if (stop_ >= stops_.size()) {
        ClearForSheet();
        return;
    }
    phase_ = Phase::kWaitForMoment;
}

// After the last stop the person closes a message window left open and quits the menus' match
// for the main menu: the way back from a match is part of the tour.
void ScreenTour::PlanLeavingLastStop() {
    walk_.clear();
    if (messagePopupOpen_) PlanClosingMessagePopup();
    PlanLeavingTitleStop();
    PlanLeavingMouseStop();
    if (menuMatch_ != nullptr && menuMatch_->IsRunning() && !leavingPlanned_) PlanLeavingMenuMatchSteps();
    walkStep_ = 0;
    stepBegun_ = false;
    frames_ = 0;
    phase_ = Phase::kWalk;
}

bool ScreenTour::SceneIsRunning() { return SceneSequence::GetState() == SceneSequence::kStateRunning; }

// True once the step is done; a step that waits is asked again the next frame.
bool ScreenTour::TakeStep(const Step& step) {
    const bool begun = stepBegun_;
    stepBegun_ = true;
    switch (step.kind) {
        case StepKind::kAwaitTitleShown:
            return SceneSequence::GetCurrentScene() == SceneSequence::kSceneTitle && SceneIsRunning() &&
                   ScreenFade::GetBrightness(kMainScreen) == kNormalBrightness;
        case StepKind::kScene:
            if (!begun && SceneSequence::GetCurrentScene() != step.value) SceneSequence::RequestScene(step.value);
            [[fallthrough]];
        case StepKind::kAwaitScene:
            return SceneSequence::GetCurrentScene() == step.value &&
                   SceneSequence::GetState() == SceneSequence::kStateRunning;
        case StepKind::kNoticeLanguage:
            // Taken before the first notice asks for the language; the program's comes back
            // once the notices are left.
            if (!programLocale_.has_value()) programLocale_ = game::GameLocale::GetInstance();
            (void)game::GameLocale::GetInstance().SetLanguageCode(kNoticeLanguage);
            return true;
        case StepKind::kAwaitFrames:
            return frames_ + 1 >= step.value;
        case StepKind::kPress:
            return TakePress(step.press, begun);
        case StepKind::kLeaveMatch:
            LeaveMatch();
            return true;
        case StepKind::kStartMatch:
            StartMatch(*stops_[stop_].plan);
            return true;
        case StepKind::kEndMenuMatches:
            menuMatch_.reset();
            return true;
        case StepKind::kStartReplay:
            StartReplay();
            return true;
        case StepKind::kReportRoomLost:
            ReportRoomLost();
            return true;
        case StepKind::kHostMenuMatch:
            if (menuMatch_ == nullptr) {
                menuMatch_ = std::make_unique<MenuMatch>(kMenuMatchSeed);
                // Each hosting begins an hour later, so that no two replays share a stamp.
                Gumo::Replay::ReplayStamp first = kMenuMatchReplayStamp;
                first.hour = static_cast<uint8_t>((first.hour + menuMatchesHosted_) % kStampHoursPerDay);
                first.millisecondClock += kStampClockPerHosting * menuMatchesHosted_;
                ++menuMatchesHosted_;
                menuMatch_->StampReplaysFrom(first);
            }
            return true;
        case StepKind::kDropUntilDecided:
            return DropUntilDecided();
        case StepKind::kPlugPad:
            keys_.ConnectPad(kTourPad);
            padPlugged_ = true;
            return true;
        case StepKind::kPadPress:
            if (step.value == kPadDecideStep && step.press.button == TourPress::kKeyOnly) return TapPadDecide();
            return TakePadPress(begun, step.value == kPadDecideStep);
        case StepKind::kUnplugPad:
            keys_.DisconnectPad(kTourPad);
            padPlugged_ = false;
            return true;
        case StepKind::kOpenNetworkWait:
            ui::SendNetworkConnectionOpen(ProgramGame());
            networkWaiting_ = true;
            return true;
        case StepKind::kCloseNetworkWait:
            ui::SendNetworkConnectionClose(ProgramGame());
            networkWaiting_ = false;
            return true;
        case StepKind::kUnaskStory:
            UnaskStoryQuestion();
            return true;
        case StepKind::kWinStoryChapter:
            WinFirstStoryChapter();
            return true;
        case StepKind::kAutoReplaySave:
            Gumo::Main::SetAutomaticReplaySave(step.value != 0);
            autoReplaySaveOff_ = step.value == 0;
            return true;
        case StepKind::kAwaitMatchPlay:
            return menuMatch_ != nullptr && menuMatch_->IsInPlay();
        case StepKind::kAwaitResultMenu:
            return IsMenuMatchMomentReached(TourMoment::kResultMenuShown);
        case StepKind::kAwaitReplayNotice:
            return menuMatch_ != nullptr && menuMatch_->GetReplayWindowAsk() == MenuMatch::ReplayWindowAsk::kNotice;
        case StepKind::kAwaitPopupGone:
            return FindMessagePopup() == nullptr;
        case StepKind::kAwaitTitleQuitGone:
            return FindLiveObject<ui::ObjTitleQuitPopup>() == nullptr;
        case StepKind::kMoveMouse:
            MoveMouseOntoWindow(step.value);
            return true;
        case StepKind::kRequestMenuScreen:
            MainMenuSeq::RequestScreen(step.value);
            return true;
        case StepKind::kStartHub:
            StartHub();
            return true;
        case StepKind::kOpenGuestRooms:
            return OpenGuestRooms();
        case StepKind::kGuestLeavesRoom:
            return LeaveGuestLeagueRoom();
        case StepKind::kLeaveOnline:
            if (app::net::NetworkManager* network = app::net::NetworkManager::GetInstance();
                network != nullptr && network->IsActive()) {
                network->Stop();
            }
            return true;
    }
    return true;
}

// As TakePress, on the tour's pad: held until the input layer has read the press, which
// makes the pad the device last used.
bool ScreenTour::TakePadPress(bool begun, bool decide) {
    platform::input::PadState state;
    if (!begun) {
        state.buttons = decide ? kTourPadDecideButton : kTourPadButton;
        keys_.SetPadState(kTourPad, state);
        return false;
    }
    if (!Input::IsAnyTrigger(decide ? kTourPadDecidePress : kTourPadPress)) return false;
    keys_.SetPadState(kTourPad, state);
    return true;
}

// The pad's decide, held for a few frames: a window that reads the pad itself answers it
// without the input layer reporting a button.
bool ScreenTour::TapPadDecide() {
    platform::input::PadState state;
    const bool held = frames_ < kKeyTapFrames;
    if (held) state.buttons = kTourPadDecideButton;
    keys_.SetPadState(kTourPad, state);
    return !held;
}

// Taps the drop key, counted in frames, until the menus' match has decided its game.
bool ScreenTour::DropUntilDecided() {
    const bool decided = menuMatch_ == nullptr || menuMatch_->IsGameDecided();
    keys_.SetKey(kDropKey, !decided && (frames_ / kDropPressFrames) % 2 == 0);
    return decided;
}

// Held until the input layer has read it as the player's press of its button.
bool ScreenTour::TakePress(const TourPress& press, bool begun) {
    if (press.button == TourPress::kKeyOnly) {
        const bool held = frames_ < kKeyTapFrames;
        keys_.SetKey(press.key, held);
        return !held;
    }
    if (!begun) {
        keys_.SetKey(press.key, true);
        return false;
    }
    if (!Input::IsAnyTrigger(press.button)) return false;
    keys_.SetKey(press.key, false);
    return true;
}

// The mouse reports screen pixels: its point is taken from the window's client origin. A
// step's point of 0 is the title's, right of its buttons.
void ScreenTour::MoveMouseOntoWindow(uint32_t point) {
    const int32_t x = point != 0 ? static_cast<int32_t>(point & 0xFFFFu) : kMouseX;
    const int32_t y = point != 0 ? static_cast<int32_t>(point >> 16) : kMouseY;
    platform::window::Point origin;
    const rk::fw::Application* application = rk::fw::Application::GetInstance();
    const rk::fw::FrameworkContext* context = application != nullptr ? application->GetContext() : nullptr;
    const rk::fw::Window* window = context != nullptr ? context->GetWindow() : nullptr;
    if (window == nullptr || !platform::window::GetClientOrigin(window->GetSystemHandle(), &origin)) origin = {};
    const platform::input::CursorPoint at = keys_.GetCursor();
    keys_.MoveMouse(origin.x + x - at.x, origin.y + y - at.y);
}

// As the online layer does when the matching service says the room is gone: the report goes
// through the connection's queue to the error screen's sink.
void ScreenTour::ReportRoomLost() {
    app::ui::ErrorInetSink sink;
    app::net::NetworkResult result(kOnlineConnection, &sink);
    result.Post(kRoomLostCode, app::net::level::kMatchingFailed);
}

bool ScreenTour::OpenGuestRooms() {
    hub_.AskForGuestRooms();
    switch (hub_.GetGuestRooms()) {
        case TourHub::GuestRooms::kAsked:
            return false;
        case TourHub::GuestRooms::kFailed:
            Fail("tour: the hub's other player could not make its rooms");
            return true;
        case TourHub::GuestRooms::kNone:
        case TourHub::GuestRooms::kOpen:
        case TourHub::GuestRooms::kLeaveAsked:
        case TourHub::GuestRooms::kLeagueRoomLeft:
            return true;
    }
    return true;
}

// The hub's thread lets its other player go between its clients' requests, and tells the
// room's members over loopback. Both are waited for here, outside the frames, so that the
// frames the standby has run when its picture is taken do not depend on how busy the machine
// is (the menu background drifts with every frame).
bool ScreenTour::LeaveGuestLeagueRoom() {
    constexpr auto kLeaveWait = std::chrono::seconds(5);
    constexpr auto kNoticeDelivery = std::chrono::milliseconds(100);
    hub_.AskGuestToLeaveLeagueRoom();
    const auto deadline = std::chrono::steady_clock::now() + kLeaveWait;
    while (hub_.GetGuestRooms() == TourHub::GuestRooms::kLeaveAsked && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(kNoticeDelivery);
    return hub_.GetGuestRooms() != TourHub::GuestRooms::kLeaveAsked;
}

void ScreenTour::StartHub() {
    if (hub_.IsServing()) return;
    std::string error;
    if (!hub_.Start(&error) || !hub_.WriteServicesFile(Storage::GetSaveFolder(), &error)) {
        Fail(error);
        return;
    }
    if (readServices_) readServices_();
}

void ScreenTour::StartMatch(const TourMatchPlan& plan) {
    GameState::Reset();
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
    GameState& state = GameState::Get();
    for (uint32_t seat = 0; seat < plan.players && seat < TourMatchPlan::kMaxSeats; ++seat) {
        GameState::PlayerSetup& setup = state.playerSetups[seat];
        SetComputerSeat(&setup, seat, plan.levels[seat], plan.fourBlock[seat]);
        setup.characterId = static_cast<uint8_t>(seat);
    }
    RegisterMatchParts();
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = plan.gameKind;
    setup.playContext = 0;
    setup.playerCount = plan.players;
    setup.seed = plan.seed;
    setup.displays = true;
    setup.partMakers = MatchPartMakers();
    match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
    if (match_->GetScene() == nullptr) {
        match_.reset();
        Fail("the match of " + PictureName(stop_, stops_[stop_].name) + " could not be built");
    }
}

void ScreenTour::StartReplay() {
    if (replayImage_.empty()) {
        Fail("no match left a replay to view for " + PictureName(stop_, stops_[stop_].name));
        return;
    }
    GameState::Reset();
    RegisterMatchParts();
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.replay = replayImage_;
    setup.displays = true;
    setup.partMakers = MatchPartMakers();
    // A stop that presses the replay's controls has a person watching it.
    viewer_.reset();
    if (!stops_[stop_].presses.empty()) {
        viewer_ = MakeInputLayerPeople();
        setup.people = viewer_.get();
    }
    match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
    if (!match_->GetReplayError().empty() || match_->GetScene() == nullptr) {
        Fail("the replay could not be viewed: " + match_->GetReplayError());
        match_.reset();
    }
}

void ScreenTour::LeaveMatch() {
    if (match_ == nullptr) return;
    if (replayImage_.empty()) KeepReplay();
    match_.reset();
    // As the menus' match gives the keys back when it ends: a replay's watcher left the input
    // layer reading the match's controls, and the title after it took no decide.
    if (viewer_ != nullptr) viewer_->SetInputMode(kMenusInputMode);
    viewer_.reset();
}

// The first match's replay, closed as the match's end would close it, is the one the
// replay stop views.
void ScreenTour::KeepReplay() {
    Gumo::P2P::cGumo2P* scene = match_->GetScene();
    Gumo::Replay::Record* record = scene != nullptr ? scene->GetReplayRecord() : nullptr;
    if (record == nullptr) return;
    if (!record->HasImage() && record->IsRecording()) {
        record->EndGame();
        record->WritePlayerSummaries();
    }
    if (!record->HasImage()) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
    replayImage_.assign(bytes, bytes + sizeof(*record->GetImage()));
}

void ScreenTour::RestoreProgramLanguage() {
    if (!programLocale_.has_value()) return;
    game::GameLocale::GetInstance() = *programLocale_;
    programLocale_.reset();
}

bool ScreenTour::IsScreenMomentReached(TourMoment moment) const {
    if (moment == TourMoment::kMessagePopupShown) {
        const ui::ObjPopup* popup = FindMessagePopup();
        return popup != nullptr && popup->IsOpen() && !popup->IsDecided();
    }
    if (moment == TourMoment::kTitleQuitShown) return IsTitleQuitShown();
    if (moment == TourMoment::kMenuScreenShown) {
        const TourStop& stop = stops_[stop_];
        return IsMenuScreenShown(stop.shownScreen != 0 ? stop.shownScreen : stop.menuScreen);
    }
    if (moment == TourMoment::kSceneShown) {
        return SceneSequence::GetCurrentScene() == stops_[stop_].scene &&
               SceneSequence::GetState() == SceneSequence::kStateRunning;
    }
    const TaskBase* task = SceneSequence::GetSceneTask();
    if (moment == TourMoment::kAutoSaveNoticeHeld) {
        const auto* notice = dynamic_cast<const AutoSaveCheck*>(task);
        return notice != nullptr && notice->GetState() == AutoSaveCheck::kStateHold;
    }
    if (moment == TourMoment::kNoticeHeld) {
        const auto* notice = dynamic_cast<const clAttention*>(task);
        return notice != nullptr && notice->GetNoticeIndex() == kFirstNotice &&
               notice->GetState() == clAttention::kStateHold;
    }
    const auto* logo = dynamic_cast<const clLogo*>(task);
    return logo != nullptr && logo->GetLogoIndex() == kFirstLogo && logo->GetState() == clLogo::kStateHold;
}

bool ScreenTour::IsMenuMatchMomentReached(TourMoment moment) const {
    if (menuMatch_ == nullptr) return false;
    if (moment == TourMoment::kReplayQuestionShown) {
        return menuMatch_->GetReplayWindowAsk() == MenuMatch::ReplayWindowAsk::kQuestion;
    }
    if (moment == TourMoment::kDemoPlay) return menuMatch_->IsDemo() && menuMatch_->IsInPlay();
    if (moment == TourMoment::kMenuMatchPlay) return !menuMatch_->IsDemo() && menuMatch_->IsInPlay();
    const MenuMatch::ShownMenu shown = menuMatch_->GetShownMenu();
    return moment == TourMoment::kPauseMenuShown ? shown == MenuMatch::ShownMenu::kPause
                                                 : shown == MenuMatch::ShownMenu::kResult;
}

bool ScreenTour::IsIndicatorMomentReached(TourMoment moment) {
    if (moment == TourMoment::kHintShown) return IsHintShown();
    if (moment == TourMoment::kMouseCursorShown) return IsMouseCursorShown();
    if (moment == TourMoment::kActiveUserNameShown) {
        const MainMenuSeq* menus = MainMenuSeq::GetInstance();
        const ui::ObjActiveUserName* name = menus != nullptr ? menus->GetActiveUserName() : nullptr;
        const rk::ui::LayerController* layer = name != nullptr ? name->GetNameLayer() : nullptr;
        return name != nullptr && name->IsDisplayed() && layer != nullptr && layer->IsQueueIdle();
    }
    if (moment == TourMoment::kSaveIconShown) return SaveIcon::Get() != nullptr && SaveIcon::Get()->IsShown();
    if (moment == TourMoment::kCommandMessageShown) {
        const TrickDisp* message = GetTrickDisp();
        return message != nullptr && message->GetState() == TrickDisp::kStateShown;
    }
    if (moment == TourMoment::kConnectingIconShown) {
        return !ui::IsNetworkConnectingIconHidden(ProgramGame());
    }
    const ui::DeviceDisconnectionManager* devices = ui::DeviceDisconnectionManager::Find(ProgramGame());
    const ui::DisconnectedDeviceNotice* notice = devices != nullptr ? devices->GetNotice() : nullptr;
    return notice != nullptr && notice->GetShowCount() != 0;
}

bool ScreenTour::IsHintShown() {
    const rk::game::GameManager* game = ProgramGame();
    if (game == nullptr) return false;
    for (const rk::game::GameObject* object : game->GetObjects()) {
        const auto* hint = dynamic_cast<const ui::ObjHint*>(object);
        if (hint != nullptr && !hint->IsKilled() && !hint->IsPressed()) return true;
    }
    return false;
}

bool ScreenTour::IsTitleQuitShown() {
    const auto* question = FindLiveObject<ui::ObjTitleQuitPopup>();
    return question != nullptr && question->GetPhase() == ui::TwoButtonPopup::Phase::kOpen && !question->IsAnswered();
}

bool ScreenTour::IsMenuScreenShown(uint32_t menuScreen) {
    const MainMenuSeq* menus = MainMenuSeq::GetInstance();
    if (menus == nullptr || menus->GetHistoryCount() == 0 || !SceneIsRunning()) return false;
    const auto* screen = menus->GetCurrentScreenTask();
    return menus->GetHistoryEntry(menus->GetHistoryCount() - 1) == menuScreen && screen != nullptr &&
           dynamic_cast<const ui::LaterMenuScreen*>(screen) == nullptr;
}

bool ScreenTour::IsMouseCursorShown() { return MouseCursorOpacity() >= 1.0f; }

bool ScreenTour::AreIndicatorsHidden() {
    const bool saveIconHidden = SaveIcon::Get() == nullptr || !SaveIcon::Get()->IsShown();
    const bool commandMessageGone = GetTrickDisp() == nullptr || GetTrickDisp()->GetState() == TrickDisp::kStateIdle;
    const bool cursorHidden = MouseCursorOpacity() <= 0.0f;
    return saveIconHidden && commandMessageGone && cursorHidden && ui::IsNetworkConnectingIconHidden(ProgramGame());
}

bool ScreenTour::IsMomentReached(TourMoment moment) const {
    if (IsScreenMoment(moment)) return IsScreenMomentReached(moment);
    if (IsIndicatorMoment(moment)) return IsIndicatorMomentReached(moment);
    if (IsMenuMatchMoment(moment)) return IsMenuMatchMomentReached(moment);
    Gumo::P2P::cGumo2P* scene = match_ != nullptr ? match_->GetScene() : nullptr;
    if (scene == nullptr) return false;
    switch (moment) {
        case TourMoment::kNoticeHeld:
        case TourMoment::kLogoHeld:
        case TourMoment::kAutoSaveNoticeHeld:
        case TourMoment::kSceneShown:
        case TourMoment::kPauseMenuShown:
        case TourMoment::kResultMenuShown:
        case TourMoment::kPadNoticeShown:
        case TourMoment::kSaveIconShown:
        case TourMoment::kConnectingIconShown:
        case TourMoment::kMessagePopupShown:
        case TourMoment::kReplayQuestionShown:
        case TourMoment::kHintShown:
        case TourMoment::kActiveUserNameShown:
        case TourMoment::kCommandMessageShown:
        case TourMoment::kTitleQuitShown:
        case TourMoment::kDemoPlay:
        case TourMoment::kMouseCursorShown:
        case TourMoment::kMenuMatchPlay:
        case TourMoment::kMenuScreenShown:
            return false;
        case TourMoment::kPlay:
            return scene->GetState() == Gumo::Main::kStatePlay;
        case TourMoment::kChainCount:
            return IsChainCountShowing();
        case TourMoment::kDecided:
            return scene->GetManager() != nullptr && scene->GetManager()->IsFinished();
        case TourMoment::kBigBangBurst: {
            const auto* mode = dynamic_cast<const BigBang::P2P::BigBangMode2P*>(scene->GetMode());
            return mode != nullptr && mode->IsBurstFalling();
        }
        case TourMoment::kBattleHistoryShown: {
            // The playback controls hear of the history's opening as it pauses the match.
            const auto* controls = dynamic_cast<const Gumo::P2P::ObjReplayPlaybackSpeed*>(scene->GetPlaybackSpeed());
            return controls != nullptr && controls->IsHistoryOpen();
        }
        case TourMoment::kItemNameShown:
            return IsItemNameShowing();
    }
    return false;
}

bool ScreenTour::IsItemNameShowing() const {
    const auto* mode = dynamic_cast<const Party::P2P::PartyMode2P*>(match_->GetScene()->GetMode());
    for (uint32_t p = 0; mode != nullptr && p < TourMatchPlan::kMaxSeats; ++p) {
        const Party::P2P::cItemNameDraw* banner = mode->GetItemNameDraw(p);
        if (banner != nullptr && banner->IsShown()) return true;
    }
    return false;
}

bool ScreenTour::IsChainCountShowing() const {
    Gumo::Manager* manager = match_->GetScene()->GetManager();
    for (uint32_t p = 0; manager != nullptr && p < TourMatchPlan::kMaxSeats; ++p) {
        TaskBase* player = manager->GetPlayer(p, kDisplaySide);
        for (TaskBase* t = player != nullptr ? player->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            const auto* font = dynamic_cast<Gumo::P2P::ChainFontTask*>(t);
            if (font != nullptr && !font->IsParked()) return true;
        }
    }
    return false;
}

void ScreenTour::OnPostUpdate(rk::fw::FrameworkContext* context) {
    if (context == nullptr) return;
    const bool sheetReady = phase_ == Phase::kSheet && ++frames_ >= kSheetFrames;
    if (phase_ == Phase::kPaint || sheetReady) context->paintRequested = 1;
}

void ScreenTour::OnPostDraw(rk::fw::FrameworkContext* context) {
    const bool sheet = phase_ == Phase::kSheet && frames_ >= kSheetFrames;
    if (context == nullptr || context->painted == 0 || (phase_ != Phase::kPaint && !sheet)) return;
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    if (graphics != nullptr) graphics->GetMainViewSize(&width, &height);
    Picture picture;
    if (engine == nullptr || width == 0 || height == 0 || !ReadPresentedPicture(*engine, width, height, &picture)) {
        Fail("the presented picture could not be read back");
        End();
        return;
    }
    // The screen shows colour only: the alpha the 2D blend leaves behind is not part of it.
    for (size_t i = kBytesPerPixel - 1; i < picture.texels.size(); i += kBytesPerPixel) {
        picture.texels[i] = static_cast<uint8_t>(kOpaque);
    }
    if (sheet) {
        WriteSheet(picture);
        return;
    }
    WriteStopPicture(picture);
    NextStop();
}

void ScreenTour::WriteStopPicture(const Picture& picture) {
    const std::string name = PictureName(stop_, stops_[stop_].name);
    const std::filesystem::path path = std::filesystem::path(folder_) / (name + ".png");
    if (!WritePngPicture(path.string(), picture)) {
        Fail("the picture " + path.string() + " could not be written");
        return;
    }
    std::printf("tour: %s\n", path.c_str());
    std::fflush(stdout);
    pictures_.push_back({name, picture});
}

void ScreenTour::NextStop() {
    if (++stop_ < stops_.size()) {
        PlanWalk(stops_[stop_]);
        return;
    }
    if (messagePopupOpen_ || titleQuitOpen_ || mouseShown_ ||
        (menuMatch_ != nullptr && menuMatch_->IsRunning() && !leavingPlanned_)) {
        PlanLeavingLastStop();
        return;
    }
    ClearForSheet();
}

void ScreenTour::ClearForSheet() {
    // The sheet is drawn on an empty screen: the last match is left first, and the last
    // screen for the match scene's stand-in, which draws nothing (the menus' matches are no
    // longer played from here, or that scene would start one).
    LeaveMatch();
    menuMatch_.reset();
    if (networkWaiting_) {
        ui::SendNetworkConnectionClose(ProgramGame());
        networkWaiting_ = false;
    }
    if (SceneSequence::GetCurrentScene() != kEmptyScene) (void)SceneSequence::RequestScene(kEmptyScene);
    phase_ = Phase::kClearScreen;
    frames_ = 0;
}

void ScreenTour::ShowSheetOnceClear() {
    if (SceneSequence::GetCurrentScene() != kEmptyScene || SceneSequence::GetState() != SceneSequence::kStateRunning ||
        !AreIndicatorsHidden()) {
        if (++frames_ > kStepFrameLimit) {
            Fail("the screen was not cleared for the contact sheet");
            End();
        }
        return;
    }
    sheet_ = std::make_unique<ContactSheet>(pictures_);
    phase_ = Phase::kSheet;
    frames_ = 0;
}

void ScreenTour::WriteSheet(const Picture& picture) {
    const std::filesystem::path path = std::filesystem::path(folder_) / kSheetFile;
    if (!WritePngPicture(path.string(), picture)) Fail("the contact sheet " + path.string() + " could not be written");
    else std::printf("tour: %s\n", path.c_str());
    End();
}

void ScreenTour::Fail(const std::string& problem) {
    failed_ = true;
    std::fprintf(stderr, "tour: %s\n", problem.c_str());
}

void ScreenTour::End() {
    phase_ = Phase::kDone;
    sheet_.reset();
    const rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    const size_t missing = manager != nullptr ? manager->GetMissingNames().size() : 0;
    const uint64_t glErrors = platform::gpu::GetReportedGlErrorCount();
    std::printf("tour: %zu pictures, %zu missing resource names, %llu GL errors\n", pictures_.size(), missing,
                static_cast<unsigned long long>(glErrors));
    std::fflush(stdout);
    if (missing != 0 || glErrors != 0) failed_ = true;
    rk::fw::Application::RequestExit(GetExitCode());
}

}  // namespace app
