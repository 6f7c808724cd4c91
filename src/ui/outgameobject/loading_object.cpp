#include "src/ui/outgameobject/loading_object.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kProject = "ui_loading";
constexpr const char* kLayer = "loading";

const rk::game::GameObjectClass kClass{"LoadingObject", sizeof(LoadingObject), &LoadingObject::Create};

}  // namespace

const rk::game::GameObjectClass* LoadingObject::GetStaticClass() { return &kClass; }

rk::game::GameObject* LoadingObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) LoadingObject(allocator);
}

LoadingObject::LoadingObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void LoadingObject::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    layer_ = layers::MakeLayer(sprite_, kProject, kLayer, 0, false);
    (void)layers::MakeComposition(this, sprite_);
    setUp_ = true;
    if (showAtOnce_) Show();
}

void LoadingObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (closing_ && layers::IsEnded(layer_)) HideNow();
}

void LoadingObject::Show() {
    if (!setUp_ || shown_) return;
    layers::SetVisible(layer_, true);
    layers::PlaySequence(layer_, "in", "loop");
    shown_ = true;
    closing_ = false;
}

void LoadingObject::Close() {
    if (!shown_ || closing_) return;
    layers::Play(layer_, "out");
    closing_ = true;
}

void LoadingObject::HideNow() {
    if (layer_ != nullptr && !layer_->IsAnimationEnd()) layer_->StopAnimation();
    layers::SetVisible(layer_, false);
    shown_ = false;
    closing_ = false;
}

bool LoadingObject::IsLooping() const {
    if (!shown_ || closing_) return false;
    return layer_ == nullptr || layers::IsCurrent(layer_, "loop");
}

}  // namespace app::ui
