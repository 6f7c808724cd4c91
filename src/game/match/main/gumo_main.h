#pragma once
#include <array>
#include <cstdint>

#include "src/game/match/main/dev_overlay_state.h"
#include "src/game/state/game_state.h"
#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
}
namespace app::dbg {
class DevTextManager;
}

namespace Gumo::Main {

class ManagerPort;

// Sequence states of a match (the machine's state word). 14 and 15 are not used; 48 means
// the match screen has been left and no state runs any more.
enum State : uint32_t {
    kStateCreate = 0,
    kStateWaitResources = 1,
    kStateSeed = 2,
    kStateWaitSeed = 3,
    kStateWaitLoads = 4,
    kStateStartParameters = 5,
    kStateStartBarrier = 6,
    kStateTeamValues = 7,
    kStateTeamBarrier = 8,
    kStateSetUpGame = 9,
    kStateCloseLoading = 10,
    kStateWaitLoading = 11,
    kStateFadeIn = 12,
    kStateBeforePlay = 13,
    kStateMissionDisplay = 16,
    kStateWaitMission = 17,
    kStateChanceDisplay = 18,
    kStateWaitChance = 19,
    kStateReadyStart = 20,
    kStateStart = 21,
    kStatePlay = 22,
    kStateEndOfPlay = 23,
    kStateMenu = 24,
    kStateIdle = 25,
    kStateConfirmLeaveA = 26,
    kStateConfirmLeaveB = 27,
    kStateResultWait = 28,
    kStateRecordResults = 29,
    kStateWaitRecordResults = 30,
    kStateRecordUpdate = 31,
    kStateWaitRecordUpdate = 32,
    kStateGameEndWait = 33,
    kStateNextOrDecide = 34,
    kStateMatchDecided = 35,
    kStateLeaveGame = 36,
    kStateFadeOut = 37,
    kStateEndGame = 38,
    kStateNextGame = 39,
    kStateLeaveMatch = 40,
    kStateStopNetwork = 41,
    kStateSwapAnimation = 42,
    kStateWaitSwap = 43,
    kStateResultWindow = 44,
    kStateIdle2 = 45,
    kStateNextBout = 46,
    kStateRecordPopups = 47,
    kStateLeft = 48,
};

// The per-match main task: it owns the match's sequence of states from the scene's creation
// to the choice of the next scene, the pause and end menus and the exit choice, and hands the
// players' setup records to the rest of the match. Every match screen derives from it and
// supplies displays, results and effects through the virtual operations, whose bodies here
// are empty or answer a fixed value. At most one exists at a time (the current main task).
class Base : public TaskBase {
public:
    static constexpr uint32_t kDemoFrames = 2400;
    static constexpr uint32_t kSyncTimeoutFrames = 600;
    static constexpr uint32_t kMenuSyncLimit = 3600;
    static constexpr uint16_t kDecidedGamesCap = 999;

    Base(TaskBase* parent, rk::game::GameManager* gameManager);
    ~Base() override;

    [[nodiscard]] static Base* GetCurrent();
    // A mode asks for its start presentation before play (the swap rules' shuffle notice).
    void RequestSwapAnimation() { swapAnimation_ = kSwapAnimationRequested; }

    // The match manager the scene created (null before CreateMatch or without one).
    void SetManagerPort(ManagerPort* manager) { manager_ = manager; }
    [[nodiscard]] ManagerPort* GetManagerPort() const { return manager_; }

    // The task frame runs the scene's per-frame step.
    void Update() final { Exec(); }

    // --- Virtual operations, in slot order -------------------------------------------
    virtual void Exec() {}
    virtual void Sequence() final;
    virtual void SetRunning(bool run) final;
    virtual void ClearHandicapRequest() final {}
    virtual void SetHoldBeforePlay(bool hold) final { holdBeforePlay_ = hold ? 1 : 0; }
    virtual void SetSkipPlay(bool skip) final { skipPlay_ = skip ? 1 : 0; }
    [[nodiscard]] bool IsSkipPlay() const { return skipPlay_ != 0; }
    [[nodiscard]] virtual bool IsRunning() const final { return pause_ == nullptr; }
    virtual void OnRetry() final {}
    virtual void RequestMatchResources() final {}
    virtual void CreateMatch() {}
    virtual void CreatePlaybackSpeed() final {}
    virtual void BeginGame();
    virtual void EndGame() { newMatch_ = 1; }
    virtual void Restart() {}
    virtual void KillMatchTaskGroups();
    [[nodiscard]] virtual uint32_t GetPauseRequester() final;
    [[nodiscard]] virtual uint32_t GetPauseMenuKind() const final;
    [[nodiscard]] virtual uint32_t GetEndMenuKind() const final;
    [[nodiscard]] virtual bool WantsHandicapMenu() const final { return false; }
    [[nodiscard]] virtual bool HasRestartRequest() const final;
    virtual void RequestExit(uint32_t code);
    [[nodiscard]] virtual bool GetEndRequest() const;
    [[nodiscard]] virtual bool HasResultWindow() const final { return true; }
    [[nodiscard]] virtual bool WaitConfirm() final;
    virtual void RequestGameStartEffect() final;
    // After a game that ended the match; in a lesson also after every game, where a try
    // problem's scene shows its verdict here.
    virtual void ShowMatchResultFonts();
    // A lesson's match leaves only once its verdict display has gone.
    [[nodiscard]] virtual bool IsFinishDisplayDone() { return true; }
    virtual void SetupGame() final;
    [[nodiscard]] virtual bool CheckResultReady();
    virtual void Reserved1() final {}
    virtual void Reserved2() final {}
    [[nodiscard]] virtual bool ConfirmLeaveA() final { return true; }
    [[nodiscard]] virtual bool ConfirmLeaveB() final { return true; }
    [[nodiscard]] virtual bool OpenResult(uint32_t /*kind*/) { return false; }
    [[nodiscard]] virtual bool IsResultActive() final { return true; }
    [[nodiscard]] virtual bool IsResultFinished() { return true; }
    virtual bool CloseResult() { return true; }
    // The endless scenes show their lists' endings and keep their records here.
    [[nodiscard]] virtual bool StartEndDisplay() { return false; }
    [[nodiscard]] virtual bool IsEndDisplayDone() { return true; }
    [[nodiscard]] virtual bool StartNewRecord() { return false; }
    [[nodiscard]] virtual bool IsNewRecordDone() { return true; }
    [[nodiscard]] virtual bool CheckPlayerRecord(uint32_t /*player*/, bool /*commit*/) { return false; }
    virtual void FadeOutMatchEnd() {}
    virtual void FadeInMatchEnd() {}
    virtual void DestroyMatchEndFade() {}
    virtual void ResetAllFields() {}
    virtual void ReleaseAllPlayers() final {}
    virtual void UpdatePlayerFlags() final {}
    virtual void OnPlayerEvent(uint32_t /*player*/, GameState::PlayerSetup* /*setup*/) final {}
    [[nodiscard]] virtual bool IsReadyToStart() final { return true; }
    virtual void OnOverlayLines(uint32_t /*count*/) {}
    [[nodiscard]] virtual bool IsNetworkIdle() const final;

    // --- Non-virtual operations ---------------------------------------------------------
    // Game kind 6 reads player 1 from the special setup and every other index from the local
    // player's setup; other kinds read setup i.
    [[nodiscard]] GameState::PlayerSetup* GetPlayerSetup(uint32_t index) const;
    void SetPlayerSetup(uint32_t index, const GameState::PlayerSetup& setup) const;
    [[nodiscard]] bool IsPlaying() const { return state_ == kStatePlay; }
    void JumpToEndState();
    // Leaves play at once for a fresh game of the same match (a lesson's try played again with
    // its guide shown); nothing outside play.
    void RestartGameFromPlay();
    // Leaves play for the menus at once with the cancel cue, as a lesson's leave keys do;
    // nothing outside play.
    void LeaveLessonFromPlay();
    // Picks the stage (background) of the match into the match settings: fixed stages for
    // play contexts 3 and 4, the replay's own stage when one is viewed, else the current game
    // kind's saved choice (a one-shot pick, a random entry of `stageList` or the remembered
    // stage). A stage outside the selectable range becomes the game kind's default.
    void ChooseStage(const RandomValueList* stageList);
    void MarkMatchWinners();
    void ResolveRandomCharacters();
    void RefreshBossBattleSetups();
    void ResetRoundIndex();
    void CountDecidedGame();
    [[nodiscard]] bool IsMatchDecided() const;
    void ResetHandicaps();
    void OpenPauseMenu(uint32_t player);
    void OpenEndMenu(uint32_t player);
    // The work of the menu state; true when the menu is done.
    [[nodiscard]] bool UpdateMenuChoice();
    [[nodiscard]] uint32_t ChooseMenuPlayer() const;
    [[nodiscard]] bool FindPlayerPressing(uint32_t mask, uint32_t* pad) const;

    // --- Read-outs of the sequence (scenes, runners and tests) -------------------------
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetResumeState() const { return resumeState_; }
    [[nodiscard]] uint32_t GetExitCode() const { return exitCode_; }
    [[nodiscard]] uint32_t GetNextScene() const { return nextScene_; }
    [[nodiscard]] float GetMatchClock() const { return matchClock_; }
    [[nodiscard]] bool IsNewMatch() const { return newMatch_ != 0; }
    [[nodiscard]] bool IsGameSetUp() const { return gameSetUp_ != 0; }
    [[nodiscard]] bool IsMatchOver() const { return matchOver_ != 0; }
    [[nodiscard]] bool HasRetryRequest() const { return restartRequest_ != 0; }
    [[nodiscard]] bool IsMatchCreated() const { return matchCreated_ != 0; }
    [[nodiscard]] uint32_t GetGamesPlayed() const { return gamesPlayed_; }
    [[nodiscard]] uint16_t GetDecidedGames() const { return decidedGames_; }
    [[nodiscard]] uint32_t GetWaitFrames() const { return waitFrames_; }
    [[nodiscard]] uint32_t GetDemoFrames() const { return demoFrames_; }
    [[nodiscard]] bool WasDemoSkipped() const { return demoSkipped_ != 0; }
    [[nodiscard]] bool HasSkipRequest() const { return skipRequest_ != 0; }
    void SetPauseOnDisconnect(bool on) { pauseOnDisconnect_ = on ? 1 : 0; }
    void SetStartEffect(bool on) { startEffect_ = on ? 1 : 0; }

    // The match-scene flag: set once the scene has created the match.
    [[nodiscard]] static bool IsMatchSceneCreated();

    // --- Developer overlay --------------------------------------------------------------
    using DevSeedControls = DevOverlayState::SeedControls;
    static constexpr int32_t kOverlayPageCount = DevOverlayState::kOverlayPageCount;
    static constexpr int32_t kSkillPageFirst = DevOverlayState::kSkillPageFirst;
    static constexpr int32_t kSkillPageLast = DevOverlayState::kSkillPageLast;
    static constexpr int32_t kBlobFallTableCount = DevOverlayState::kBlobFallTableCount;
    static constexpr int32_t kBlockGenerationTableCount = DevOverlayState::kBlockGenerationTableCount;
    static constexpr int32_t kDevTextLines = 256;

    // Runs after the state every frame while the developer text service exists: the page
    // chords, the per-player lines and the seed-drop controls with their pending drops.
    void DrawDeveloperOverlay();
    // Whether a developer overlay may change a field now: never while a replay is recorded
    // or played back, nor in an online match, so that replays and peers stay in step.
    [[nodiscard]] bool AreDevFieldChangesAllowed() const;
    [[nodiscard]] int32_t GetOverlayPage() const { return devOverlay_.GetOverlayPage(); }
    [[nodiscard]] int32_t GetSkillPage() const { return devOverlay_.GetSkillPage(); }
    [[nodiscard]] const DevSeedControls& GetDevSeedControls(uint32_t player) const {
        return devOverlay_.Seeds(player);
    }

protected:
    // The scene the match leaves for, for a scene whose exit choices lead elsewhere.
    void SetNextScene(uint32_t scene) { nextScene_ = scene; }
    // The sequence runs the step of the current state once a frame; a step moves the state
    // word on when its state is done.
    using SequenceStep = void (Base::*)();
    static constexpr uint32_t kSequenceStateCount = kStateLeft + 1;
    static const std::array<SequenceStep, kSequenceStateCount> kSequenceSteps;

    // Steps of the sequence, one per state (the chance display and its wait share one).
    void StepCreate();
    void StepWaitResources();
    void StepSeed();
    void StepWaitSeed();
    void StepWaitLoads();
    void StepStartParameters();
    void StepStartBarrier();
    void StepTeamValues();
    void StepTeamBarrier();
    void StepSetUpGame();
    void StepCloseLoading();
    void StepWaitLoading();
    void StepFadeIn();
    void StepBeforePlay();
    void StepMissionDisplay();
    void StepWaitMission();
    void StepChanceDisplay();
    void StepReadyStart();
    void StepStart();
    void StepPlay();
    void StepEndOfPlay();
    void StepMenu();
    void StepConfirmLeaveA();
    void StepConfirmLeaveB();
    void StepResultWait();
    void StepRecordResults();
    void StepWaitRecordResults();
    void StepRecordUpdate();
    void StepWaitRecordUpdate();
    void StepGameEndWait();
    void StepNextOrDecide();
    void StepMatchDecided();
    void StepLeaveGame();
    void StepFadeOut();
    void StepEndGame();
    void StepNextGame();
    void StepLeaveMatch();
    void StepStopNetwork();
    void StepSwapAnimation();
    void StepWaitSwap();
    void StepResultWindow();
    // Before the next game of a skill-battle run, the players' teams made again (the team set-up).
    void ResetSkillBattleTeams();
    void StepNextBout();
    void StepRecordPopups();
    // False while the open record question waits for its player.
    bool FollowRecordQuestion();
    // The player in a place of the ranking (in seat order without a manager).
    [[nodiscard]] uint32_t RecordPlayerAt(uint32_t place) const;
    [[nodiscard]] bool WaitSeedShared();
    [[nodiscard]] bool ExchangeStartParameters();
    [[nodiscard]] bool ExchangeTeamValues();
    // The demonstration's end test; true when it left the play state.
    bool CheckDemoEnd();
    // The pause test of the play state; true when the menu opened.
    bool CheckPause();
    [[nodiscard]] bool Synchronise(uint32_t code);
    void CountDownSyncTimeout();
    [[nodiscard]] bool IsReplayViewing() const;
    [[nodiscard]] bool IsReplayFinished() const;
    [[nodiscard]] bool IsHumanPlayer(uint32_t index) const;
    void CarryOutMenuItem(uint32_t item);
    [[nodiscard]] uint32_t SceneForExitCode(uint32_t code);
    [[nodiscard]] app::dbg::DevTextManager* FindDevTextService() const;
    void CreateDevTexts();
    void StepOverlayPages();
    void StepDevSeedControls(uint32_t player);
    void ApplyPendingDrops(uint32_t player);
    // Writes the player's lines from `line` on; answers the next free line.
    uint32_t PrintPlayerLines(app::dbg::DevTextManager* texts, uint32_t player, uint32_t line);

    rk::game::GameManager* gameManager_;
    ManagerPort* manager_ = nullptr;

    uint32_t state_ = kStateCreate;
    uint32_t resumeState_ = 0;
    uint32_t waitFrames_ = 0;
    float matchClock_ = 0.0f;
    uint8_t newMatch_ = 1;
    uint8_t gameSetUp_ = 0;
    uint8_t matchOver_ = 0;
    uint8_t restartRequest_ = 0;
    uint32_t exitCode_ = 0;
    uint32_t nextScene_ = 1;
    uint32_t startExchangeCount_ = 0;
    uint8_t startEffect_ = 1;
    uint8_t unusedA_ = 0;
    uint8_t unusedB_ = 0;
    uint8_t demoSkipped_ = 0;
    uint8_t holdBeforePlay_ = 0;
    uint8_t skipPlay_ = 0;
    uint32_t demoFrames_ = kDemoFrames;
    uint32_t gamesPlayed_ = 0;
    uint16_t decidedGames_ = 0;
    uint8_t decidedLatch_ = 0;
    uint8_t reopenMenu_ = 0;
    uint32_t resultReady_ = 0;
    uint8_t onlineRematch_ = 0;
    TaskManager::Pause* pause_ = nullptr;
    uint8_t skipRequest_ = 0;
    static constexpr uint8_t kSwapAnimationRequested = 1;
    static constexpr uint8_t kSwapAnimationShowing = 2;
    uint8_t swapAnimation_ = 0;
    uint32_t memberCount_ = 0;
    uint32_t menuSyncFrames_ = 0;
    uint32_t dialogFrames_ = 0;
    uint8_t dialogShown_ = 0;
    uint8_t leaveStep_ = 0;
    uint8_t leftForInvitation_ = 0;
    uint8_t pauseOnDisconnect_ = 0;
    int32_t syncTimeout_ = static_cast<int32_t>(kSyncTimeoutFrames);
    uint32_t recordPlayer_ = 0;
    // The record question asked for the player at recordPlayer_, and whether its yes was taken.
    bool recordQuestionOpen_ = false;
    bool recordAnswerTaken_ = false;
    uint8_t matchCreated_ = 0;
    uint8_t recordPopupStep_ = 0;
    uint8_t recordPopupOpen_ = 0;
    // Developer state: read and changed by the developer overlay only.
    DevOverlayState devOverlay_;
};

// Whether an online session runs outside replay viewing (the online exchanges apply).
[[nodiscard]] bool IsOnlineSession();

}  // namespace Gumo::Main

namespace Gumo {
// Passes an event to the current tutorial controller, when one runs.
void NotifyTutorialEvent(uint32_t code, uint32_t value);
}  // namespace Gumo
