#include "src/game/mode/ability/ability_player.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/ability/ability_ojama_gauge.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace Ability::GameMode {

namespace {

constexpr uint32_t kPlayerSenderSlots = 8;
constexpr uint8_t kPlayerGarbageDamageKind = 1;
constexpr uint8_t kPlayerNoDamageSource = 0xFF;
constexpr uint32_t kPlayerReserveOjamaTiming = 8;
// The margin-time tables of this rule set apply in the skill duel, not in the boss battle.
constexpr int32_t kPlayerSkillDuelKind = 5;
constexpr int32_t kPlayerBossBattleKind = 6;
// What the field tells its listeners when the boss battle ends for its player.
constexpr uint32_t kPlayerBossWonEvent = 1;
constexpr uint32_t kPlayerBossLostEvent = 2;
constexpr int32_t kPlayerBossEventValue = -1;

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

template <class PlayerClass>
void AbilityPlayer<PlayerClass>::SetOjamaGauge(uint32_t index, Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge) {
    PlayerClass::SetOjamaGauge(index, gauge);
    if (gauge) gauge->AddListener(this);
}

template <class PlayerClass>
void AbilityPlayer<PlayerClass>::OnGaugeChanged() {
    // Gauges refresh often; only garbage newly announced is a moment for the skill brain.
    const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = this->GetOjamaGauge(this->GetCurrentGaugeIndex());
    const uint32_t total = gauge ? gauge->GetTotal() : 0;
    if (thinkSkill_ && total > announcedTotal_) thinkSkill_->PushEvent(kPlayerReserveOjamaTiming);
    announcedTotal_ = total;
}

template <class PlayerClass>
void AbilityPlayer<PlayerClass>::UpdateOjamaRate() {
    PlayerClass::UpdateOjamaRate();
    if constexpr (std::is_base_of_v<Klotan::Player::KlotanPlayer, PlayerClass>) {
        const int32_t level = this->GetTimeLevel();
        // With only four-block players the four-block rules' own rate stands.
        if (Klotan::GameKind() != kPlayerSkillDuelKind || level < 0 || !Klotan::AnyGumoPlayer()) return;
        const auto base = static_cast<int32_t>(static_cast<int16_t>(this->rules_.klotanAttackFactor));
        const auto rate = static_cast<int32_t>(SkillMarginOjamaRate(marginTable_, level, false));
        this->ojamaRate_ = static_cast<uint16_t>(std::clamp(rate * base, 0, 0xFFFF));
    }
}

template <class PlayerClass>
bool AbilityPlayer<PlayerClass>::IsBossBattle() const {
    return Klotan::GameKind() == kPlayerBossBattleKind && Gumo::GameMode::AbilityMode::GetCurrent() != nullptr;
}

template <class PlayerClass>
void AbilityPlayer<PlayerClass>::StartWin() {
    PlayerClass::StartWin();
    if (const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent()) {
        this->reached30_ = mode->WasBehindByHalf(this->GetPlayerIndex()) ? 1 : 0;
        this->reached42_ = mode->WasBehindByFourFifths(this->GetPlayerIndex()) ? 1 : 0;
    }
}

template <class PlayerClass>
bool AbilityPlayer<PlayerClass>::IsFieldOver() const {
    if (!IsBossBattle()) return PlayerClass::IsFieldOver();
    const auto state = static_cast<int32_t>(Gumo::GameMode::AbilityMode::GetCurrent()->GetBossBattleState());
    return IsBossFieldOver(this->GetPlayerIndex(), state);
}

template <class PlayerClass>
void AbilityPlayer<PlayerClass>::StepField() {
    if (!IsBossBattle()) {
        PlayerClass::StepField();
        return;
    }
    Gumo::Field::GumoFieldBase* field = this->GetField();
    if (!field || !field->Step()) return;
    // A finished field waits while the battle is open: online, a knocked-out player revives.
    Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    if (!mode->IsBossBattleDecided() || bossEndDone_) return;
    bossEndDone_ = true;
    const uint8_t index = this->GetPlayerIndex();
    const bool won = IsBossBattleWinner(index, static_cast<int32_t>(mode->GetBossBattleState()));
    if (won) {
        StartWin();
    } else {
        this->OnFieldFinished();
        if (manager_) manager_->KnockOut(index);
    }
    field->NotifyEvent(won ? kPlayerBossWonEvent : kPlayerBossLostEvent, kPlayerBossEventValue);
}

template <class PlayerClass>
bool AbilityPlayer<PlayerClass>::IsFieldIdle() const {
    const Gumo::Main::Base* main = Gumo::Main::Base::GetCurrent();
    if (main && main->IsSkipPlay()) return true;
    if (GetGameState()->link == Gumo::kLinkReplayViewing) return this->IsFinished();
    return PlayerClass::IsFieldIdle();
}

template <class PlayerClass>
void AbilityPlayer<PlayerClass>::CheckIdleDisconnect() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager) return;
    if (stallWatch_.Step(manager->IsNetworkActive(), this->IsIdle())) manager->NotifyNetworkTimeout();
}

template class AbilityPlayer<Gumo::Player::GumoPlayer>;
template class AbilityPlayer<Klotan::Player::KlotanPlayer>;

}  // namespace Ability::GameMode
