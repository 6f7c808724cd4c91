#include "src/game/klogumo_match/manager/klogumo_manager.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/state/game_state.h"

namespace KloGumo {

Manager::Manager(TaskBase* parent, uint32_t gameKind, int32_t playerCount, uint64_t optionWord)
    : Gumo::Manager(parent, gameKind, playerCount, optionWord) {}

Manager* Manager::GetCurrent() { return dynamic_cast<Manager*>(Gumo::Manager::GetCurrent()); }

void Manager::SetupRules() {
    Gumo::Manager::SetupRules();
    const ActiveRuleSettings* settings = GetActiveRuleSettings();
    if (settings && settings->extraFlag != 0) GetRuleBlock()->flags |= kRuleExtraFlag;
    // The shared rules looked at the flag before it was set here.
    SwapSidesForLocalVersus();
}

uint32_t Manager::GetRankingPlace(uint32_t /*place*/) { return kNoRankingPlace; }

bool Manager::CountsForLocalStats(uint32_t /*index*/) const { return false; }

bool Manager::RetireComputers(bool queryOnly) {
    const Gumo::RetirePlan plan = PlanRetirement(queryOnly, IsPlayEnded());
    if (queryOnly) return plan.answer;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (!(plan.stopMask & (1u << i))) continue;
        Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(i);
        player->SetForcedEnd(1);
        if (Gumo::Field::GumoFieldBase* field = player->GetField()) field->Hold();
    }
    if (plan.setsResult) SetResultValue(plan.resultValue);
    return plan.answer;
}

bool Manager::IsResultExchangeLinked() const { return IsNetworkActive(); }

bool Manager::IsSteppingForResult(uint32_t index) const {
    const Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(index);
    return player && (player->WantsExtraStep() || IsBehindAnySync(index));
}

bool Manager::IsPacedAsComputer(uint32_t index) const {
    const Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(index);
    return player && player->IsComputer();
}

}  // namespace KloGumo
