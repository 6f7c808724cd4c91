#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"

class OrvaniteScenePlayer;

// A player's icon in a layout's player-icon texture list: the character picture, the
// background and the frame, each a texture "playericon_<part>_NNN" numbered from 1.
struct PlayerIconTriple {
    uint8_t character;
    uint8_t background;
    uint8_t frame;
};
static_assert(sizeof(PlayerIconTriple) == 3);

inline constexpr const char* kPlayerIconTextureList = "ui_cmn_parts_playericon";
// Where the parts sit in the list after the base index: background, character, frame.
inline constexpr uint32_t kPlayerIconBackgroundSlot = 0;
inline constexpr uint32_t kPlayerIconCharacterSlot = 8;
inline constexpr uint32_t kPlayerIconFrameSlot = 16;

// The icon a setup chose (kept there as character, frame, background).
[[nodiscard]] PlayerIconTriple GetPlayerIconOf(const GameState::PlayerSetup& setup);
// Puts the loaded part textures into the player's icon list at base + 0, 8 and 16; a part
// the image lacks leaves its entry as it was.
void SetPlayerIconTexture(const PlayerIconTriple& icon, OrvaniteScenePlayer* player, uint32_t baseIndex);
void SetPlayerIconFromRecord(const GameState::PlayerSetup& setup, OrvaniteScenePlayer* player, uint32_t baseIndex);
// The icon of the setup of a seat 0..3; nothing for another seat.
void SetPlayerIconForPlayer(uint32_t playerIndex, OrvaniteScenePlayer* player, uint32_t baseIndex);
// The boss's icon: the default icon of the boss setup's character with its background and
// frame raised past the players' ones.
[[nodiscard]] PlayerIconTriple GetBossPlayerIcon(const GameState::PlayerSetup& bossSetup);
// The boss's icon (from the boss battle's setup) on the boss side (1), the local player's on
// any other side.
void SetPlayerIconForLocalOrBoss(uint32_t side, OrvaniteScenePlayer* player, uint32_t baseIndex);
