#include "src/ui/outgameobject/ui_auto_save_check_dialog.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kClass("UIAutoSaveCheckDialog", sizeof(UIAutoSaveCheckDialog),
                                       &UIAutoSaveCheckDialog::Create);

}  // namespace

rk::game::GameObject* UIAutoSaveCheckDialog::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAutoSaveCheckDialog(allocator);
}

const rk::game::GameObjectClass* UIAutoSaveCheckDialog::GetStaticClass() { return &kClass; }

UIAutoSaveCheckDialog::UIAutoSaveCheckDialog(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kObjectLayer);
}

UIAutoSaveCheckDialog::~UIAutoSaveCheckDialog() = default;

void UIAutoSaveCheckDialog::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(kProject);
    if (project == nullptr) return;
    player_ = std::make_unique<OrvaniteScenePlayer>(this, project, kProject, false);
    player_->SetVisibleAll(false);
    player_->SetDrawPriority(kDrawPriority);
    SetSceneTextKeyByName(this, kTextCast, kTextKey);
}

rk::ui::LayerController* UIAutoSaveCheckDialog::Window() const {
    return player_ != nullptr ? player_->GetLayerController(kWindowLayer) : nullptr;
}

void UIAutoSaveCheckDialog::Play(const char* animation) { menu_layers::Play(Window(), animation); }

void UIAutoSaveCheckDialog::Open() {
    active_ = true;
    Play("in");
    menu_layers::SetVisible(Window(), true);
}

bool UIAutoSaveCheckDialog::IsWindowAnimationEnded() const { return menu_layers::IsEnded(Window()); }

void UIAutoSaveCheckDialog::Close() {
    menu_layers::SetVisible(Window(), false);
    active_ = false;
}

}  // namespace app::ui
