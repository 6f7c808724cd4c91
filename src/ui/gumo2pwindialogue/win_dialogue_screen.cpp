#include "src/ui/gumo2pwindialogue/win_dialogue_screen.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kLayerNames[WinDialogueScreen::kLayerCount] = {
    "Charactor", "Messege", "Midasi", "Midasi_Star1", "Midasi_Star2", "winner",
};
constexpr const char* kCharacterCast = "chara";
constexpr const char* kPlayerIconCast = "ref_playericon";
constexpr int32_t kCharacters = 42;

}  // namespace

WinDialogueScreen::WinDialogueScreen(rk::game::GameManager* game, int32_t character, std::string_view versusSuffix,
                                     uint8_t priority) {
    if (game == nullptr) return;
    auto* object = new (game->GetAllocator()) rk::game::GameObject(game->GetAllocator());
    if (object == nullptr) return;
    game->AddGameObject(object);
    object_ = rk::game::GameObjectHandle(object);
    sprite_ = layers::MakeSprite(object, kProject, priority > kLowestPriority ? priority : kLowestPriority);
    if (sprite_ == nullptr) return;
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        layers_[i] = layers::MakeLayer(sprite_, kProject, kLayerNames[i], static_cast<uint16_t>(i), false);
    }
    layers::SetCastVisible(layers_[kStars], "Midasi_Star1_cast", false);
    layers::SetCastVisible(layers_[kStars], "Midasi_Star2_cast", false);
    layers::SetCastVisible(layers_[kStars], "Midasi_Star3_cast", false);
    composition_ = layers::MakeComposition(object, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    const int32_t shown = character >= 0 && character < kCharacters ? character : 0;
    if (layers_[kCharacter] != nullptr) layers_[kCharacter]->SetCastCropIndex(kCharacterCast, 0, shown);
    char key[32];
    std::snprintf(key, sizeof key, "result_message_%.*s", static_cast<int>(versusSuffix.size()), versusSuffix.data());
    SetCompositionTextKey(composition_, kLayerNames[kMessage], "sysf_mess", key);
    std::snprintf(key, sizeof key, "chara_name_%02d", shown);
    SetCompositionTextKey(composition_, kLayerNames[kMessage], "sysf_ChrName", key);
    layers::SetCastVisible(layers_[kWinner], kPlayerIconCast, false);
}

WinDialogueScreen::~WinDialogueScreen() {
    if (rk::game::GameObject* object = object_.Get()) object->Kill();
}

rk::game::GameObject* WinDialogueScreen::GetObject() const { return object_.Get(); }

void WinDialogueScreen::PlayAll(const char* animation) {
    for (rk::ui::LayerController* layer : layers_) layers::Play(layer, animation);
}

void WinDialogueScreen::Show(int32_t winner, uint32_t winnerPosition) {
    PlayAll("in");
    if (winner >= 0) {
        SetCompositionTextKey(composition_, kLayerNames[kWinner], "sysf_username",
                              MatchPlayerLabelKey(static_cast<uint32_t>(winner)));
        char pattern[16];
        std::snprintf(pattern, sizeof pattern, "PRM_%up", winnerPosition + 1);
        layers::ApplyPattern(layers_[kWinner], pattern);
        layers::SetCastVisible(layers_[kWinner], kPlayerIconCast, true);
    }
    for (Layer storyOnly : {kTitle, kStars, kStarsBack}) layers::SetVisible(layers_[storyOnly], false);
}

void WinDialogueScreen::Loop(const char* animation) {
    for (rk::ui::LayerController* layer : layers_) {
        if (layers::IsVisible(layer)) layers::Play(layer, animation);
    }
}

void WinDialogueScreen::Close() {
    PlayAll("out");
    for (Layer storyOnly : {kTitle, kStars, kStarsBack}) layers::SetVisible(layers_[storyOnly], false);
}

bool WinDialogueScreen::IsMotionEnded() const { return layers::IsEnded(layers_[kMessage]); }

}  // namespace app::ui
