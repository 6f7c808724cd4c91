#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/sprite/goc_sprite.h"

namespace rk::game {
class GameObject;
class GOCInput;
}  // namespace rk::game

namespace rk::ui {

// Taken from the UI manager's settings A and B when left at this value.
inline constexpr uint32_t kUseManagerSetting = 0xFFFFFFFFu;
// Eight action names (the UI manager's order) and one axis name.
inline constexpr size_t kUIInputNameCount = 9;
using UIInputNames = std::array<const char*, kUIInputNameCount>;

// The input component's set-up: enabled, player, then the receiver's priority and its
// action, axis and vector slot counts (zero counts make room for every bound name).
struct UIInputSettings {
    uint32_t enabled = 0;
    uint32_t player = kUseManagerSetting;
    uint32_t priority = kUseManagerSetting;
    uint32_t actionSlots = 0;
    uint32_t axisSlots = 0;
    uint32_t vectorSlots = 0;
};

// May change or extend the action and axis names before they are bound.
using UIInputBinder = std::function<void(std::vector<const char*>& actions, std::vector<const char*>& axes)>;

struct UIInputDesc {
    UIInputSettings settings;
    UIInputNames names{};
    const std::vector<const char*>* extraActions = nullptr;
    const std::vector<const char*>* extraAxes = nullptr;
};

// What turns a plain game object into a UI object.
struct UIObjectDesc {
    rk::game::GameObject* gameObject = nullptr;
    GOCSprite::SetupDesc sprite;
    bool setupInput = true;
    UIInputBinder inputBinder;
    UIInputSettings input;
    // Null entries take the UI manager's names.
    UIInputNames actionNames{};
};

// Makes, sets up and attaches an input component whose receiver binds the names: entry i of
// the action list is names[i], else the UI manager's action i; the axis list starts with
// names[8], else the manager's extra name. The binder sees both lists before they are bound.
// Null without the UI manager or the component.
rk::game::GOCInput* SetupUIInput(rk::game::GameObject* object, const UIInputSettings& settings, const UIInputNames& names,
                                 const UIInputBinder& binder);
// SetupUIInput with the description's extra names appended to the lists.
rk::game::GOCInput* SetupUIInputDefault(rk::game::GameObject* object, const UIInputDesc& desc);

// Input (when asked), the sprite, a collider when the game has a collision world, and the
// effect components when it has an effect manager; the manager's defaults fill what the
// description leaves unset. Returns the sprite, or null.
GOCSprite* SetupUIObject(const UIObjectDesc& desc);

// The effect components a layout's effect casts play through, for an object whose sprite is
// set up by other means: nothing when the object's game has no effect manager, or the object
// has them already.
void AttachLayoutEffects(rk::game::GameObject* object);

}  // namespace rk::ui
