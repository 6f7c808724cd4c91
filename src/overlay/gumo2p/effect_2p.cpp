#include "src/overlay/gumo2p/effect_2p.h"

#include <iterator>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/chain_font_task.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/klotan_scene_displays.h"
#include "src/overlay/gumo2p/named_texture.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kChainFontTextureName = "rensa_font_d4444";
constexpr uint32_t kPlainVariant = 0;
constexpr uint32_t kSecondVariant = 4;
constexpr uint32_t kTaskChainVariants[5] = {0, 0, 1, 2, 3};

}  // namespace

void Effect2P::LoadChainFontTextures() {
    delete textures_[kChainFontTexture];
    textures_[kChainFontTexture] = LoadNamedTexture(owner_, kChainFontTextureName);
}

void Effect2P::StartChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t variant, uint8_t tag) {
    const cGumo2P* scene = cGumo2P::GetInstance();
    Field2PBase* field = scene != nullptr ? scene->GetField(player) : nullptr;
    Manager* manager = Manager::GetCurrent();
    Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, kRulesPlayerSelector) : nullptr;
    if (field == nullptr || rules == nullptr) return;
    const FieldDrawFrame& frame = field->GetInnerRect();
    const float x = cell.x * frame.cellSize.x * field->GetScale().x;
    const float y = cell.y * frame.cellSize.y * field->GetScale().y;
    ResTex* font = textures_[kChainFontTexture];
    // The task is a child of the rules player, so that it goes when the player goes.
    new ChainFontTask(rules, field, font, font, x, y, static_cast<uint8_t>(chain), variant, tag);
}

void Effect2P::RequestChainFont(uint8_t player, Vec2 position, uint32_t chain) {
    StartChainFont(player, position, chain, kPlainVariant, 0);
}

void Effect2P::RequestChainFont2(uint8_t player, Vec2 position, uint32_t chain) {
    StartChainFont(player, position, chain, kSecondVariant, 0);
}

void Effect2P::RequestTaskChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t kind, uint32_t tag) {
    if (kind >= std::size(kTaskChainVariants)) return;
    StartChainFont(player, position, chain, kTaskChainVariants[kind], static_cast<uint8_t>(tag));
}

KlotanSceneDisplays* Effect2P::KlotanDisplays() {
    const cGumo2P* scene = cGumo2P::GetInstance();
    return scene != nullptr ? scene->GetKlotanDisplays() : nullptr;
}

void Effect2P::RequestLineErase(uint8_t player, Vec2 position, uint32_t count, uint32_t /*flag*/) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestLineErase(player, position.y, count);
}

void Effect2P::RequestBlockDrop(uint8_t player, Vec2 position) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestBlockDrop(player, position);
}

void Effect2P::RequestHardDrop(uint8_t player, uint32_t value, uint32_t flag) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestHardDrop(player, value, flag);
}

void Effect2P::RequestPerfectClear(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestPerfectClear(player);
}

void Effect2P::RequestLevelUp(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestLevelUp(player);
}

void Effect2P::RequestKlotanFall(uint8_t player, uint16_t piece, Vec2 position, uint32_t /*a*/, uint32_t /*b*/) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestKlotanFall(player, piece, position);
}

Effect::Base::ClearDisplay* Effect2P::RequestBackToBack(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetBackToBack(player) : nullptr;
}

Effect::Base::ClearDisplay* Effect2P::RequestTSpin(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetSpin(player) : nullptr;
}

Effect::Base::ClearDisplay* Effect2P::RequestRen(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetRen(player) : nullptr;
}

}  // namespace Gumo::P2P
