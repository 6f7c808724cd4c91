#include "src/overlay/error/network_indicator.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr const char* kSpriteName = "menuTag";
constexpr uint8_t kDrawPriority = 108;
constexpr uint32_t kRenderPriority = 2;
constexpr uint32_t kUpdatePriority = 2;
constexpr int32_t kObjectLayer = 3;
constexpr uint8_t kFirstPhase = 0x1;

const rk::game::GameObjectClass kIndicatorClass("NetworkIndicator", sizeof(NetworkIndicator), &NetworkIndicator::Create);

}  // namespace

rk::game::GameObject* NetworkIndicator::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) NetworkIndicator(allocator);
}

const rk::game::GameObjectClass* NetworkIndicator::GetStaticClass() { return &kIndicatorClass; }

NetworkIndicator::NetworkIndicator(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kFirstPhase);
}

void NetworkIndicator::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(kProject);
    if (project == nullptr) return;
    sprite_ = static_cast<rk::ui::GOCSprite*>(CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite_ == nullptr) return;
    AddComponent(sprite_);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = project;
    desc.name = kSpriteName;
    desc.drawPriority = kDrawPriority;
    desc.renderPriority = kRenderPriority;
    desc.updatePriority = kUpdatePriority;
    sprite_->Setup(desc);
    icon_ = menu_layers::MakeLayer(sprite_, kProject, kLayer, 0, false);
    composition_ = menu_layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

void NetworkIndicator::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    const bool ended = icon_ == nullptr || icon_->IsAnimationEnd();
    if (state_ == kEntering && ended) {
        if (icon_ != nullptr) (void)icon_->PlayAnimation("loop");
        state_ = kShown;
    } else if (state_ == kLeaving && ended) {
        if (icon_ != nullptr) icon_->SetVisible(false);
        state_ = kHidden;
    }
}

void NetworkIndicator::Show() {
    if (icon_ != nullptr) {
        icon_->SetVisible(true);
        (void)icon_->PlayAnimation("in");
    }
    state_ = kEntering;
}

void NetworkIndicator::Hide() {
    if (icon_ != nullptr) (void)icon_->PlayAnimation("out");
    state_ = kLeaving;
}

}  // namespace app::ui
