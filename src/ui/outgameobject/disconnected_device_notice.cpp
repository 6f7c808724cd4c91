#include "src/ui/outgameobject/disconnected_device_notice.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace app::ui {
namespace {

constexpr const char* kNoticeName = "DisconnectedDeviceNotice";
constexpr const char* kNoticeTextCast = "sysf_command";
constexpr const char* kNoticeTextKey = "device_error";
constexpr uint8_t kNoticeDrawPriority = 111;
constexpr uint8_t kNoticeRenderPriority = 2;
constexpr uint8_t kNoticeUpdatePriority = 2;

const rk::game::GameObjectClass kNoticeClass(kNoticeName, sizeof(DisconnectedDeviceNotice),
                                             &DisconnectedDeviceNotice::Create);

}  // namespace

rk::game::GameObject* DisconnectedDeviceNotice::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) DisconnectedDeviceNotice(allocator);
}

const rk::game::GameObjectClass* DisconnectedDeviceNotice::GetStaticClass() { return &kNoticeClass; }

DisconnectedDeviceNotice::DisconnectedDeviceNotice(qel::fnd::IAllocator* allocator)
    : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    GetNameString().Set(allocator, kNoticeName, qel::ut::DynamicString::kWholeText);
}

void DisconnectedDeviceNotice::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(kProject);
    if (project == nullptr) return;
    auto* sprite = static_cast<rk::ui::GOCSprite*>(CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return;
    AddComponent(sprite);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = project;
    desc.name = kNoticeName;
    desc.drawPriority = kNoticeDrawPriority;
    desc.renderPriority = kNoticeRenderPriority;
    desc.updatePriority = kNoticeUpdatePriority;
    sprite->Setup(desc);
    banner_ = sprite->CreateLayerController(kProject, kLayer, 0);
    if (banner_ != nullptr) banner_->SetVisible(false);
    auto* composition =
        static_cast<rk::ui::GOCUIComposition*>(CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return;
    composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
    AddComponent(composition);
    composition->BuildElements(sprite->GetProject());
    composition->StartElements();
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(kNoticeTextCast))) text->SetText(kNoticeTextKey);
}

void DisconnectedDeviceNotice::OnRemovedFromGame(rk::game::GameManager* manager) {
    banner_ = nullptr;
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void DisconnectedDeviceNotice::Play(uint8_t loops) {
    ++shows_;
    if (banner_ == nullptr) return;
    banner_->SetVisible(true);
    banner_->ClearQueue();
    banner_->QueueAnimation("in");
    for (uint8_t i = 0; i < loops; ++i) banner_->QueueAnimation("loop");
    banner_->QueueAnimation("out");
    banner_->PlayQueue();
}

}  // namespace app::ui
