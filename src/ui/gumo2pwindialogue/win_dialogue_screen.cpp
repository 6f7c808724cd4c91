#include "src/ui/gumo2pwindialogue/win_dialogue_screen.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kLayerNames[WinDialogueScreen::kLayerCount] = {
    "Charactor", "Messege", "Midasi", "Midasi_Star1", "Midasi_Star2", "winner",
};
constexpr const char* kCharacterCast = "chara";
constexpr const char* kPlayerIconCast = "ref_playericon";
constexpr int32_t kCharacters = 42;
constexpr const char* kStarCasts[] = {"Midasi_Star1_cast", "Midasi_Star2_cast", "Midasi_Star3_cast", "Midasi_Star4_cast"};
constexpr const char* kSecondStarSmoke[] = {"Star2_Smoke1", "Star2_Smoke2", "Star2_Smoke3", "Star2_Smoke4",
                                            "Midasi_Star2_cast"};

}  // namespace

WinDialogueScreen::WinDialogueScreen(rk::game::GameManager* game, int32_t character, std::string_view versusSuffix,
                                     uint8_t priority, bool story)
    : layout_(game, kProject, priority), character_(character >= 0 && character < kCharacters ? character : 0),
      story_(story) {
    std::snprintf(suffix_.data(), suffix_.size(), "%.*s", static_cast<int>(versusSuffix.size()), versusSuffix.data());
}

WinDialogueScreen::Readiness WinDialogueScreen::Prepare() {
    const ResultWindowLayout::Readiness readiness = layout_.Prepare();
    if (readiness == ResultWindowLayout::Readiness::kPending) return Readiness::kPending;
    if (!built_) {
        built_ = true;
        Build();
    }
    return readiness == ResultWindowLayout::Readiness::kReady ? Readiness::kReady : Readiness::kNone;
}

// Every layer hidden until the dialogue shows; the character's picture, name and words.
void WinDialogueScreen::Build() {
    if (layout_.GetSprite() == nullptr) return;
    for (uint32_t i = 0; i < kLayerCount; ++i) layers_[i] = layout_.MakeLayer(kLayerNames[i], static_cast<uint16_t>(i));
    for (const char* cast : kStarCasts) layers::SetCastVisible(layers_[kStars], cast, false);
    composition_ = layout_.GetComposition();
    if (layers_[kCharacter] != nullptr) layers_[kCharacter]->SetCastCropIndex(kCharacterCast, 0, character_);
    char key[32];
    std::snprintf(key, sizeof key, "result_message_%s", suffix_.data());
    SetCompositionTextKey(composition_, kLayerNames[kMessage], "sysf_mess", key);
    std::snprintf(key, sizeof key, "chara_name_%02d", character_);
    SetCompositionTextKey(composition_, kLayerNames[kMessage], "sysf_ChrName", key);
    layers::SetCastVisible(layers_[kWinner], kPlayerIconCast, false);
}

rk::game::GameObject* WinDialogueScreen::GetObject() const { return layout_.GetObject(); }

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
    if (story_) {
        layers::SetVisible(layers_[kWinner], false);
        return;
    }
    for (Layer storyOnly : {kTitle, kStars, kStarsBack}) layers::SetVisible(layers_[storyOnly], false);
}

void WinDialogueScreen::ShowStars(std::string_view pose, std::string_view animation, bool hideBackdrop, bool hideSmoke,
                                  uint8_t starsShown) {
    rk::ui::LayerController* stars = layers_[kStars];
    layers::ApplyPattern(stars, pose);
    if (!animation.empty()) layers::Play(stars, animation);
    if (hideBackdrop) layers::SetVisible(layers_[kStarsBack], false);
    if (hideSmoke) {
        for (const char* cast : kSecondStarSmoke) layers::SetCastVisible(stars, cast, false);
    }
    for (uint32_t k = 0; k < std::size(kStarCasts); ++k) layers::SetCastVisible(stars, kStarCasts[k], k < starsShown);
}

void WinDialogueScreen::Loop(const char* animation) {
    for (rk::ui::LayerController* layer : layers_) {
        if (layers::IsVisible(layer)) layers::Play(layer, animation);
    }
}

void WinDialogueScreen::Close() {
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, true);
    PlayAll("out");
    if (story_) {
        layers::SetVisible(layers_[kWinner], false);
    } else {
        for (Layer storyOnly : {kTitle, kStars}) layers::SetVisible(layers_[storyOnly], false);
    }
    layers::SetVisible(layers_[kStarsBack], false);
}

bool WinDialogueScreen::IsMotionEnded() const { return layers::IsEnded(layers_[story_ ? kTitle : kMessage]); }

}  // namespace app::ui
