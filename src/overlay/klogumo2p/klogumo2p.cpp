#include "src/overlay/klogumo2p/klogumo2p.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/klogumo2p/klogumo2p_effect.h"

namespace KloGumo::P2P {
namespace {
constexpr uint32_t kRulesPlayer = 2;
constexpr const char* kTwoPlayerNextMask = "next_mask_2p";
}  // namespace

cKloGumo2P::cKloGumo2P(TaskBase* parent, rk::game::GameManager* gameManager) : cGumo2P(parent, gameManager) {}

cKloGumo2P* cKloGumo2P::GetInstance() { return dynamic_cast<cKloGumo2P*>(cGumo2P::GetInstance()); }

Gumo::Effect::Base* cKloGumo2P::CreateEffectManager() { return new Effect2P(this); }

void cKloGumo2P::LoadNextMask() { SetTextureSlot(kSlotNextMask, kTwoPlayerNextMask); }

void cKloGumo2P::CreateField(uint32_t player, int32_t /*value*/) {
    if (player >= kMaxFields) return;
    Gumo::Manager* manager = GetManager();
    Gumo::Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, kRulesPlayer) : nullptr;
    if (rules == nullptr) {
        SetFieldReference(player, nullptr);
        return;
    }
    // The display is a child of the rules player, so that it goes when the player goes.
    const uint8_t seat = manager->GetDisplayPosition(player);
    SetFieldReference(player, CreateMixedField(rules, player, seat, HasFourFields()));
}

}  // namespace KloGumo::P2P
