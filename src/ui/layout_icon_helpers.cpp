#include "src/ui/layout_icon_helpers.h"

#include <cstdio>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/character_info.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/ui/layout_text_helpers.h"

namespace {

constexpr uint32_t kSeatCount = 4;
// The boss records carry no grade of their own: every boss shows the first grade's colours.
constexpr uint8_t kBossGrade = 0;
constexpr uint8_t kBossIconRaise = 2;

// The loaded texture of a part, or null; a probe, not counted as a missing name.
const rk::gfnd::ResTexture* FindPart(const char* part, uint8_t value) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    char name[32];
    std::snprintf(name, sizeof(name), "playericon_%s_%03u", part, static_cast<uint32_t>(value) + 1);
    return static_cast<const rk::gfnd::ResTexture*>(manager->GetResource(name, rk::gfnd::ResTexture::GetTypeInfo()));
}

void PutPart(OrvaniteScenePlayer* player, uint32_t index, const char* part, uint8_t value) {
    if (const rk::gfnd::ResTexture* texture = FindPart(part, value)) {
        (void)player->SetElementTexture(index, texture, kPlayerIconTextureList);
    }
}

}  // namespace

PlayerIconTriple GetPlayerIconOf(const GameState::PlayerSetup& setup) {
    return {setup.iconChara, setup.iconBg, setup.iconFrame};
}

void SetPlayerIconTexture(const PlayerIconTriple& icon, OrvaniteScenePlayer* player, uint32_t baseIndex) {
    if (player == nullptr) return;
    PutPart(player, baseIndex + kPlayerIconBackgroundSlot, "bg", icon.background);
    PutPart(player, baseIndex + kPlayerIconCharacterSlot, "chara", icon.character);
    PutPart(player, baseIndex + kPlayerIconFrameSlot, "frame", icon.frame);
}

void SetPlayerIconFromRecord(const GameState::PlayerSetup& setup, OrvaniteScenePlayer* player, uint32_t baseIndex) {
    SetPlayerIconTexture(GetPlayerIconOf(setup), player, baseIndex);
}

void SetPlayerIconForPlayer(uint32_t playerIndex, OrvaniteScenePlayer* player, uint32_t baseIndex) {
    if (playerIndex >= kSeatCount) return;
    SetPlayerIconFromRecord(GameState::Get().playerSetups[playerIndex], player, baseIndex);
}

PlayerIconTriple GetBossPlayerIcon(const GameState::PlayerSetup& bossSetup) {
    const CharacterInfo::PlayerIcon icon = CharacterInfo::GetCharacterProfileValue(bossSetup.characterId);
    const auto background = static_cast<uint8_t>(icon.pictureAndBackground >> 8);
    const auto raise = static_cast<uint8_t>(kBossGrade + kBossIconRaise);
    return {static_cast<uint8_t>(icon.pictureAndBackground & 0xFF), static_cast<uint8_t>(background + raise),
            static_cast<uint8_t>(icon.frame + raise)};
}

void SetPlayerIconForLocalOrBoss(uint32_t side, OrvaniteScenePlayer* player, uint32_t baseIndex) {
    if (side == kBossSide) {
        if (const GameState::PlayerSetup* boss = GetSpecialPlayerSetup()) {
            SetPlayerIconTexture(GetBossPlayerIcon(*boss), player, baseIndex);
        }
        return;
    }
    SetPlayerIconForPlayer(GetLocalPlayerIndex(), player, baseIndex);
}
