#include "src/ui/fieldlayout/split_field_layout_view.h"

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/menu_layers.h"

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
    plate_ = menu_layers::MakeSprite(object, project, priority);
    if (plate_ == nullptr) {
        object->Kill();
        object_ = rk::game::GameObjectHandle();
        return false;
    }
    scene_ = scene;
    plateIndex_ = sprite;
    plates_.SetSprite(sprite, plate_);
    return true;
}

bool SplitFieldLayoutView::AddPlateLayer(uint32_t id, const char* layer) {
    return menu_layers::MakeLayer(plate_, scene_, layer, static_cast<uint16_t>(id), true) != nullptr;
}

void SplitFieldLayoutView::BuildTexts() {
    rk::game::GameObject* object = object_.Get();
    if (object == nullptr || plate_ == nullptr) return;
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
