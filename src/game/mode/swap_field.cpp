#include "src/game/mode/swap_field.h"

#include <algorithm>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/mode/swap_mode.h"

namespace Gumo::GameMode::Swap {
namespace {

constexpr uint32_t kSwapFieldDownState = Field::kStateCollapse;
// Frames after its loss at which a side's chains towards the others end.
constexpr uint32_t kSwapLossEndChainDelay = 29;

}  // namespace

template <typename ClassicField>
SwapFieldBase<ClassicField>::SwapFieldBase(Player::GumoPlayerBase* player, uint32_t width, uint32_t height,
                                           uint32_t side)
    : ClassicField(player, width, height), side_(side) {}

template <typename ClassicField>
bool SwapFieldBase<ClassicField>::IsFront() const {
    const SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return true;
    const uint32_t index = this->PlayerIndex();
    return side_ == 0 ? mode->IsFirstSideActive(index) : mode->IsSecondSideActive(index);
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::RequestSwap() {
    ++swapCountOfField_;
    swapPending_ = 1;
}

template <typename ClassicField>
bool SwapFieldBase<ClassicField>::AcknowledgeSwap() {
    if (swapAcknowledged_) return false;
    swapAcknowledged_ = 1;
    return true;
}

template <typename ClassicField>
bool SwapFieldBase<ClassicField>::Step() {
    SwapMode* mode = SwapMode::GetCurrent();
    if (!swapPending_ || !mode) {
        const bool finished = ClassicField::Step();
        PostStep();
        return finished;
    }
    if (this->PlayerFrame() < mode->GetSwapFrame(side_)) return ClassicField::Step();
    if (this->IsOver()) {
        // A field that is over at the swap frame has nothing to turn.
        swapPending_ = 0;
        swapStage_ = 0;
        PostStep();
        return false;
    }
    Freeze();
    PostStep();
    return false;
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::Freeze() {
    // The step counts as done without any phase or turn running.
    ++this->frame_;
    this->resolution_.BeginStep();
    this->turn_.BeginStep();
    this->stepGoesOn_ = 1;
    SwapMode* mode = SwapMode::GetCurrent();
    if (swapStage_ == 0) {
        swapAcknowledged_ = 0;
        if (IsFront() && mode) mode->OnFieldSwapStart(this->PlayerIndex());
        swapStage_ = 1;
        return;
    }
    if (swapAcknowledged_) {
        swapStage_ = 0;
        swapPending_ = 0;
    }
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::PostStep() {
    SwapMode* mode = SwapMode::GetCurrent();
    Player::GumoPlayerBase* player = this->player_;
    if (!mode || !player) return;
    const uint32_t slot = player->GetDisplayPosition();
    const Manager* manager = Manager::GetCurrent();
    const bool live = this->GetState() < kSwapFieldDownState && manager && manager->IsPlaying();
    if (live) {
        if (IsFront()) return;
        if (player->IsInDanger() && !swapPending_) {
            mode->ShowPinch(side_, slot);
            mode->StepPinch(slot);
            return;
        }
    }
    mode->ShowWarning(slot, false);
    mode->ResetPinch(slot);
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::Lose() {
    if (this->GetState() >= kSwapFieldDownState) return;
    ClassicField::Lose();
    const uint32_t index = this->PlayerIndex();
    if (SwapMode* mode = SwapMode::GetCurrent()) mode->LoseSlot(index);
    // Garbage the lost side still held back from the others is delivered shortly after.
    Player::GumoPlayerBase* player = this->player_;
    const IManager* manager = IManager::GetCurrent();
    if (!player || !manager) return;
    const uint32_t count = std::min<uint32_t>(manager->GetPlayerCount(), SwapMode::kMaxPlayers);
    for (uint32_t seat = 0; seat < count; ++seat) {
        if (seat != index) player->CreateEndChainTask(seat, player->GetFrameCount() + kSwapLossEndChainDelay);
    }
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::RequestPiece() {
    if (this->turn_.IsHeld()) return;
    if (const SwapMode* mode = SwapMode::GetCurrent()) {
        // The back field waits for its turn in front; no field starts a piece just before a swap.
        if (!IsFront() || !mode->IsBeforeSwapWindow(this->PlayerFrame())) return;
    }
    ClassicField::RequestPiece();
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::SendChainAttack() {
    if (SwapMode* mode = SwapMode::GetCurrent()) mode->UpdateSwapCombo(this->player_);
    ClassicField::SendChainAttack();
}

template <typename ClassicField>
uint32_t SwapFieldBase<ClassicField>::AdjustChainAttack(uint32_t units) {
    const uint32_t adjusted = ClassicField::AdjustChainAttack(units);
    SwapMode* mode = SwapMode::GetCurrent();
    return mode ? mode->ApplySwapCombo(adjusted, this->player_) : adjusted;
}

template <typename ClassicField>
uint32_t SwapFieldBase<ClassicField>::GetPlayerGauge() const {
    SwapMode* mode = SwapMode::GetCurrent();
    return mode ? mode->GetSlotOjamaTotal(this->PlayerIndex()) : ClassicField::GetPlayerGauge();
}

template <typename ClassicField>
bool SwapFieldBase<ClassicField>::IsOnlineStepReady(bool asFrontField) {
    if (!NetPlay::IsOnlineMatch()) return true;
    SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return ClassicField::CheckOnlineReady();
    const uint32_t index = this->PlayerIndex();
    const uint32_t frame = this->PlayerFrame();
    if (!asFrontField && mode->IsSlotEnded(index)) return true;
    if (!mode->IsSwapOnlineReady(index, frame)) return false;
    // Neither side of a slot runs ahead of the other (the blob side steps first in a tick).
    const Player::GumoPlayerBase* other = mode->GetSidePlayer(index, 1 - side_);
    if (other && static_cast<uint64_t>(other->GetFrameCount()) + (side_ == 0 ? 1 : 0) < frame) return false;
    const NetPlay* relay = NetPlay::GetCurrent();
    const bool waitsForBytes = relay && relay->IsRemotePlayer(index) && (!asFrontField || IsFront()) &&
                               this->IsInPlay() && this->CanAct() && this->turn_.IsWaitOver() &&
                               this->turn_.Get() == Field::FieldTurnStages::kLanded;
    return !waitsForBytes || mode->CountInputStall(index);
}

template class SwapFieldBase<Field::GumoFieldClassic>;
template class SwapFieldBase<::Klotan::Field::KlotanFieldClassic>;

// --- The pair's field ------------------------------------------------------------------------------

SwapFieldManager::SwapFieldManager(Player::GumoPlayerBase* pair, SwapGumoField* blobField,
                                   SwapKlotanField* klotanField)
    : GumoFieldBase(pair, 6, 12, 0), blobField_(blobField), klotanField_(klotanField) {}

void SwapFieldManager::Start() {
    // Each side starts its own field; the pair's field only clears the slot's notices.
    if (SwapMode* mode = SwapMode::GetCurrent()) mode->HideSlotNotices(player_ ? player_->GetDisplayPosition() : 0);
}

void SwapFieldManager::Hold() {
    if (blobField_) blobField_->Hold();
    if (klotanField_) klotanField_->Hold();
}

void SwapFieldManager::Lose() {
    if (blobField_) blobField_->Lose();
    if (klotanField_) klotanField_->Lose();
    if (SwapMode* mode = SwapMode::GetCurrent()) mode->HideSlotNotices(player_ ? player_->GetDisplayPosition() : 0);
}

void SwapFieldManager::RestartOrEnd() {
    if (blobField_) blobField_->StartEndSequence();
    if (klotanField_) klotanField_->StartEndSequence();
}

void SwapFieldManager::SetSuspended(bool on) {
    GumoFieldBase::SetSuspended(on);
    if (blobField_) blobField_->SetSuspended(on);
    if (klotanField_) klotanField_->SetSuspended(on);
}

void SwapFieldManager::EndTurn(bool requestNext) {
    if (blobField_) blobField_->EndTurn(requestNext);
    if (klotanField_) klotanField_->EndTurn(requestNext);
}

bool SwapFieldManager::IsOver() const {
    return (blobField_ && blobField_->IsOver()) || (klotanField_ && klotanField_->IsOver());
}

bool SwapFieldManager::IsLostWaiting() const {
    return (blobField_ && blobField_->IsLostWaiting()) || (klotanField_ && klotanField_->IsLostWaiting());
}

bool SwapFieldManager::IsFinished() const {
    return (blobField_ && blobField_->IsFinished()) || (klotanField_ && klotanField_->IsFinished());
}

bool SwapFieldManager::IsStopped() const {
    return (blobField_ && blobField_->IsStopped()) || (klotanField_ && klotanField_->IsStopped());
}

bool SwapFieldManager::IsEndReady() const {
    return (blobField_ && blobField_->IsEndReady()) || (klotanField_ && klotanField_->IsEndReady());
}

uint8_t SwapFieldManager::GetBestChain() const {
    const uint8_t blob = blobField_ ? blobField_->GetBestChain() : 0;
    const uint8_t klotan = klotanField_ ? klotanField_->GetBestChain() : 0;
    return blob > klotan ? blob : klotan;
}

uint16_t SwapFieldManager::GetAllClearCount() const {
    const uint32_t sum = (blobField_ ? blobField_->GetAllClearCount() : 0u) +
                         (klotanField_ ? klotanField_->GetAllClearCount() : 0u);
    return static_cast<uint16_t>(sum > 0xFFFFu ? 0xFFFFu : sum);
}

}  // namespace Gumo::GameMode::Swap
