#include "src/game/think/klogumo_think_cng.h"

#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/klogumo/player/chara_tables.h"
#include "src/game/think/klogumo_think_base.h"
#include "src/game/think/klotan_think_mix.h"

namespace KloGumo::Think {

CngThinkBase::CngThinkBase(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& blobParams,
                           const Gumo::Think::KlotanThinkParams& blockLevel, uint32_t seed)
    : WorkClass(player), player_(player) {
    const uint8_t character = player ? player->GetCharacter() : 0;
    const uint8_t comType = GetCharaComType(character == 255 ? -1 : static_cast<int32_t>(character));
    Gumo::Think::KlotanThinkParams level = blockLevel;
    if (comType & kNoHardDropBit) level.flags &= static_cast<uint16_t>(~kHardDropFlag);
    mixType_ = comType & kMixTypeMask;
    // Both brains start their generators from the same seed; each is a work of the player.
    blockBrain_ = new Klotan::Think::Mix(player, level, static_cast<uint8_t>(mixType_), seed);
    blobBrain_ = new Base(player, blobParams, seed);
}

Gumo::Think::IBase* CngThinkBase::SideBrain(uint32_t side) const {
    if (side == kBlockSide) return blockBrain_;
    return blobBrain_;
}

Klotan::Operate::IOperationBrain* CngThinkBase::SideOperationBrain(uint32_t side) const {
    if (side == kBlockSide) return blockBrain_;
    return blobBrain_;
}

Gumo::Think::IBase* CngThinkBase::Active() const { return SideBrain(activeSide_); }

Operate::KloGumoOperateBase* CngThinkBase::MixedOperate() {
    Gumo::Operate::IOperate* current = player_ ? player_->GetOperate() : nullptr;
    // The mode replaces the player's operation object once while it makes the computer seat.
    if (current != operateSeen_) {
        operateSeen_ = current;
        operate_ = dynamic_cast<Operate::KloGumoOperateBase*>(current);
    }
    return operate_;
}

uint32_t CngThinkBase::NextSide() const {
    const Gumo::Next::IBase* next = player_ ? player_->GetNext() : nullptr;
    const Gumo::Next::Piece* piece = next ? next->GetNextPiece(0) : nullptr;
    return piece && Operate::IsBlockShapeCode(piece->word & 0xFu) ? kBlockSide : kBlobSide;
}

uint32_t CngThinkBase::FallingSide() {
    const Operate::KloGumoOperateBase* operate = MixedOperate();
    return operate && operate->GetCurrentRecord().IsBlockPiece() ? kBlockSide : kBlobSide;
}

void CngThinkBase::BeginThink(uint32_t mode) {
    const uint32_t side = NextSide();
    if (mode == 2) {
        blobBrain_->BeginThink(2);
        return;
    }
    const bool changed = side != activeSide_;
    if (changed) {
        activeSide_ = side;
        blobBrain_->Reset();
        blockBrain_->Reset();
    }
    // After a change of side the other brain's decision is not this brain's to place.
    if (activeSide_ == kBlobSide) blobBrain_->BeginThink(changed ? 0 : mode);
    else blockBrain_->BeginThink(changed ? 0 : mode);
}

void CngThinkBase::SetParams(const Gumo::Think::ThinkParams& params) {
    blobBrain_->SetParams(params);
    blockBrain_->SetParams(params);
}

void CngThinkBase::ResetCounters() { Active()->ResetCounters(); }
void CngThinkBase::StepFrame() { Active()->StepFrame(); }
bool CngThinkBase::IsDone() { return Active()->IsDone(); }
bool CngThinkBase::IsDecisionReady() { return Active()->IsDecisionReady(); }
void CngThinkBase::Finish() { Active()->Finish(); }
bool CngThinkBase::IsThinking() { return Active()->IsThinking(); }
bool CngThinkBase::HasDecided() { return Active()->HasDecided(); }
void CngThinkBase::TakeDecision() { Active()->TakeDecision(); }
bool CngThinkBase::KeepsPlan() { return SideBrain(FallingSide())->KeepsPlan(); }
void CngThinkBase::AddWaitFrames(uint8_t chainLength) { Active()->AddWaitFrames(chainLength); }
void CngThinkBase::SetTarget(uint8_t column, uint8_t row, uint8_t length) { Active()->SetTarget(column, row, length); }

uint8_t CngThinkBase::GetOperation() { return SideOperationBrain(FallingSide())->GetOperation(); }

}  // namespace KloGumo::Think
