#include "src/overlay/gumo8p/headless_match.h"

#include <cstring>

#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/state/game_state.h"
#include "src/game/match/netplay/net_play_port.h"
#include "src/game/match/manager/manager_base.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/mode/tutorial.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/mixed_scene_maker.h"
#include "src/overlay/gumo8p/gumo8p.h"
#include "src/sound/sound_front_end.h"

namespace Gumo::P2P {
namespace {

constexpr uint8_t kHeadlessMatchFadeScreen = 0;
// The play context of a lesson's match.
constexpr int32_t kLessonPlayContext = 7;

}  // namespace

HeadlessMatch::HeadlessMatch(const Setup& setup)
    : modeContext_(setup.modeSettings != nullptr ? *setup.modeSettings : ModeContext::Process()),
      setup_(setup) {
    // The seed flows down once: into the context's word, from which the match sequence
    // draws every game's seed for the manager.
    context_.randomWord = setup.seed;
    if (setup.gameState == nullptr) {
        ownRecord_ = std::make_unique<GameState>();
        ownRecord_->CopyFrom(GameState::Process());
    }
    context_.gameState = setup.gameState != nullptr ? setup.gameState : ownRecord_.get();
    context_.mode = &modeContext_;
    context_.partMakers = &setup_.partMakers;
    context_.mixedActiveRules = modeContext_.mixedActiveRules;
    context_.mixedSmallRules = modeContext_.mixedSmallRules;
    context_.services = this;
    if (!MatchContext::IsInstalled()) threadScope_.emplace(this, MatchContextScope::Tasks::kLeave);
    InstalledScope scope(this);
    // The menu opens once per game at most; room up front keeps a running match from
    // allocating when it does.
    menuLayouts_.reserve(16);
    GameState::MatchSettings* settings = GetGameState();
    settings->playContext = setup.playContext;
    settings->link = !setup.replay.empty() ? 3 : setup.online != nullptr ? 1 : 0;
    settings->gameKind = setup.gameKind;
    settings->playerCount = setup.playerCount;
    settings->localPlayerIndex = setup.localPlayerIndex;
    settings->localNetworkSlot = setup.localPlayerIndex;
    settings->onlineSessionFlag = setup.online != nullptr ? 1 : 0;
    if (setup.displays && setup_.partMakers.matchMenu != nullptr) menu_ = setup_.partMakers.matchMenu(setup_.partMakers.uiGame);
    if (setup.displays && setup_.partMakers.replaySaveDialog != nullptr) {
        context_.replaySaveDialog = setup_.partMakers.replaySaveDialog(setup_.partMakers.uiGame);
    }
    scene_ = MakeScene(SceneShapeOf(setup));
    if (scene_ != nullptr) scene_->SetDisplaysEnabled(setup.displays);
    setup_.replay = {};  // the image is copied by the player; the caller's span is not kept
    if (setup.replay.empty() || scene_ == nullptr) return;
    Replay::Player* player = scene_->GetReplayPlayer();
    if (player == nullptr) {
        replayError_ = "replay cannot be viewed: no replay player";
    } else if (!player->Load(setup.replay)) {
        replayError_ = player->GetLoadError();
    }
}

HeadlessMatch::SceneShape HeadlessMatch::SceneShapeOf(const Setup& setup) {
    // A viewed replay plays the match it recorded, whatever the set-up names; an image the
    // player will refuse keeps the set-up's shape, and the refusal is reported after.
    if (!setup.replay.empty() && setup.replay.size() >= sizeof(Replay::Header) &&
        Replay::CheckImage(setup.replay).IsValid()) {
        Replay::Header header;
        std::memcpy(&header, setup.replay.data(), sizeof header);
        return {header.gameKind, header.playerCount};
    }
    return {setup.gameKind, setup.playerCount};
}

cGumo2P* HeadlessMatch::MakeScene(SceneShape shape) const {
    // The mixed kinds play on the mixed scene when its layer is there; three or more players
    // play on the four-field scene.
    // An endless game plays on the endless scene of its shape when there is one (the mixed
    // kinds' too).
    const EndlessSceneMaker makeEndlessScene = setup_.partMakers.endlessScene;
    if (setup_.endless && makeEndlessScene != nullptr) {
        if (cGumo2P* scene = makeEndlessScene(shape.gameKind, shape.playerCount)) return scene;
    }
    // A lesson plays on the lesson layer's scene, which reports the match's events to it.
    const LessonSceneMaker makeLessonScene = setup_.partMakers.lessonScene;
    if (setup_.playContext == kLessonPlayContext && makeLessonScene != nullptr) {
        if (cGumo2P* scene = makeLessonScene(setup_.partMakers, shape.gameKind, shape.playerCount)) return scene;
    }
    const MixedSceneMaker makeMixedScene = setup_.partMakers.mixedScene;
    if (IsMixedKind(shape.gameKind) && makeMixedScene != nullptr) return makeMixedScene(shape.playerCount);
    if (shape.playerCount > 2) return new P8P::cGumo8P(nullptr, nullptr);
    return new cGumo2P(nullptr, nullptr);
}

void HeadlessMatch::NotifyTutorialEvent(uint32_t code, uint32_t value) { PassEventToTutorial(code, value); }

HeadlessMatch::~HeadlessMatch() {
    InstalledScope scope(this);
    if (scene_ != nullptr && TaskBase::IsValid(scene_)) {
        TaskBase::Kill(scene_);
    }
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    // Whatever the scene left in the match's tree goes with the match, inside its context.
    TaskManager::KillAll();
}

void HeadlessMatch::Step() {
    // The network's update comes before the task frame, as in the program's frame.
    if (setup_.online != nullptr) {
        InstalledScope scope(this);
        setup_.online->Update();
    }
    StepTasks();
}

void HeadlessMatch::StepTasks() {
    InstalledScope scope(this);
    if (menu_ != nullptr && menu_->IsOpen()) {
        if (setup_.people == nullptr) menu_->ChooseEntry(setup_.endMenuItem);
        menu_->Step();
    }
    TaskManager::Execute();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    ++frames_;
}

bool HeadlessMatch::HasLeft() const { return scene_ != nullptr && scene_->HasLeft(); }

bool HeadlessMatch::RunUntilLeft(uint32_t frameLimit) {
    while (scene_ != nullptr && !HasLeft() && frames_ < frameLimit) {
        Step();
    }
    return HasLeft();
}

uint32_t HeadlessMatch::GetExitCode() const { return scene_ != nullptr ? scene_->GetExitCode() : 0; }

bool HeadlessMatch::IsOnlineSession() const {
    return setup_.online != nullptr && setup_.online->IsSessionActive();
}

void HeadlessMatch::NotifyNetworkTimeout() {
    if (setup_.online != nullptr) setup_.online->NotifyTimeout();
}

uint32_t HeadlessMatch::GetPadHold(uint32_t pad) const {
    return setup_.people != nullptr ? setup_.people->GetPadHold(pad) : 0;
}

bool HeadlessMatch::IsPadRepeat(uint32_t pad, uint32_t mask) const {
    return setup_.people != nullptr && setup_.people->IsPadRepeat(pad, mask);
}

bool HeadlessMatch::IsKeyPressed(uint32_t keyCode) const {
    return setup_.people != nullptr && setup_.people->IsKeyPressed(keyCode);
}

bool HeadlessMatch::IsKeyHeld(uint32_t keyCode) const {
    return setup_.people != nullptr && setup_.people->IsKeyHeld(keyCode);
}

bool HeadlessMatch::UsesKeyboard(uint32_t pad) const {
    return setup_.people == nullptr || setup_.people->UsesKeyboard(pad);
}

void HeadlessMatch::SetInputMode(uint32_t mode) {
    if (setup_.people != nullptr) setup_.people->SetInputMode(mode);
}

// The menu takes the keys while it is open; the game gets them back when it closes.
void HeadlessMatch::OnPlayerPause(uint32_t player, uint32_t layout, bool restoreVoices) {
    SetInputMode(0);
    menuOpen_ = true;
    menuLayouts_.push_back(layout);
    if (menu_ != nullptr) menu_->Open(player, layout, restoreVoices);
}

void HeadlessMatch::OpenPauseMenuForPlayer(uint32_t player, uint32_t layout) {
    menuOpen_ = true;
    menuLayouts_.push_back(layout);
    if (menu_ != nullptr) menu_->OpenClosed(player, layout);
}

void HeadlessMatch::ResetPauseMenu() {
    if (menu_ != nullptr) menu_->Reset();
}

void HeadlessMatch::SetPauseMenuState(uint32_t state) {
    if (menu_ != nullptr) menu_->SetState(state);
}

void HeadlessMatch::ClosePauseMenu() {
    menuOpen_ = false;
    if (menu_ != nullptr) menu_->Close();
    SetInputMode(1);
}

uint32_t HeadlessMatch::GetPauseMenuItem() const {
    if (menu_ != nullptr) return menu_->GetResult();
    return menuOpen_ ? setup_.endMenuItem : 0;
}

bool HeadlessMatch::OpenRecordQuestion(uint32_t player) {
    const RecordQuestionMaker make = setup_.partMakers.recordQuestion;
    if (!setup_.displays || setup_.people == nullptr || make == nullptr) return false;
    recordQuestion_ = make(setup_.partMakers.uiGame, player);
    return recordQuestion_ != nullptr;
}

Main::Services::RecordQuestion HeadlessMatch::GetRecordQuestion() const {
    if (recordQuestion_ == nullptr) return {};
    constexpr uint32_t kKeepButton = 1;
    return {recordQuestion_->IsAnswered() && recordQuestion_->GetSelection() == kKeepButton, recordQuestion_->IsClosed()};
}

void HeadlessMatch::PlayBgmSlot(uint32_t slot, uint32_t fade) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) static_cast<void>(sound->PlayBgm(slot, fade));
}

// The legacy fade acts on the main screen whatever screen it is given.
bool HeadlessMatch::StepFadeToBlack(uint32_t frames) {
    return !setup_.screenFade || ScreenFade::StepToBlack(kHeadlessMatchFadeScreen, static_cast<uint16_t>(frames));
}

bool HeadlessMatch::StepFadeToNormal(uint32_t frames) {
    return !setup_.screenFade || ScreenFade::StepToNormal(kHeadlessMatchFadeScreen, static_cast<uint16_t>(frames));
}

void HeadlessMatch::StatsUpdate() {
    if (setup_.recorder != nullptr) setup_.recorder->OnMatchStart(GameState::Get());
}

void HeadlessMatch::StatsFlush() {
    if (setup_.recorder != nullptr) setup_.recorder->OnMatchFlush();
}

void HeadlessMatch::StatsReportUser(bool matchLeft) {
    if (setup_.recorder == nullptr) return;
    MatchRecorder::Totals totals;
    if (ManagerBase* manager = ManagerBase::GetCurrent()) {
        for (uint32_t seat = 0; seat < GameState::kPlayerCount; ++seat) {
            totals.seats[seat] = reinterpret_cast<const uint8_t*>(manager->GetPlayerCountersB(seat));
        }
    }
    setup_.recorder->OnMatchResult(GameState::Get(), matchLeft, totals);
}

void HeadlessMatch::StatsBeginSessions() {
    if (setup_.recorder != nullptr) setup_.recorder->OnSessionsBegin();
}

void HeadlessMatch::StatsEndSessions() {
    if (setup_.recorder != nullptr) setup_.recorder->OnSessionsEnd();
}

void HeadlessMatch::PublishPresence() {
    if (setup_.recorder != nullptr) setup_.recorder->OnPublishPresence();
}

}  // namespace Gumo::P2P
