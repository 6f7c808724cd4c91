#include "src/app/menu_match.h"

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "src/app/headless_run_limit.h"
#include "src/app/match_parts.h"
#include "src/app/play_record_saver.h"
#include "src/app/replay_store_file.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match_setup_presets.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/popup/replay_save_dialog.h"
#include "src/ui/popup/replay_save_dialog_port.h"
#include "src/ui/pausemenu/pause_menu.h"
#include "src/ui/pausemenu/pause_menu_kind.h"

namespace app {
namespace {

// The match scenes of a versus match: two players, three or more, and the mixed game's two.
constexpr uint32_t kTwoPlayerScene = SceneSequence::kSceneMatch;
constexpr uint32_t kGroupScene = 32;
constexpr uint32_t kMixedScene = SceneSequence::kSceneMixedMatch;
constexpr uint32_t kMixedGroupScene = 35;
// Bits 3 to 6 of a setup's control word name its computer; none for a person.
constexpr uint16_t kComputerIdBits = 0x78;
// The scene sequence's parameter the menus leave the scene to come back to in.
constexpr uint32_t kReturnSceneSlot = 0;
// The input layer's modes: the keys play the match, or they drive the menus.
constexpr uint32_t kMenuInputMode = 0;
// The menus' return byte a retry leaves the match with, for the main menu it leaves for.
constexpr uint32_t kRetryReturnByte = 1;

// The keyboard and pads of the people at the screen, as the input layer reads them. A key held
// while the mode changes reads as a new press under its new meaning (Escape is cancel in the
// menus and the pause key in play), so the key that resumed a match would pause it again: the
// buttons read nothing until every key held at the change has been let go.
class InputLayerPeople final : public Gumo::P2P::ScreenInput {
public:
    uint32_t GetPadHold(uint32_t pad) const override {
        return Input::IsInitialized() && !HoldsKeysFromLastMode() ? Input::GetHold(pad) : 0;
    }
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override {
        return Input::IsInitialized() && !HoldsKeysFromLastMode() && Input::IsRepeat(pad, mask);
    }
    bool IsKeyPressed(uint32_t key) const override {
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        return input != nullptr && input->IsKeyPressed(key);
    }
    void SetInputMode(uint32_t mode) override {
        if (!Input::IsInitialized()) return;
        Input::SetInputMode(mode);
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        for (uint32_t key = 0; input != nullptr && key < kKeyCount; ++key) heldAtChange_[key] = input->IsKeyDown(key);
    }

private:
    static constexpr uint32_t kKeyCount = 256;

    bool HoldsKeysFromLastMode() const {
        if (heldAtChange_.none()) return false;
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        for (uint32_t key = 0; key < kKeyCount; ++key) {
            if (heldAtChange_[key] && (input == nullptr || !input->IsKeyDown(key))) heldAtChange_[key] = false;
        }
        return heldAtChange_.any();
    }

    mutable std::bitset<kKeyCount> heldAtChange_;
};

}  // namespace

MenuMatch::MenuMatch(uint32_t firstSeed) : nextSeed_(firstSeed) {}

MenuMatch::~MenuMatch() = default;

bool MenuMatch::IsMatchScene(uint32_t scene) {
    return scene == kTwoPlayerScene || scene == kGroupScene || scene == kMixedScene || scene == kMixedGroupScene;
}

void MenuMatch::Frame() {
    const uint32_t current = SceneSequence::GetCurrentScene();
    const bool running = SceneSequence::GetState() == SceneSequence::kStateRunning;
    if (match_ == nullptr) {
        if (running && IsMatchScene(current)) Begin(current);
        return;
    }
    // The scene went away under the match (an error screen, the program's end): so does it.
    if (current != scene_) {
        End();
        return;
    }
    if (HoldsPlay()) return;
    if (store_ != nullptr) store_->Update();
    Watch();
}

bool MenuMatch::HoldsPlay() {
    if (holdAt_ == 0 || playFrames_ < holdAt_) return false;
    if (playFrames_ == holdAt_) {
        std::printf("match: held in play at frame %u\n", holdAt_);
        std::fflush(stdout);
        ++playFrames_;
    }
    return true;
}

uint32_t MenuMatch::HoldFrameFromEnvironment() {
    const char* text = std::getenv(kHoldVariable);
    if (text == nullptr || *text == '\0') return 0;
    uint32_t frames = 0;
    if (!HeadlessRunLimit::ParseFrameCount(text, &frames)) {
        std::fprintf(stderr, "%s: \"%s\" is not a frame count; matches are played out.\n", kHoldVariable, text);
        return 0;
    }
    return frames;
}

void MenuMatch::Begin(uint32_t scene) {
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    RegisterMatchParts();
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = settings.gameKind;
    setup.playContext = settings.playContext;
    setup.playerCount = settings.playerCount;
    setup.seed = nextSeed_++;
    returnScene_ = SceneSequence::GetParam(kReturnSceneSlot);
    setup.returnScene = returnScene_;
    setup.displays = true;
    // The menus leave for the match through a fade of their own (the settings through white):
    // each game fades the screen back in before its play, and out again as it is left.
    setup.screenFade = true;
    setup.partMakers = MatchPartMakers();
    people_ = std::make_unique<InputLayerPeople>();
    setup.people = people_.get();
    records_ = std::make_unique<PlayRecordSaver>();
    setup.recorder = records_->GetRecorder();
    scene_ = scene;
    gameFinished_ = false;
    replaySaved_ = false;
    menusOpened_ = 0;
    pauseOpen_ = false;
    menuCursor_ = -1;
    playFrames_ = 0;
    // The match's save sequence writes into the store while the match runs.
    store_ = std::make_unique<OpenReplayStore>(ProgramReplayStorePath().c_str());
    if (!store_->IsOpen()) std::fprintf(stderr, "match: the replay store cannot be used: %s\n", store_->GetError().c_str());
    match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
    if (match_->GetScene() == nullptr) {
        std::fprintf(stderr, "match: the match could not be built; back to the menus\n");
        End();
        (void)SceneSequence::ChangeSceneUnwind(returnScene_);
        return;
    }
    std::printf("match: game kind %d, %u players, seat 0 %s against seat 1 %s, seed %u\n", setup.gameKind,
                setup.playerCount, SeatName(0).c_str(), SeatName(1).c_str(), setup.seed);
    std::fflush(stdout);
}

std::string MenuMatch::SeatName(uint32_t seat) const {
    const GameState::PlayerSetup& setup = match_->GetGameStateRecord().playerSetups[seat];
    return (setup.control & kComputerIdBits) != 0 ? "a computer" : "a person";
}

void MenuMatch::Watch() {
    match_->StepTasks();
    if (IsInPlay()) ++playFrames_;
    Gumo::P2P::cGumo2P* scene = match_->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    // A match of several games is decided game by game.
    const bool finished = manager != nullptr && manager->IsFinished();
    if (finished && !gameFinished_) NoteResult();
    gameFinished_ = finished;
    NoteMenus();
    NoteReplaySaved();
    SaveRecords(false);
    if (match_->HasLeft()) Leave();
}

// Each menu the match opens is said ("match: paused", "match: result menu", the latter again
// when it opens anew after a save), and so are a pause's end ("match: resumed") and the entry
// each move of an open menu's cursor comes to ("match: menu entry E", by its id).
void MenuMatch::NoteMenus() {
    const std::vector<uint32_t>& kinds = match_->GetMenuLayouts();
    const Gumo::P2P::MatchMenu* menu = match_->GetMenu();
    if (kinds.size() > menusOpened_) {
        menusOpened_ = kinds.size();
        pauseOpen_ = Gumo::GetPauseMenuKind(kinds.back()).resultStyle == 0;
        const Gumo::Replay::Record* record = match_->GetScene()->GetReplayRecord();
        const bool saving = record != nullptr && record->IsSaving();
        std::printf("%s\n", pauseOpen_ ? "match: paused"
                             : saving   ? "match: result menu, the replay being saved"
                                        : "match: result menu");
        std::fflush(stdout);
    } else if (pauseOpen_ && (menu == nullptr || !menu->IsOpen())) {
        pauseOpen_ = false;
        std::printf("match: resumed\n");
        std::fflush(stdout);
    }
    // The entry under an open menu's cursor, as the person moves it.
    const auto* list = dynamic_cast<const Gumo::PauseMenu*>(menu);
    const int32_t cursor = list != nullptr && list->IsOpen() ? list->GetCursor() : -1;
    if (cursor != menuCursor_ && cursor >= 0 && menuCursor_ >= 0) {
        std::printf("match: menu entry %u\n", list->GetEntry(static_cast<uint32_t>(cursor)));
        std::fflush(stdout);
    }
    menuCursor_ = cursor;
}

MenuMatch::ShownMenu MenuMatch::GetShownMenu() const {
    const auto* list = match_ != nullptr ? dynamic_cast<const Gumo::PauseMenu*>(match_->GetMenu()) : nullptr;
    if (list == nullptr || !list->IsOpen() || list->GetState() != Gumo::PauseMenu::kRunning) return ShownMenu::kNone;
    return list->IsResultStyleKind() ? ShownMenu::kResult : ShownMenu::kPause;
}

bool MenuMatch::IsDemo() const {
    return match_ != nullptr && match_->GetGameStateRecord().matchSettings.playContext == MatchSetupPresets::kDemoPlayContext;
}

bool MenuMatch::IsInPlay() const { return match_ != nullptr && match_->GetScene()->IsPlaying(); }

MenuMatch::ReplayWindowAsk MenuMatch::GetReplayWindowAsk() const {
    using Window = ui::ReplayDlg::ReplaySaveDialog;
    if (match_ == nullptr) return ReplayWindowAsk::kNone;
    const auto* port =
        dynamic_cast<const ui::ReplayDlg::ReplaySaveDialogPort*>(match_->GetContext().replaySaveDialog.get());
    const Window* window = port != nullptr ? port->GetWindow() : nullptr;
    if (window == nullptr || window->GetState() != Window::kStateInput) return ReplayWindowAsk::kNone;
    if (window->GetMode() == Window::kModeOk) return ReplayWindowAsk::kNotice;
    const bool question = window->GetMode() == Window::kModeYesNo || window->GetMode() == Window::kModeNoYes;
    return question ? ReplayWindowAsk::kQuestion : ReplayWindowAsk::kNone;
}

// Said once when the people's save has put the replay into the store.
void MenuMatch::NoteReplaySaved() {
    const Gumo::Replay::Record* record = match_->GetScene()->GetReplayRecord();
    if (replaySaved_ || record == nullptr || !record->IsSaved() || store_ == nullptr) return;
    replaySaved_ = true;
    if (store_->HasWriteFailed()) {
        std::printf("the replay was not saved: cannot write %s\n", ProgramReplayStorePath().c_str());
    } else {
        std::printf("replay saved in slot %u of the replay store in %s\n", store_->GetSavedSlot(),
                    ProgramReplayStorePath().c_str());
    }
    std::fflush(stdout);
}

// Said when the play records the match changed have gone into the save, or could not.
void MenuMatch::SaveRecords(bool retryFailed) {
    if (records_ == nullptr) return;
    const PlayRecordSaver::Outcome outcome = records_->SaveChanged(retryFailed);
    if (outcome == PlayRecordSaver::Outcome::kUnchanged) return;
    if (outcome == PlayRecordSaver::Outcome::kSaved) {
        std::printf("match: play records saved\n");
    } else {
        std::printf("match: the play records were not saved: %s\n", records_->GetError().c_str());
    }
    std::fflush(stdout);
}

// Each game's result as the manager decided it: the winning team's first seat, or a draw.
void MenuMatch::NoteResult() {
    Gumo::Manager* manager = match_->GetScene()->GetManager();
    const int32_t team = manager->GetWinner();
    for (uint32_t seat = 0; team >= 0 && seat < GameState::kPlayerCount; ++seat) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(seat);
        if (player == nullptr || static_cast<int32_t>(player->GetTeamIndex()) != team) continue;
        std::printf("result: seat %u (%s) wins\n", seat, SeatName(seat).c_str());
        NoteGamesWon(*manager);
        return;
    }
    std::printf("result: a draw\n");
    NoteGamesWon(*manager);
}

// The games each seat has won so far in the set being played, in seat order ("match: games
// won 0 1").
void MenuMatch::NoteGamesWon(const Gumo::Manager& manager) {
    std::string counts;
    for (uint32_t seat = 0; seat < manager.GetPlayerCount() && seat < GameState::kPlayerCount; ++seat) {
        counts += " " + std::to_string(manager.GetWinCount(seat));
    }
    std::printf("match: games won%s\n", counts.c_str());
    std::fflush(stdout);
}

void MenuMatch::Leave() {
    ++played_;
    const uint32_t chosen = match_->GetChosenScene();
    const uint32_t next = chosen != 0 ? chosen : returnScene_;
    // A retry leaves for the main menu with the return byte that sends the players straight
    // back into the match: the same match begins again, from its first game and with no game
    // won, on the scene it was played on.
    if (next == SceneSequence::kSceneMainMenu && match_->GetMenuReturnByte() == kRetryReturnByte) {
        std::printf("match: retried\n");
        std::fflush(stdout);
        const uint32_t scene = scene_;
        End();
        Begin(scene);
        return;
    }
    std::printf("match: left for scene %u\n", next);
    std::fflush(stdout);
    End();
    (void)SceneSequence::ChangeSceneUnwind(next);
}

// What the store still has queued is run out while the match lives, since a queued request
// reads the match's replay or loads into it; then the match goes (its save sequence uses the
// store), then the store. The keys go back to the menus.
void MenuMatch::End() {
    if (store_ != nullptr) store_->RunOut();
    match_.reset();
    // What the last frames counted, and a write that failed before, go in now.
    SaveRecords(true);
    records_.reset();
    store_.reset();
    if (people_ != nullptr) people_->SetInputMode(kMenuInputMode);
    people_.reset();
}

}  // namespace app
