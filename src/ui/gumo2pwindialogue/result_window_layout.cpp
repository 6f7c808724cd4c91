#include "src/ui/gumo2pwindialogue/result_window_layout.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

void SetTreeHidden(Orvanite::Cast* cast, bool hidden) {
    cast->SetHidden(hidden);
    for (Orvanite::Cast* child : cast->GetChildren()) SetTreeHidden(child, hidden);
}

}  // namespace

void SetCastTreeVisible(rk::ui::LayerController* layer, const char* cast, bool visible) {
    Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    if (found != nullptr) SetTreeHidden(found, !visible);
}

ResultWindowLayout::ResultWindowLayout(rk::game::GameManager* game, const char* project, uint8_t priority)
    : project_(project), priority_(priority > kLowestPriority ? priority : kLowestPriority) {
    if (game == nullptr || rk::ui::GetProjectResource(project) == nullptr) return;
    auto* object = new (game->GetAllocator()) rk::game::GameObject(game->GetAllocator());
    if (object == nullptr) return;
    game->AddGameObject(object);
    object_ = rk::game::GameObjectHandle(object);
}

ResultWindowLayout::~ResultWindowLayout() {
    if (rk::game::GameObject* object = object_.Get()) object->Kill();
}

rk::game::GameObject* ResultWindowLayout::GetObject() const { return object_.Get(); }

bool ResultWindowLayout::IsAdded() const {
    const rk::game::GameObject* object = object_.Get();
    return object == nullptr || object->IsAdded();
}

ResultWindowLayout::Readiness ResultWindowLayout::Prepare() {
    rk::game::GameObject* object = object_.Get();
    if (!tried_) {
        if (object == nullptr) return Readiness::kNone;
        if (!object->IsAdded()) return Readiness::kPending;
        tried_ = true;
        sprite_ = menu_layers::MakeSprite(object, project_, priority_);
        composition_ = menu_layers::MakeComposition(object, sprite_);
        if (composition_ != nullptr) composition_->StartElements();
    }
    return sprite_ != nullptr ? Readiness::kReady : Readiness::kNone;
}

rk::ui::LayerController* ResultWindowLayout::MakeLayer(const char* layer, uint16_t id) const {
    return menu_layers::MakeLayer(sprite_, project_, layer, id, false);
}

}  // namespace app::ui
