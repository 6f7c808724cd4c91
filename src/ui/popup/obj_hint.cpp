#include "src/ui/popup/obj_hint.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/sound/sound_front_end.h"

namespace app::ui {
namespace {

constexpr const char* kHintProject = "ui_hint";
constexpr const char* kHintWindowLayer = "window_hint";
constexpr uint16_t kHintWindowId = 0;
constexpr uint16_t kHintButtonId = 1;
constexpr uint32_t kHintButtonPriority = 0;

const rk::game::GameObjectClass kHintClass("ObjHint", sizeof(ObjHint), &ObjHint::Create);

void SetTextKey(rk::ui::GOCUIComposition* composition, const char* element, const char* key) {
    auto* text = composition != nullptr ? dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(element)) : nullptr;
    if (text != nullptr) text->SetText(key);
}

}  // namespace

rk::game::GameObject* ObjHint::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjHint(allocator); }

const rk::game::GameObjectClass* ObjHint::GetStaticClass() { return &kHintClass; }

ObjHint::ObjHint(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    GetNameString().Assign("ObjHint");
    SetLayer(kLayer);
}

bool ObjHint::SetHintParams(const HintParams& params) {
    if (params.hintIndex >= kHintCount) return false;
    colorIndex_ = params.colorIndex;
    hintIndex_ = params.hintIndex;
    return true;
}

void ObjHint::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (project_ == nullptr) project_ = rk::ui::GetProjectResource(kHintProject);
    if (project_ == nullptr) return;
    sprite_ = static_cast<rk::ui::GOCSprite*>(CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite_ == nullptr) return;
    AddComponent(sprite_);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = project_;
    desc.drawPriority = 106;
    sprite_->Setup(desc);
    window_ = sprite_->CreateLayerController(kHintProject, kHintWindowLayer, kHintWindowId);
    if (window_ != nullptr) {
        window_->ClearQueue();
        window_->QueueAnimation("in");
        window_->QueueAnimation("loop");
        window_->PlayQueue();
        okButton_ = window_->GetRefCastLayer("ref_ok_button", kHintButtonId);
        char color[16];
        std::snprintf(color, sizeof(color), "color_%u", colorIndex_);
        (void)window_->ApplyAnimationAtFrame(color, 0.0f);
        if (okButton_ != nullptr) (void)okButton_->ApplyAnimationAtFrame(color, 0.0f);
    }
    auto* composition = static_cast<rk::ui::GOCUIComposition*>(CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition != nullptr) {
        composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
        AddComponent(composition);
        composition->BuildElements(sprite_->GetProject());
        composition->StartElements();
        if (hintIndex_ < kHintCount) {
            char header[32];
            char message[32];
            std::snprintf(header, sizeof(header), "arcade_hint_mode%02u", hintIndex_);
            std::snprintf(message, sizeof(message), "arcade_hint_note%02u", hintIndex_);
            SetTextKey(composition, "sysf_tut_header", header);
            SetTextKey(composition, "sysf_tut_mess", message);
        }
    }
    if (manager != nullptr && manager->GetService(rk::ui::UICollisionWorld::GetStaticClass()) != nullptr && okButton_ != nullptr) {
        auto* collider = static_cast<rk::ui::GOCUICollider*>(CreateComponent(rk::ui::GOCUICollider::GetStaticClass()));
        if (collider != nullptr) {
            AddComponent(collider);
            if (Orvanite::Cast* cast = okButton_->FindCastDeep("img_button")) {
                if (rk::ui::UIShape* shape = collider->AddCastQuadShape(kHintButtonPriority, cast)) shape->SetUserValue(nullptr);
            }
        }
    }
}

bool ObjHint::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == rk::ui::UIPointerMessage::kTapped) {
        PressOk();
        return true;
    }
    if (message.GetId() == rk::ui::UIPointerMessage::kEntered) return true;
    return rk::game::GameObject::DispatchMessage(message);
}

void ObjHint::PressOk() {
    if (pressed_) return;
    pressed_ = true;
    // A window without its button has nothing to play: it goes at once rather than stay
    // over a screen that waits for it to go.
    if (okButton_ == nullptr) {
        Kill();
        return;
    }
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName("se_sys02_decide");
    const bool pressing = okButton_->PlayAnimationWithCallback("press", [this](rk::ui::LayerController*, const char*) {
        if (window_ == nullptr || !window_->PlayAnimationWithCallback("out", [this](rk::ui::LayerController*, const char*) { Kill(); })) {
            Kill();
        }
    });
    if (!pressing) Kill();
}

}  // namespace app::ui
