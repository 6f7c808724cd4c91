// The garbage drop: due garbage is taken from the gauges once a turn and laid out over the
// columns of the field.
#include <algorithm>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/ojama_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Field {
namespace {


}  // namespace

void GumoFieldBase::DropOjama(uint16_t kind, uint16_t max) {
    if (!player_) return;
    const uint32_t dropped = player_->TakeDueOjama(max, ojamaPlan_.SenderCounts());
    if (dropped >= 2u * static_cast<uint32_t>(InnerWidth())) brainHint_ = 0;
    budget_ = budget_ > static_cast<int64_t>(dropped) ? budget_ - static_cast<int32_t>(dropped) : 0;
    if (IManager* manager = IManager::GetCurrent()) manager->SetPlayerStage(PlayerIndex(), 1);
    player_->PlayChainCue(dropped);
    PlanOjamaDrop(static_cast<uint8_t>(kind), dropped);
    for (GumoFieldListener* listener : listeners_) listener->OnFieldEvent(2);
    OnFieldEvent(2, static_cast<int32_t>(std::min<uint32_t>(dropped, 0x7FFFFFFF)));
}

void GumoFieldBase::PlanOjamaDrop(uint8_t kind, uint32_t count) {
    const uint32_t width = static_cast<uint32_t>(std::max(InnerWidth(), 0));
    ojamaPlan_.Begin(kind);
    const bool fullRow = count >= width;
    const uint32_t power = GetFieldDamage(kind, count);
    ShuffleColorOrder(width);
    uint32_t placed = 0;
    const uint32_t order = ojamaPlan_.OrderSize();
    for (uint32_t unit = 0; unit < count && order != 0; ++unit) {
        const uint32_t c = ojamaPlan_.NextColumn();
        const uint32_t k = ojamaPlan_.DropsIn(c);
        const uint32_t unitKind = ojamaPlan_.NextKind(c, width);
        // A unit aimed at a full column is lost.
        if (scan_.TakeStackRoom(static_cast<int32_t>(c + 1), rowCount_ - 2)) {
            ApplyOjamaFallPower(static_cast<int32_t>(c + 1), unitKind,
                                fullRow ? Cue::kHeavyLanding : Cue::kOjamaLandingPartial,
                                k == 0 ? static_cast<int32_t>(power) : 0, k);
            scan_.MarkBusy();
            ojamaPlan_.CountDrop(c);
            ++placed;
        }
        ojamaPlan_.Advance();
    }
    if (count == 0 || placed == 0) StartVerticalShake(static_cast<int32_t>(power));
    if (player_ && player_->HasThink() && player_->GetThink()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
    if (ChainSimulate::IFieldWatcher* watcher = player_ ? player_->GetFieldWatcher() : nullptr) {
        watcher->ResetResult();
        watcher->StartEvaluation(this);
    }
}

void GumoFieldBase::ShuffleColorOrder(uint32_t width) {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleRandomGarbageColumns) || width == 0) return;
    ojamaPlan_.Shuffle(width, [this](uint32_t n) { return Random(n); });
}

Obj::GumoObjBase* GumoFieldBase::ApplyOjamaFallPower(int32_t column, uint32_t kind, uint32_t landingCue,
                                                     int32_t power, uint32_t index) {
    Obj::GumoObjBase* obj = DropObjInColumn(column, kind, 0.0f);
    if (!obj) return nullptr;
    const float ratio = Obj::ReadRealTunable("OjamaFallPowerRatio", 0.0f);
    obj->SetFallPower(static_cast<int32_t>(static_cast<float>(power) * ratio));
    obj->SetLandingCue(landingCue);
    obj->SetFallSpeed(0.125f);
    obj->SetFallAccel(0.01f);
    if (auto* garbage = dynamic_cast<Obj::OjamaBase*>(obj)) garbage->SetDropIndex(index);
    return obj;
}

uint32_t GumoFieldBase::GetFieldDamage(uint32_t /*kind*/, uint32_t count) {
    int32_t units = Obj::ReadIntTunable("numOjamaForFieldDamage", 30);
    if (units <= 0) units = 30;  // an edited zero would divide by nothing
    const float share = std::min(static_cast<float>(count) / static_cast<float>(units), 1.0f);
    return static_cast<uint32_t>(share * 255.0f);
}

}  // namespace Gumo::Field
