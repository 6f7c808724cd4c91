#include "src/game/mode/swap_mode.h"

#include <algorithm>
#include <cmath>

#include "src/game/blob_rules/color_buf/color_buf_classic.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/netplay/net_play_port.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/operate/network_operate.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_fire.h"
#include "src/game/mode/swap_operate.h"
#include "src/game/mode/swap_player.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace Gumo::GameMode {
namespace {

using Swap::SwapPlayers;

constexpr uint32_t kSwapSoundCountdown = 55;
constexpr uint32_t kSwapSoundBegin = 53;
constexpr uint32_t kSwapSoundCombo = 56;
constexpr uint32_t kSwapBgmBlob = 0;
constexpr uint32_t kSwapBgmPinch = 2;
constexpr uint32_t kSwapBgmKlotan = 4;
constexpr uint32_t kSwapBgmFade = 300;
constexpr uint32_t kSwapPinchFade = 16;
constexpr uint32_t kSwapMusicHoldTicks = 30;
constexpr uint32_t kSwapBackgroundBlob = 30;
constexpr uint32_t kSwapBackgroundKlotan = 5;
constexpr uint16_t kSwapKlotanLevelBit = 0x4000;
constexpr uint32_t kSwapGarbagePending = 2;
constexpr uint32_t kSwapSoundShuffleLoop = 58;
// The shuffle notice's looping sound runs between these animation times (frames).
constexpr float kSwapShuffleLoopFrom = 40.0f;
constexpr float kSwapShuffleLoopUntil = 60.0f;
constexpr float kSwapShuffleLoopEnd = 100.0f;
constexpr uint32_t kSwapVoiceBlobStarts = 20;
constexpr uint32_t kSwapVoiceKlotanStarts = 21;
constexpr uint32_t kSwapCutInMode = 1;
constexpr uint32_t kSwapCutInIdle = 3;
constexpr uint32_t kSwapCutInPositions = 4;
// Each side's music resumes a little after where it was left.
constexpr uint32_t kSwapBgmResumeLead = 5;

// Play contexts in which the music follows the first live slot rather than the local one.
bool SwapMusicFollowsFirstLive(int32_t context, uint32_t playerCount) {
    return context == kContextVersus || context == kContextTeamBattle || playerCount >= 3;
}

Manager* SwapManager() { return Manager::GetCurrent(); }

bool SetsAndPointsFromSettings(int32_t context) {
    return context == 0 || context == 1 || context == 3 || context == 4;
}

}  // namespace

SwapMode::SwapMode(TaskBase* parent) : Base(parent) {
    pairVariant_ = 1;
    SetManagerColorBuf(0, new ColorBuf::Classic(this, 3));
    new Swap::GumoFireManager(this);
    new Swap::KlotanFireManager(this);
    Manager* manager = SwapManager();
    if (manager) manager->SetOffsetCutInMode(kSwapCutInMode);
    ApplySetsAndPoints();
    relayReceiver_.AttachToRelay();
}

void SwapMode::ApplySetsAndPoints() {
    Manager* manager = SwapManager();
    const SwapRuleSettings* rules = Swap::GetRuleSettings();
    if (manager && SetsAndPointsFromSettings(PlayContext())) {
        manager->SetSetsForMatch(static_cast<uint16_t>(std::max<int8_t>(rules->setsToWin, 0)));
        manager->SetWinsPerSet(static_cast<uint16_t>(std::max<int8_t>(rules->pointsToWin, 0)));
    }
}

SwapMode::~SwapMode() {
    relayReceiver_.DetachFromRelay();
    StopSeHandle(shuffleSound_, 0);
    notices_.Release();
    StopBgmSlot(kSwapBgmKlotan, 0);
    if (listening_) {
        if (Manager* manager = SwapManager()) manager->RemoveListener(this);
    }
}

SwapMode* SwapMode::GetCurrent() { return dynamic_cast<SwapMode*>(Base::GetCurrent()); }

// --- Rules ---------------------------------------------------------------------------------------------

void SwapMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    if (block) Swap::SetupRuleBlock(block, useSettings);
}

const HandicapEntry* SwapMode::GetHandicapEntry(uint32_t handicap) { return &Swap::GetHandicapEntry(handicap); }

const uint16_t* SwapMode::GetChainPowerTable(Player::GumoPlayerBase* /*player*/) { return Swap::GetChainPowerTable(); }

bool SwapMode::ExportRuleSettings(RuleExchangeRecord* record) {
    if (record) Swap::ExportRuleSettings(record);
    return true;
}

bool SwapMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    Swap::ImportRuleSettings(record);
    // The exchange comes after the mode is built and before its first game: the match is
    // played for the host's sets and points.
    ApplySetsAndPoints();
    return true;
}

const uint8_t* SwapMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(Swap::GetRuleSettings());
}

// --- Players -------------------------------------------------------------------------------------------

uint32_t SwapMode::PlayerCount() const {
    const Manager* manager = SwapManager();
    return manager ? std::min<uint32_t>(manager->GetPlayerCount(), kMaxPlayers) : 0;
}

Player::GumoPlayerBase* SwapMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    if (index >= kMaxPlayers) return nullptr;
    const GameState::PlayerSetup* setup = SetupOf(index);
    auto* pair =
        new SwapPlayers(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup), CharacterOf(setup));
    if (!pair) return nullptr;
    pair->CreateSides();
    Player::GumoPlayerBase* blob = pair->GetBlobSide();
    Player::GumoPlayerBase* klotan = pair->GetKlotanSide();
    if (!blob || !klotan) {
        TaskBase::Kill(pair);
        return nullptr;
    }
    // The pad (or the relay) starts on the blob side; the four-block side reads nothing until
    // the first swap hands it over.
    CreateInputAndOperate(blob);
    SetupPlayer(blob);
    klotan->SetInput(new Input::Dummy(klotan, index));
    CreateOperate(klotan);
    SetupPlayer(klotan);
    pairs_[index] = pair;
    return pair;
}

void SwapMode::CreateOperate(Player::GumoPlayerBase* player) {
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const bool human = !setup || IsHumanSetup(*setup);
    // In an online match every side's bytes go through the relay, human or computer, local or
    // remote.
    if (HasRelay()) {
        if (player->IsGumoPlayer()) player->SetOperate(new Swap::GumoNetwork(player, player->GetField()));
        else player->SetOperate(new Swap::KlotanNetwork(player));
        return;
    }
    if (human) {
        if (player->IsGumoPlayer()) player->SetOperate(new Operate::GumoOperateBase(player, player->GetField()));
        else player->SetOperate(new ::Klotan::Operate::Base(player));
        return;
    }
    if (player->IsGumoPlayer()) player->SetOperate(new Swap::GumoCom(player, player->GetField()));
    else player->SetOperate(new Swap::KlotanCom(player));
}

void SwapMode::MakeComputerPlayer(Player::GumoPlayerBase* player) {
    if (!player) return;
    const IManager* manager = IManager::GetCurrent();
    if (HasRelay() && !manager->IsLocalPlayer(player->GetPlayerIndex())) return;
    GiveBrain(player, BrainSeed(player));
    if (HasRelay()) return;
    delete player->GetOperate();
    player->SetOperate(nullptr);
    if (player->IsGumoPlayer()) player->SetOperate(new Swap::GumoCom(player, player->GetField()));
    else player->SetOperate(new Swap::KlotanCom(player));
}

Think::IBase* SwapMode::CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) {
    if (player->IsGumoPlayer()) return Base::CreateThink(player, params, seed);
    const Think::ThinkMakers& makers = Think::GetThinkMakers();
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    GameState::PlayerSetup copy = setup ? *setup : GameState::PlayerSetup{};
    copy.klotLevel = static_cast<uint16_t>(copy.klotLevel | kSwapKlotanLevelBit);
    const Think::KlotanThinkParams& row = Think::GetKlotanThinkRow(GetComputerLevel(copy));
    return makers.makeKlotan ? makers.makeKlotan(player, row, seed, makers.context) : nullptr;
}

void SwapMode::OnPlayerRemoved(Player::GumoPlayerBase* player) {
    for (Swap::SwapPlayers*& pair : pairs_) {
        if (pair != nullptr && pair == player) {
            pair = nullptr;
            return;
        }
    }
}

Swap::SwapPlayers* SwapMode::GetPair(uint32_t index) const {
    if (index >= kMaxPlayers || !pairs_[index]) return nullptr;
    const Manager* manager = SwapManager();
    // Only the manager's own player of the slot counts: a pair it has let go is not used.
    if (!manager || manager->GetPlayerRaw(index) != pairs_[index]) return nullptr;
    return pairs_[index];
}

Player::GumoPlayerBase* SwapMode::GetSidePlayer(uint32_t index, uint32_t side) {
    const SwapPlayers* pair = GetPair(index);
    return pair ? pair->GetSide(side) : nullptr;
}

bool SwapMode::IsFirstSideActive(uint32_t index) const { return GetDisplayFront(index) == FrontSide::kBlob; }

bool SwapMode::IsSecondSideActive(uint32_t index) const { return GetDisplayFront(index) == FrontSide::kKlotan; }

Player::GumoPlayerBase* SwapMode::GetActiveSidePlayer(uint32_t index) {
    const SwapPlayers* pair = GetPair(index);
    if (!pair) return nullptr;
    return IsFirstSideActive(index) ? pair->GetSide(SwapPlayers::kBlobSide) : pair->GetSide(SwapPlayers::kKlotanSide);
}

uint32_t SwapMode::GetSlotOjamaTotal(uint32_t index) {
    const SwapPlayers* pair = GetPair(index);
    return pair ? pair->GetOjamaTotal() : 0;
}

bool SwapMode::IsPairLive(uint32_t index) const {
    const SwapPlayers* pair = GetPair(index);
    return pair && !pair->IsFieldOver();
}

void SwapMode::LoseSlot(uint32_t index) {
    SwapPlayers* pair = GetPair(index);
    if (pair && pair->GetField()) pair->GetField()->Lose();
}

// --- Game flow -------------------------------------------------------------------------------------------

void SwapMode::OnGameStart() {
    if (Main::Base* main = Main::Base::GetCurrent()) main->RequestSwapAnimation();
    for (Swap::InputRing& ring : inputRings_) ring.Clear();
    std::fill(&readyFlags_[0][0], &readyFlags_[0][0] + sizeof(readyFlags_), 0);
    std::fill(std::begin(swapFrame_), std::end(swapFrame_), 0);
    pairs_.fill(nullptr);
    intervalStart_ = 0;
    swapCount_ = 0;
    musicVariant_ = kMusicBlob;
    musicHold_ = 0;
    swapPhase_ = kPhaseCountdown;
    pendingMask_ = 0;
    interval_ = Swap::GetInterval(0);
    remaining_ = interval_ & 0xFFFF;
    ResetCombos();
    std::fill(std::begin(comboBonusFrame_), std::end(comboBonusFrame_), 0);
    Manager* manager = SwapManager();
    startSide_ = static_cast<uint8_t>(manager ? manager->Random(2) : 0);
    countdownShown_ = 0;
    StopBgmSlot(kSwapBgmKlotan, 0);
    for (uint32_t slot = 0; slot < kMaxPlayers; ++slot) HideSlotNotices(slot);
    for (uint32_t side = 0; side < kSides; ++side) notices_.HideShuffle(side);
    if (manager && !listening_) {
        manager->AddListener(this);
        listening_ = true;
    }
}

void SwapMode::OnGameEnd() {
    StopBgmSlot(kSwapBgmKlotan, 0);
    pairs_.fill(nullptr);
    if (listening_) {
        if (Manager* manager = SwapManager()) manager->RemoveListener(this);
        listening_ = false;
    }
}

void SwapMode::ApplyStartSide() {
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) ApplyStartSideOfSlot(slot);
    if (startSide_ == 1) SwitchSideBgm();
}

void SwapMode::ApplyStartSideOfSlot(uint32_t index) {
    const uint32_t local = GetLocalPlayerIndex();
    if (PlayContext() == kContextTeamBattle && index != local) {
        // A team-mate's slot starts on the side the local slot shows, at once.
        if (IsFirstSideActive(local)) {
            Swap::SendSwapLayout(index, Swap::kLayoutBlobInFront);
            return;
        }
        if (SwapPlayers* pair = GetPair(index)) pair->SwitchNow();
        Swap::SendSwapLayout(index, Swap::kLayoutKlotanInFront);
        return;
    }
    // The swap frames are still 0, so the ordinary swap runs through at once.
    if (startSide_ != 1 || !IsPairLive(index)) return;
    GetPair(index)->RequestSwap();
}

uint32_t SwapMode::FrameOfSlot(uint32_t index) {
    const Player::GumoPlayerBase* front = GetActiveSidePlayer(index);
    return front ? front->GetFrameCount() : 0;
}

void SwapMode::Step() {
    const Manager* manager = SwapManager();
    const bool playing = manager && manager->IsPlaying();
    if (swapPhase_ == kPhaseCountdown) {
        if (playing) {
            UpdateCountdown();
            // In a team battle the second slot's side joins late: until it plays, nothing else
            // of the tick runs.
            const Player::GumoPlayerBase* second = GetActiveSidePlayer(1);
            if (PlayContext() == kContextTeamBattle && (!second || second->GetState() == 0)) return;
            ExpireCombos();
        }
    } else if (pendingMask_ == 0) {
        StartInterval();
    }
    UpdateStageBackground();
    UpdateLayouts();
    StepDisplays();
    // The manager leaves the music of this kind to the mode.
    if (playing) UpdatePinchBgm(manager->GetBgmSelection() != 0);
}

void SwapMode::StartInterval() {
    countdownShown_ = 0;
    const bool agreed = UsesAgreedSchedule();
    intervalStart_ = 0;
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
        if (!IsPairLive(slot)) continue;
        // A remote slot lags behind the local one by as many frames as its bytes are late, so
        // online the frame of a slot on this tick is not the same on every machine; the end
        // of the swap's freeze is (both sides froze on one frame).
        intervalStart_ = agreed ? GetSwapEndFrame(SwapPlayers::kBlobSide) : FrameOfSlot(slot);
        break;
    }
    remaining_ = Swap::GetBaseInterval(swapCount_);
    interval_ = Swap::GetInterval(swapCount_);
    // Online each slot's combo was started afresh when its fields left the freeze, on the same
    // frame on every machine: clearing here, on this machine's tick, would wipe what a slot
    // that is further on has counted since.
    if (!agreed) {
        for (Swap::Combo& combo : combos_) combo.Clear();
    }
    swapPhase_ = kPhaseCountdown;
}

bool SwapMode::UsesAgreedSchedule() { return NetPlay::IsOnlineMatch(); }

uint32_t SwapMode::GetSwapEndFrame(uint32_t side) const { return side < kSides ? swapFrame_[side] + kTurnFrames : 0; }

void SwapMode::OnSwapFreezeEnded(const Player::GumoPlayerBase* sidePlayer, uint32_t side) {
    // The blob side of a slot steps first and never behind its four-block side: its field
    // leaves the freeze before either side can chain again.
    if (!UsesAgreedSchedule() || !sidePlayer || side != SwapPlayers::kBlobSide) return;
    const uint32_t position = sidePlayer->GetDisplayPosition();
    if (position < kMaxPlayers) combos_[position].Clear();
}

void SwapMode::UpdateCountdown() {
    if (remaining_ == 0) return;
    if (PlayContext() == kContextTeamBattle) {
        // The clock holds while the second slot's side is not in play.
        const Player::GumoPlayerBase* second = GetActiveSidePlayer(1);
        if (!second || second->IsFieldOver() || second->GetState() == 0) {
            ++intervalStart_;
            return;
        }
    }
    const Player::GumoPlayerBase* local = GetActiveSidePlayer(GetLocalPlayerIndex());
    if (!local) return;
    const uint32_t previous = remaining_;
    const int64_t left = static_cast<int64_t>(intervalStart_) + interval_ - local->GetFrameCount();
    if (left < 1) {
        BeginSwap();
        return;
    }
    remaining_ = static_cast<uint32_t>(left);
    if (remaining_ > kCountdownFrames) return;
    if (!countdownShown_) {
        countdownShown_ = 1;
        SwitchSideBgm();
        notices_.StartCountdown(PlayerCount());
    }
    if (remaining_ / kFramesPerSecond < previous / kFramesPerSecond && IsMatchSoundEnabled()) {
        PlaySe(kSwapSoundCountdown, 0);
    }
}

void SwapMode::BeginSwap() {
    remaining_ = 0;
    // Every side freezes on the frame after the local slot's (or, without one, the first live
    // slot's) side frame of this tick. Online that frame is the one after the interval ran
    // out: no side steps past it before the swap began, and every machine knows it.
    const SwapPlayers* reference = GetPair(GetLocalPlayerIndex());
    for (uint32_t slot = 0; !reference && slot < PlayerCount(); ++slot) {
        reference = IsPairLive(slot) ? GetPair(slot) : nullptr;
    }
    const uint32_t agreedFrame = intervalStart_ + (interval_ & 0xFFFF) + 1;
    for (uint32_t side = 0; side < kSides; ++side) {
        const Player::GumoPlayerBase* player = reference ? reference->GetSide(side) : nullptr;
        if (UsesAgreedSchedule()) swapFrame_[side] = agreedFrame;
        else swapFrame_[side] = player ? player->GetFrameCount() + 1 : 0;
    }
    ++swapCount_;
    swapPhase_ = kPhaseSwapping;
    pendingMask_ = 0;
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
        if (IsPairLive(slot)) pendingMask_ |= 1u << slot;
    }
    PlaySe(kSwapSoundBegin, 0);
    // No offset cut-in stays up across the swap.
    if (Manager* manager = SwapManager(); manager && manager->HasCutIn()) {
        for (uint32_t position = 0; position < kSwapCutInPositions; ++position) {
            manager->SetOffsetCutInState(position, kSwapCutInIdle);
        }
    }
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
        if (IsPairLive(slot)) GetPair(slot)->RequestSwap();
        notices_.LeaveShownCombo(slot);
    }
}

void SwapMode::ClearPlayerFlag(uint32_t index) {
    if (index < kMaxPlayers) pendingMask_ &= ~(1u << index);
}

void SwapMode::OnFieldSwapStart(uint32_t /*index*/) {
    // A pair that has lost does not hold up the swap.
    for (uint32_t slot = 0; slot < kMaxPlayers; ++slot) {
        if (!IsPairLive(slot)) ClearPlayerFlag(slot);
    }
}

bool SwapMode::IsBeforeSwapWindow(uint32_t frame) const {
    // Online a slot that has left the swap's freeze plays on before this machine's display has
    // turned every slot's fields and the next interval begins here; its frames already belong
    // to that interval.
    const uint32_t endFrame = GetSwapEndFrame(SwapPlayers::kBlobSide);
    if (UsesAgreedSchedule() && swapPhase_ == kPhaseSwapping && frame > endFrame) {
        return Swap::IsBeforeSwapWindow(frame, endFrame, Swap::GetInterval(swapCount_));
    }
    return Swap::IsBeforeSwapWindow(frame, intervalStart_, interval_);
}

// --- Online input ----------------------------------------------------------------------------------------

bool SwapMode::IsSwapOnlineReady(uint32_t index, uint32_t frame) const {
    if (!NetPlay::IsOnlineMatch() && index == GetLocalPlayerIndex()) return true;
    const Manager* manager = SwapManager();
    if (!manager || !manager->IsPlaying() || pendingMask_ != 0) return true;
    return frame <= intervalStart_ + (interval_ & 0xFFFF);
}

void SwapMode::ReportSwapTimeout() {
    NetPlay* relay = NetPlay::GetCurrent();
    if (NetPlayPort* port = relay ? relay->GetPort() : nullptr) port->NotifyTimeout();
}

void SwapMode::QueueRemoteInput(uint32_t index) {
    NetPlay* relay = NetPlay::GetCurrent();
    if (!relay || index >= kMaxPlayers) return;
    uint8_t byte = 0;
    std::optional<uint8_t> received;
    if (relay->PopInput(index, &byte)) received = byte;
    if (inputRings_[index].Queue(received, IsSlotEnded(index)) == Swap::InputRing::QueueResult::Overflow) {
        ReportSwapTimeout();
    }
    const SwapPlayers* pair = GetPair(index);
    auto* blobField = pair ? dynamic_cast<Swap::SwapGumoField*>(pair->GetBlobSide()->GetField()) : nullptr;
    auto* klotanField = pair ? dynamic_cast<Swap::SwapKlotanField*>(pair->GetKlotanSide()->GetField()) : nullptr;
    readyFlags_[SwapPlayers::kBlobSide][index] = blobField && blobField->CanStepOnline() ? 1 : 0;
    readyFlags_[SwapPlayers::kKlotanSide][index] = klotanField && klotanField->CanStepOnline() ? 1 : 0;
}

std::optional<uint8_t> SwapMode::PopRemoteInput(uint32_t index, bool isFront) {
    if (index >= kMaxPlayers) return 0;
    return inputRings_[index].Pop(isFront, IsSlotEnded(index));
}

void SwapMode::PushLocalInput(const Player::GumoPlayerBase* player, uint8_t byte) {
    NetPlay* relay = NetPlay::GetCurrent();
    if (relay && player) relay->PushInput(player->GetPlayerIndex(), byte);
}

bool SwapMode::CountInputStall(uint32_t index) {
    if (index >= kMaxPlayers) return true;
    Swap::InputRing& ring = inputRings_[index];
    const bool timedOutBefore = ring.IsStallTimedOut();
    const bool ready = ring.CountStall(IsSlotEnded(index));
    if (!ready && !timedOutBefore && ring.IsStallTimedOut()) ReportSwapTimeout();
    return ready;
}

uint32_t SwapMode::GetSwapFrameLimit(uint32_t side) const {
    return pendingMask_ != 0 && side < kSides ? swapFrame_[side] : 0xFFFFFFFFu;
}

bool SwapMode::GetReadyFlag(uint32_t index, uint32_t side) const {
    return index < kMaxPlayers && side < kSides && readyFlags_[side][index] != 0;
}

// --- Combo ------------------------------------------------------------------------------------------------

uint32_t SwapMode::FpsForCombo() const { return Swap::Combo::WholeFps(0.0f); }

bool SwapMode::UpdateSwapCombo(Player::GumoPlayerBase* player) {
    if (!player) return false;
    const uint32_t position = player->GetDisplayPosition();
    if (position >= kMaxPlayers) return false;
    const bool counted = combos_[position].CountChain(player->IsGumoPlayer(), FrameOfSlot(player->GetPlayerIndex()),
                                                      FpsForCombo());
    if (counted) PlaySe(kSwapSoundCombo, 0);
    return counted;
}

uint32_t SwapMode::ApplySwapCombo(uint32_t attack, Player::GumoPlayerBase* player) {
    if (!player) return attack;
    const uint32_t position = player->GetDisplayPosition();
    const uint32_t index = player->GetPlayerIndex();
    if (position >= kMaxPlayers || index >= kMaxPlayers) return attack;
    Swap::Combo& combo = combos_[position];
    const uint32_t frame = FrameOfSlot(index);
    if (!combo.IsRunning(frame, FpsForCombo())) return attack;
    const uint32_t scaled = combo.ScaleAttack(attack, player->IsGumoPlayer(), frame, FpsForCombo());
    const uint32_t multiplier = std::min<uint32_t>(combo.GetCount(), Swap::Combo::kMaxFactorStep + 1);
    notices_.ShowCombo(position, multiplier, combo.GetCount());
    if (comboBonusFrame_[index] != frame + 1) {
        comboBonusFrame_[index] = frame + 1;
        if (Score::IBase* score = player->GetScore()) {
            score->AddScore(combo.BonusScore(), false);
            if (!player->IsGumoPlayer()) score->BuildTotalDigits();
        }
    }
    return scaled;
}

void SwapMode::ResetCombos() {
    for (Swap::Combo& combo : combos_) combo.Clear();
    for (uint32_t slot = 0; slot < kMaxPlayers; ++slot) HideSlotNotices(slot);
}

void SwapMode::ExpireCombos() {
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
        const Player::GumoPlayerBase* front = GetActiveSidePlayer(slot);
        if (!front) continue;
        const uint32_t position = front->GetDisplayPosition();
        if (position < kMaxPlayers && combos_[position].Expire(front->GetFrameCount(), FpsForCombo())) {
            notices_.EndCombo(position);
        }
    }
}

// --- Music and notices ---------------------------------------------------------------------------------

void SwapMode::SwitchSideBgm() {
    const Manager* manager = SwapManager();
    if (!manager || manager->GetBgmSelection() == 0) return;
    uint32_t watched = GetLocalPlayerIndex();
    bool following = SwapMusicFollowsFirstLive(PlayContext(), PlayerCount());
    const Player::GumoPlayerBase* watchedBlob = GetSidePlayer(watched, SwapPlayers::kBlobSide);
    if (!watchedBlob || watchedBlob->IsFieldOver()) {
        for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
            const Player::GumoPlayerBase* blob = GetSidePlayer(slot, SwapPlayers::kBlobSide);
            if (slot == watched || !blob || blob->IsFieldOver()) continue;
            watched = slot;
            following = true;
            break;
        }
    }
    // The music follows the side about to come to the front and resumes where it was left.
    const bool toKlotan = IsFirstSideActive(watched);
    const uint32_t leaving = toKlotan ? kSwapBgmBlob : kSwapBgmKlotan;
    const uint32_t coming = toKlotan ? kSwapBgmKlotan : kSwapBgmBlob;
    uint32_t& leftAt = toKlotan ? blobBgmTime_ : klotanBgmTime_;
    const uint32_t resumeAt = toKlotan ? klotanBgmTime_ : blobBgmTime_;
    leftAt = static_cast<uint32_t>(std::max(0.0f, std::floor(GetBgmSlotTime(leaving)))) + kSwapBgmResumeLead;
    StopBgmSlot(leaving, kSwapBgmFade);
    StopBgmSlot(kSwapBgmPinch, kSwapBgmFade);
    musicVariant_ = toKlotan ? kMusicKlotan : kMusicBlob;
    // A human player whose coming side is in a pinch hears the pinch music instead, which the
    // per-tick music choice starts.
    const Player::GumoPlayerBase* comingSide =
        GetSidePlayer(watched, toKlotan ? SwapPlayers::kKlotanSide : SwapPlayers::kBlobSide);
    const GameState::PlayerSetup* setup = SetupOf(watched);
    const bool human = setup && ComputerId(*setup) == 0;
    if (comingSide && comingSide->IsInDanger() && human && manager->GetBgmSelection() != 0 && !following) return;
    PlayBgmSlotFrom(coming, kSwapBgmFade, static_cast<float>(resumeAt));
}

void SwapMode::UpdatePinchBgm(bool flag) {
    if (musicHold_ > 0) {
        --musicHold_;
        return;
    }
    if (remaining_ <= kCountdownFrames) return;
    const Player::GumoPlayerBase* localSide = GetSidePlayer(GetLocalPlayerIndex(), SwapPlayers::kBlobSide);
    const uint32_t localTeam = localSide ? localSide->GetTeamIndex() : 0;
    uint32_t variant = musicVariant_;
    uint32_t firstKind = kMusicBlob;
    bool first = true;
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
        const SwapPlayers* pair = GetPair(slot);
        if (!pair || pair->IsFieldOver()) continue;
        if (first) {
            firstKind = IsSecondSideActive(slot) ? kMusicKlotan : kMusicBlob;
            variant = firstKind;
            first = false;
        }
        const uint32_t state = pair->GetOjamaState();
        if (state == kSwapGarbagePending && (pair->GetTeamIndex() != localTeam || !flag)) continue;
        if (state != firstKind) variant = state;
    }
    if (variant == musicVariant_) return;
    musicHold_ = kSwapMusicHoldTicks;
    StopBgmSlot(musicVariant_, kSwapPinchFade);
    PlayBgmSlotFrom(variant, kSwapPinchFade, 0.0f);
    musicVariant_ = variant;
}

void SwapMode::UpdateStageBackground() {
    const int32_t context = PlayContext();
    if (context == kContextTeamBattle || context == kContextTournament) return;
    for (uint32_t slot = 0; slot < PlayerCount(); ++slot) {
        if (!IsPairLive(slot)) continue;
        const uint8_t blobFront = IsFirstSideActive(slot) ? 1 : 0;
        if (blobFront != lastBlobFront_) {
            lastBlobFront_ = blobFront;
            SetStageBackground(blobFront ? kSwapBackgroundBlob : kSwapBackgroundKlotan);
        }
        return;
    }
}

void SwapMode::UpdateLayouts() {
    const Manager* manager = SwapManager();
    notices_.Update(manager && manager->IsPlaying());
}

void SwapMode::ShowWarning(uint32_t slot, bool show) { notices_.ShowWarning(slot, show); }

void SwapMode::HideSlotNotices(uint32_t slot) {
    notices_.HideSlot(slot);
    ResetPinch(slot);
}

void SwapMode::SetNoticeHost(Swap::NoticeHost* host) { notices_.Attach(host, PlayerCount()); }

void SwapMode::ShowPinch(uint32_t side, uint32_t slot) {
    if (Swap::NoticeHost* host = notices_.GetHost()) host->ShowPinch(side, slot);
}

void SwapMode::StepPinch(uint32_t slot) {
    if (Swap::NoticeHost* host = notices_.GetHost()) host->StepPinch(slot);
}

void SwapMode::ResetPinch(uint32_t slot) {
    if (Swap::NoticeHost* host = notices_.GetHost()) host->ResetPinch(slot);
}

void SwapMode::SetStageBackground(uint32_t look) {
    if (Swap::NoticeHost* host = notices_.GetHost()) host->SetStageBackground(look);
}

void SwapMode::PlaySwapAnimation() { notices_.PlayShuffle(startSide_ == 1 ? 1 : 0); }

bool SwapMode::ShowShuffleNotice() {
    const uint32_t side = startSide_ == 1 ? 1 : 0;
    const bool finished = notices_.IsShuffleFinished(side);
    const float time = notices_.GetShuffleTime(side);
    if (shuffleSound_ == kNoSound && time > kSwapShuffleLoopFrom && time < kSwapShuffleLoopUntil &&
        IsMatchSoundEnabled()) {
        shuffleSound_ = PlaySe(kSwapSoundShuffleLoop, 0);
    }
    if (shuffleSound_ != kNoSound && time > kSwapShuffleLoopEnd) {
        StopSeHandle(shuffleSound_, 0);
        shuffleSound_ = kNoSound;
        PlaySe(kSwapSoundCountdown, 0);
    }
    if (finished && notices_.IsShuffleShown(side)) {
        notices_.HideShuffle(side);
        const uint32_t voice = side == 1 ? kSwapVoiceKlotanStarts : kSwapVoiceBlobStarts;
        for (uint32_t slot = 0; slot < PlayerCount(); ++slot) PlayVoice(slot, voice, 0, 1);
    }
    return finished;
}

// --- Without a scene ------------------------------------------------------------------------------------

SwapMode::FrontSide HeadlessSwapMode::GetDisplayFront(uint32_t index) const {
    if (index >= PlayerCount()) return FrontSide::kNone;
    return front_[index];
}

void HeadlessSwapMode::OnFieldSwapStart(uint32_t index) {
    SwapMode::OnFieldSwapStart(index);
    if (index < kMaxPlayers && turnTicks_[index] == 0) turnTicks_[index] = kTurnFrames;
}

void HeadlessSwapMode::SwitchFieldsNow(uint32_t index) {
    if (index >= kMaxPlayers) return;
    front_[index] = front_[index] == FrontSide::kBlob ? FrontSide::kKlotan : FrontSide::kBlob;
}

void HeadlessSwapMode::StepDisplays() {
    for (uint32_t slot = 0; slot < kMaxPlayers; ++slot) {
        if (turnTicks_[slot] == 0 || --turnTicks_[slot] != 0) continue;
        SwitchFieldsNow(slot);
        ++turnsCompleted_;
        ClearPlayerFlag(slot);
        if (SwapPlayers* pair = GetPair(slot)) pair->CompleteSwap();
    }
}

}  // namespace Gumo::GameMode
