#include "src/game/mode/swap_player.h"

#include <algorithm>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_operate.h"
#include "src/game/mode/swap_rules.h"

namespace Gumo::GameMode::Swap {
namespace {

constexpr uint32_t kSwapChainStepBeyondTable = 32;
constexpr uint32_t kSwapFinishedState = 6;
// A four-block side in front without garbage reports this garbage state to the music.
constexpr uint32_t kSwapKlotanCalmState = 4;

template <typename SideField>
void StepPendingSwap(Field::GumoFieldBase* field) {
    auto* swapField = dynamic_cast<SideField*>(field);
    if (swapField && swapField->IsSwapPending()) swapField->Step();
}

// Margin ratios (out of 256) by margin level; the last one holds from there on.
constexpr uint32_t kSwapBlobMarginRatio[] = {192, 192, 128, 128, 96, 96, 64, 64, 48, 48, 32, 32, 24, 16, 16, 16};
constexpr uint32_t kSwapKlotanMarginRatio[] = {317, 317, 374, 374, 351, 351, 386, 386,
                                               447, 447, 491, 491, 549, 636, 636, 636};

template <size_t N>
uint32_t SwapMarginRatio(const uint32_t (&table)[N], int32_t level) {
    return table[std::clamp<int32_t>(level, 0, static_cast<int32_t>(N) - 1)];
}

uint32_t SwapSenderNumber(const Player::GumoPlayerBase* side, uint32_t sideIndex) {
    return 2u * side->GetPlayerIndex() + sideIndex;
}

// A side's garbage waits in both gauges of the target slot, whichever side is in front.
void SetSwapHoldAtSlot(const Player::GumoPlayerBase* sender, uint32_t seat, uint8_t hold) {
    const Manager* manager = Manager::GetCurrent();
    auto* pair = manager ? dynamic_cast<SwapPlayers*>(manager->GetPlayerRaw(seat)) : nullptr;
    if (!pair) return;
    for (uint32_t side : {SwapPlayers::kBlobSide, SwapPlayers::kKlotanSide}) {
        if (Player::GumoPlayerBase* target = pair->GetSide(side)) target->SetOjamaHold(sender->GetGaugeSender(), hold);
    }
}

// The side steps on only while no other live side player is behind (online; always offline).
bool IsSwapSideInStep(const Player::GumoPlayerBase* side, uint32_t sideIndex) {
    const Manager* manager = Manager::GetCurrent();
    return !manager || manager->IsSideFrameInLead(side->GetPlayerIndex(), 0, sideIndex, false);
}

}  // namespace

SwapPlayers* PairOf(const Player::GumoPlayerBase* sidePlayer) {
    const Manager* manager = Manager::GetCurrent();
    if (!manager || !sidePlayer) return nullptr;
    return dynamic_cast<SwapPlayers*>(manager->GetPlayerRaw(sidePlayer->GetPlayerIndex()));
}

// --- Side players ------------------------------------------------------------------------------------

uint32_t SwapGumoPlayer::GetGaugeSender() const { return SwapSenderNumber(this, SwapPlayers::kBlobSide); }

void SwapGumoPlayer::HoldOjamaAtTarget(uint32_t seat) { SetSwapHoldAtSlot(this, seat, 1); }

void SwapGumoPlayer::ReleaseOjamaAtTarget(uint32_t seat) { SetSwapHoldAtSlot(this, seat, 0); }

uint32_t SwapGumoPlayer::GetMarginRatio(int32_t level) const { return SwapMarginRatio(kSwapBlobMarginRatio, level); }

bool SwapGumoPlayer::IsEndStepAllowed() const { return IsSwapSideInStep(this, SwapPlayers::kBlobSide); }

bool SwapGumoPlayer::IsFieldIdle() const {
    const SwapPlayers* pair = PairOf(this);
    return pair ? pair->AreSidesIdle() : IsOwnFieldIdle();
}

void SwapGumoPlayer::OnFieldFinished() {
    if (IsSideInFront(this)) GumoPlayer::OnFieldFinished();
    state_ = kSwapFinishedState;
}

void SwapGumoPlayer::StateZeroHook() { StepPendingSwap<SwapGumoField>(field_); }

uint32_t SwapKlotanPlayer::GetGaugeSender() const { return SwapSenderNumber(this, SwapPlayers::kKlotanSide); }

void SwapKlotanPlayer::HoldOjamaAtTarget(uint32_t seat) { SetSwapHoldAtSlot(this, seat, 1); }

void SwapKlotanPlayer::ReleaseOjamaAtTarget(uint32_t seat) { SetSwapHoldAtSlot(this, seat, 0); }

uint32_t SwapKlotanPlayer::GetMarginRatio(int32_t level) const {
    return SwapMarginRatio(kSwapKlotanMarginRatio, level);
}

bool SwapKlotanPlayer::IsEndStepAllowed() const { return IsSwapSideInStep(this, SwapPlayers::kKlotanSide); }

bool SwapKlotanPlayer::IsFieldIdle() const {
    const SwapPlayers* pair = PairOf(this);
    return pair ? pair->AreSidesIdle() : IsOwnFieldIdle();
}

void SwapKlotanPlayer::OnFieldFinished() {
    if (IsSideInFront(this)) KlotanPlayer::OnFieldFinished();
    state_ = kSwapFinishedState;
}

void SwapKlotanPlayer::StateZeroHook() { StepPendingSwap<SwapKlotanField>(field_); }

// --- The pair ----------------------------------------------------------------------------------------------

SwapPlayers::SwapPlayers(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character)
    : GumoPlayer(parent, playerIndex, teamArg, character) {}

void SwapPlayers::CreateSides() {
    blobSide_ = new SwapGumoPlayer(this, playerIndex_, teamIndex_, character_);
    klotanSide_ = new SwapKlotanPlayer(this, playerIndex_, teamIndex_, character_);
    if (!blobSide_ || !klotanSide_) return;

    blobSide_->SetChainPowerStep(kSwapChainStepBeyondTable);
    auto* blobField = new SwapGumoField(blobSide_, 6, 12, kBlobSide);
    blobSide_->SetField(blobField);
    ApplyDropSetting(blobField, static_cast<uint32_t>(GetRuleSettings()->blobDropLimit));
    blobSide_->SetNext(new Next::Normal(blobSide_));
    blobSide_->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(blobSide_));
    AddScoreAndChainParts(blobSide_);

    auto* klotanField = new SwapKlotanField(klotanSide_, 10, 40, kKlotanSide);
    klotanSide_->SetField(klotanField);
    klotanSide_->SetNext(new ::Klotan::Next::Normal(klotanSide_));
    klotanSide_->SetOjamaGauge(0, new ::Klotan::OjamaGauge::Base(klotanSide_));
    // One score per slot: both sides count into the blob side's.
    klotanSide_->SetScore(blobSide_->GetScore());
    klotanSide_->SetChainSeed(new ::Klotan::ChainSeed::Base(klotanSide_));

    SetScore(blobSide_->GetScore());
    SetField(new SwapFieldManager(this, blobField, klotanField));
}

void SendSwapLayout(uint32_t playerIndex, SwapLayoutKind kind) {
    IManager* manager = IManager::GetCurrent();
    if (!manager) return;
    const app::ui::fieldlayout::MsgFieldLayoutSwapSwapLayout message{static_cast<uint8_t>(playerIndex),
                                                                     static_cast<int32_t>(kind)};
    manager->SendMessageToLayer(kSwapFieldLayoutLayer, message.Pack());
}

Player::GumoPlayerBase* SwapPlayers::GetSide(uint32_t side) const {
    if (side == kBlobSide) return blobSide_;
    if (side == kKlotanSide) return klotanSide_;
    return nullptr;
}

Player::GumoPlayerBase* SwapPlayers::GetFrontSide() const {
    const SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return blobSide_;
    return mode->IsFirstSideActive(playerIndex_) ? static_cast<Player::GumoPlayerBase*>(blobSide_) : klotanSide_;
}

void SwapPlayers::RequestSwap() {
    auto* blobField = blobSide_ ? dynamic_cast<SwapGumoField*>(blobSide_->GetField()) : nullptr;
    auto* klotanField = klotanSide_ ? dynamic_cast<SwapKlotanField*>(klotanSide_->GetField()) : nullptr;
    if (blobField) blobField->RequestSwap();
    if (klotanField) klotanField->RequestSwap();
    SendSwapLayout(playerIndex_, inputOnBlobSide_ ? kLayoutTurnToKlotan : kLayoutTurnToBlob);
}

void SwapPlayers::CompleteSwap() {
    auto* blobField = blobSide_ ? dynamic_cast<SwapGumoField*>(blobSide_->GetField()) : nullptr;
    auto* klotanField = klotanSide_ ? dynamic_cast<SwapKlotanField*>(klotanSide_->GetField()) : nullptr;
    if (!blobField || !klotanField) return;
    if (!blobField->AcknowledgeSwap() || !klotanField->AcknowledgeSwap()) return;
    SendSwapLayout(playerIndex_, inputOnBlobSide_ ? kLayoutKlotanInFront : kLayoutBlobInFront);
    ExchangeInputs();
    // The pending garbage follows the controls to the side now in front.
    OjamaGauge::GumoOjamaGaugeBase* blobGauge = blobSide_->GetOjamaGauge(0);
    OjamaGauge::GumoOjamaGaugeBase* klotanGauge = klotanSide_->GetOjamaGauge(0);
    if (!blobGauge || !klotanGauge) return;
    const SwapMode* mode = SwapMode::GetCurrent();
    const bool klotanInFront = mode && mode->IsSecondSideActive(playerIndex_);
    if (klotanInFront) klotanGauge->MergeFrom(blobGauge);
    else blobGauge->MergeFrom(klotanGauge);
}

void SwapPlayers::SwitchNow() {
    ExchangeInputs();
    OjamaGauge::GumoOjamaGaugeBase* blobGauge = blobSide_ ? blobSide_->GetOjamaGauge(0) : nullptr;
    OjamaGauge::GumoOjamaGaugeBase* klotanGauge = klotanSide_ ? klotanSide_->GetOjamaGauge(0) : nullptr;
    SwapMode* mode = SwapMode::GetCurrent();
    if (blobGauge && klotanGauge) {
        // Judged before the display switches: the side about to come to the front takes it.
        if (mode && mode->IsFirstSideActive(playerIndex_)) klotanGauge->MergeFrom(blobGauge);
        else blobGauge->MergeFrom(klotanGauge);
    }
    if (mode) mode->SwitchFieldsNow(playerIndex_);
}

void SwapPlayers::ExchangeInputs() {
    if (!blobSide_ || !klotanSide_) return;
    Input::IInput* blobInput = blobSide_->GetInput();
    blobSide_->SetInput(klotanSide_->GetInput());
    klotanSide_->SetInput(blobInput);
    inputOnBlobSide_ = inputOnBlobSide_ ? 0 : 1;
}

bool SwapPlayers::AreSidesIdle() const {
    return blobSide_ && klotanSide_ && blobSide_->IsOwnFieldIdle() && klotanSide_->IsOwnFieldIdle();
}

// --- Towards the manager ------------------------------------------------------------------------------

void SwapPlayers::SetupFromMode() {
    if (blobSide_) blobSide_->SetupFromMode();
    if (klotanSide_) klotanSide_->SetupFromMode();
}

void SwapPlayers::ApplyPlayerSettings(uint32_t handicap, bool apply) {
    if (blobSide_) blobSide_->ApplyPlayerSettings(handicap, apply);
    if (klotanSide_) klotanSide_->ApplyPlayerSettings(handicap, apply);
}

void SwapPlayers::SetRandomState(uint32_t state) {
    GumoPlayer::SetRandomState(state);
    if (blobSide_) blobSide_->SetRandomState(state);
    if (klotanSide_) klotanSide_->SetRandomState(state);
}

void SwapPlayers::Start() {
    if (state_ != 0) return;
    if (blobSide_) blobSide_->Start();
    if (klotanSide_) klotanSide_->Start();
    if (field_) field_->Start();
    state_ = 1;
}

void SwapPlayers::StartWin() {
    if (blobSide_) blobSide_->StartWin();
    if (klotanSide_) klotanSide_->StartWin();
    state_ = 2;
}

bool SwapPlayers::IsFinished() const {
    return (blobSide_ && blobSide_->IsFinished()) || (klotanSide_ && klotanSide_->IsFinished());
}

bool SwapPlayers::IsFieldStopped() const {
    return (blobSide_ && blobSide_->IsFieldStopped()) || (klotanSide_ && klotanSide_->IsFieldStopped());
}

bool SwapPlayers::IsFieldOver() const {
    return (blobSide_ && blobSide_->IsFieldOver()) || (klotanSide_ && klotanSide_->IsFieldOver());
}

bool SwapPlayers::IsFieldFinished() const {
    return (blobSide_ && blobSide_->IsFieldFinished()) || (klotanSide_ && klotanSide_->IsFieldFinished());
}

void SwapPlayers::SetDisplayPosition(uint8_t position) {
    GumoPlayer::SetDisplayPosition(position);
    if (blobSide_) blobSide_->SetDisplayPosition(position);
    if (klotanSide_) klotanSide_->SetDisplayPosition(position);
}

void SwapPlayers::SetFrozen(uint8_t on) {
    GumoPlayer::SetFrozen(on);
    if (blobSide_) blobSide_->SetFrozen(on);
    if (klotanSide_) klotanSide_->SetFrozen(on);
}

void SwapPlayers::SetActive(uint8_t on) {
    GumoPlayer::SetActive(on);
    if (blobSide_) blobSide_->SetActive(on);
    if (klotanSide_) klotanSide_->SetActive(on);
}

uint32_t SwapPlayers::GetFrameCount() const {
    const Player::GumoPlayerBase* front = GetFrontSide();
    return front ? front->GetFrameCount() : frameCount_;
}

uint32_t SwapPlayers::GetInputFrame() const {
    const Player::GumoPlayerBase* front = GetFrontSide();
    return front ? front->GetInputFrame() : GumoPlayer::GetInputFrame();
}

uint32_t SwapPlayers::GetLoseFrame() const {
    const Player::GumoPlayerBase* front = GetFrontSide();
    return front ? front->GetLoseFrame() : loseFrame_;
}

void SwapPlayers::MarkLoseFrame() {
    if (blobSide_ && blobSide_->IsFieldOver()) blobSide_->MarkLoseFrame();
    if (klotanSide_ && klotanSide_->IsFieldOver()) klotanSide_->MarkLoseFrame();
}

uint32_t SwapPlayers::GetWinFrame() const {
    const Player::GumoPlayerBase* front = GetFrontSide();
    return front ? front->GetWinFrame() : winFrame_;
}

void SwapPlayers::MarkWinFrame() {
    if (blobSide_) blobSide_->MarkWinFrame();
    if (klotanSide_) klotanSide_->MarkWinFrame();
}

uint32_t SwapPlayers::GetOjamaState() const {
    const Player::GumoPlayerBase* front = GetFrontSide();
    if (!front) return 0;
    if (front == blobSide_) return blobSide_->GetOjamaState();
    const uint32_t state = front->GetOjamaState();
    return state == 0 ? kSwapKlotanCalmState : state;
}

uint32_t SwapPlayers::GetOjamaTotal() const {
    return (blobSide_ ? blobSide_->GetOjamaTotal() : 0u) + (klotanSide_ ? klotanSide_->GetOjamaTotal() : 0u);
}

bool SwapPlayers::HasThink() const {
    return (blobSide_ && blobSide_->HasThink()) || (klotanSide_ && klotanSide_->HasThink());
}

bool SwapPlayers::Step() {
    SetIdle(false);
    if (!blobSide_ || !klotanSide_) return false;
    const bool again = blobSide_->Step();
    klotanSide_->Step();
    if (state_ >= 1) frameCount_ = GetFrameCount();
    return again;
}

}  // namespace Gumo::GameMode::Swap
