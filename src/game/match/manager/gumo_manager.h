#pragma once
#include <cstdint>
#include <vector>

#include "src/game/match/manager/manager_base.h"
#include "src/game/match/manager/match_bgm.h"
#include "src/game/match/manager/result_exchange.h"
#include "src/game/match/manager/voice_event_queue.h"
#include "src/system/task_ref.h"

namespace Gumo {
namespace Effect {
class Base;
}
namespace ColorBuf {
class Base;
}

// The blob game's match manager and the reference manager of every rule set. Each frame
// Exec adds the match speed to an accumulator and runs one logic tick per whole 1.0; a
// tick advances the game phase (set up, ready, play, play ended, result, finished) and steps
// the players in index order. It holds the match random generator (whose state is the
// match seed), the rule block every player copies, the per-game and per-match counters,
// the display positions, the match music level and the voice event queue.
//
// A match: construct, SetEffect, SetSeed, InitGame; then per game ResetGame (creates the
// players through the current game mode), ApplyHandicaps, StartPlay, Exec every frame until
// IsFinished, AccumulatePlayerStats, EndGame.
class Manager : public ManagerBase {
public:
    // Told before a player task is killed.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnPlayerRemoved(Player::GumoPlayerBase* player) = 0;
    };

    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kPlayFramesCap = 21602340;
    static constexpr uint32_t kResultDelay = 30;
    static constexpr uint32_t kEventQueueSize = VoiceEventQueue::kCapacity;

    // Phases of one game.
    static constexpr uint32_t kPhaseSetUp = 0;
    static constexpr uint32_t kPhaseReady = 1;
    static constexpr uint32_t kPhasePlay = 2;
    static constexpr uint32_t kPhasePlayEnded = 3;
    static constexpr uint32_t kPhaseResult = 4;
    static constexpr uint32_t kPhaseFinished = 5;

    // States of the result exchange.
    static constexpr uint32_t kResultIdle = ResultExchange::kIdle;
    static constexpr uint32_t kResultRequested = ResultExchange::kRequested;
    static constexpr uint32_t kResultWaiting = ResultExchange::kWaiting;
    static constexpr uint32_t kResultAnnounced = ResultExchange::kReady;
    static constexpr uint32_t kResultConfirmed = ResultExchange::kAgreed;
    static constexpr uint32_t kResultDone = ResultExchange::kDone;

    Manager(TaskBase* parent, uint32_t gameKind, int32_t playerCount, uint64_t optionWord);
    ~Manager() override;

    // The current blob manager, or null.
    static Manager* GetCurrent();

    void Exec() final;
    int32_t GetGameKind() const final { return static_cast<int32_t>(gameKind_); }
    void SetGameKind(int32_t gameKind) final { gameKind_ = static_cast<uint32_t>(gameKind); }
    void SetupRules() override;
    void StartPlay() final;
    void ForceFinish() final;
    bool IsFinished() const final { return phase_ == kPhaseFinished; }
    bool IsPlaying() const final { return phase_ == kPhasePlay; }
    bool IsPlayEnded() const final { return phase_ >= kPhasePlayEnded; }
    bool IsPointTargetReached() const final;
    bool IsBeforeResult() const final { return phase_ < kPhaseResult; }
    bool GetEndRequest() const final { return endRequest_ != 0; }
    void SetEndRequest() final { endRequest_ = 1; }
    // The fields' events go on to the lesson the match plays, when it plays one.
    void NotifyTutorialEvent(uint32_t event, uint32_t seat) override;
    void InitGame() final;
    virtual void ReleaseCutIns() final;
    void ResetGame() final;
    void EndGame() final;
    void SetSeed(uint32_t seed) final { randomState_ = seed; }
    uint32_t GetSeed() const final { return randomState_; }
    uint32_t Random(uint32_t n) final;
    virtual float RandomPercent() final;
    virtual float RandomRange(float lo, float hi) final;
    uint32_t GetTickCount() const final { return tickCount_; }
    // The ticks the game was played in: those spent under a pause are left out, so a game's
    // recorded length is the same whether or not someone paused it.
    [[nodiscard]] uint32_t GetPlayedTickCount() const { return tickCount_ - pausedTicks_; }
    virtual uint32_t GetPlaySeconds() const final { return playFrames_ / 60; }
    virtual uint32_t GetTimerSeconds() const final { return timerFrames_ / 60; }
    uint32_t GetTimerFrames() const final { return timerFrames_; }
    virtual uint32_t GetTimerHundredths() const final;
    virtual uint32_t GetPlayFrames() const final { return playFrames_; }
    virtual void SetPlaySeconds(uint32_t seconds) final;
    virtual uint32_t GetTotalPlaySeconds() const final { return totalPlaySeconds_; }
    virtual void AccumulateTimer() final;
    virtual uint32_t GetTotalTimerFrames() const final { return totalTimerFrames_; }
    virtual uint32_t GetTotalTimerSeconds() const final { return totalTimerFrames_ / 60; }
    virtual uint32_t GetTotalTimerHundredths() const final;
    uint32_t GetPlayerCount() const final { return static_cast<uint32_t>(playerCount_); }
    uint32_t CountAlivePlayers() const final;
    virtual void CreatePlayer(uint32_t index);
    // Swap kind: side 0 the side in play, 4 the pair itself, 3 the second side, else the first.
    Player::GumoPlayerBase* GetPlayer(uint32_t index, uint32_t side) final;
    // Asked by every player every frame: kept until a player is attached, replaced or removed
    // (the only ways a seat changes here). The swap kind's side players belong to the mode, so
    // that kind asks afresh.
    bool AnySeatPlays(bool blob) final;
    // Final: the manager's own loops over the seats call it directly.
    virtual Player::GumoPlayerBase* GetPlayerRaw(uint32_t index) const final;
    virtual void DestroyPlayer(uint32_t index) final;
    virtual uint8_t GetPlayerSide(uint32_t index) const final { return index < kMaxPlayers ? sideOfPlayer_[index] : 0; }
    virtual uint8_t GetSidePlayer(uint32_t position) const final { return position < kMaxPlayers ? playerOfSide_[position] : 0; }
    virtual uint32_t GetRankingPlace(uint32_t place);
    virtual uint16_t GetWinsPerSet() const final { return winsPerSet_; }
    virtual void SetWinsPerSet(uint16_t wins) final { winsPerSet_ = wins; }
    virtual uint16_t GetSetsForMatch() const final { return setsForMatch_; }
    virtual void SetSetsForMatch(uint16_t sets) final { setsForMatch_ = sets; }
    virtual uint16_t GetWinCount(uint32_t index) const final { return index < kMaxPlayers ? wins_[index] : 0; }
    virtual uint16_t GetSetCount(uint32_t index) const final { return index < kMaxPlayers ? sets_[index] : 0; }
    virtual void SetSetCount(uint32_t index, uint16_t sets) final;
    virtual void SetEffect(Effect::Base* effect) final { effect_ = effect; }
    virtual Effect::Base* GetEffect() const final { return effect_; }
    ColorBuf::Base* GetColorBuf(uint32_t index) const override { return index < 2 ? colorBufs_[index] : nullptr; }
    virtual void SettleLosers() final;
    virtual bool IsTeamLastStanding(uint32_t index) const final;
    bool AreLosersDone() const final;
    virtual void PauseBgm(uint32_t fade);
    virtual void StopBgmForPause(bool force) final;
    virtual void ApplyHandicaps() final;
    virtual bool IsOpponentIdle(uint32_t index) const final;
    virtual uint8_t GetMaxChain(uint32_t index) const final;
    virtual uint8_t GetAllClearSum(uint32_t index) const final;
    virtual uint8_t GetStatMaxByte(uint32_t index) const final { return index < kMaxPlayers ? statMaxByte_[index] : 0; }
    void SetPlayerStage(uint32_t index, uint32_t stage) final;
    virtual uint32_t GetPlayerStage(uint32_t index) const final { return index < kMaxPlayers ? stage_[index] : 0; }
    // A slot kept for the derived managers; the blob manager has nothing to answer.
    virtual uint32_t ReturnsZero() const final { return 0; }
    virtual void ReserveOjama(uint32_t target, uint32_t amount, uint32_t delay) final;
    virtual void SetOptionFlag(uint8_t flag) final { optionFlag_ = flag; }
    virtual uint8_t GetOptionFlag() const final { return optionFlag_; }
    virtual void SetVoiceEnabled(bool on) final { voiceEnabled_ = on ? 1 : 0; }
    virtual bool IsVoiceEnabled() const final { return voiceEnabled_ != 0; }
    const RuleBlock* GetRuleBlock() const final { return &ruleBlock_; }
    RuleBlock* GetRuleBlock() { return &ruleBlock_; }
    virtual void CreateDummyPlayer(uint32_t index) final;
    virtual bool UsesSetCount() const final { return usesSetCount_ != 0; }
    virtual uint8_t GetPlayerFlag(uint32_t index) const final { return index < kMaxPlayers ? playerFlags_[index] : 0; }
    virtual uint8_t GetMatchPoint() const final { return matchPoint_; }
    virtual void RetireComputersNow() final { RetireComputers(false); }
    virtual void PauseLocalTeam() final;
    virtual void RequestResult(bool start) final;
    virtual bool IsResultPending() const final;
    virtual bool CanRequestResult() final;
    virtual void SetResultValue(uint32_t value) final { resultValue_ = value; }
    virtual uint32_t GetResultValue() const final { return resultValue_; }
    // Back to no exchange: state idle, no agreed frame.
    void ResetResultExchange();
    // Every seat's assist level back to none with its pending adjustment, the set counter and
    // the win stars of the round reset (retry and leaving the match).
    void ResetAssistLevels();
    virtual bool IsComputerFrozen() const { return computerFrozen_ != 0; }
    virtual void ResumeBgm(uint32_t fade) final;
    virtual void SetBgmSelection(uint8_t on) final { bgm_.SetSelection(on); }
    virtual uint8_t GetBgmSelection() const final { return bgm_.GetSelection(); }
    // Appends a voice event; a full queue (four events) drops the new one and answers false.
    virtual bool PushEvent(uint8_t player, uint8_t kind) final;
    virtual void FinishThinks() final;
    virtual void SetLocalDangerFlag(uint8_t on) final { localDangerFlag_ = on; }
    virtual uint8_t GetLocalDangerFlag() const final { return localDangerFlag_; }
    virtual void AddMatchLossNotice(uint32_t index) final;
    virtual void StopSoundLayers() final;
    virtual void SetLinkState(uint32_t index, uint32_t value) final;
    virtual uint32_t GetLinkState(uint32_t index) const final { return index < kMaxPlayers ? linkState_[index] : 0; }
    virtual void SetSpeed(float speed) final { speed_ = speed; }
    float GetSpeed() const final { return GetSpeedValue(); }
    virtual float GetSpeedValue() const final { return speed_; }
    virtual int8_t GetWinner() const final { return winner_; }
    virtual bool IsFrameInLead(uint32_t index, uint32_t n, bool sameTeamOnly) const final;
    virtual bool IsFrameInLeadCapped(uint32_t index, uint32_t cap, uint32_t n, bool sameTeamOnly) const final;
    // The second entry of the same test, kept in its slot.
    virtual bool IsFrameInLeadAgain(uint32_t index, uint32_t n, bool sameTeamOnly) const final {
        return IsFrameInLead(index, n, sameTeamOnly);
    }
    virtual bool IsReady() const final { return phase_ == kPhaseReady; }
    virtual void AccumulatePlayerStats();
    virtual void PlayResultJingle() final;
    virtual void PlayLossSe(uint32_t index) final;
    virtual void Tick() final;
    virtual void StepPlayers() final;
    virtual void UpdateBgmDanger() final;
    virtual bool CheckEnd(bool probe) final;
    virtual bool WaitResult() const final;
    virtual bool WaitFinish() const final;
    virtual void OnPlayEnd() final;
    virtual bool CountsForLocalStats(uint32_t index) const;
    virtual void OnResult() final;
    virtual void StepEventQueue() final;
    virtual void SyncPlayers() final;
    virtual bool IsNotAhead(uint32_t index) const final;
    virtual bool HoldIfAhead(uint32_t index) final;
    virtual bool SyncLink(uint32_t index) const final;
    virtual bool HoldIfAheadOfRemote(uint32_t index) final;
    virtual bool IsBehindAnySync(uint32_t index) const final;
    virtual bool UpdateResultWait() final;
    virtual void StepResultExchange() final;
    virtual void StepResultExchangeRelay() final;
    virtual bool RetireComputers(bool queryOnly);
    virtual void UpdateMatchPoint() final;
    virtual void SetColorBuf(uint32_t index, ColorBuf::Base* buffer);
    virtual bool IsFrameInLeadAll(uint32_t index, uint32_t n, bool sameTeamOnly) const final;
    // Swap kind: the frame tests over the side players (2 x index + side).
    virtual bool IsSideFrameInLead(uint32_t index, uint32_t n, uint32_t side, bool sameTeamOnly) const final;
    virtual bool IsSideFrameInLeadCapped(uint32_t index, uint32_t cap, uint32_t n, uint32_t side,
                                         bool sameTeamOnly) const;
    virtual bool IsSideFrameInLeadSameSide(uint32_t index, uint32_t n, uint32_t side, bool sameTeamOnly) const final;
    virtual bool AllPlayersGumo() const final;
    virtual bool NoGumoPlayer() const final;
    virtual void StepPlayersOnline() final;
    // One side player of a swap pair: a step, then more while it may go on towards `target`.
    void StepSwapSide(uint32_t index, uint32_t side, uint32_t target);

    // A developer's edit of a named tunable (the list this manager owns). The fields read the
    // tunables every step, so an edit would make a recorded or replayed match run differently
    // from its operation bytes and an online match run apart from its peers: refused while a
    // replay is recorded or played, a relay runs or an internet session is active. False
    // when refused or when no tunable has the name.
    bool EditTunable(const char* name, int32_t value);
    bool EditTunable(const char* name, float value);
    [[nodiscard]] bool AreTunableEditsAllowed() const;

    // Listener registration: no duplicates, removal keeps the order.
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    // The 192-byte setup of a player from the main task, else from the global game state.
    GameState::PlayerSetup* GetPlayerSetup(uint32_t index) final;
    void SetPlayerSetup(uint32_t index, const GameState::PlayerSetup& setup) final;
    void CopyPointsWon(uint16_t* out) const;
    void ApplyHandicapAdjustments(const uint16_t* adjustments);
    // Hands a player made outside the game mode to the manager as CreatePlayer does with the
    // mode's player: stores it, seeds it with the match random state and sets it up.
    void AttachPlayer(uint32_t index, Player::GumoPlayerBase* player);
    uint32_t GetPhase() const { return phase_; }
    uint32_t GetResultState() const { return exchange_.GetState(); }
    [[nodiscard]] const ResultExchange& GetResultExchange() const { return exchange_; }
    uint8_t GetEventCount() const { return voiceEvents_.GetCount(); }
    uint8_t GetBgmLevel() const { return static_cast<uint8_t>(bgm_.GetLevel()); }

    // The rules' view (IManager).
    bool CanEndNow(uint32_t index) final { return IsOpponentIdle(index); }
    uint32_t GetAgreedEndFrame() const final { return GetResultValue(); }
    void MarkPlayerEnded(uint32_t index) final { AddMatchLossNotice(index); }
    void SetPlayerStatus(uint32_t index, uint32_t value) final { SetLinkState(index, value); }
    uint32_t GetSeatMode(uint32_t index) const final { return GetLinkState(index); }
    bool IsFrameSynced(uint32_t index, uint32_t window) final { return IsFrameInLead(index, window, false); }
    bool IsFrameSynced2(uint32_t index, uint32_t window, uint32_t value) final {
        return IsFrameInLeadCapped(index, value, window, false);
    }
    bool IsEndStepAllowed(uint32_t index) const final { return IsFrameInLeadAll(index, 0, false); }
    uint8_t GetDisplayPosition(uint32_t index) const final { return GetPlayerSide(index); }
    bool AreAllGumoPlayers() const final { return AllPlayersGumo(); }
    bool IsReplayPlayback() const override { return link_->IsReplayPlayback(); }
    uint8_t GetPlaybackVersion() const final { return link_->GetPlaybackVersion(); }
    bool IsRecordingReplay() const override { return link_->IsRecordingReplay(); }
    void AddActionLog(const ActionRecord& record) final { link_->AddActionLog(record); }
    void NotifyChain(uint32_t index, uint32_t chain, uint32_t sent) final { link_->NotifyChain(index, chain, sent); }
    bool HasCutIn() const override { return link_->HasCutIn(); }
    void StartCutIn(uint32_t playerIndex, uint32_t step, uint32_t total, uint32_t attackLevel) final {
        link_->ShowChainStepCutIn(playerIndex, step, total, attackLevel);
    }
    void EndPlayerCutIn(uint32_t playerIndex, uint32_t kind) final { link_->ShowPlayerCutIn(playerIndex, kind); }
    void ChooseCutInKind(uint32_t playerIndex, uint32_t combo, uint32_t value, uint32_t lines, uint32_t a,
                         uint32_t /*b*/, uint32_t /*c*/) override {
        link_->ShowKlotanClearCutIn(playerIndex, combo, static_cast<int32_t>(value), lines, a);
    }
    void SendMessageToLayer(uint32_t layer, const MatchMessage& message) override {
        link_->SendMessageToLayer(layer, message);
    }
    void StartOffsetCutIn(uint32_t playerIndex, uint32_t pending) final {
        link_->ShowOffsetCutIn(playerIndex, pending);
    }
    void RefreshCutIns() final { link_->CheckOffsetCutIns(); }
    void SetOffsetCutInMode(uint32_t mode) override { link_->SetOffsetCutInMode(mode); }
    void SetOffsetCutInState(uint32_t position, uint32_t state) override {
        link_->SetOffsetCutInState(position, state);
    }

    // The online relay's view (the match context's relay; offline answers as IManager's).
    bool IsRelayActive() const override;
    bool IsSmallGroupMode() const final;
    bool IsLargeGroupMode() const final;
    bool IsLocalPlayer(uint32_t seat) const final;
    bool IsRemotePlayer(uint32_t seat) const final;
    bool HasInput(uint32_t seat) const final;
    void PushMarker(uint32_t seat) final;
    void ProcessPlayerPackets(uint32_t seat) final;
    bool IsNetworkActive() const final;
    uint32_t GetNetworkMode() const final;
    bool IsNetworkReady() const final;
    void NotifyNetworkTimeout() final;

protected:
    // In a local two-player versus with the side-swap rule flag the two players change sides.
    void SwapSidesForLocalVersus();
    // Whether the result exchange waits for other machines: internet play here; the mixed
    // game waits in any linked session.
    [[nodiscard]] virtual bool IsResultExchangeLinked() const;
    // Whether this machine still steps a player for the decided game, which holds the exchange.
    [[nodiscard]] virtual bool IsSteppingForResult(uint32_t index) const;
    // Whether the pacing treats a seat as a computer's.
    [[nodiscard]] virtual bool IsPacedAsComputer(uint32_t index) const { return IsComputer(index); }
    // The computers a decided game stops, as one plan (see PlanComputerRetirement).
    [[nodiscard]] RetirePlan PlanRetirement(bool queryOnly, bool playEnded) const;

private:
    bool IsPresent(uint32_t index) const { return GetPlayerRaw(index) != nullptr; }
    bool IsLive(uint32_t index) const;
    bool IsInternetPlay() const;
    bool IsComputer(uint32_t index) const;
    bool IsEndlessKind() const;
    int32_t PlayContext() const;
    void ComputeSides();
    void StepOnce(uint32_t index, Player::GumoPlayerBase* player);
    bool DecideEndless(bool probe, uint32_t* lastEnd);
    bool DecideSingle(bool probe, uint16_t aliveMask, uint32_t* lastEnd, bool* goToDecision);
    void AddSet(uint32_t index);
    // The lockstep catch-up's further passes: the players behind the leader step up to it.
    void StepCatchUpPasses(uint32_t maxFrame);
    bool WaitHysteresis(uint32_t index, uint32_t other, uint32_t otherFrame, uint32_t hold, uint32_t release);

    // Which kinds of player the seats below the player count hold.
    struct SeatKinds {
        bool known = false;
        bool anyBlob = false;
        bool anyOther = false;
    };
    void ForgetSeatKinds() { seatKinds_.known = false; }

    uint32_t randomState_ = 0;
    uint32_t gameKind_ = 0;
    int32_t playerCount_ = 0;
    TaskRef players_[kMaxPlayers];
    uint8_t sideOfPlayer_[kMaxPlayers] = {};
    uint8_t playerOfSide_[kMaxPlayers] = {};
    uint8_t progressed_[kMaxPlayers] = {};
    Effect::Base* effect_ = nullptr;
    RuleBlock ruleBlock_{};
    ColorBuf::Base* colorBufs_[2] = {nullptr, nullptr};
    uint32_t phase_ = kPhaseReady;
    int32_t resultDelay_ = 0;
    uint32_t timerFrames_ = 0;
    MatchBgm bgm_;
    uint8_t optionFlag_ = 0;
    uint8_t voiceEnabled_ = 1;
    uint32_t tickCount_ = 0;
    uint32_t pausedTicks_ = 0;
    uint32_t playFrames_ = 0;
    uint16_t setsForMatch_ = 1;
    int8_t winner_ = -1;
    uint16_t winsPerSet_ = 1;
    uint16_t wins_[kMaxPlayers] = {};
    uint16_t sets_[kMaxPlayers] = {};
    uint8_t matchPointShown_ = 0;
    uint32_t totalTimerFrames_ = 0;
    uint32_t totalPlaySeconds_ = 0;
    uint32_t maxChain_[kMaxPlayers] = {};
    uint32_t allClearSum_[kMaxPlayers] = {};
    uint8_t statMaxByte_[kMaxPlayers] = {};
    uint32_t stage_[kMaxPlayers] = {};
    uint8_t usesSetCount_ = 0;
    uint8_t jingleFlag_ = 0;
    uint8_t endRequest_ = 0;
    uint8_t matchPoint_ = 0;
    uint8_t playerFlags_[kMaxPlayers] = {};
    uint8_t localDangerFlag_ = 0;
    uint8_t localTeam_ = 0;
    VoiceEventQueue voiceEvents_;
    int32_t jingleSe_ = -1;
    uint8_t endOnce_ = 0;
    uint8_t pendingNotice_[kMaxPlayers] = {};
    uint32_t linkState_[kMaxPlayers] = {};
    uint8_t stallMask_[kMaxPlayers] = {};
    ResultExchange exchange_;
    uint32_t resultValue_ = 0;
    float speed_ = 1.0f;
    float accumulator_ = 0.0f;
    uint16_t handicapAdjust_[kMaxPlayers] = {};
    uint8_t computerFrozen_ = 0;
    uint64_t optionWord_ = 0;
    std::vector<Listener*> listeners_;
    SeatKinds seatKinds_;
};

// Fills the display position table (player index -> position) as the manager's constructor
// does; shared with the mixed manager.
void ComputePositions(int32_t gameKind, int32_t playerCount, uint8_t out[4]);

}  // namespace Gumo
