#include "src/overlay/gumo2p/character_texture_replacement.h"

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kTwoPlayerLayout = 2;
constexpr uint32_t kFourPlayerLayout = 4;

}  // namespace

void InitTextureReplacementEntry(TextureReplacementEntry* out, OrvaniteScenePlayer* scenePlayer, TaskBase* owner,
                                 const PlayerTextures* source) {
    if (out == nullptr) return;
    out->scenePlayer = scenePlayer;
    out->owner = owner;
    out->textures = source != nullptr ? *source : PlayerTextures{};
}

CharacterTextureReplacement::CharacterTextureReplacement(const TextureReplacementEntry& entry)
    : scenePlayer_(entry.scenePlayer), owner_(entry.owner), textures_(entry.textures) {}

void CharacterTextureReplacement::ApplyAll() {
    const uint32_t players = GetGameState()->playerCount;
    for (uint32_t p = 0; p < players; ++p) Replace(p, textures_);
}

uint32_t CharacterTextureReplacement::GetPlayerSeat(uint32_t player) const { return GetPlayerSeatInMatch(player); }

uint32_t GetLayoutPlayerCount() { return GetGameState()->playerCount < 3 ? kTwoPlayerLayout : kFourPlayerLayout; }

uint32_t GetPlayerSeatInMatch(uint32_t player) {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetDisplayPosition(player) : player;
}

}  // namespace Gumo::P2P
