#include "src/game/klotan/field/chain_effect_task.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"

namespace Klotan::Field {

uint32_t ChainEffectTask::ThirdDelayFor(uint32_t lines) {
    static constexpr uint32_t kDelays[5] = {5, 10, 10, 15, 15};
    return kDelays[std::clamp<uint32_t>(lines, 1, 5) - 1];
}

ChainEffectTask::ChainEffectTask(Gumo::Player::GumoPlayerBase* player, const Gumo::ChainAttackRecord& record,
                                 int32_t comboMinusOne, uint32_t lines, uint32_t cutInValue, uint8_t bigCounter,
                                 uint32_t thirdDelay)
    : WorkClass(player && player->GetField() ? player->GetField()->GetWorkTask(0) : nullptr),
      record_(record),
      comboMinusOne_(comboMinusOne),
      lines_(static_cast<int32_t>(lines)),
      cutInValue_(cutInValue),
      player_(player),
      field_(player ? dynamic_cast<KlotanFieldClassic*>(player->GetField()) : nullptr),
      anchor_(field_ ? field_->GetEffectAnchor() : Gumo::Vec2{}),
      bigCounter_(bigCounter),
      startFrame_(player ? player->GetFrameCount() : 0),
      speed_(field_ ? field_->GetSpeed() : 1.0f),
      delays_{kCutInDelay, kEffectDelay, thirdDelay} {
    // Offline the cancel point never holds the field back, so the task only watches the
    // field's steps while a relay runs.
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (field_ && manager && manager->IsRelayActive()) {
        field_->AddStepObserver(this);
        observing_ = 1;
    }
}

ChainEffectTask::~ChainEffectTask() {
    if (field_ && observing_) field_->RemoveStepObserver(this);
}

bool ChainEffectTask::HasCome(uint32_t delay) const {
    const float due = static_cast<float>(startFrame_) + static_cast<float>(delay) / speed_;
    return due <= static_cast<float>(player_->GetFrameCount());
}

bool ChainEffectTask::SyncPassed() const {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRelayActive()) return true;
    if (GetGameState()->gameKind == Gumo::kKindBigBang || GetGameState()->playContext == Gumo::kContextSpecialRules)
        return true;
    return manager->IsFrameSynced(player_->GetPlayerIndex(), 0);
}

bool ChainEffectTask::MayStepGoOn() {
    if (!player_) return true;
    const bool atCancelPoint = state_ == 3 || (state_ <= 2 && HasCome(kEffectDelay));
    return !atCancelPoint || SyncPassed();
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
            if (!HasCome(delays_[0])) return;
            if (!bigCounter_) field_->RequestClearCutIn(comboMinusOne_, cutInValue_, static_cast<uint32_t>(lines_));
            state_ = 2;
            [[fallthrough]];
        case 2:
            if (!HasCome(delays_[1])) return;
            state_ = 3;
            [[fallthrough]];
        case 3:
            if (!SyncPassed()) return;
            field_->OnAfterClear();
            if (bigCounter_) field_->ReportSpecialCue();
            state_ = 4;
            [[fallthrough]];
        case 4: {
            const float frames = std::max(4.0f, 24.0f / speed_);
            field_->AddChainEffect(record_, static_cast<uint32_t>(frames));
            state_ = 5;
            [[fallthrough]];
        }
        case 5:
            if (!HasCome(delays_[2] + kEffectDelay)) return;
            field_->SetPhaseHold(false);
            delete this;
            return;
        default:
            return;
    }
}

}  // namespace Klotan::Field
