#include "src/game/mode/ability/ability_field.h"

#include <algorithm>
#include <type_traits>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/mode/tutorial.h"
#include "src/game/state/game_state.h"

namespace Ability::GameMode {

namespace {

constexpr uint8_t kAllClearVoiceChainBelow = 3;
constexpr uint32_t kAllClearVoice = 13;
constexpr uint32_t kAllClearCue = 18;
constexpr int32_t kAllSources = -1;
constexpr uint32_t kAbilityTutorialChainStart = 5;
constexpr uint32_t kAbilityTutorialChainEnd = 6;

}  // namespace

template <class FieldClass>
AbilityField<FieldClass>::AbilityField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height,
                                       AbilityFieldHost* host)
    : FieldClass(player, width, height), host_(host) {
    const GameState::MatchSettings* settings = GetGameState();
    gameKind_ = settings ? static_cast<uint32_t>(settings->gameKind) : 0;
}

template <class FieldClass>
bool AbilityField<FieldClass>::IsBossSide() const {
    return gameKind_ == kAbilityBossGameKind && this->PlayerIndex() == 1;
}

template <class FieldClass>
void AbilityField<FieldClass>::RestartThink() {
    Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    if (!player || !player->HasThink() || !player->GetThink()) return;
    player->GetThink()->ResetCounters();
    player->GetThink()->Update(0);
}

template <class FieldClass>
bool AbilityField<FieldClass>::Step() {
    if (const Gumo::Player::GumoPlayerBase* player = this->GetPlayer()) UpdateAbility(player->GetFrameCount());
    return FieldClass::Step();
}

template <class FieldClass>
void AbilityField<FieldClass>::Lose() {
    const uint8_t index = this->PlayerIndex();
    if (host_ && host_->IsAlive(index)) {
        // A player with HP left pays a share of its maximum HP and plays on from a fresh entry.
        topOutCount_ = std::min(topOutCount_ + 1, kAbilityTopOutCountMax);
        this->lastChain_ = 0;
        this->StartEntry();
        // A four-block field that blocked out would read as topped out again at once.
        if constexpr (std::is_base_of_v<Klotan::Field::KlotanFieldClassic, FieldClass>) this->ClearBlockOut();
        host_->ApplyDamageRatio(index, host_->GetDeathPenaltyRate(index, penaltyCount_, IsBossSide()));
        ++penaltyCount_;
        Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
        if (player) {
            if (Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(player->GetCurrentGaugeIndex())) {
                gauge->ClearAll();
                gauge->RefreshTotal(kAllSources, 0);
            }
        }
        host_->PlayTopOutSound(index);
        RestartThink();
        return;
    }
    if (gameKind_ == kAbilityBossGameKind && host_ && !host_->IsBossBattleDecided()) this->StartEntry();
    FieldClass::Lose();
}

template <class FieldClass>
bool AbilityField<FieldClass>::IsToppedOut() const {
    if (host_) {
        host_->TrackHpDeficit();
        if (host_->GetHp(this->PlayerIndex()) <= 0) return true;
    }
    return FieldClass::IsToppedOut();
}

template <class FieldClass>
bool AbilityField<FieldClass>::DropChainSeed() {
    if (pendingSeed_ > 0) {
        Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
        Gumo::ChainSeed::ISeed* seed = player ? player->GetChainSeed() : nullptr;
        if (seed && !dropSuppressed_) seed->SelectSeed(static_cast<uint8_t>(pendingSeed_), -1);
        pendingSeed_ = 0;
    }
    return FieldClass::DropChainSeed();
}

template <class FieldClass>
void AbilityField<FieldClass>::AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t value) {
    if (gameKind_ == kAbilityBossGameKind && bossWait_) return;
    FieldClass::AddChainEffect(record, value);
}

template <class FieldClass>
void AbilityField<FieldClass>::TurnEnd() {
    FieldClass::TurnEnd();
    if (host_) host_->OnTurnEnd(this->PlayerIndex());
}

template <class FieldClass>
void AbilityField<FieldClass>::NotifyChainStartTutorial() {
    Gumo::PassEventToTutorial(kAbilityTutorialChainStart, this->PlayerIndex());
}

template <class FieldClass>
void AbilityField<FieldClass>::NotifyChainEndTutorial() {
    Gumo::PassEventToTutorial(kAbilityTutorialChainEnd, this->PlayerIndex());
}

template <class FieldClass>
void AbilityField<FieldClass>::OnAllClear() {
    this->PlayCue(kAllClearCue);
    Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    if (this->lastChain_ < kAllClearVoiceChainBelow && mode) mode->PlayVoice(this->PlayerIndex(), kAllClearVoice, 0, 1);
    if (Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent()) {
        effect->RequestAllClearFontClassic(this->PlayerIndex());
    }
    Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    Gumo::Score::IBase* score = player ? player->GetScore() : nullptr;
    if (score && host_) {
        score->AddScore(host_->GetAllClearBonus(this->lastChain_), true);
        score->BuildTotalDigits();
    }
    ++this->allClears_;
    this->LogAllClearAction();
}

template <class FieldClass>
void AbilityField<FieldClass>::UpdateAbility(uint32_t frame) {
    if (host_) host_->Update(this->PlayerIndex(), frame);
}

template class AbilityField<Gumo::Field::GumoFieldClassic>;
template class AbilityField<Klotan::Field::KlotanFieldClassic>;

}  // namespace Ability::GameMode
