#include "src/game/gumo/field/chain_effect_task.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Field {

ChainEffectTask::ChainEffectTask(Player::GumoPlayerBase* player, Vec2 erasePosition,
                                 const ChainAttackRecord& record, uint32_t seWait, uint32_t effectWait,
                                 uint32_t fireWait, uint8_t counterFlag)
    : WorkClass(player && player->GetField() ? player->GetField()->GetWorkTask(0) : nullptr),
      record_(record),
      player_(player),
      field_(player ? player->GetField() : nullptr),
      position_(erasePosition),
      counter_(counterFlag),
      startFrame_(player ? player->GetFrameCount() : 0),
      speed_(field_ ? field_->GetSpeed() : 1.0f),
      seWait_(seWait),
      effectWait_(effectWait),
      fireWait_(fireWait),
      chainByte_(static_cast<uint8_t>(record.chain)),
      predictedByte_(static_cast<uint8_t>(record.predictedChain)) {}

bool ChainEffectTask::HasCome(uint32_t wait) const {
    const float due = static_cast<float>(startFrame_) + static_cast<float>(wait) / speed_;
    return due <= static_cast<float>(player_->GetFrameCount());
}

void ChainEffectTask::Exec() {
    if (!player_ || !field_ || !player_->IsActive()) return;
    if (player_->GetState() > 3 || field_->IsOver()) {
        delete this;
        return;
    }
    switch (state_) {
        case 0:
            state_ = 1;
            [[fallthrough]];
        case 1:
            if (!HasCome(seWait_)) return;
            if (chainByte_ >= 1 && ShouldPlaySound()) {
                if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
                    mode->PlaySeForPlayer(player_->GetPlayerIndex(), std::min<uint32_t>(chainByte_ - 1u, 6u), 0);
                }
            }
            if (!counter_) field_->ReportEraseStep(chainByte_, predictedByte_, 0);
            state_ = 2;
            [[fallthrough]];
        case 2:
            if (!HasCome(effectWait_)) return;
            state_ = 3;
            [[fallthrough]];
        case 3:
            if (GetGameState()->playContext != kContextSpecialRules && !field_->SyncPoint(0)) return;
            field_->AdvanceLevelByErased();
            if (counter_) field_->ReportSpecialCue();
            field_->ReportChainStep(position_, chainByte_);
            state_ = 4;
            [[fallthrough]];
        case 4: {
            const float frames = std::max(4.0f, 24.0f / speed_);
            field_->AddChainEffect(record_, static_cast<uint32_t>(frames));
            state_ = 5;
            [[fallthrough]];
        }
        case 5:
            if (!HasCome(effectWait_ + fireWait_)) return;
            field_->SetPhaseHold(false);
            delete this;
            return;
        default:
            return;
    }
}

}  // namespace Gumo::Field
