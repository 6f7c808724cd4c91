#include "src/game/match/manager/gumo_manager.h"

#include "src/game/rules/match_context.h"
#include <algorithm>
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/player/win/gumo_player_win.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/match_mode_interface.h"
#include "src/game/match/manager/match_sound_interface.h"
#include "src/game/match/manager/tokoton_result_record.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"
#include "src/system/param_edit.h"
#include "src/system/random.h"

namespace Gumo {
namespace {

using Player::GumoPlayerBase;

IMatchSound* Sound() { return IMatchSound::GetCurrent(); }
bool MatchSoundOn() { return Sound() && Sound()->IsMatchSoundEnabled(); }
bool VoicePlaying(uint32_t player) { return Sound() && Sound()->IsVoicePlaying(player); }

Field::GumoFieldBase* FieldOf(const GumoPlayerBase* player) { return player ? player->GetField() : nullptr; }
bool FieldOver(const GumoPlayerBase* player) {
    const Field::GumoFieldBase* field = FieldOf(player);
    return field && field->IsOver();
}
// A player "paused" by the manager is frozen: it keeps its field but takes no more steps.
bool FieldPaused(const GumoPlayerBase* player) { return player && player->IsFrozen(); }
void PauseField(GumoPlayerBase* player) {
    if (player) player->SetFrozen(1);
}
uint32_t ScoreOf(const GumoPlayerBase* player) {
    const Score::IBase* score = player ? player->GetScore() : nullptr;
    return score ? score->GetScore() : 0;
}

// The work that lands delayed garbage on its target at a frame of the target.
class ReserveOjamaWork final : public TaskBase::WorkClass {
public:
    ReserveOjamaWork(TaskBase* owner, GumoPlayerBase* target, uint32_t targetFrame, uint32_t amount)
        : WorkClass(owner), target_(target), targetFrame_(targetFrame), amount_(amount) {}

    void Exec() override {
        GumoPlayerBase* player = static_cast<GumoPlayerBase*>(target_.Get());
        if (!player) {
            delete this;
            return;
        }
        if (player->GetFrameCount() < targetFrame_) return;
        if (OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(-1)) {
            gauge->ClearAll();
            gauge->AddDirect(player->GetPlayerIndex(), amount_);
        }
        delete this;
    }

private:
    TaskRef target_;
    uint32_t targetFrame_;
    uint32_t amount_;
};

// The ranking place answered outside the endless kinds and for a place no player holds.
constexpr uint32_t kNoRankingPlace = 4;

// A player's endless result record with the player's index, for finding the player again
// once the records are sorted.
struct RankedPlayer {
    TokotonResultRecord record;
    uint8_t index;
};

// Builds the result records of the present players in index order; answers their count.
uint32_t BuildRankedPlayers(const Manager& manager, int32_t gameKind, RankedPlayer (&out)[Manager::kMaxPlayers]) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < Manager::kMaxPlayers; ++i) {
        const GumoPlayerBase* player = manager.GetPlayerRaw(i);
        if (player && BuildTokotonResultRecord(&out[count].record, player, gameKind)) {
            out[count++].index = static_cast<uint8_t>(i);
        }
    }
    return count;
}

// Sorts the records best first by the endless ranking order of the kind; tied records keep
// their index order.
void SortRankedPlayers(int32_t gameKind, RankedPlayer* players, uint32_t count) {
    const ResultOrdering better = OrderingOfKind(gameKind);
    std::stable_sort(players, players + count,
                     [better](const RankedPlayer& a, const RankedPlayer& b) { return better(a.record, b.record); });
}

}  // namespace

// --- Construction --------------------------------------------------------------------------

void ComputePositions(int32_t gameKind, int32_t playerCount, uint8_t out[4]) {
    const GameState::MatchSettings* settings = GetGameState();
    const uint32_t local = settings->onlineSessionFlag ? 0u : std::min<uint32_t>(settings->localPlayerIndex, 3);
    for (uint32_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(i);
    if (playerCount >= 3 || gameKind == kKindSkillBattleBoss) return;
    out[local] = 0;
    uint8_t next = 1;
    for (uint32_t i = 0; i < 4; ++i) {
        if (i != local) out[i] = next++;
    }
}

Manager::Manager(TaskBase* parent, uint32_t gameKind, int32_t playerCount, uint64_t optionWord)
    : ManagerBase(1, parent),
      gameKind_(gameKind),
      playerCount_(std::clamp<int32_t>(playerCount, 0, static_cast<int32_t>(kMaxPlayers))),
      optionWord_(optionWord) {
    if (const uint8_t* options = GetSaveOptionsBlock()) optionFlag_ = (options[1] >> 3) & 1;
    MatchContext::Current().blobManager = this;
    ComputeSides();
    const int32_t context = PlayContext();
    const bool endless = Gumo::IsEndlessKind(static_cast<int32_t>(gameKind_));
    if (context == kContextLocalVersus || context == kContextTeamBattle) {
        jingleFlag_ = 1;
        if (playerCount_ <= 2) localDangerFlag_ = 1;
    }
    if (context == kContextStory) {
        if (playerCount_ >= 2) jingleFlag_ = 1;
        localDangerFlag_ = 1;
    }
    switch (context) {
        case kContextLocalVersus:
        case kContextVersus: usesSetCount_ = 1; break;
        case kContextTournament:
            if (endless) winsPerSet_ = 0;
            else usesSetCount_ = 1;
            break;
        case kContextTeamBattle:
        case kContextSpecialScene: winsPerSet_ = 0; break;
        case kContextDemo:
            usesSetCount_ = 1;
            winsPerSet_ = 2;
            break;
        case kContextSpecialRules: winsPerSet_ = 1; break;
        case kContextStory:
            if (endless) winsPerSet_ = 0;
            break;
        default: break;
    }
    if (!ParamEdit::GetParameterList()) ParamEdit::ParameterEditor::Initialize(ParamEdit::ParameterEditor::GetInstance());
}

Manager::~Manager() {
    ParamEdit::ParameterEditor::Destroy();
    if (MatchContext::Current().blobManager == this) MatchContext::Current().blobManager = nullptr;
    for (TaskRef& ref : players_) ref.Reset();
}

Manager* Manager::GetCurrent() { return MatchContext::Current().blobManager; }

void Manager::ComputeSides() {
    ComputePositions(static_cast<int32_t>(gameKind_), playerCount_, sideOfPlayer_);
    const uint8_t filler = playerCount_ < 3 ? 2 : static_cast<uint8_t>(playerCount_);
    for (uint32_t p = 0; p < kMaxPlayers; ++p) playerOfSide_[p] = filler;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (sideOfPlayer_[i] < kMaxPlayers && static_cast<int32_t>(sideOfPlayer_[i]) < playerCount_) {
            playerOfSide_[sideOfPlayer_[i]] = static_cast<uint8_t>(i);
        }
    }
}

// --- Small queries ---------------------------------------------------------------------------

int32_t Manager::PlayContext() const { return GetGameState()->playContext; }
bool Manager::IsEndlessKind() const { return IsEndlessPlay(static_cast<int32_t>(gameKind_), PlayContext()); }
bool Manager::IsInternetPlay() const { return IsNetworkActive() && GetNetworkMode() == 1; }

bool Manager::AreTunableEditsAllowed() const {
    return !IsRecordingReplay() && !IsReplayPlayback() && !IsRelayActive() && !IsInternetPlay();
}

bool Manager::EditTunable(const char* name, int32_t value) {
    if (!AreTunableEditsAllowed()) return false;
    ParamEdit::Entry* entry = ParamEdit::FindParameter(ParamEdit::GetParameterList(), HashTunableName(name),
                                                       ParamEdit::kTypeInteger);
    if (entry == nullptr) return false;
    entry->value->integer = value;
    ParamEdit::GetParameterList()->NoteEdit();
    return true;
}

bool Manager::EditTunable(const char* name, float value) {
    if (!AreTunableEditsAllowed()) return false;
    ParamEdit::Entry* entry = ParamEdit::FindParameter(ParamEdit::GetParameterList(), HashTunableName(name),
                                                       ParamEdit::kTypeReal);
    if (entry == nullptr) return false;
    entry->value->real = value;
    ParamEdit::GetParameterList()->NoteEdit();
    return true;
}

bool Manager::IsLive(uint32_t index) const {
    const GumoPlayerBase* player = GetPlayerRaw(index);
    return player && !FieldOver(player);
}

bool Manager::IsComputer(uint32_t index) const {
    GameState::PlayerSetup* setup = const_cast<Manager*>(this)->GetPlayerSetup(index);
    return setup && ((setup->control >> 3) & 0xF) != 0;
}

GameState::PlayerSetup* Manager::GetPlayerSetup(uint32_t index) {
    if (GameState::PlayerSetup* setup = link_->GetPlayerSetup(index)) return setup;
    return ::GetPlayerSetup(&index);
}

void Manager::SetPlayerSetup(uint32_t index, const GameState::PlayerSetup& setup) {
    if (GameState::PlayerSetup* own = link_->GetPlayerSetup(index)) *own = setup;
    else ::SetPlayerSetup(&index, &setup);
}

uint32_t Manager::Random(uint32_t n) { return static_cast<uint32_t>(MatchRandom(&randomState_, n)); }

float Manager::RandomPercent() {
    const float value = static_cast<float>(Random(101)) * 0.01f;
    return std::clamp(value, 0.0f, 1.0f);
}

float Manager::RandomRange(float lo, float hi) { return RandomPercent() * (hi - lo) + lo; }

uint32_t Manager::GetTimerHundredths() const {
    return static_cast<uint32_t>(static_cast<float>(timerFrames_ % 60) * 1.6666666f);
}

void Manager::SetPlaySeconds(uint32_t seconds) {
    const uint64_t frames = static_cast<uint64_t>(seconds) * 60;
    playFrames_ = static_cast<uint32_t>(std::min<uint64_t>(frames, 0xFFFFFFFFu));
}

void Manager::AccumulateTimer() {
    const uint64_t sum = static_cast<uint64_t>(totalTimerFrames_) + timerFrames_;
    totalTimerFrames_ = static_cast<uint32_t>(std::min<uint64_t>(sum, 0xFFFFFFFFu));
}

uint32_t Manager::GetTotalTimerHundredths() const {
    const uint64_t value = static_cast<uint64_t>(totalTimerFrames_ % 60) * 100 / 60 +
                           static_cast<uint64_t>(GetTotalTimerSeconds()) * 100;
    return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFu));
}

uint32_t Manager::CountAlivePlayers() const {
    uint32_t alive = 0;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) alive += IsLive(i) ? 1 : 0;
    return alive;
}

bool Manager::IsPointTargetReached() const {
    if (setsForMatch_ < 2) return GetEndRequest();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (sets_[i] >= setsForMatch_) return true;
    }
    return false;
}

void Manager::SetSetCount(uint32_t index, uint16_t sets) {
    if (index < kMaxPlayers) sets_[index] = sets;
}

uint8_t Manager::GetMaxChain(uint32_t index) const {
    return index < kMaxPlayers ? static_cast<uint8_t>(maxChain_[index]) : 0;
}

uint8_t Manager::GetAllClearSum(uint32_t index) const {
    return index < kMaxPlayers ? static_cast<uint8_t>(allClearSum_[index]) : 0;
}

void Manager::SetPlayerStage(uint32_t index, uint32_t stage) {
    if (index >= kMaxPlayers) return;
    if (stage_[index] >= 6 && stage < 6) return;
    stage_[index] = stage;
}

void Manager::SetColorBuf(uint32_t index, ColorBuf::Base* buffer) {
    if (index < 2) colorBufs_[index] = buffer;
}

void Manager::AddListener(Listener* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void Manager::RemoveListener(Listener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

void Manager::CopyPointsWon(uint16_t* out) const {
    if (!out) return;
    for (int32_t i = 0; i < playerCount_; ++i) out[i] = sets_[i];
}

bool Manager::AllPlayersGumo() const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (player && !player->IsGumoPlayer()) return false;
    }
    return true;
}

bool Manager::NoGumoPlayer() const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (player && player->IsGumoPlayer()) return false;
    }
    return true;
}

// --- Players ---------------------------------------------------------------------------------

GumoPlayerBase* Manager::GetPlayerRaw(uint32_t index) const {
    if (index >= kMaxPlayers) return nullptr;
    return static_cast<GumoPlayerBase*>(players_[index].Get());
}

GumoPlayerBase* Manager::GetPlayer(uint32_t index, uint32_t side) {
    if (index >= kMaxPlayers) return nullptr;
    if (static_cast<int32_t>(gameKind_) == kKindSwap) {
        GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
        if (mode) {
            if (side == 4) return GetPlayerRaw(index);
            if (side == 0) return mode->GetSidePlayer(index, mode->IsFirstSideActive(index) ? 0 : 1);
            return mode->GetSidePlayer(index, side == 3 ? 1 : 0);
        }
    }
    return GetPlayerRaw(index);
}

bool Manager::AnySeatPlays(bool blob) {
    if (static_cast<int32_t>(gameKind_) == kKindSwap) return IManager::AnySeatPlays(blob);
    if (!seatKinds_.known) {
        seatKinds_.anyBlob = IManager::AnySeatPlays(true);
        seatKinds_.anyOther = IManager::AnySeatPlays(false);
        seatKinds_.known = true;
    }
    return blob ? seatKinds_.anyBlob : seatKinds_.anyOther;
}

void Manager::CreatePlayer(uint32_t index) {
    if (index >= kMaxPlayers) return;
    const GameState::PlayerSetup* setup = GetPlayerSetup(index);
    if (setup && (setup->control & 0x200)) return;
    GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
    GumoPlayerBase* player = mode ? mode->CreatePlayer(this, index) : nullptr;
    if (player) AttachPlayer(index, player);
}

void Manager::AttachPlayer(uint32_t index, GumoPlayerBase* player) {
    if (index >= kMaxPlayers || !player) return;
    players_[index].Set(player);
    ForgetSeatKinds();
    player->SetRandomState(randomState_);
    player->ApplyPlayerSettings(2, false);
    player->SetupFromMode();
    if (Field::GumoFieldBase* field = player->GetField()) field->ReserveObjectBlocks();
    stage_[index] = 0;
    if (index == GetGameState()->localPlayerIndex) localTeam_ = player->GetTeamIndex();
}

void Manager::CreateDummyPlayer(uint32_t index) {
    if (index >= kMaxPlayers) return;
    auto* dummy = new Player::Dummy(this, static_cast<uint8_t>(index));
    if (dummy) players_[index].Set(dummy);
    ForgetSeatKinds();
}

void Manager::DestroyPlayer(uint32_t index) {
    GumoPlayerBase* player = GetPlayerRaw(index);
    if (!player) return;
    for (Listener* listener : std::vector<Listener*>(listeners_)) listener->OnPlayerRemoved(player);
    TaskBase::Kill(player);
    players_[index].Reset();
    ForgetSeatKinds();
    stage_[index] = 0;
}

// --- Match and game set-up ---------------------------------------------------------------------

void Manager::SetupRules() {
    ruleBlock_ = RuleBlock{};
    if (GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent()) mode->FillRuleBlock(&ruleBlock_);
    const int32_t context = PlayContext();
    const int32_t kind = static_cast<int32_t>(gameKind_);
    const bool endless = IsEndlessKind();
    const uint32_t filled = ruleBlock_.flags;
    if (context == kContextSpecialScene || context == kContextSpecialRules ||
        (context == kContextTournament && endless)) {
        ruleBlock_.flags |= 0x70u;
        if (kind != kKindSmall) ruleBlock_.flags &= ~0x1000u;
        if (kind == kKindSmall || kind == kKindNormal) {
            ruleBlock_.flags |= 0x4000u;
            if (!(filled & 0x4000000u)) ruleBlock_.flags &= ~0x20u;
        }
    }
    if (context == kContextTeamBattle || context == kContextSpecialScene || context == kContextSpecialRules ||
        (context == kContextTournament && endless)) {
        ruleBlock_.marginTime = -1;
        ruleBlock_.klotanAttackFactor = 1;
    }
    if (playerCount_ >= 5 || context == kContextLesson) ruleBlock_.flags &= ~0x20000u;
    static constexpr int32_t kSwapByte[6] = {-1, 35, 20, 14, 9, 10};
    if (kind >= kKindGumoVersusKlotan && kind <= kKindSkillBattle) {
        const GameMode::IMode* rulesMode = GameMode::IMode::GetCurrent();
        const uint8_t* settings = rulesMode ? rulesMode->GetRuleSettings(kind) : nullptr;
        if (settings && settings[kSwapByte[kind]] != 0) ruleBlock_.flags |= 0x2000000u;
    }
    SwapSidesForLocalVersus();
}

void Manager::SwapSidesForLocalVersus() {
    if (PlayContext() != kContextLocalVersus || playerCount_ != 2 || !(ruleBlock_.flags & 0x2000000u)) return;
    sideOfPlayer_[0] = 1;
    sideOfPlayer_[1] = 0;
    playerOfSide_[0] = 1;
    playerOfSide_[1] = 0;
    playerOfSide_[2] = 0;
    playerOfSide_[3] = 0;
}

void Manager::InitGame() {
    endRequest_ = 0;
    speed_ = 1.0f;
    totalTimerFrames_ = 0;
    totalPlaySeconds_ = 0;
    std::memset(wins_, 0, sizeof(wins_));
    std::memset(maxChain_, 0, sizeof(maxChain_));
    std::memset(allClearSum_, 0, sizeof(allClearSum_));
    std::memset(statMaxByte_, 0, sizeof(statMaxByte_));
    ClearPlayerCountersA();
    ClearPlayerCountersB();
    auto readSets = [this] {
        if (!link_->HasSetCounter()) return;
        for (uint32_t i = 0; i < kMaxPlayers; ++i) sets_[i] = link_->GetSavedSetCount(i);
    };
    readSets();
    computerFrozen_ = 0;
    matchPointShown_ = 0;
    link_->SetupCutIns();
    if (setsForMatch_ >= 2) {
        bool decided = false;
        for (int32_t i = 0; i < playerCount_; ++i) decided = decided || sets_[i] == setsForMatch_;
        if (decided) {
            link_->ResetStarsForNewMatch();
            link_->ResetSetCounter();
        }
        if (link_->HasFourPlayerStars()) link_->SetPreviousWins(sets_);
    }
    readSets();
    UpdateMatchPoint();
}

void Manager::ResetGame() {
    SetupRules();
    AdjustStoryRules(&ruleBlock_);
    if (GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent()) mode->OnGameStart();
    std::memset(stage_, 0, sizeof(stage_));
    phase_ = kPhaseSetUp;
    bgm_.ResetForGame();
    winner_ = -1;
    tickCount_ = 0;
    pausedTicks_ = 0;
    timerFrames_ = 0;
    exchange_.Reset();
    accumulator_ = 0.0f;
    std::memset(pendingNotice_, 0, sizeof(pendingNotice_));
    endOnce_ = 0;
    jingleSe_ = -1;
    for (ColorBuf::Base* buffer : colorBufs_) {
        if (!buffer) continue;
        buffer->ResetPalette();
        buffer->BuildTables(false);
    }
    if (effect_) effect_->Reset();
    std::memset(linkState_, 0, sizeof(linkState_));
    std::memset(stallMask_, 0, sizeof(stallMask_));
    for (int32_t i = 0; i < playerCount_; ++i) {
        linkState_[i] = 2;
        CreatePlayer(static_cast<uint32_t>(i));
    }
    link_->ResetCutIns();
}

void Manager::StartPlay() {
    if (phase_ != kPhaseReady) return;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (GumoPlayerBase* player = GetPlayerRaw(i)) player->Start();
    }
    playFrames_ = 0;
    phase_ = kPhasePlay;
    const int32_t context = PlayContext();
    if (context != kContextDemo && (context != kContextLesson || link_->IsLessonStepPlaying())) link_->SetInputMode(1);
}

void Manager::NotifyTutorialEvent(uint32_t event, uint32_t seat) { Gumo::NotifyTutorialEvent(event, seat); }

void Manager::ForceFinish() {
    if (phase_ == kPhaseFinished) return;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (Field::GumoFieldBase* field = FieldOf(GetPlayerRaw(i))) field->SetSuspended(true);
    }
    phase_ = kPhaseFinished;
    link_->SetInputMode(0);
}

void Manager::ReleaseCutIns() { link_->ReleaseCutIns(); }

void Manager::EndGame() {
    link_->ReleaseAllCutIns();
    for (int32_t i = 0; i < playerCount_; ++i) DestroyPlayer(static_cast<uint32_t>(i));
    if (effect_) effect_->Finish();
    for (int32_t i = 0; i < playerCount_; ++i) {
        GameState::PlayerSetup* setup = GetPlayerSetup(static_cast<uint32_t>(i));
        if (setup && handicapAdjust_[i] != 0) {
            const uint16_t level = static_cast<uint16_t>(((setup->leagueBits & 7) + handicapAdjust_[i]) % 8);
            setup->leagueBits = static_cast<uint16_t>((setup->leagueBits & ~7u) | level);
        }
        handicapAdjust_[i] = 0;
    }
    if (GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent()) mode->OnGameEnd();
}

void Manager::ApplyHandicapAdjustments(const uint16_t* adjustments) {
    if (!adjustments) return;
    for (int32_t i = 0; i < playerCount_; ++i) {
        handicapAdjust_[i] = adjustments[i];
        GameState::PlayerSetup* setup = GetPlayerSetup(static_cast<uint32_t>(i));
        if (setup && handicapAdjust_[i] != 0) {
            const uint16_t level = static_cast<uint16_t>(((setup->leagueBits & 7) + handicapAdjust_[i]) % 8);
            setup->leagueBits = static_cast<uint16_t>((setup->leagueBits & ~7u) | level);
        }
        handicapAdjust_[i] = 0;
    }
}

void Manager::ResetAssistLevels() {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (const GameState::PlayerSetup* setup = GetPlayerSetup(i)) {
            GameState::PlayerSetup cleared = *setup;
            cleared.leagueBits = static_cast<uint16_t>(cleared.leagueBits & ~7u);
            SetPlayerSetup(i, cleared);
        }
        handicapAdjust_[i] = 0;
    }
    if (link_->HasSetCounter()) link_->ResetSetCounter();
    if (link_->HasTwoPlayerStars()) {
        link_->ResetStarsForRound(false);
    } else if (link_->HasFourPlayerStars()) {
        link_->ResetStarsForRound(true);
    }
}

void Manager::ApplyHandicaps() {
    GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        const GameState::PlayerSetup* setup = GetPlayerSetup(i);
        const uint32_t handicap = setup ? (setup->control & 7u) : 2u;
        player->ApplyPlayerSettings(handicap, true);
        static constexpr uint32_t kAssist[8] = {0, 3, 3, 4, 4, 5, 0, 0};
        const uint32_t assist = kAssist[setup ? (setup->leagueBits & 7u) : 0u];
        if (assist != 0 && mode) mode->ApplyAssist(player, assist);
    }
    if (static_cast<int32_t>(gameKind_) == kKindSwap && mode) mode->SetupSwapSides();
    if (PlayContext() == kContextStory && !IsReplayPlayback()) link_->CountStagePlay();
    ApplyStoryFieldSettings();
}

// --- The frame and the tick ----------------------------------------------------------------------

void Manager::Exec() {
    if (IsInternetPlay() && !IsReplayPlayback()) {
        if (IsRelayActive()) StepResultExchangeRelay();
        else SyncPlayers();
    }
    accumulator_ += speed_;
    const MatchContext& context = MatchContext::Current();
    while (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        Tick();
        if (context.tickObserver) context.tickObserver(context.tickObserverContext);
    }
    UpdateBgmDanger();
    if (!Sound() || Sound()->GetVoiceLanguage() == 0) {
        StepEventQueue();
        if (Sound()) Sound()->StepVoiceRepeat();
    }
}

void Manager::Tick() {
    ++tickCount_;
    const bool pauseMenu = link_->IsPauseMenuOpen();
    switch (phase_) {
        case kPhaseSetUp:
            if (link_->HasTwoPlayerStars()) {
                if (!matchPoint_) {
                    matchPointShown_ = 0;
                    link_->ShowMatchPoint(false);
                } else if (!matchPointShown_) {
                    link_->ShowMatchPoint(true);
                    matchPointShown_ = 1;
                }
            } else if (link_->HasFourPlayerStars()) {
                link_->ShowPlayerMatchPoints(sets_, setsForMatch_);
            }
            phase_ = kPhaseReady;
            break;
        case kPhasePlay:
            if (!pauseMenu && playFrames_ < kPlayFramesCap) ++playFrames_;
            if (PlayContext() != kContextLesson && CheckEnd(false)) {
                totalPlaySeconds_ += GetPlaySeconds();
                OnPlayEnd();
                phase_ = kPhasePlayEnded;
            }
            break;
        case kPhasePlayEnded:
            if (WaitResult()) {
                OnResult();
                resultDelay_ = static_cast<int32_t>(kResultDelay);
                phase_ = kPhaseResult;
            }
            break;
        case kPhaseResult:
            if (resultDelay_ > 0) --resultDelay_;
            if (WaitFinish() && resultDelay_ <= 0) phase_ = kPhaseFinished;
            break;
        default:
            break;
    }
    if (pauseMenu || TaskManager::GetPauseCount(0, 2) != 0) {
        ++pausedTicks_;
        return;
    }
    if (GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent()) mode->StepMode();
    StepPlayers();
}

void Manager::StepOnce(uint32_t index, GumoPlayerBase* player) {
    if (IsReplayPlayback()) link_->CheckStopFrame(index, player->GetFrameCount());
}

void Manager::StepPlayers() {
    std::memset(progressed_, 0, sizeof(progressed_));
    if (!IsRelayActive()) {
        bool done[kMaxPlayers] = {};
        // Whether a replay plays is fixed when the match starts: asked once, not per seat.
        const bool playback = IsReplayPlayback();
        for (bool again = true; again;) {
            again = false;
            for (uint32_t i = 0; i < kMaxPlayers; ++i) {
                GumoPlayerBase* player = GetPlayerRaw(i);
                if (!player || done[i]) continue;
                if (playback) link_->CheckStopFrame(i, player->GetFrameCount());
                if (player->Step()) again = true;
                else done[i] = true;
                // The step may have ended the player's task: look it up again.
                player = GetPlayerRaw(i);
                if (player) progressed_[i] |= player->IsIdle() ? 0 : 1;
                else done[i] = true;
            }
        }
    } else if (static_cast<int32_t>(gameKind_) == kKindSwap) {
        StepPlayersOnline();
    } else {
        // Lockstep catch-up: every present player runs up to the leader's frame.
        int32_t leader = -1;
        uint32_t maxFrame = 0;
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            GumoPlayerBase* player = GetPlayerRaw(i);
            if (player && !FieldOver(player) && player->GetFrameCount() >= maxFrame) {
                maxFrame = player->GetFrameCount();
                leader = static_cast<int32_t>(i);
            }
        }
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            GumoPlayerBase* player = GetPlayerRaw(i);
            if (!player) continue;
            StepOnce(i, player);
            bool more = player->Step();
            progressed_[i] |= player->IsIdle() ? 0 : 1;
            const uint32_t target = static_cast<int32_t>(i) <= leader ? maxFrame + 1 : maxFrame;
            while (more && player->GetFrameCount() < target) {
                more = player->Step();
                progressed_[i] |= player->IsIdle() ? 0 : 1;
            }
            if (!FieldOver(player) && player->GetFrameCount() >= maxFrame) {
                leader = static_cast<int32_t>(i);
                maxFrame = player->GetFrameCount();
            }
        }
        StepCatchUpPasses(maxFrame);
    }
    // Offline every seat's idle check ends at once: the network is asked once for all of them.
    const IManager* current = IManager::GetCurrent();
    const bool online = current != nullptr && current->IsNetworkActive();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        player->SetIdle(progressed_[i] == 0);
        if (online) player->CheckIdleDisconnect();
    }
}

// The swap kind's pass with a relay: every pair's two side players step on their own, in
// lockstep with the other machines. Remote pairs first take the relay's byte into the swap
// mode's queue; the leader is the side player (numbered 2 x index + side) furthest on.
void Manager::StepPlayersOnline() {
    GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
    const NetPlay* relay = NetPlay::GetCurrent();
    if (mode == nullptr) return;
    constexpr uint32_t kSides = 2;
    const uint32_t count = std::min<uint32_t>(GetPlayerCount(), kMaxPlayers);
    uint32_t maxFrame = 0;
    int32_t leader = -1;
    for (uint32_t i = 0; i < count; ++i) {
        if (FieldOver(GetPlayerRaw(i))) continue;
        for (uint32_t side = 0; side < kSides; ++side) {
            const GumoPlayerBase* player = mode->GetSidePlayer(i, side);
            if (player != nullptr && player->GetFrameCount() >= maxFrame) {
                maxFrame = player->GetFrameCount();
                leader = static_cast<int32_t>(kSides * i + side);
            }
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (GetPlayerRaw(i) == nullptr) continue;
        if (relay != nullptr && relay->IsRemotePlayer(i)) mode->TakeSwapRemoteState(i);
        for (uint32_t side = 0; side < kSides; ++side) {
            const int32_t number = static_cast<int32_t>(kSides * i + side);
            StepSwapSide(i, side, number <= leader ? maxFrame + 1 : maxFrame);
            const GumoPlayerBase* player = mode->GetSidePlayer(i, side);
            if (player != nullptr && !FieldOver(GetPlayerRaw(i)) && player->GetFrameCount() >= maxFrame) {
                maxFrame = player->GetFrameCount();
                leader = number;
            }
        }
    }
    constexpr uint32_t kCatchUpPasses = 3;
    for (uint32_t pass = 0; pass < kCatchUpPasses; ++pass) {
        for (uint32_t i = 0; i < count; ++i) {
            if (GetPlayerRaw(i) == nullptr || (relay != nullptr && relay->IsLocalPlayer(i))) continue;
            if (relay != nullptr && relay->IsRemotePlayer(i)) mode->TakeSwapRemoteState(i);
            for (uint32_t side = 0; side < kSides; ++side) {
                const GumoPlayerBase* player = mode->GetSidePlayer(i, side);
                if (player != nullptr && player->GetFrameCount() < maxFrame) StepSwapSide(i, side, maxFrame);
            }
        }
    }
}

void Manager::StepSwapSide(uint32_t index, uint32_t side, uint32_t target) {
    GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
    GumoPlayerBase* player = mode != nullptr ? mode->GetSidePlayer(index, side) : nullptr;
    if (player == nullptr) return;
    const uint32_t limit = mode->GetSwapFrameLimit(side);
    auto mayGoOn = [&]() {
        const uint32_t frame = player->GetFrameCount();
        return frame < target && frame < limit && mode->AllowsSwapFrame(index, frame + 1);
    };
    // A side player keeps no idle flag of its own: its pair progressed when its frame moved.
    const uint32_t before = player->GetFrameCount();
    StepOnce(index, player);
    bool more = player->Step();
    while (more && mayGoOn()) more = player->Step();
    if (player->GetFrameCount() != before) progressed_[index] = 1;
}

// --- End of a game ------------------------------------------------------------------------------

bool Manager::CheckEnd(bool probe) {
    winner_ = -1;
    const int32_t context = PlayContext();
    const int32_t kind = static_cast<int32_t>(gameKind_);
    const bool endless = IsEndlessKind();
    uint16_t aliveMask = 0;
    uint32_t lastEnd = 0;
    uint32_t present = 0;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        ++present;
        const bool over = FieldOver(player);
        const bool finished = context != kContextTeamBattle && player->IsFinished();
        if (!over && !FieldPaused(player) && !finished) {
            aliveMask = static_cast<uint16_t>(aliveMask | (1u << (player->GetTeamIndex() & 15)));
            // Two teams still in play end nothing outside the endless kinds, whatever the
            // remaining seats hold: most ticks of a game stop here.
            if (!endless && (aliveMask & (aliveMask - 1)) != 0) return false;
        } else if (over) {
            lastEnd = std::max(lastEnd, player->GetLoseFrame());
        } else if (player->IsFinished()) {
            lastEnd = std::max(lastEnd, player->GetWinFrame());
        }
    }
    uint32_t teams = static_cast<uint32_t>(__builtin_popcount(aliveMask));
    const uint32_t localBit = 1u << (GetGameState()->localPlayerIndex & 15);
    bool decide = teams == 0;
    if (!decide) {
        if (present > 1) {
            if (endless) {
                if (DecideEndless(probe, &lastEnd)) {
                    teams = 0;
                } else if (context != kContextTeamBattle) {
                    return false;
                }
                // A winning streak is no ranking: it ends with its local player's field, as
                // the decision below tells, while the opponent still plays.
            }
        } else {
            bool goOn = false;
            if (!DecideSingle(probe, aliveMask, &lastEnd, &goOn)) return false;
            if (!goOn) return false;
        }
    }
    // Decision.
    if (context == kContextTeamBattle && ((aliveMask & localBit) || teams == 0)) return false;
    if (kind == kKindSkillBattleBoss) {
        GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
        if (mode && !mode->AllowsSkillBattleEnd()) return false;
    }
    if (teams >= 2) return false;
    if (!probe && timerFrames_ == 0) timerFrames_ = lastEnd;
    bool answer = true;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player || FieldOver(player) || FieldPaused(player) || player->IsForcedEnd()) continue;
        const bool declare = probe || player->GetInputFrame() > timerFrames_ + 4 || teams == 0;
        if (!declare) {
            answer = false;
            continue;
        }
        winner_ = static_cast<int8_t>(player->GetTeamIndex());
        // The endless ranking has already declared its winner.
        const bool ranked = teams == 0 && IsEndlessKind() && present > 1;
        if (!probe && !ranked) player->StartWin();
        if (wins_[i] + 1 >= winsPerSet_) {
            if (probe) return true;
            endRequest_ = 1;
        }
    }
    if (probe) return false;
    if (teams == 0) {
        if (winsPerSet_ == 0) endRequest_ = 1;
        if (endRequest_) {
            const bool storyEndless = context == kContextStory && IsEndlessKind();
            if (!storyEndless || winner_ < 0) StopSoundLayers();
            if (!(endOnce_ & 1)) {
                endOnce_ |= 1;
                PlayResultJingle();
            }
        }
    }
    return answer;
}

bool Manager::DecideEndless(bool probe, uint32_t* lastEnd) {
    const int32_t kind = static_cast<int32_t>(gameKind_);
    const bool stopsAtFrame = kind == kKindMarathon || kind == kKindLineRace;
    bool anyStop = false;
    bool allDone = true;
    uint32_t minStop = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        Field::GumoFieldBase* field = FieldOf(player);
        if (!player) continue;
        // A field that played to the time limit is done and waits for the others.
        if (field && field->IsTimeUp()) {
            anyStop = true;
            minStop = std::min(minStop, field->GetTimeUpFrame());
        } else if (!(field && (field->IsFinished() || field->IsStopped()))) {
            // Outside the kinds that stop at a frame, one seat still playing holds the end:
            // the seats after it need not be asked.
            if (!stopsAtFrame) return false;
            allDone = false;
        }
    }
    if (stopsAtFrame) {
        if (!anyStop) return false;
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            GumoPlayerBase* player = GetPlayerRaw(i);
            if (player && player->GetFrameCount() < minStop) return false;
        }
        if (!probe) {
            for (uint32_t i = 0; i < kMaxPlayers; ++i) {
                GumoPlayerBase* player = GetPlayerRaw(i);
                if (player && !FieldOver(player)) player->SetEndFlag(1);
            }
        }
    } else if (!allDone) {
        return false;
    }
    if (probe) return true;
    RankedPlayer ranked[kMaxPlayers];
    const uint32_t count = BuildRankedPlayers(*this, kind, ranked);
    SortRankedPlayers(kind, ranked, count);
    bool tie = false;
    for (uint32_t r = 1; r < count; ++r) tie = tie || IsResultTieOfKind(kind, ranked[0].record, ranked[r].record);
    for (uint32_t r = 0; r < count; ++r) {
        GumoPlayerBase* player = GetPlayerRaw(ranked[r].index);
        const bool wins = !tie && r == 0 && !FieldOver(player);
        if (wins) player->StartWin();
        else player->LoseField();
        // A field stopped at the time limit has ended its turn already; ending it again would
        // restart its resolution, which then waits on the time limit for good.
        Field::GumoFieldBase* field = FieldOf(player);
        if (field && !field->IsTimeUp()) field->EndTurn(false);
        *lastEnd = std::max(*lastEnd, player->GetFrameCount());
    }
    return true;
}

bool Manager::DecideSingle(bool probe, uint16_t aliveMask, uint32_t* lastEnd, bool* goToDecision) {
    *goToDecision = false;
    GumoPlayerBase* player = nullptr;
    for (uint32_t i = 0; i < kMaxPlayers && !player; ++i) player = GetPlayerRaw(i);
    if (!player) return false;
    Field::GumoFieldBase* field = FieldOf(player);
    const int32_t context = PlayContext();
    if (IsEndlessKind()) {
        const bool stopped = field && field->IsStopped();
        bool decided = false;
        if (context == kContextStory) {
            const bool timeUp = static_cast<int32_t>(gameKind_) == kKindTimeAttack && ruleBlock_.secondTimeLimit != 0 &&
                                player->GetFrameCount() / 60 >= ruleBlock_.secondTimeLimit;
            decided = static_cast<int32_t>(gameKind_) == kKindTimeAttack ? timeUp : stopped;
            if (decided && !probe) {
                if (field && field->IsGoalReached()) player->StartWin();
                else player->LoseField();
            }
        } else if (stopped && !probe) {
            if (player->IsGumoPlayer()) player->LoseField();
            else {
                player->StartWin();
                StopSoundLayers();
                if (!(endOnce_ & 2)) {
                    endOnce_ |= 2;
                    if (MatchSoundOn()) Sound()->PlaySe(MatchSound::kWinJingle);
                }
            }
        }
        if (!player->IsFinished()) return false;
        *lastEnd = player->GetWinFrame();
        *goToDecision = true;
        return true;
    }
    if (context == kContextTeamBattle) {
        if (aliveMask & (1u << (GetGameState()->localPlayerIndex & 15))) return false;
        *goToDecision = true;
        return true;
    }
    return false;
}

bool Manager::WaitResult() const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (player && !player->IsFieldFinished() && !player->IsFinished()) return false;
    }
    return true;
}

bool Manager::WaitFinish() const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        if (VoicePlaying(i)) return false;
        const Field::GumoFieldBase* field = FieldOf(player);
        if (field && !field->IsFinished() && !field->IsStopped()) return false;
    }
    return voiceEvents_.GetCount() == 0;
}

bool Manager::CountsForLocalStats(uint32_t index) const {
    const GumoPlayerBase* player = GetPlayerRaw(index);
    if (!player || player->HasThink()) return false;
    const GameState::MatchSettings* settings = GetGameState();
    return index == settings->localPlayerIndex ||
           (settings->playContext == kContextVersus && settings->link == kLinkOffline) ||
           settings->playContext == kContextTournament;
}

void Manager::OnPlayEnd() {
    GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
    const int32_t kind = static_cast<int32_t>(gameKind_);
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        PlayerCountersA& a = countersA_[i];
        if (kind == kKindBigBang && mode) a.bigBangBest = std::max(a.bigBangBest, mode->GetBestOtherValue(i));
        GumoPlayerBase* stats = player->IsGumoPlayer() ? nullptr : player;
        if (kind == kKindSwap && mode) stats = mode->GetSidePlayer(i, 1);
        if (stats) {
            a.playEndStat[0] = std::max(a.playEndStat[0], stats->GetReached30());
            a.playEndStat[1] = std::max(a.playEndStat[1], stats->GetReached42());
            a.playEndStat[2] = std::max(a.playEndStat[2], stats->GetDanger());
            if (const Field::GumoFieldBase* field = FieldOf(stats)) {
                a.playEndWord = static_cast<uint16_t>(field->GetDropCount());
                statMaxByte_[i] = std::max(statMaxByte_[i], field->GetMaxErasedPerPass());
            }
        }
        if (kind == kKindSwap && mode)
            a.swapValue = std::max(a.swapValue, mode->GetSwapPositionValue(sideOfPlayer_[i]));
        if (stats && CountsForLocalStats(i)) {
            uint32_t* b = countersB_[i].counters;
            const Field::GumoFieldBase* field = FieldOf(stats);
            b[15] += ScoreOf(stats);
            b[16] += field ? field->GetDropCount() : 0;
            if (kind != kKindBigBang) {
                b[17] += field ? field->GetChainsDone() : 0;
                b[20] += stats->GetDangerCount();
            }
            if (b[18] == 0) b[18] = stats->GetReached30();
            if (b[19] == 0) b[19] = stats->GetReached42();
        }
    }
}

void Manager::AccumulatePlayerStats() {
    AccumulateTimer();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayer(i, 1);
        const Field::GumoFieldBase* field = FieldOf(player);
        if (!field) continue;
        const uint8_t chain = field->GetBestChain();
        maxChain_[i] = std::max<uint32_t>(maxChain_[i], chain);
        countersA_[i].maxChain = std::max(countersA_[i].maxChain, chain);
        allClearSum_[i] += field->GetAllClearCount();
        countersA_[i].maxPerGame = std::max(countersA_[i].maxPerGame, field->GetMaxErasedPerPass());
        if (CountsForLocalStats(i)) {
            // The nine match statistics of a player: score, pieces, chains, best chain, all
            // clears, danger entries, frames played, garbage pending and blobs in the field.
            const uint32_t values[9] = {ScoreOf(player),           field->GetDropCount(),
                                        field->GetChainsDone(),    field->GetBestChain(),
                                        field->GetAllClearCount(), player->GetDangerCount(),
                                        player->GetFrameCount(),   player->GetOjamaTotal(),
                                        field->GetBlobCount()};
            for (uint32_t k = 0; k < 9; ++k) countersB_[i].counters[k] += values[k];
        }
    }
}

void Manager::AddSet(uint32_t index) {
    const bool viaFour = link_->HasFourPlayerStars() && setsForMatch_ >= 2;
    const bool viaTwo = !link_->HasFourPlayerStars() && link_->HasTwoPlayerStars() && setsForMatch_ >= 2;
    if (viaFour || viaTwo) sets_[index] = link_->AddSetOnDisplay(index, viaFour, sets_[index]);
    else if (sets_[index] < 0xFFFF) ++sets_[index];
}

void Manager::OnResult() {
    const int32_t context = PlayContext();
    for (int32_t n = 0; n < playerCount_; ++n) {
        const uint32_t i = static_cast<uint32_t>(n);
        GumoPlayerBase* player = GetPlayerRaw(i);
        GameState::PlayerSetup* setup = GetPlayerSetup(i);
        if (player && winner_ >= 0 && player->GetTeamIndex() == static_cast<uint8_t>(winner_)) {
            if (wins_[i] < 0xFFFF) ++wins_[i];
            if (wins_[i] >= winsPerSet_) AddSet(i);
            if (setup) {
                setup->leagueBits = static_cast<uint16_t>(setup->leagueBits & ~7u);
                setup->gamesWon = wins_[i];
                setup->setsWon = sets_[i];
            }
            if (context != kContextTeamBattle && !IsEndlessKind() && effect_) effect_->AddWinStar(sideOfPlayer_[i]);
        } else if (winner_ >= 0 && IsGameKindOneFlag() && setup && ((setup->control >> 3) & 0xF) == 0 &&
                   (setup->leagueBits & 7u) < 5) {
            handicapAdjust_[i] = 1;
        }
    }
    UpdateMatchPoint();
}

void Manager::UpdateMatchPoint() {
    matchPoint_ = 0;
    std::memset(playerFlags_, 0, sizeof(playerFlags_));
    for (int32_t i = 0; i < playerCount_; ++i) {
        if (sets_[i] + 1 == setsForMatch_ && wins_[i] + 1 == winsPerSet_) matchPoint_ = 1;
    }
}

// --- Losers, jingles and the voice queue ----------------------------------------------------------

void Manager::SettleLosers() {
    if (static_cast<int32_t>(gameKind_) == kKindSwap) {
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            const Field::GumoFieldBase* field = FieldOf(GetPlayerRaw(i));
            if (field && field->IsEndReady()) return;
        }
    }
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (FieldOver(player)) player->GetField()->RestartOrEnd();
    }
    const int8_t saved = winner_;
    const bool decided = CheckEnd(true);
    winner_ = saved;
    if (!decided || (endOnce_ & 4)) return;
    endOnce_ |= 4;
    if (!(PlayContext() == kContextStory && IsEndlessKind())) StopSoundLayers();
    PlayResultJingle();
}

bool Manager::IsTeamLastStanding(uint32_t index) const {
    if (PlayContext() == kContextTeamBattle && index == GetGameState()->localPlayerIndex) return false;
    const GumoPlayerBase* self = GetPlayerRaw(index);
    if (!self || FieldOver(self)) return false;
    uint32_t present = 0;
    bool alone = true;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        ++present;
        if (!FieldOver(player) && player->GetTeamIndex() != self->GetTeamIndex()) alone = false;
    }
    return present >= 2 && alone;
}

bool Manager::AreLosersDone() const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player || !FieldOver(player)) continue;
        if (!player->GetField()->IsFinished() || VoicePlaying(i) || player->GetMarkFlag() != 0) return false;
    }
    return true;
}

bool Manager::IsOpponentIdle(uint32_t index) const {
    if (playerCount_ != 2) return true;
    if (static_cast<int32_t>(gameKind_) == kKindSkillBattleBoss) {
        GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
        return !mode || mode->GetChanceFieldFrame() != 0;
    }
    const GumoPlayerBase* opponent = GetPlayerRaw(1u - (index & 1u));
    if (!opponent || FieldOver(opponent)) return true;
    // A field that has won or stopped resolves nothing more, so its attack can no longer
    // change how this player's game ends.
    if (opponent->GetField()->IsActive()) return true;
    return !opponent->GetField()->IsEndReady();
}

void Manager::PlayResultJingle() {
    const GumoPlayerBase* local = GetPlayerRaw(GetGameState()->localPlayerIndex);
    if (!local || winner_ < 0 || local->GetTeamIndex() != static_cast<uint8_t>(winner_) || !jingleFlag_) return;
    if (jingleSe_ >= 0 && Sound()) Sound()->StopSe(jingleSe_);
    if (MatchSoundOn()) Sound()->PlaySe(MatchSound::kWinJingle);
}

void Manager::PlayLossSe(uint32_t index) {
    int32_t team = winner_;
    if (team < 0) {
        CheckEnd(true);
        team = winner_;
        winner_ = -1;
    }
    const uint32_t localIndex = GetGameState()->localPlayerIndex;
    const GumoPlayerBase* local = GetPlayerRaw(localIndex);
    if (local && team >= 0 && local->GetTeamIndex() == static_cast<uint8_t>(team) && localIndex < kMaxPlayers &&
        wins_[localIndex] + 1 >= winsPerSet_ && jingleFlag_) {
        return;
    }
    if (Sound()) Sound()->PlaySeForPlayer(index, Cue::kLoss, 0);
    jingleSe_ = -1;
}

bool Manager::PushEvent(uint8_t player, uint8_t kind) { return voiceEvents_.Push(player, kind); }

void Manager::StepEventQueue() {
    voiceEvents_.Step(
        [](uint8_t player, uint8_t kind) {
            if (Sound()) Sound()->PlayVoiceIndexed(player, kind, 0, 1);
        },
        [](uint8_t player) { return VoicePlaying(player); });
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (!pendingNotice_[i]) continue;
        pendingNotice_[i] = 0;
        PlayLossSe(i);
    }
}

void Manager::AddMatchLossNotice(uint32_t index) {
    if (index < kMaxPlayers) pendingNotice_[index] = 1;
}

void Manager::FinishThinks() {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (GumoPlayerBase* player = GetPlayerRaw(i)) player->IsThinkDone();
    }
}

void Manager::PauseLocalTeam() {
    const GumoPlayerBase* local = GetPlayerRaw(GetGameState()->localPlayerIndex);
    if (!local) return;
    const uint8_t team = local->GetTeamIndex();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (player && !FieldOver(player) && player->GetTeamIndex() == team) PauseField(player);
    }
}

// --- Music ---------------------------------------------------------------------------------------

void Manager::StopSoundLayers() { bgm_.StopLayers(Sound()); }

void Manager::PauseBgm(uint32_t fade) { bgm_.Pause(Sound(), fade); }

void Manager::ResumeBgm(uint32_t fade) { bgm_.Resume(Sound(), fade); }

void Manager::StopBgmForPause(bool force) { bgm_.StopForPause(Sound(), force); }

void Manager::UpdateBgmDanger() {
    const int32_t context = PlayContext();
    if (context == kContextTeamBattle || context == kContextLesson) return;
    if (bgm_.WaitHold()) return;
    if (bgm_.IsStopped()) return;
    const int32_t kind = static_cast<int32_t>(gameKind_);
    if (kind == kKindBigBang || !bgm_.GetSelection()) return;
    if (kind == kKindSwap) return;  // the swap mode chooses its own music
    uint32_t wanted = 0;
    for (uint32_t i = 0; i < kMaxPlayers && wanted != 1; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        const uint32_t demand = player->GetOjamaState();
        if (demand == 1) wanted = 1;
        else if (demand == 2 && localDangerFlag_ && player->GetTeamIndex() == localTeam_) wanted = 2;
    }
    if (!bgm_.BeginLevelChange(wanted)) return;
    if ((context == kContextStory && !link_->IsMainTaskPlaying()) || context == kContextDemo ||
        context == kContextTournament) {
        bgm_.SetLevel(wanted);
        return;
    }
    bgm_.SwitchLevel(Sound(), wanted);
}

// --- Delayed garbage ----------------------------------------------------------------------------

void Manager::ReserveOjama(uint32_t target, uint32_t amount, uint32_t delay) {
    GumoPlayerBase* player = GetPlayer(target, 0);
    Field::GumoFieldBase* field = FieldOf(player);
    TaskBase* worker = field ? field->GetWorkTask(0) : nullptr;
    if (!worker) return;
    // The work deletes itself when it fires, or dies with the worker task.
    new ReserveOjamaWork(worker, player, player->GetFrameCount() + delay, amount);
}

// --- Ranking -------------------------------------------------------------------------------------

uint32_t Manager::GetRankingPlace(uint32_t place) {
    if (!IsEndlessKind()) return kNoRankingPlace;
    const int32_t kind = static_cast<int32_t>(gameKind_);
    RankedPlayer ranked[kMaxPlayers];
    const uint32_t count = BuildRankedPlayers(*this, kind, ranked);
    SortRankedPlayers(kind, ranked, count);
    return place < count ? ranked[place].record.position : kNoRankingPlace;
}

}  // namespace Gumo
