#include "src/game/mode/ability/ability_hp_rate.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/ability/ability_ojama_gauge.h"

namespace Ability {
namespace {

constexpr uint32_t kSides = 2;

const GameMode::AbilityManager* CurrentManager(uint32_t player) {
    if (player >= kSides) return nullptr;
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    return mode != nullptr ? mode->GetMember() : nullptr;
}

float Fraction(int64_t hp, uint32_t maxHp) {
    if (maxHp == 0) return 0.0f;
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

}  // namespace

int64_t GetQueuedDamage(const GameMode::AbilityManager& manager, uint8_t side,
                        const Gumo::Player::GumoPlayerBase* player, uint32_t offset) {
    if (player == nullptr) return 0;
    const auto* gauge =
        dynamic_cast<const OjamaGauge::AbilityDamageGauge*>(player->GetOjamaGauge(player->GetCurrentGaugeIndex()));
    if (gauge == nullptr) return 0;
    return gauge->DamageAfterOffset(
        offset, [&manager, side](uint32_t units, float rate) { return manager.GarbageToDamage(side, units, rate); });
}

float GetHpRate(uint32_t player) {
    const GameMode::AbilityManager* manager = CurrentManager(player);
    if (manager == nullptr) return 0.0f;
    const GameMode::AbilityPlayerStatus& side = manager->Status(static_cast<uint8_t>(player));
    return Fraction(side.hp, side.maxHp);
}

float GetHpRateAfterPending(uint32_t player) {
    const GameMode::AbilityManager* manager = CurrentManager(player);
    const Gumo::Manager* match = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* rules = match != nullptr ? match->GetPlayerRaw(player) : nullptr;
    if (manager == nullptr || rules == nullptr) return 0.0f;
    const auto side = static_cast<uint8_t>(player);
    const GameMode::AbilityPlayerStatus& status = manager->Status(side);
    const int64_t pending = GetQueuedDamage(*manager, side, rules, 0);
    return Fraction(static_cast<int64_t>(status.hp) - pending, status.maxHp);
}

}  // namespace Ability
