#include "engine/ui/manager/ui_object_setup.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/goc_input.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/goc_effect.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/effect/goc_ui_effect.h"
#include "engine/ui/manager/ui_manager.h"

namespace rk::ui {
namespace {

constexpr size_t kAxisName = kUIActionCount;

UIManager* FindManager(const rk::game::GameObject* object) {
    rk::game::GameManager* game = object != nullptr ? object->GetManager() : nullptr;
    return game != nullptr ? static_cast<UIManager*>(game->GetService(UIManager::GetStaticClass())) : nullptr;
}

uint32_t OrDefault(uint32_t value, uint32_t fallback) { return value != kUseManagerSetting ? value : fallback; }

// A layout's casts may ask for particle effects: with an effect system the object gets the
// component that plays effects and the one that plays them for its casts.
void AttachEffectComponents(rk::game::GameObject* object) {
    if (object->GetComponent(rk::eff::GOCEffect::GetStaticClass()) == nullptr) {
        auto* effect = static_cast<rk::eff::GOCEffect*>(object->CreateComponent(rk::eff::GOCEffect::GetStaticClass()));
        if (effect != nullptr) {
            effect->Setup(rk::eff::GOCEffect::Description{});
            object->AddComponent(effect);
        }
    }
    if (object->GetComponent(GOCUIEffect::GetStaticClass()) == nullptr) {
        if (rk::game::GOComponent* uiEffect = object->CreateComponent(GOCUIEffect::GetStaticClass())) {
            const GOCUIEffect::Description none{};
            uiEffect->Setup(&none);
            object->AddComponent(uiEffect);
        }
    }
}

}  // namespace

rk::game::GOCInput* SetupUIInput(rk::game::GameObject* object, const UIInputSettings& settings, const UIInputNames& names,
                                 const UIInputBinder& binder) {
    const UIManager* manager = FindManager(object);
    if (manager == nullptr) return nullptr;
    std::vector<const char*> actions(kUIActionCount);
    for (uint32_t i = 0; i < kUIActionCount; ++i) actions[i] = names[i] != nullptr ? names[i] : manager->GetActionName(i);
    std::vector<const char*> axes{names[kAxisName] != nullptr ? names[kAxisName] : manager->GetExtraActionName()};
    if (binder) binder(actions, axes);
    auto* input = static_cast<rk::game::GOCInput*>(object->CreateComponent(rk::game::GOCInput::GetStaticClass()));
    if (input == nullptr) return nullptr;
    rk::game::GOCInputSetup setup;
    setup.enabled = settings.enabled;
    setup.playerIndex = OrDefault(settings.player, manager->GetSettingA());
    setup.priority = OrDefault(settings.priority, manager->GetSettingB());
    setup.actionSlotCount = std::max<uint32_t>(settings.actionSlots, static_cast<uint32_t>(actions.size()));
    setup.axisSlotCount = std::max<uint32_t>(settings.axisSlots, static_cast<uint32_t>(axes.size()));
    setup.vectorSlotCount = settings.vectorSlots;
    input->Setup(setup);
    object->AddComponent(input);
    if (rk::game::InputReceiver* receiver = input->GetReceiver()) {
        for (size_t i = 0; i < actions.size(); ++i) {
            if (actions[i] != nullptr) receiver->BindAction(actions[i], static_cast<int32_t>(i));
        }
        for (size_t i = 0; i < axes.size(); ++i) {
            if (axes[i] != nullptr) receiver->BindAxis(axes[i], static_cast<int32_t>(i));
        }
    }
    return input;
}

rk::game::GOCInput* SetupUIInputDefault(rk::game::GameObject* object, const UIInputDesc& desc) {
    const UIInputBinder appendExtras = [&desc](std::vector<const char*>& actions, std::vector<const char*>& axes) {
        if (desc.extraActions != nullptr) actions.insert(actions.end(), desc.extraActions->begin(), desc.extraActions->end());
        if (desc.extraAxes != nullptr) axes.insert(axes.end(), desc.extraAxes->begin(), desc.extraAxes->end());
    };
    return SetupUIInput(object, desc.settings, desc.names, appendExtras);
}

GOCSprite* SetupUIObject(const UIObjectDesc& desc) {
    rk::game::GameObject* object = desc.gameObject;
    const UIManager* manager = FindManager(object);
    if (object == nullptr) return nullptr;
    if (desc.setupInput) {
        UIInputSettings settings = desc.input;
        // A UI object's receiver listens from the start.
        settings.enabled = 1;
        SetupUIInput(object, settings, desc.actionNames, desc.inputBinder);
    }
    auto* sprite = static_cast<GOCSprite*>(object->CreateComponent(GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return nullptr;
    object->AddComponent(sprite);
    GOCSprite::SetupDesc spriteDesc = desc.sprite;
    if (spriteDesc.renderGroup == kUseManagerSetting && manager != nullptr) spriteDesc.renderGroup = manager->GetRenderGroup();
    sprite->Setup(spriteDesc);
    rk::game::GameManager* game = object->GetManager();
    if (game != nullptr && game->GetService(UICollisionWorld::GetStaticClass()) != nullptr) {
        if (rk::game::GOComponent* collider = object->CreateComponent(GOCUICollider::GetStaticClass())) object->AddComponent(collider);
    }
    AttachLayoutEffects(object);
    return sprite;
}

void AttachLayoutEffects(rk::game::GameObject* object) {
    rk::game::GameManager* game = object != nullptr ? object->GetManager() : nullptr;
    if (game != nullptr && game->GetService(rk::eff::EffectManager::GetStaticClass()) != nullptr) AttachEffectComponents(object);
}

}  // namespace rk::ui
