#include "src/overlay/gumo2p/sousai_cutin_texture_replacement.h"

#include <string_view>

#include "engine/ui/orvanite/project.h"
#include "src/graphic/layout/orvanite_scene_player.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kSeats = CharacterTextureReplacement::kSeats;
using PlaceholderNames = std::array<std::string_view, kSeats>;

constexpr PlaceholderNames kTwoPlayerCharacters = {"uiMIRVEK_dummy_sousai_2p_chr_img01",
                                                   "uiMIRVEK_dummy_sousai_2p_chr_img02", "", ""};
constexpr PlaceholderNames kFourPlayerCharacters = {
    "uiMIRVEK_dummy_sousai_4p_chr_img01", "uiMIRVEK_dummy_sousai_4p_chr_img02",
    "uiMIRVEK_dummy_sousai_4p_chr_img03", "uiMIRVEK_dummy_sousai_4p_chr_img04"};
constexpr PlaceholderNames kBackgrounds = {"uiMIRVEK_dummy_sousai_bg_img01", "uiMIRVEK_dummy_sousai_bg_img02",
                                           "uiMIRVEK_dummy_sousai_bg_img03", "uiMIRVEK_dummy_sousai_bg_img04"};
constexpr uint32_t kTwoPlayerLayoutCount = 2;
constexpr int32_t kAbsent = -1;

// The index of each seat's placeholder in the scene player's first texture list.
SeatPlaceholders FindPlaceholders(const OrvaniteScenePlayer* player, const PlaceholderNames& names) {
    SeatPlaceholders found;
    found.fill(kAbsent);
    const Orvanite::Project* project = player != nullptr ? player->GetProject() : nullptr;
    if (project == nullptr || project->GetTextureLists().empty()) return found;
    const Orvanite::TextureList& list = project->GetTextureLists().front();
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        if (names[seat].empty()) continue;
        for (uint32_t t = 0; t < list.GetCount(); ++t) {
            if (list.GetTextureName(t) == names[seat]) {
                found[seat] = static_cast<int32_t>(t);
                break;
            }
        }
    }
    return found;
}

// Player `player`'s texture over the placeholder of the seat it sits in.
void PutAtSeat(OrvaniteScenePlayer* scenePlayer, const SeatPlaceholders& placeholders, uint32_t seat,
               const rk::gfnd::ResTexture* texture) {
    if (scenePlayer == nullptr || texture == nullptr || seat >= kSeats || placeholders[seat] == kAbsent) return;
    scenePlayer->SetElementTexture(static_cast<uint32_t>(placeholders[seat]), texture, "");
}

const rk::gfnd::ResTexture* TextureOf(const PlayerTextures& textures, uint32_t player) {
    return player < textures.size() ? textures[player] : nullptr;
}

}  // namespace

SousaiCutinTextureReplacement::SousaiCutinTextureReplacement(const TextureReplacementEntry& entry)
    : CharacterTextureReplacement(entry),
      placeholders_(FindPlaceholders(entry.scenePlayer, GetLayoutPlayerCount() == kTwoPlayerLayoutCount
                                                            ? kTwoPlayerCharacters
                                                            : kFourPlayerCharacters)) {}

void SousaiCutinTextureReplacement::Replace(uint32_t player, const PlayerTextures& textures) {
    PutAtSeat(scenePlayer_, placeholders_, GetPlayerSeat(player), TextureOf(textures, player));
}

SousaiCutinBgTextureReplacement::SousaiCutinBgTextureReplacement(const TextureReplacementEntry& entry)
    : CharacterTextureReplacement(entry), placeholders_(FindPlaceholders(entry.scenePlayer, kBackgrounds)) {}

void SousaiCutinBgTextureReplacement::Replace(uint32_t player, const PlayerTextures& textures) {
    PutAtSeat(scenePlayer_, placeholders_, GetPlayerSeat(player), TextureOf(textures, player));
}

}  // namespace Gumo::P2P
