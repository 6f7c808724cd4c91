#include "src/ui/abilityduel/ui_ability_duel_cutin.h"

#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/character_info.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kCutinScenes[UIAbilityDuelCutin::kSides] = {"ui_ability_cutin_l", "ui_ability_cutin_r"};
constexpr const char* kCutinLayerNames[UIAbilityDuelCutin::kLayers] = {"ability_cutin_bg", "ability_cutin_chara",
                                                                       "ability_cutin_mask", "ability_cutin_eff"};
// The mask layer keeps its own look; the others take the group colour.
constexpr uint32_t kCutinMaskLayer = 2;
constexpr uint32_t kCutinCharaLayer = 1;
constexpr const char* kCutinPictureCast = "chara";
constexpr const char* kCutinGroupPatterns[] = {"typ_red", "typ_green", "typ_blue", "typ_yellow", "typ_purple"};
constexpr const char* kCutinAnimIn = "in";

const rk::game::GameObjectClass kAbilityDuelCutinClass("UIAbilityDuelCutin", sizeof(UIAbilityDuelCutin),
                                                       &UIAbilityDuelCutin::Create);

}  // namespace

rk::game::GameObject* UIAbilityDuelCutin::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityDuelCutin(allocator);
}

const rk::game::GameObjectClass* UIAbilityDuelCutin::GetStaticClass() { return &kAbilityDuelCutinClass; }

UIAbilityDuelCutin::UIAbilityDuelCutin(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
}

void UIAbilityDuelCutin::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    uint16_t id = 0;
    for (uint32_t side = 0; side < kSides; ++side) {
        sprites_[side] = layers::MakeSprite(this, kProject, kDrawPriority);
        for (uint32_t layer = 0; layer < kLayers; ++layer) {
            layers_[side][layer] = layers::MakeLayer(sprites_[side], kCutinScenes[side], kCutinLayerNames[layer], id++, false);
        }
    }
    composition_ = layers::MakeComposition(this, sprites_[0]);
}

const char* UIAbilityDuelCutin::GroupPattern(uint32_t group) {
    return group < std::size(kCutinGroupPatterns) ? kCutinGroupPatterns[group] : kCutinGroupPatterns[0];
}

UIAbilityDuelCutin::Picture UIAbilityDuelCutin::SelectPicture(const Deck& deck, uint32_t slot) {
    uint8_t character = slot < kSlots ? deck.characters[slot] : kNoCharacter;
    if (character == kNoCharacter) character = deck.characters[0];
    if (character == kNoCharacter) return {};
    return {character, GroupPattern(CharacterInfo::GetCharacterGroup(character))};
}

void UIAbilityDuelCutin::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    if (notice.player >= kSides) return;
    // A boss skill shows the caster's first member.
    if (notice.id == Ability::GameMode::kNoticePlayBossAbilityAnim) PlaySkillCutin(notice.player, 0);
    if (notice.id == Ability::GameMode::kNoticeCutin) PlaySkillCutin(notice.player, static_cast<uint32_t>(notice.values[0]));
}

void UIAbilityDuelCutin::PlaySkillCutin(uint8_t player, uint32_t slot) {
    if (player >= kSides) return;
    const Picture picture = SelectPicture(decks_[player], slot);
    if (picture.character == kNoCharacter) return;
    const uint8_t side = sides_[player];
    shown_[side] = picture;
    ++plays_;
    std::array<rk::ui::LayerController*, kLayers>& sideLayers = layers_[side];
    if (rk::ui::LayerController* chara = sideLayers[kCutinCharaLayer]) {
        // The picture cast holds a crop per character id; an id past them leaves it as it is.
        if (Orvanite::Cast* cast = chara->FindCastDeep(kCutinPictureCast)) (void)cast->SetCropIndex(picture.character);
    }
    for (uint32_t layer = 0; layer < kLayers; ++layer) {
        if (layer != kCutinMaskLayer) layers::ApplyPattern(sideLayers[layer], picture.pattern);
    }
    for (rk::ui::LayerController* layer : sideLayers) {
        layers::SetVisible(layer, true);
        layers::Play(layer, kCutinAnimIn);
    }
}

}  // namespace app::ui
