#include "src/ui/mainmenu/menu_layers.h"

#include <cstdint>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/goc_input.h"
#include "engine/framework/game/input_manager.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/sound/sound_front_end.h"

namespace app::ui {

uint32_t PlayMenuCue(MenuSoundCounts& counts, const char* cue) {
    const std::string_view name(cue);
    if (name == kCueCursor) ++counts.cursor;
    else if (name == kCueDecide) ++counts.decide;
    else if (name == kCueCancel) ++counts.cancel;
    else if (name == kCueRefuse) ++counts.refuse;
    else if (name == kCueStart) ++counts.start;
    else if (name == kCueChime) ++counts.chime;
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    static_assert(kNoMenuCue == Sound::kNone);
    counts.lastSerial = sound != nullptr ? sound->PlaySeByName(cue) : kNoMenuCue;
    return sound != nullptr ? counts.lastSerial : 0;
}

void StopScreenSounds(const MenuSoundCounts& counts) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    sound->StopAllSeExcept(counts.lastSerial);
    sound->StopAllVoices();
}

bool ReadPointerShape(const rk::fnd::Message& message, uint32_t* shape) {
    const uint32_t id = message.GetId();
    if (id != rk::ui::UIPointerMessage::kEntered && id != rk::ui::UIPointerMessage::kTapped) return false;
    const auto& pointer = static_cast<const rk::ui::UIPointerMessage&>(message);
    *shape = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer.GetUserValue()));
    return true;
}

namespace menu_layers {

rk::ui::GOCSprite* MakeSprite(rk::game::GameObject* owner, const char* project, uint8_t drawPriority) {
    return MakeSpriteOf(owner, rk::ui::GetProjectResource(project), drawPriority);
}

rk::ui::GOCSprite* MakeSpriteOf(rk::game::GameObject* owner, rk::ui::ResOrvaniteProject* resource,
                                uint8_t drawPriority) {
    if (owner == nullptr || resource == nullptr) return nullptr;
    auto* sprite = static_cast<rk::ui::GOCSprite*>(owner->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return nullptr;
    owner->AddComponent(sprite);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = resource;
    desc.drawPriority = drawPriority;
    sprite->Setup(desc);
    return sprite;
}

rk::ui::LayerController* MakeLayer(rk::ui::GOCSprite* sprite, const char* scene, const char* layer, uint16_t id,
                                   bool visible) {
    Orvanite::Project* project = sprite != nullptr ? sprite->GetProject() : nullptr;
    if (project == nullptr) return nullptr;
    for (const auto& candidate : project->GetScenes()) {
        if (scene != nullptr && candidate->GetName() != scene) continue;
        if (candidate->FindLayer(layer) == nullptr) continue;
        rk::ui::LayerController* controller = sprite->CreateLayerController(candidate->GetName(), layer, id);
        if (controller != nullptr) controller->SetVisible(visible);
        return controller;
    }
    return nullptr;
}

rk::ui::LayerController* MakeRefCastLayer(rk::ui::GOCSprite* /*sprite*/, rk::ui::LayerController* parent,
                                          const char* castName, uint16_t id) {
    if (parent == nullptr) return nullptr;
    rk::ui::LayerController* shown = parent->GetRefCastLayer(castName, id);
    if (shown != nullptr) shown->SetVisible(true);
    return shown;
}

rk::ui::GOCUIComposition* MakeComposition(rk::game::GameObject* owner, rk::ui::GOCSprite* sprite) {
    if (owner == nullptr || sprite == nullptr) return nullptr;
    auto* composition =
        static_cast<rk::ui::GOCUIComposition*>(owner->CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return nullptr;
    composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
    owner->AddComponent(composition);
    composition->BuildElements(sprite->GetProject());
    return composition;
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

bool AddCastShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* layer, const char* cast, uint32_t id) {
    if (collider == nullptr || layer == nullptr) return false;
    Orvanite::Cast* found = layer->FindCastDeep(cast);
    if (found == nullptr) return false;
    rk::ui::UIShape* shape = collider->AddCastQuadShape(0, found);
    if (shape == nullptr) return false;
    shape->SetUserValue(reinterpret_cast<const void*>(static_cast<uintptr_t>(id)));
    return true;
}

void SetColliderEnabled(rk::ui::GOCUICollider* collider, bool enabled) {
    if (collider != nullptr) collider->SetEnabled(enabled);
}

rk::game::GOCInput* MakeInput(rk::game::GameObject* owner, const char* const* names, uint32_t count, bool enabled) {
    if (owner == nullptr) return nullptr;
    auto* input = static_cast<rk::game::GOCInput*>(owner->CreateComponent(rk::game::GOCInput::GetStaticClass()));
    if (input == nullptr) return nullptr;
    rk::game::GOCInputSetup setup;
    setup.actionSlotCount = count;
    input->Setup(setup);
    owner->AddComponent(input);
    if (rk::game::InputReceiver* receiver = input->GetReceiver()) {
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (names[slot] != nullptr) (void)receiver->BindAction(names[slot], static_cast<int32_t>(slot));
        }
        receiver->SetEnabled(enabled);
    }
    return input;
}

void SetInputEnabled(rk::game::GOCInput* input, bool enabled) {
    rk::game::InputReceiver* receiver = input != nullptr ? input->GetReceiver() : nullptr;
    if (receiver != nullptr) receiver->SetEnabled(enabled);
}

uint32_t PressedSlots(const rk::game::GOCInput* input) {
    const rk::game::InputReceiver* receiver = input != nullptr ? input->GetReceiver() : nullptr;
    if (receiver == nullptr) return 0;
    uint32_t bits = 0;
    for (int32_t slot = 0; slot < 32; ++slot) {
        if ((receiver->GetActionValue(slot) & rk::game::kActionPressed) != 0) bits |= 1u << slot;
    }
    return bits;
}

void SetText(rk::ui::GOCUIComposition* composition, const char* element, const char* key) {
    if (composition == nullptr || key == nullptr) return;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(element))) text->SetText(key);
}

void SetTextIn(rk::ui::GOCUIComposition* composition, const char* group, const char* element, const char* key) {
    if (composition == nullptr || key == nullptr) return;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition->FindElementIn(group, element))) text->SetText(key);
}

namespace {

rk::ui::UITextElement* FindTextPreferIn(rk::ui::GOCUIComposition* composition, std::string_view group,
                                        const char* element) {
    if (composition == nullptr) return nullptr;
    rk::ui::UIElement* found = !group.empty() ? composition->FindElementIn(group, element) : nullptr;
    if (found == nullptr) found = composition->FindElement(element);
    return dynamic_cast<rk::ui::UITextElement*>(found);
}

}  // namespace

void SetTextPreferIn(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element,
                     const char* key) {
    if (key == nullptr) return;
    if (rk::ui::UITextElement* text = FindTextPreferIn(composition, group, element)) text->SetText(key);
}

void SetLiteralPreferIn(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element,
                        std::string_view text) {
    if (rk::ui::UITextElement* found = FindTextPreferIn(composition, group, element)) found->SetLiteralText(text);
}

void Play(rk::ui::LayerController* layer, std::string_view animation) {
    if (layer == nullptr) return;
    layer->ClearQueue();
    (void)layer->PlayAnimation(animation);
}

void PlaySequence(rk::ui::LayerController* layer, std::string_view first, std::string_view second) {
    if (layer == nullptr) return;
    layer->ClearQueue();
    layer->QueueAnimation(first);
    layer->QueueAnimation(second);
    layer->PlayQueue();
}

void ApplyPattern(rk::ui::LayerController* layer, std::string_view pattern) {
    if (layer != nullptr) (void)layer->ApplyAnimationAtIntFrame(pattern, 0);
}

void SetVisible(rk::ui::LayerController* layer, bool visible) {
    if (layer != nullptr) layer->SetVisible(visible);
}

void SetCastVisible(rk::ui::LayerController* layer, const char* cast, bool visible) {
    Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    if (found != nullptr) found->SetHidden(!visible);
}

bool IsVisible(const rk::ui::LayerController* layer) { return layer != nullptr && layer->IsVisible(); }

bool IsEnded(const rk::ui::LayerController* layer) { return layer == nullptr || layer->IsAnimationEnd(); }

bool IsCurrent(const rk::ui::LayerController* layer, std::string_view animation) {
    return layer != nullptr && layer->IsCurrentAnimation(animation);
}

}  // namespace menu_layers
}  // namespace app::ui
