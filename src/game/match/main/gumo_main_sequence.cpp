// The match sequence: one state per frame from the scene's creation to leaving the screen.
#include <array>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/gumo_main_common.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/main/manager_port.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/match/main/skill_battle_team_hooks.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/rules/game_kind.h"
#include "src/system/random.h"

namespace Gumo::Main {
namespace {

constexpr uint32_t kDemoSkipMask = 0x2009;
constexpr uint32_t kCancelMask = 0x2;
constexpr uint32_t kEscapeKey = 0x01;

ReplayLink* Replay() { return ReplayLink::GetCurrent(); }
ReplayLink* Recorder() {
    ReplayLink* link = ReplayLink::GetCurrent();
    return link != nullptr && !link->IsPlayback() ? link : nullptr;
}
bool CountsStatistics() {
    const int32_t context = Settings().playContext;
    return context != kContextDemo && context != kContextLesson && Settings().link != kLinkReplayViewing;
}

}  // namespace

bool Base::Synchronise(uint32_t code) {
    if (!IsOnlineSession()) {
        return true;
    }
    if (NetPlay* relay = NetPlay::GetCurrent()) {
        return relay->StepBarrier();
    }
    return Svc().Synchronise(code);
}

void Base::CountDownSyncTimeout() {
    if (!IsOnlineSession()) {
        return;
    }
    --syncTimeout_;
    if (syncTimeout_ < 0) {
        Svc().NotifyNetworkTimeout();
    }
}

// The step of each state; a state without one (the idle states, the unused numbers and the
// state after leaving) waits for someone outside the sequence to move the machine on.
constinit const std::array<Base::SequenceStep, Base::kSequenceStateCount> Base::kSequenceSteps = [] {
    std::array<SequenceStep, kSequenceStateCount> steps{};
    steps[kStateCreate] = &Base::StepCreate;
    steps[kStateWaitResources] = &Base::StepWaitResources;
    steps[kStateSeed] = &Base::StepSeed;
    steps[kStateWaitSeed] = &Base::StepWaitSeed;
    steps[kStateWaitLoads] = &Base::StepWaitLoads;
    steps[kStateStartParameters] = &Base::StepStartParameters;
    steps[kStateStartBarrier] = &Base::StepStartBarrier;
    steps[kStateTeamValues] = &Base::StepTeamValues;
    steps[kStateTeamBarrier] = &Base::StepTeamBarrier;
    steps[kStateSetUpGame] = &Base::StepSetUpGame;
    steps[kStateCloseLoading] = &Base::StepCloseLoading;
    steps[kStateWaitLoading] = &Base::StepWaitLoading;
    steps[kStateFadeIn] = &Base::StepFadeIn;
    steps[kStateBeforePlay] = &Base::StepBeforePlay;
    steps[kStateMissionDisplay] = &Base::StepMissionDisplay;
    steps[kStateWaitMission] = &Base::StepWaitMission;
    steps[kStateChanceDisplay] = &Base::StepChanceDisplay;
    steps[kStateWaitChance] = &Base::StepChanceDisplay;
    steps[kStateReadyStart] = &Base::StepReadyStart;
    steps[kStateStart] = &Base::StepStart;
    steps[kStatePlay] = &Base::StepPlay;
    steps[kStateEndOfPlay] = &Base::StepEndOfPlay;
    steps[kStateMenu] = &Base::StepMenu;
    steps[kStateConfirmLeaveA] = &Base::StepConfirmLeaveA;
    steps[kStateConfirmLeaveB] = &Base::StepConfirmLeaveB;
    steps[kStateResultWait] = &Base::StepResultWait;
    steps[kStateRecordResults] = &Base::StepRecordResults;
    steps[kStateWaitRecordResults] = &Base::StepWaitRecordResults;
    steps[kStateRecordUpdate] = &Base::StepRecordUpdate;
    steps[kStateWaitRecordUpdate] = &Base::StepWaitRecordUpdate;
    steps[kStateGameEndWait] = &Base::StepGameEndWait;
    steps[kStateNextOrDecide] = &Base::StepNextOrDecide;
    steps[kStateMatchDecided] = &Base::StepMatchDecided;
    steps[kStateLeaveGame] = &Base::StepLeaveGame;
    steps[kStateFadeOut] = &Base::StepFadeOut;
    steps[kStateEndGame] = &Base::StepEndGame;
    steps[kStateNextGame] = &Base::StepNextGame;
    steps[kStateLeaveMatch] = &Base::StepLeaveMatch;
    steps[kStateStopNetwork] = &Base::StepStopNetwork;
    steps[kStateSwapAnimation] = &Base::StepSwapAnimation;
    steps[kStateWaitSwap] = &Base::StepWaitSwap;
    steps[kStateResultWindow] = &Base::StepResultWindow;
    steps[kStateNextBout] = &Base::StepNextBout;
    steps[kStateRecordPopups] = &Base::StepRecordPopups;
    return steps;
}();

void Base::Sequence() {
    Services& services = Svc();
    if (IsOnlineSession() && services.IsConnectionLost()) {
        services.PostConnectionLost();
        return;
    }
    if (manager_ != nullptr) {
        matchClock_ += manager_->GetSpeed();
    }

    if (state_ < kSequenceStateCount) {
        if (const SequenceStep step = kSequenceSteps[state_]) {
            (this->*step)();
        }
    }
    DrawDeveloperOverlay();
}

void Base::StepCreate() {
    RequestMatchResources();
    state_ = kStateWaitResources;
}

void Base::StepWaitResources() {
    Services& services = Svc();
    if (!services.AreLoadersIdle()) {
        return;
    }
    CreatePlaybackSpeed();
    CreateMatch();
    // The match-scene flag marks a scene that has built its match.
    matchCreated_ = 1;
    NotifyTutorialEvent(0, GetLocalPlayerIndex());
    if (services.HasSetCounter()) {
        services.LoadSetCounter();
    }
    state_ = kStateSeed;
}

void Base::StepWaitSeed() {
    if (!WaitSeedShared()) {
        CountDownSyncTimeout();
        return;
    }
    if (gameSetUp_ == 0) {
        ResolveRandomCharacters();
        ResetAllFields();
    }
    state_ = kStateWaitLoads;
}

void Base::StepWaitLoads() {
    if (!Svc().AreLoadersIdle()) {
        return;
    }
    startExchangeCount_ = 0;
    state_ = newMatch_ != 0 ? kStateStartParameters : kStateTeamValues;
}

void Base::StepStartParameters() {
    if (ExchangeStartParameters()) {
        state_ = kStateStartBarrier;
    }
}

void Base::StepStartBarrier() {
    if (!Synchronise(18)) {
        CountDownSyncTimeout();
        return;
    }
    if (ReplayLink* recorder = Recorder()) {
        recorder->RecordStartData();
    }
    state_ = kStateTeamValues;
}

void Base::StepTeamValues() {
    // The team values of the skill battle travel with the online relay.
    state_ = kStateTeamBarrier;
}

void Base::StepTeamBarrier() {
    if (ExchangeTeamValues()) {
        state_ = kStateSetUpGame;
    }
}

void Base::StepCloseLoading() {
    Services& services = Svc();
    if (!services.AreLoadersIdle()) {
        return;
    }
    services.CloseLoadingScreen();
    state_ = kStateWaitLoading;
}

void Base::StepWaitLoading() {
    Services& services = Svc();
    if (services.IsLoadingScreenShown()) {
        return;
    }
    services.SetColorFilterNeutral();
    state_ = kStateFadeIn;
}

void Base::StepFadeIn() {
    Services& services = Svc();
    syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
    const ReplayLink* playback = Playback();
    const bool seeking = playback != nullptr && playback->IsSeeking();
    if (!seeking && !services.StepFadeToNormal(16)) {
        return;
    }
    services.PlayBgmSlot(Settings().gameKind == kKindBigBang ? 1 : 0, 0);
    state_ = kStateBeforePlay;
}

void Base::StepBeforePlay() {
    if (!Synchronise(20)) {
        CountDownSyncTimeout();
        return;
    }
    if (NetPlay* relay = NetPlay::GetCurrent(); relay != nullptr && relay->GetPort() != nullptr) {
        relay->GetPort()->MarkPlayBegun();
        relay->GetPort()->Notice(1);
    }
    if (holdBeforePlay_ != 0) {
        return;
    }
    if (skipPlay_ != 0) {
        syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
        state_ = kStateEndOfPlay;
        return;
    }
    state_ = kStateMissionDisplay;
}

void Base::StepMissionDisplay() {
    // The skill battle's mission and chance displays come with the skill-battle scenes.
    state_ = kStateChanceDisplay;
}

void Base::StepWaitMission() { state_ = kStateChanceDisplay; }

void Base::StepChanceDisplay() { state_ = kStateReadyStart; }

void Base::StepReadyStart() {
    if (Settings().playContext == kContextTeamBattle) {
        if (!IsReadyToStart()) {
            return;
        }
    } else if (Settings().playContext != kContextLesson) {
        UpdatePlayerFlags();
    }
    if (swapAnimation_ != 0) {
        state_ = kStateSwapAnimation;
        return;
    }
    if (manager_ != nullptr) {
        if (Settings().playContext != kContextLesson) {
            manager_->ApplyHandicaps();
        }
        manager_->FinishThinks();
    }
    RequestGameStartEffect();
    state_ = kStateStart;
}

void Base::StepStart() {
    Services& services = Svc();
    const Effect::Base* effect = Effect::Base::GetCurrent();
    if (startEffect_ != 0 && effect != nullptr &&
        !const_cast<Effect::Base*>(effect)->IsIdle()) {
        return;
    }
    resultReady_ = 0;
    if (NetPlay* relay = NetPlay::GetCurrent()) {
        relay->ResetChannel();
    }
    if (manager_ != nullptr) {
        manager_->StartPlay();
    }
    if (ReplayLink* playback = Playback()) {
        playback->StartGameStreams();
    }
    NotifyTutorialEvent(2, GetLocalPlayerIndex());
    services.PublishPresence();
    services.ApplyColorSettings();
    state_ = kStatePlay;
}

void Base::StepMenu() {
    if (!UpdateMenuChoice()) {
        return;
    }
    Services& services = Svc();
    state_ = resumeState_;
    services.ApplyColorSettings();
    if (CountsStatistics()) {
        if (state_ == kStateLeaveGame) {
            services.StatsReportUser(true);
        } else {
            services.StatsEndSessions();
        }
    }
}

void Base::StepConfirmLeaveA() {
    if (ConfirmLeaveA()) {
        state_ = kStateLeaveGame;
    }
}

void Base::StepConfirmLeaveB() {
    if (ConfirmLeaveB()) {
        state_ = kStateLeaveGame;
    }
}

void Base::StepRecordResults() {
    state_ = StartEndDisplay() ? kStateWaitRecordResults : kStateRecordUpdate;
}

void Base::StepWaitRecordResults() {
    if (IsEndDisplayDone()) {
        state_ = kStateRecordUpdate;
    }
}

void Base::StepWaitRecordUpdate() {
    if (!IsNewRecordDone()) {
        return;
    }
    if (GetPlayerCount() >= 2 && Settings().playContext == kContextSpecialRules && !IsOnlineSession()) {
        state_ = kStateRecordPopups;
    } else {
        syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
        state_ = kStateNextOrDecide;
    }
}

void Base::StepLeaveGame() {
    if (HasRestartRequest() && manager_ != nullptr) {
        manager_->StopBgmForPause(true);
    }
    state_ = kStateFadeOut;
    // The fade starts in the same frame.
    StepFadeOut();
}

void Base::StepFadeOut() {
    if (Svc().StepFadeToBlack(8)) {
        state_ = kStateEndGame;
    }
}

void Base::StepEndGame() {
    waitFrames_ = 0;
    RequestExit(exitCode_);
    KillMatchTaskGroups();
    if (manager_ != nullptr) {
        manager_->EndGame();
    }
    if (matchOver_ != 0) {
        EndGame();
        if (manager_ != nullptr) {
            manager_->ReleaseCutIns();
        }
        ReleaseAllPlayers();
        gameSetUp_ = 0;
    }
}

void Base::StepNextGame() {
    if (waitFrames_ != 0) {
        --waitFrames_;
        return;
    }
    Services& services = Svc();
    if (services.IsPauseMenuOpen()) {
        services.ClosePauseMenu();
    }
    services.SetMouseOwnerPlayer(0);
    state_ = kStateSeed;
}

void Base::StepStopNetwork() {
    Svc().StopNetwork();
    state_ = kStateLeaveMatch;
}

void Base::StepSwapAnimation() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (mode != nullptr && swapAnimation_ == kSwapAnimationRequested) {
        mode->PlaySwapAnimation();
        swapAnimation_ = kSwapAnimationShowing;
    }
    if (mode != nullptr && !mode->ShowShuffleNotice()) {
        return;
    }
    swapAnimation_ = 0;
    state_ = kStateReadyStart;
}

void Base::StepWaitSwap() {
    state_ = kStateReadyStart;
    if (!CheckDemoEnd()) {
        CheckPause();
    }
}

void Base::StepSeed() {
    // Online, the seed waits until the per-frame data sharing of the room runs.
    if (const NetPlay* relay = NetPlay::GetCurrent();
        relay != nullptr && relay->GetPort() != nullptr && IsOnlineSession() && !relay->GetPort()->IsShareRunning()) {
        return;
    }
    if (newMatch_ != 0 && CountsStatistics()) {
        Svc().StatsUpdate();
    }
    if (ReplayLink* replay = Replay()) {
        if (newMatch_ != 0) {
            replay->SetupMatch();
        }
        replay->BeginGame();
    }
    const uint32_t seed = static_cast<uint32_t>(GlobalRandom(0));
    if (!IsOnlineSession()) {
        if (manager_ != nullptr) {
            manager_->SetSeed(seed);
        }
    }
    // Online the host's seed travels through the relay; the state stays until it is sent.
    if (NetPlay* relay = NetPlay::GetCurrent(); relay != nullptr && IsOnlineSession()) {
        if (!relay->SendSeed(seed)) {
            return;
        }
        relay->ClearRelayState();
    }
    if (manager_ != nullptr && manager_->UsesSetCount()) {
        resultReady_ = 1;
    }
    syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
    state_ = kStateWaitSeed;
}

bool Base::WaitSeedShared() { return Synchronise(16); }

bool Base::ExchangeStartParameters() {
    if (!IsOnlineSession()) return true;
    NetPlay* relay = NetPlay::GetCurrent();
    if (relay == nullptr) return Synchronise(17);
    // The host sends the mode's record (the running mode fills it); guests take it as it comes.
    const bool done = relay->SendRuleRecord(static_cast<uint8_t>(startExchangeCount_));
    ++startExchangeCount_;
    return done;
}

bool Base::ExchangeTeamValues() {
    if (!IsOnlineSession() || Settings().gameKind != kKindSkillBattleBoss) {
        return true;
    }
    return Synchronise(19);
}

void Base::StepSetUpGame() {
    Services& services = Svc();
    if (!services.AreLoadersIdle()) {
        return;
    }
    if (gameSetUp_ != 0 && services.HasTutorial()) {
        NotifyTutorialEvent(0, GetLocalPlayerIndex());
    }
    if (ReplayLink* playback = Playback()) {
        if (manager_ != nullptr) {
            manager_->SetSeed(playback->GetGameSeed());
        }
    } else if (ReplayLink* recorder = Recorder()) {
        if (manager_ != nullptr) {
            recorder->StoreGameSeed(manager_->GetSeed());
        }
    }
    if (manager_ != nullptr) {
        manager_->ResetGame();
    }
    SetupGame();
    Restart();
    if (!services.IsLoadingScreenShown()) {
        services.SetColorFilterNeutral();
        state_ = kStateFadeIn;
    } else {
        state_ = kStateCloseLoading;
    }
}

bool Base::CheckDemoEnd() {
    if (Settings().playContext != kContextDemo) {
        return false;
    }
    bool end = manager_ != nullptr && manager_->IsPlayEnded();
    if (demoFrames_ > 0) {
        --demoFrames_;
    }
    if (demoFrames_ < 1) {
        end = true;
    }
    Services& services = Svc();
    for (uint32_t pad = 0; pad < 4; ++pad) {
        if (services.IsPadRepeat(pad, kDemoSkipMask)) {
            demoSkipped_ = 1;
            end = true;
            break;
        }
    }
    if (!end) {
        return false;
    }
    exitCode_ = 6;
    state_ = kStateLeaveGame;
    return true;
}

bool Base::CheckPause() {
    const uint32_t requester = GetPauseRequester();
    if (requester == 0) {
        return false;
    }
    OpenPauseMenu(requester - 1);
    return true;
}

void Base::StepPlay() {
    if (CheckDemoEnd()) {
        return;
    }
    const ReplayLink* playback = Playback();
    if (playback != nullptr && playback->IsSeekPending()) {
        // The game is left and played again from its start up to the seek target.
        if (manager_ != nullptr) {
            manager_->ForceFinish();
        }
        exitCode_ = 0;
        state_ = kStateLeaveGame;
        return;
    }
    if (IsReplayFinished()) {
        if (manager_ != nullptr) {
            manager_->ForceFinish();
            manager_->SetEndRequest();
        }
        syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
        state_ = kStateEndOfPlay;
        return;
    }
    if (CheckResultReady()) {
        syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
        state_ = kStateEndOfPlay;
        return;
    }
    if (CheckPause()) {
        return;
    }
    // The lesson's try menu comes with the lesson scene: its leave keys end the match there.
    Services& services = Svc();
    if (Settings().playContext == kContextLesson && services.HasTutorial() &&
        (services.IsPadRepeat(services.GetCurrentPointerPad(), kCancelMask) ||
         services.IsKeyPressed(kEscapeKey))) {
        LeaveLessonFromPlay();
    }
}

void Base::LeaveLessonFromPlay() {
    if (state_ != kStatePlay) return;
    Svc().PlaySeByName("se_sys03_cancel");
    exitCode_ = 6;
    resumeState_ = kStateLeaveGame;
    state_ = kStateLeaveGame;
}

void Base::StepEndOfPlay() {
    const bool finished = manager_ == nullptr || manager_->IsFinished();
    if (!finished) {
        CheckPause();
        return;
    }
    if (!Synchronise(26)) {
        CountDownSyncTimeout();
        CheckPause();
        return;
    }
    Services& services = Svc();
    if (ReplayLink* replay = Replay()) {
        replay->EndGame();
    }
    if (manager_ != nullptr) {
        manager_->AccumulatePlayerStats();
    }
    if (!GetEndRequest()) {
        if (Settings().playContext == kContextLesson) ShowMatchResultFonts();
        waitFrames_ = 180;
        state_ = kStateGameEndWait;
        return;
    }
    const bool replayDone = IsReplayFinished();
    if (!replayDone) {
        MarkMatchWinners();
    }
    if (Settings().link == kLinkOnline) {
        services.WriteMainSaveBlock();
    }
    if (ReplayLink* recorder = Recorder()) {
        recorder->WritePlayerSummaries();
    }
    if (!replayDone) {
        ShowMatchResultFonts();
    } else if (ReplayLink* playback = Playback()) {
        playback->SetDisplayByte(16);
    }
    services.SetColorFilterNeutral();
    services.SetInputMode(0);
    services.SetMouseOwnerPlayer(Settings().playContext == kContextTournament ? ChooseMenuPlayer()
                                                                              : services.GetCurrentPointerPad());
    if (CountsStatistics()) {
        services.StatsReportUser(false);
    }
    waitFrames_ = 223;
    state_ = kStateResultWait;
}

void Base::StepResultWait() {
    if (!IsReplayFinished()) {
        if (WaitConfirm()) {
            waitFrames_ = 0;
            state_ = kStateRecordResults;
        }
        return;
    }
    const ReplayLink* playback = Playback();
    if (playback == nullptr) {
        waitFrames_ = 0;
        state_ = kStateRecordResults;
    } else if (playback->IsEndDisplayDone()) {
        waitFrames_ = 0;
        state_ = kStateRecordUpdate;
    }
}

void Base::StepGameEndWait() {
    // A confirm shortens the wait, never a verdict still on the screen.
    if (!WaitConfirm() || !IsFinishDisplayDone()) {
        return;
    }
    waitFrames_ = 0;
    if (manager_ != nullptr) {
        manager_->StopBgmForPause(false);
    }
    if (GetEndRequest()) {
        state_ = kStateRecordResults;
    } else if (Settings().playContext != kContextLesson) {
        syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
        state_ = kStateNextOrDecide;
    } else {
        exitCode_ = 6;
        resumeState_ = kStateLeaveGame;
        state_ = kStateLeaveGame;
        Svc().WriteMainSaveBlock();
    }
}

void Base::StepRecordUpdate() {
    const int32_t context = Settings().playContext;
    bool permitted = GetPlayerCount() == 1 || IsOnlineSession() || context == kContextTeamBattle;
    if (context == kContextSpecialRules) {
        permitted = false;
        for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
            if (CheckPlayerRecord(i, false)) {
                permitted = true;
                break;
            }
        }
    }
    const int32_t kind = Settings().gameKind;
    const bool endlessKind = IsEndlessKind(kind);
    const bool endlessTournament = context == kContextTournament && endlessKind;
    if (Playback() == nullptr && !endlessTournament && permitted && StartNewRecord()) {
        waitFrames_ = 300;
        state_ = kStateWaitRecordUpdate;
        return;
    }
    syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
    state_ = kStateNextOrDecide;
}

void Base::StepRecordPopups() {
    // Each player with a new record, in their places' order, is asked whether to keep it;
    // where nothing can ask (headless), the record is kept as if the player had said yes.
    if (recordQuestionOpen_ && !FollowRecordQuestion()) return;
    const uint32_t count = GetPlayerCount();
    while (recordPlayer_ < count) {
        const uint32_t player = RecordPlayerAt(recordPlayer_);
        if (CheckPlayerRecord(player, false)) {
            if (Svc().OpenRecordQuestion(player)) {
                recordQuestionOpen_ = true;
                recordAnswerTaken_ = false;
                return;
            }
            static_cast<void>(CheckPlayerRecord(player, true));
        }
        ++recordPlayer_;
    }
    syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
    recordPlayer_ = 0;
    state_ = kStateNextOrDecide;
}

// A yes keeps the records once; the next player is asked once the question has gone.
bool Base::FollowRecordQuestion() {
    Services& services = Svc();
    const Services::RecordQuestion question = services.GetRecordQuestion();
    if (question.keep && !recordAnswerTaken_) {
        recordAnswerTaken_ = true;
        static_cast<void>(CheckPlayerRecord(RecordPlayerAt(recordPlayer_), true));
    }
    if (!question.closed) return false;
    services.CloseRecordQuestion();
    recordQuestionOpen_ = false;
    ++recordPlayer_;
    return true;
}

uint32_t Base::RecordPlayerAt(uint32_t place) const {
    return manager_ != nullptr ? manager_->GetRankingPlace(place) : place;
}

void Base::StepNextOrDecide() {
    if (waitFrames_ != 0 && !WaitConfirm()) {
        return;
    }
    if (!Synchronise(27)) {
        CountDownSyncTimeout();
        return;
    }
    if (!GetEndRequest()) {
        ++gamesPlayed_;
        exitCode_ = skipPlay_ != 0 ? 6 : 0;
        state_ = kStateLeaveGame;
        return;
    }
    // The online room's statistics and the end notice come with the online relay.
    state_ = kStateMatchDecided;
}

void Base::StepMatchDecided() {
    Services& services = Svc();
    if (services.IsSaveBusy()) {
        return;
    }
    matchOver_ = 1;
    if (services.HasSetCounter() && manager_ != nullptr) {
        for (uint32_t i = 0; i < manager_->GetPlayerCount(); ++i) {
            const uint32_t sets = manager_->GetSetCount(i);
            services.SetSetCounterWins(i, sets > 100 ? 100 : sets);
        }
    }
    services.PublishPresence();
    FadeOutMatchEnd();
    if (HasResultWindow() && OpenResult(0)) {
        exitCode_ = 6;
        state_ = kStateResultWindow;
        return;
    }
    OpenEndMenu(Settings().playContext == kContextTournament ? ChooseMenuPlayer() : GetLocalPlayerIndex());
}

void Base::StepResultWindow() {
    if (!IsResultFinished()) {
        return;
    }
    CloseResult();
    ResetSkillBattleTeams();
    // Bouts of a team battle follow one another through the online room; offline the end
    // menu opens at once.
    OpenEndMenu(Settings().playContext == kContextTournament ? ChooseMenuPlayer() : GetLocalPlayerIndex());
}

void Base::ResetSkillBattleTeams() {
    const SkillBattleTeamHooks* teams = GetSkillBattleTeamHooks();
    if (teams == nullptr || teams->applySkillBattleEntryToTeam == nullptr) return;
    const GameState::MatchSettings& settings = Settings();
    // The result may have raised the team's levels: the next game of the run plays the team
    // made again from its story stage or its saved team.
    if (settings.playContext == kContextStory && settings.gameKind == kKindSkillBattle) {
        teams->applySkillBattleEntryToTeam(0, true, false);
    } else if (settings.gameKind == kKindSkillBattleBoss) {
        teams->applySkillBattleEntryToTeam(GetLocalPlayerIndex(), false, true);
    }
}

void Base::StepNextBout() {
    menuSyncFrames_ = 0;
    OnRetry();
    exitCode_ = 0;
    state_ = kStateLeaveGame;
}

void Base::StepLeaveMatch() {
    Services& services = Svc();
    if (services.IsNetworkBusy()) {
        return;
    }
    // Leaving an online room (the room, the data sharing, the packet callback) comes with the
    // online relay.
    services.SetMouseOwnerPlayer(0);
    for (uint32_t i = 0; i < GameState::kPlayerCount; ++i) {
        GameState::PlayerSetup* setup = ::GetPlayerSetup(&i);
        const uint32_t guestWord = static_cast<uint32_t>(setup->leagueValue) |
                                   (static_cast<uint32_t>(setup->leagueByte) << 16) |
                                   (static_cast<uint32_t>(setup->teamVoice) << 24);
        if ((guestWord & 0x80000000u) != 0) {
            setup->teamVoice = static_cast<uint8_t>(setup->teamVoice & GameState::PlayerSetup::kVoiceMask);
            setup->control = static_cast<uint16_t>(setup->control & ~0x78u);
        }
    }
    services.ChangeSceneUnwind(nextScene_);
    state_ = kStateLeft;
}

}  // namespace Gumo::Main
