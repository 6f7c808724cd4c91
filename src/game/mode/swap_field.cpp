#include "src/game/mode/swap_field.h"

#include <algorithm>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/garbage_level_table.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/rules/match_cues.h"
#include "src/system/random.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/mode/swap_mode.h"

namespace Gumo::GameMode::Swap {
namespace {

constexpr uint32_t kSwapFieldDownState = Field::kStateCollapse;
// Frames after its loss at which a side's chains towards the others end.
constexpr uint32_t kSwapLossEndChainDelay = 29;
// Where the resolution goes on after the all-clear check: the garbage phases in front, the
// turn end at the back.
constexpr uint32_t kSwapPhaseOjamaCheck = 8;
constexpr uint32_t kSwapPhaseTurnEnd = 10;
constexpr uint32_t kSwapChainFontLimit = 99;
constexpr uint32_t kSwapMostPieceParts = 4;
constexpr float kSwapShakeStep = 0.05f;
constexpr uint32_t kSwapTutorialControlEvent = 3;

// One axis of the pinch shake: -0.05, 0 or +0.05 from two draws (sign, then magnitude).
float SwapShakeAxis(uint32_t* state) {
    const bool negative = StateQuickRandom(state, 2) != 0;
    const float magnitude = static_cast<float>(StateQuickRandom(state, 2)) * kSwapShakeStep;
    return negative ? -magnitude : magnitude;
}

}  // namespace

void SwapSiblingLink::Join(SwapSiblingLink& other) {
    if (&other == this) return;
    Leave();
    other.Leave();
    peer_ = &other;
    other.peer_ = this;
}

void SwapSiblingLink::Leave() {
    if (peer_) peer_->peer_ = nullptr;
    peer_ = nullptr;
}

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
    // Online the freeze lasts the same frames on every machine, however long the display's
    // turn takes here: the frames up to the end of the turn count, later ones wait for the
    // display uncounted, and play goes on from the first frame after the turn's end.
    const bool agreed = mode && SwapMode::UsesAgreedSchedule();
    const uint32_t endFrame = agreed ? mode->GetSwapEndFrame(side_) : 0;
    const uint32_t frame = this->PlayerFrame();
    if (swapStage_ == 0) {
        swapAcknowledged_ = 0;
        if (IsFront() && mode) mode->OnFieldSwapStart(this->PlayerIndex());
        swapStage_ = 1;
    } else if (swapAcknowledged_ && (!agreed || frame >= endFrame)) {
        swapStage_ = 0;
        swapPending_ = 0;
        if (mode) mode->OnSwapFreezeEnded(this->player_, side_);
    }
    // Before play the player counts no frames to take back.
    if (agreed && frame > endFrame && this->player_ && this->player_->GetState() != 0) this->AbortStep();
    if (!swapPending_) freezeEndFrame_ = this->PlayerFrame();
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
            this->displayOffset_.x = SwapShakeAxis(&shakeRandom_);
            this->displayOffset_.y = SwapShakeAxis(&shakeRandom_);
            mode->ShowPinch(side_, slot);
            mode->StepPinch(slot);
            return;
        }
        this->displayOffset_ = Vec2{};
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
void SwapFieldBase<ClassicField>::BeginResolve() {
    ClassicField::BeginResolve();
    if (this->GetSimulatedChain() == 0) DiscardLandedPiece();
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::PhaseAllClearCheck() {
    if (allClearCheck_) ClassicField::PhaseAllClearCheck();
    this->resolution_.SetPhase(IsFront() ? kSwapPhaseOjamaCheck : kSwapPhaseTurnEnd);
    allClearCheck_ = 1;
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::TurnStageControl() {
    Player::GumoPlayerBase* player = this->player_;
    if (IsFront() || !player || !player->HasThink() || !player->GetThink()) {
        ClassicField::TurnStageControl();
        return;
    }
    // The brain must not place a piece on a field the player cannot see.
    Next::IBase* next = player->GetNext();
    if (next && next->IsShifting()) return;
    if (Operate::IOperate* operate = player->GetOperate()) operate->StartControl();
    player->SetStatusFlag(0);
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(kSwapTutorialControlEvent, this->PlayerIndex());
    this->turn_.Set(Field::FieldTurnStages::kLanded);
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::ReportChainStep(Vec2 position, uint32_t count) {
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        effect->RequestSwapChainFont(this->PlayerIndex(), position, std::min(count, kSwapChainFontLimit),
                                     this->chainVoiceKind_, 0);
    }
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::ReportEraseStep(uint32_t a, uint32_t b, uint32_t attackLevel) {
    if (IsFront()) ClassicField::ReportEraseStep(a, b, attackLevel);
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
void SwapFieldBase<ClassicField>::ReportWin() {
    if (IsFront()) ClassicField::ReportWin();
    this->allClearFlags_[0] = 0;
    this->allClearFlags_[1] = 0;
    this->spin_.EndFastFrames();
    this->state_ = Field::kStateStopped;
}

template <typename ClassicField>
bool SwapFieldBase<ClassicField>::SyncPoint(uint32_t window) {
    if (!NetPlay::IsOnlineMatch()) return true;
    const Manager* manager = Manager::GetCurrent();
    if (!manager || manager->IsSideFrameInLead(this->PlayerIndex(), window, side_, false)) return true;
    this->AbortStep();
    return false;
}

template <typename ClassicField>
bool SwapFieldBase<ClassicField>::SyncPoint2(uint32_t window, uint32_t value) {
    if (!NetPlay::IsOnlineMatch()) return true;
    const Manager* manager = Manager::GetCurrent();
    if (!manager || manager->IsSideFrameInLeadCapped(this->PlayerIndex(), value, window, side_, false)) return true;
    this->AbortStep();
    return false;
}

template <typename ClassicField>
uint32_t SwapFieldBase<ClassicField>::GetEntertainmentLevel(uint32_t value, uint32_t* threshold,
                                                            uint32_t* remainder) {
    return GetRateGrade(value, threshold, remainder);
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::RemoveStepObserver(Field::StepObserver* observer) {
    ClassicField::RemoveStepObserver(observer);
    // The sibling's own list only: its override would come back here.
    if (Field::GumoFieldBase* sibling = sibling_.GetSiblingField()) {
        sibling->Field::GumoFieldBase::RemoveStepObserver(observer);
    }
}

template <typename ClassicField>
void SwapFieldBase<ClassicField>::UpdateLoseCountdown() {
    ClassicField::UpdateLoseCountdown();
    const SwapMode* mode = SwapMode::GetCurrent();
    if (!mode || IsFront()) return;
    this->layoutSize_.y = mode->GetBackFieldScale() * this->GetLayoutRows() * 0.5f;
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

// --- The blob field ---------------------------------------------------------------------------------

void SwapGumoField::ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) {
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (!effect) return;
    const uint8_t target = static_cast<uint8_t>(targetSeat);
    if (direct) {
        effect->RequestAttackGumo2Swap(PlayerIndex(), target, Vec2{}, amount, chain);
        return;
    }
    const uint16_t colours = player_ && player_->GetScore() ? player_->GetScore()->GetStepColours() : 0;
    for (uint32_t colour = 1; colour <= 5; ++colour) {
        if ((colours & (1u << (colour - 1))) == 0) continue;
        effect->RequestEraseEffect(PlayerIndex(), positions_[colour], chain);
        effect->RequestAttackGumoSwap(PlayerIndex(), target, positions_[colour], amount, chain, colour);
    }
}

void SwapGumoField::OnAllClear() {
    PlayCue(Cue::kAllClear);
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (GetLastChainLength() < 3 && mode) mode->PlayVoice(PlayerIndex(), Voice::kAllClear, 0, 1);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestAllClearFontSwap(PlayerIndex());
    const RuleBlock* rules = Rules();
    Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (rules && score) {
        score->AddScore(static_cast<uint32_t>(rules->targetPoints) * GetAllClearFactor(), true);
        score->BuildTotalDigits();
    }
    ++allClears_;
    LogAllClearAction();
}

void SwapGumoField::RequestPieceVanish() {
    Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr;
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (!operate || !effect) return;
    const uint32_t parts = std::min(operate->GetPartCount(), kSwapMostPieceParts);
    for (uint32_t i = 0; i < parts; ++i) {
        const Obj::GumoObjBase* part = operate->GetPart(i);
        const Field::Cell* cell = part ? GetCell(part->GetColumn(), part->GetRow()) : nullptr;
        if (cell) effect->RequestGumoBlockVanishSwap(PlayerIndex(), cell->index);
    }
}

void SwapGumoField::DiscardLandedPiece() {
    if (IsFront() || FindErasable(true)) return;
    RequestPieceVanish();
    if (Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr) {
        const uint32_t parts = std::min(operate->GetPartCount(), kSwapMostPieceParts);
        for (uint32_t i = 0; i < parts; ++i) {
            const Obj::GumoObjBase* part = operate->GetPart(i);
            Field::Cell* cell = part ? GetCell(part->GetColumn(), part->GetRow()) : nullptr;
            if (cell && cell->object) DiscardObject(cell->object);
        }
    }
    SkipNextAllClearCheck();
}

// --- The four-block field ---------------------------------------------------------------------------

void SwapKlotanField::ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) {
    Effect::Base* effect = CurrentEffect();
    if (!effect) return;
    const uint8_t target = static_cast<uint8_t>(targetSeat);
    if (direct) {
        effect->RequestAttackKlot2Swap(PlayerIndex(), target, Vec2{}, amount, chain);
        return;
    }
    const float row = GetClearedRowCount() > 0 ? GetClearedRow(0) : 0.0f;
    effect->RequestAttackKlotSwap(PlayerIndex(), target, Vec2{0.0f, row}, amount,
                                  static_cast<uint32_t>(GetClearedRowCount()), chain);
}

void SwapKlotanField::RequestHardDropEffect() {
    Effect::Base* effect = CurrentEffect();
    const ::Klotan::KlotanPiece* piece = GetCurrentPiece();
    if (!effect || !piece) return;
    effect->RequestHardDrop2(PlayerIndex(), static_cast<uint32_t>(piece->GetColumnSpan()),
                             static_cast<uint32_t>(piece->GetLeftmostBlockColumn()));
}

uint32_t SwapKlotanField::GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                                           uint32_t tableKind) const {
    const int32_t bonus = backToBack ? 1 : 0;
    const int32_t attack = tableKind == 0 ? GetSwapKlotanAttack(lines, spin, bonus, combo)
                                          : GetSwapKlotanAttack2(lines, spin, bonus, combo);
    return static_cast<uint32_t>(std::max(attack, 0));
}

uint32_t SwapKlotanField::GetAttackStep(uint32_t lines) const { return GetLevelAmount60(lines); }

void SwapKlotanField::RequestBlockDropEffect() {
    // Only the field in front shows its piece coming to rest.
    Effect::Base* effect = CurrentEffect();
    const ::Klotan::KlotanPiece* piece = GetCurrentPiece();
    if (!effect || !piece || !IsFront()) return;
    effect->RequestBlockDrop2(PlayerIndex(), Vec2{static_cast<float>(piece->GetLeftmostBlockColumn()),
                                                  static_cast<float>(piece->GetLowestBlockRow())});
}

void SwapKlotanField::RequestLineEraseEffect(int32_t runLength, int32_t topRow) {
    if (Effect::Base* effect = CurrentEffect()) {
        effect->RequestLineErase(PlayerIndex(), Vec2{0.0f, static_cast<float>(topRow)}, static_cast<uint32_t>(runLength),
                                 1);
    }
}

void SwapKlotanField::RequestClearCutIn(int32_t comboMinusOne, uint32_t value, uint32_t lines) {
    if (IsFront()) KlotanFieldClassic::RequestClearCutIn(comboMinusOne, value, lines);
}

void SwapKlotanField::StartSpinEffect(uint32_t lines) {
    if (IsFront()) KlotanFieldClassic::StartSpinEffect(lines);
}

void SwapKlotanField::StartBackToBackEffect() {
    if (IsFront()) KlotanFieldClassic::StartBackToBackEffect();
    else PlayCue(Cue::kBackToBack);
}

void SwapKlotanField::StartPerfectClearEffect(uint32_t lines) {
    if (IsFront()) {
        KlotanFieldClassic::StartPerfectClearEffect(lines);
    } else if (Effect::Base* effect = CurrentEffect()) {
        effect->RequestPerfectClearSwap(PlayerIndex());
    }
}

void SwapKlotanField::StartRenEffect(uint32_t value) {
    if (IsFront()) KlotanFieldClassic::StartRenEffect(value);
}

void SwapKlotanField::DiscardLandedPiece() {
    if (IsFront() || FindErasable(true)) return;
    if (::Klotan::KlotanPiece* piece = GetCurrentPiece()) {
        if (Effect::Base* effect = CurrentEffect()) {
            uint32_t cells[kSwapMostPieceParts] = {};
            const int32_t blocks = std::min<int32_t>(piece->GetBlockCount(), kSwapMostPieceParts);
            for (int32_t i = 0; i < blocks; ++i) {
                cells[i] = static_cast<uint32_t>(piece->GetBlockRow(i) * kPlayfieldWidth + piece->GetBlockColumn(i));
            }
            effect->RequestBlockVanishSwap(PlayerIndex(), cells[0], cells[1], cells[2], cells[3]);
        }
        DeleteCurrentPiece();
    }
    SkipNextAllClearCheck();
}

// --- The pair's field ------------------------------------------------------------------------------

SwapFieldManager::SwapFieldManager(Player::GumoPlayerBase* pair, SwapGumoField* blobField,
                                   SwapKlotanField* klotanField)
    : GumoFieldBase(pair, 6, 12, 0), blobField_(blobField), klotanField_(klotanField) {
    if (blobField_ && klotanField_) blobField_->GetSiblingLink().Join(klotanField_->GetSiblingLink());
}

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

void SwapFieldManager::ConfirmSync() {
    // The match confirms a loss to the slot; the side that waits for it is an inner field.
    if (blobField_) blobField_->ConfirmSync();
    if (klotanField_) klotanField_->ConfirmSync();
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
