#include "src/game/mode/mode_parts.h"

#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::GameMode {

uint8_t TeamOf(const GameState::PlayerSetup* setup) {
    return setup ? static_cast<uint8_t>((setup->control >> 10) & 0xF) : 0;
}

uint8_t CharacterOf(const GameState::PlayerSetup* setup) { return setup ? setup->characterId : 255; }

const HandicapEntry* HandicapOf(const HandicapEntry (&table)[5], uint32_t handicap) {
    return &table[handicap < 5 ? handicap : 2];
}

void AddScoreAndChainParts(Player::GumoPlayerBase* player) {
    player->SetScore(new Score::Base(player));
    player->SetChainSimulate(new ChainSimulate::GumoChainSimulateBase(player));
    player->SetChainSeed(new ChainSeed::GumoChainSeedBase(player, nullptr));
}

void ApplyDropSetting(Field::GumoFieldBase* field, uint32_t setting) {
    if (field == nullptr) return;
    const bool garbage = setting == kKindOjama || setting == kKindHardOjama;
    field->SetOjamaKind(garbage ? setting : static_cast<uint32_t>(kKindOjama));
}

}  // namespace Gumo::GameMode
