#include "src/game/mode/ability/ability_player.h"

#include <algorithm>
#include <cstdint>

#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_ojama_gauge.h"

namespace Ability::GameMode {

namespace {

constexpr uint32_t kPlayerSenderSlots = 8;
constexpr uint8_t kPlayerGarbageDamageKind = 1;
constexpr uint8_t kPlayerNoDamageSource = 0xFF;

}  // namespace

template <class PlayerClass>
AbilityPlayer<PlayerClass>::AbilityPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character,
                                          AbilityManager* manager)
    : PlayerClass(parent, playerIndex, teamArg, character), manager_(manager) {}

template <class PlayerClass>
AbilityPlayer<PlayerClass>::~AbilityPlayer() = default;

template <class PlayerClass>
uint32_t AbilityPlayer<PlayerClass>::TakeDueOjama(uint32_t max, uint8_t* perSender) {
    std::array<uint8_t, kPlayerSenderSlots> fallen{};
    const uint32_t taken = PlayerClass::TakeDueOjama(max, fallen.data());
    if (perSender) std::copy(fallen.begin(), fallen.begin() + 4, perSender);
    auto* gauge = dynamic_cast<OjamaGauge::AbilityDamageGauge*>(this->GetOjamaGauge(this->GetCurrentGaugeIndex()));
    if (!manager_ || !gauge || taken == 0) return taken;
    const uint8_t self = this->GetPlayerIndex();
    const std::array<uint8_t, 4> bySource{fallen[0], fallen[1], fallen[2], fallen[3]};
    const int64_t damage = FallenGarbageDamage(gauge->Queue(), bySource, [this, self](uint32_t units, float rate) {
        return manager_->GarbageToDamage(self, units, rate);
    });
    if (damage > 0) {
        manager_->ApplyDamage(self, static_cast<uint32_t>(std::min<int64_t>(damage, UINT32_MAX)),
                              kPlayerGarbageDamageKind, kPlayerNoDamageSource);
    }
    return taken;
}

template class AbilityPlayer<Gumo::Player::GumoPlayer>;
template class AbilityPlayer<Klotan::Player::KlotanPlayer>;

}  // namespace Ability::GameMode
