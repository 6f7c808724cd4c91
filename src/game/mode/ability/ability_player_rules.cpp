#include "src/game/mode/ability/ability_player_rules.h"

#include <algorithm>

#include "src/game/mode/ability/ability_damage_queue.h"
#include "src/game/param/ability_battle_param.h"

namespace Ability::GameMode {

namespace {

constexpr int32_t kPlayerRulesTopMarginStep = 26;

}  // namespace

uint32_t SkillMarginOjamaRate(const app::rfl::MarginTimeParam* table, int32_t step, bool blob) {
    if (!table || step < 0) return kSkillMarginRateOne;
    const app::rfl::MarginTimeOjamaRateParam& rates = blob ? table->ojamaRateGumo : table->ojamaRateKlo;
    const uint16_t rate = rates.ojamaRates[static_cast<size_t>(std::min(step, kPlayerRulesTopMarginStep))];
    return rate == 0 ? kSkillMarginRateOne : rate;
}

int64_t FallenGarbageDamage(OjamaGauge::AbilityDamageQueue& queue, const std::array<uint8_t, 4>& fallenBySource,
                            const GarbageDamageFn& toDamage) {
    int64_t total = 0;
    for (int source = 0; source < OjamaGauge::AbilityDamageQueue::kSourceCount; ++source) {
        uint32_t amount = fallenBySource[static_cast<size_t>(source)];
        while (amount != 0) {
            const OjamaGauge::AbilityDamageTake take = queue.Take(source, amount);
            if (take.taken == 0) break;  // nothing queued: the rest costs nothing
            total += toDamage(take.taken, take.rate);
            amount = take.rest;
        }
    }
    return total;
}

bool IsBossFieldOver(int32_t playerIndex, int32_t battleState) {
    return playerIndex == kBossPlayerIndex ? battleState == kBossBattlePlayersWon : battleState == kBossBattlePlayersLost;
}

bool IsBossBattleWinner(int32_t playerIndex, int32_t battleState) {
    return playerIndex == kBossPlayerIndex ? battleState == kBossBattlePlayersLost : battleState == kBossBattlePlayersWon;
}

bool OnlineStallWatch::Step(bool networkActive, bool stalled) {
    if (!networkActive) return false;
    if (limit_ != kOnlineStallLimitFrames) {
        limit_ = kOnlineStallLimitFrames;
        counter_ = 0;
    }
    if (!stalled) {
        counter_ = 0;
        return false;
    }
    return ++counter_ == limit_;
}

}  // namespace Ability::GameMode
