#include "src/ui/popup/dialog_parts.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/sound/sound_front_end.h"

namespace app::ui::dialog_parts {

void PlayCue(SoundCounts& counts, const char* cue) {
    const std::string_view name(cue);
    if (name == kCueCursor) ++counts.cursor;
    else if (name == kCueDecide) ++counts.decide;
    else if (name == kCueCancel) ++counts.cancel;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(cue);
}

void Play(rk::ui::LayerController* layer, std::string_view animation) {
    if (layer == nullptr) return;
    layer->ClearQueue();
    (void)layer->PlayAnimation(animation);
}

void SetVisible(rk::ui::LayerController* layer, bool visible) {
    if (layer != nullptr) layer->SetVisible(visible);
}

void SetCastVisible(rk::ui::LayerController* layer, const char* cast, bool visible) {
    if (layer != nullptr) (void)layer->SetCastVisible(cast, visible);
}

bool IsVisible(const rk::ui::LayerController* layer) { return layer != nullptr && layer->IsVisible(); }

bool IsEnded(const rk::ui::LayerController* layer) { return layer == nullptr || layer->IsAnimationEnd(); }

bool IsCurrent(const rk::ui::LayerController* layer, std::string_view animation) {
    return layer != nullptr && layer->IsCurrentAnimation(animation);
}

rk::ui::GOCUICollider* MakeCollider(rk::game::GameObject* owner) {
    rk::game::GameManager* manager = owner != nullptr ? owner->GetManager() : nullptr;
    if (manager == nullptr || manager->GetService(rk::ui::UICollisionWorld::GetStaticClass()) == nullptr) return nullptr;
    auto* collider = static_cast<rk::ui::GOCUICollider*>(owner->CreateComponent(rk::ui::GOCUICollider::GetStaticClass()));
    if (collider == nullptr) return nullptr;
    owner->AddComponent(collider);
    collider->SetEnabled(false);
    return collider;
}

bool AddCastShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* layer, const char* cast, uint32_t kind) {
    if (collider == nullptr || layer == nullptr) return false;
    Orvanite::Cast* found = layer->FindCastDeep(cast);
    if (found == nullptr) return false;
    rk::ui::UIShape* shape = collider->AddCastQuadShape(0, found);
    if (shape == nullptr) return false;
    shape->SetUserValue(reinterpret_cast<const void*>(static_cast<uintptr_t>(kind)));
    return true;
}

void SetColliderEnabled(rk::ui::GOCUICollider* collider, bool enabled) {
    if (collider != nullptr) collider->SetEnabled(enabled);
}

bool ReadPointerKind(const rk::fnd::Message& message, uint32_t* messageId, uint32_t* kind) {
    const uint32_t id = message.GetId();
    if (id != rk::ui::UIPointerMessage::kEntered && id != rk::ui::UIPointerMessage::kTapped) return false;
    const auto& pointer = static_cast<const rk::ui::UIPointerMessage&>(message);
    *messageId = id;
    *kind = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer.GetUserValue()));
    return true;
}

namespace {

rk::ui::UITextElement* FindText(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element) {
    if (composition == nullptr) return nullptr;
    rk::ui::UIElement* found = !group.empty() ? composition->FindElementIn(group, element) : nullptr;
    if (found == nullptr) found = composition->FindElement(element);
    return dynamic_cast<rk::ui::UITextElement*>(found);
}

}  // namespace

void SetText(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element, const char* key) {
    if (key == nullptr) return;
    if (rk::ui::UITextElement* text = FindText(composition, group, element)) text->SetText(key);
}

void SetLiteral(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element, std::string_view text) {
    if (rk::ui::UITextElement* found = FindText(composition, group, element)) found->SetLiteralText(text);
}

}  // namespace app::ui::dialog_parts
