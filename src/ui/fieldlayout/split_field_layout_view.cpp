#include "src/ui/fieldlayout/split_field_layout_view.h"

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::fieldlayout {

SplitFieldLayoutView::~SplitFieldLayoutView() {
    if (rk::game::GameObject* object = object_.Get()) object->Kill();
}

bool SplitFieldLayoutView::MakePlateSprite(uint32_t sprite, rk::game::GameManager* game, const char* project,
                                           const char* scene, uint8_t priority) {
    if (game == nullptr) {
        rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
        game = application != nullptr ? application->GetGameManager() : nullptr;
    }
    if (game == nullptr || sprite >= SpriteFieldLayoutView::kMaxSprites || rk::ui::GetProjectResource(project) == nullptr) {
        return false;
    }
    auto* object = new (game->GetAllocator()) rk::game::GameObject(game->GetAllocator());
    if (object == nullptr) return false;
    game->AddGameObject(object);
    object_ = rk::game::GameObjectHandle(object);
    project_ = project;
    scene_ = scene;
    priority_ = priority;
    plateIndex_ = sprite;
    return true;
}

void SplitFieldLayoutView::AddPlateLayer(uint32_t id, const char* layer) {
    if (plateLayerCount_ < kMaxPlateLayers) plateLayers_[plateLayerCount_++] = {id, layer};
}

bool SplitFieldLayoutView::IsPlateReady() {
    if (plateIndex_ == kNoSprite || plateTried_) return true;
    rk::game::GameObject* object = object_.Get();
    if (object != nullptr && !object->IsAdded()) return false;
    plateTried_ = true;
    if (object != nullptr) BuildPlate();
    return true;
}

// The sprite with its layers, then the text elements of the plate scene.
void SplitFieldLayoutView::BuildPlate() {
    rk::game::GameObject* object = object_.Get();
    plate_ = menu_layers::MakeSprite(object, project_, priority_);
    if (plate_ == nullptr) return;
    plates_.SetSprite(plateIndex_, plate_);
    for (uint32_t i = 0; i < plateLayerCount_; ++i) {
        const PlateLayer& layer = plateLayers_[i];
        static_cast<void>(menu_layers::MakeLayer(plate_, scene_, layer.name, static_cast<uint16_t>(layer.id), true));
    }
    auto* composition =
        static_cast<rk::ui::GOCUIComposition*>(object->CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return;
    composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
    object->AddComponent(composition);
    composition->BuildSceneElements(plate_->GetProject(), scene_);
    composition->StartElements();
    composition_ = composition;
}

void SplitFieldLayoutView::SetPlateTextKey(std::string_view group, std::string_view name, std::string_view key) {
    SetCompositionTextKey(composition_, group, name, key);
}

}  // namespace app::ui::fieldlayout
