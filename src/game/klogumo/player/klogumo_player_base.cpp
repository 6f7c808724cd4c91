#include "src/game/klogumo/player/klogumo_player_base.h"

#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo/next/next_base.h"
#include "src/game/klogumo/player/chara_tables.h"

namespace KloGumo::Player {
namespace {
constexpr uint32_t kChainPowerScale = 32;
constexpr uint32_t kTutorialSetUp = 1;
}  // namespace

KloGumoPlayerBase::KloGumoPlayerBase(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character)
    : GumoPlayer(parent, playerIndex, teamArg, character) {}

void KloGumoPlayerBase::SetupFromMode() {
    const uint16_t* power = GetMixedChainPowerTable();
    for (uint32_t i = 0; i < kChainPowerCount; ++i) chainPower_[i] = power[i] * kChainPowerScale;
    if (auto* queue = dynamic_cast<Next::Base*>(next_)) {
        // Each character deals its own ring only when the rules ask for it.
        const bool ownRing = rules_.Has(Gumo::kRuleCharacterTables);
        queue->SetRing(ownRing ? GetCharaRuleRecord(character_) : GetDefaultRuleRecord());
    }
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->NotifyTutorialEvent(kTutorialSetUp, playerIndex_);
    if (!next_) return;
    const uint8_t saved = next_->GetColorCount();
    const Gumo::ColorBuf::Base* buffer = next_->GetColorBuf();
    next_->SetColorCount(buffer ? buffer->GetMinCount() : saved);
    next_->Reset();
    next_->SetColorCount(saved);
}

uint32_t KloGumoPlayerBase::GetOjamaRate() const {
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager) return ojamaRate_ == 0 ? 1 : ojamaRate_;
    const uint32_t players = manager->GetPlayerCount();
    // Asked for every attack: the seats are walked for the players left only where they count.
    const uint32_t alive = players == kAliveWeighedPlayerCount ? manager->CountAlivePlayers() : players;
    return PlayerCountOjamaRate(ojamaRate_, players, alive);
}

void KloGumoPlayerBase::UpdateOjamaRate() { ojamaRate_ = MarginOjamaRate(rules_.targetPoints, GetTimeLevel()); }

void KloGumoPlayerBase::PlayChainCue(uint32_t value) {
    GumoPlayer::PlayChainCue(value);
    chainCueTotal_ += value;
    // The marks are only ever set here, never cleared.
    if (chainCueTotal_ >= kFirstBigChainTotal) reached30_ = 1;
    if (chainCueTotal_ >= kSecondBigChainTotal) reached42_ = 1;
}

}  // namespace KloGumo::Player
