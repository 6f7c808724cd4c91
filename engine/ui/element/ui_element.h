#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/ui/sprite/orvanite_handle.h"

namespace Orvanite {
class Cast;
class Layer;
}  // namespace Orvanite

namespace rk::fnd {
class Message;
}

namespace rk::game {
class GameObject;
class GOComponent;
}  // namespace rk::game

namespace rk::ui {

class CastQuadShape;
class GOCSprite;
class GOCUICollider;
class UIElement;
class UITextTarget;

// What an element tells its listeners (a group listens to its items).
struct UIElementEvent {
    uint32_t kind = 0;
    void* handler = nullptr;  // filled by the listener that took the event
    UIElement* element = nullptr;
    uint32_t subKind = 0;
};

class UIElementListener {
public:
    virtual void OnElementEvent(UIElementEvent& event) = 0;

protected:
    ~UIElementListener() = default;
};

// One cursor input as elements receive it: the cursor action (the UI manager's action
// numbers: 0 up, 1 down, 2 left, 3 right, 4 decide, ...) and the press flags.
struct UIElementInput {
    static constexpr uint32_t kActionUp = 0;
    static constexpr uint32_t kActionDown = 1;
    static constexpr uint32_t kActionLeft = 2;
    static constexpr uint32_t kActionRight = 3;
    static constexpr uint32_t kActionDecide = 4;
    static constexpr uint32_t kActionCancel = 5;
    static constexpr uint32_t kFlagPressed = 0x2;  // a fresh press; also allows wrapping
    static constexpr uint32_t kFlagRepeat = 0x10;  // the repeat of a held input
    uint32_t action = 0;
    uint32_t flags = 0;
    // The wheel's turn of a repeated input (0 for keys and buttons).
    float value = 0.0f;
    bool handled = false;
};

class UIElementVisitor {
public:
    virtual void Enter(UIElement& element) = 0;
    virtual void Leave(UIElement& element) = 0;

protected:
    ~UIElementVisitor() = default;
};

// A node of the tree of UI elements built from a layout's casts: bound to one cast and its
// layer, owned by a component of a game object, enabled or disabled (which shows or hides
// its cast), and touchable when its cast or layer holds a "btn_coli" cast.
class UIElement : public rk::fnd::ReferencedObject {
public:
    static constexpr std::string_view kHitCastName = "btn_coli";
    // Kinds of UIElementEvent.
    static constexpr uint32_t kEventState = 1;
    static constexpr uint32_t kEventText = 2;

    UIElement(qel::fnd::IAllocator* allocator, std::string_view name, rk::game::GOComponent* owner);
    // Named after the cast; a reference cast's element belongs to the layer it shows.
    UIElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);
    ~UIElement() override;
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;

    // Per-frame hooks.
    virtual void Update(float /*deltaTime*/) {}
    virtual void AdvanceClock(float /*deltaTime*/) {}
    virtual void Start() {}
    virtual void Stop() {}
    virtual void Select() {}
    virtual void Deselect() {}
    // Decided by input or a tap.
    virtual void Press() {}
    // True when the element handled the message.
    virtual bool OnMessage(rk::fnd::Message& /*message*/) { return false; }
    virtual void OnInput(UIElementInput& /*input*/) {}
    virtual void OnInputRepeat(UIElementInput& /*input*/) {}
    [[nodiscard]] virtual bool IsSelectable() const { return enabled_ && IsCastShown(); }
    [[nodiscard]] virtual bool IsReady() const { return true; }
    virtual void FireFirstDelegate();
    virtual void OnEnabledChanged();
    virtual void NotifyListeners(UIElementEvent& event);
    // Text elements answer with their text; the others with null.
    [[nodiscard]] virtual UITextTarget* AsTextTarget() { return nullptr; }

    void AddChild(UIElement* child);
    [[nodiscard]] UIElement* FindChild(std::string_view name) const;
    void AddListener(UIElementListener* listener);
    void RemoveListener(UIElementListener* listener);
    // Shows or hides the cast; OnEnabledChanged only when that changes what is shown.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    [[nodiscard]] bool IsCastShown() const;
    // Enter of the element, its children's visits in order, then Leave of the element.
    void Visit(UIElementVisitor& visitor);

    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] const std::string& GetTypeName() const { return typeName_; }
    // The cast and its layer while they exist. Built beside a sprite, an element reaches them
    // through handles, which lose them with the sprite's instance and find them again by
    // name after a reload; elsewhere it keeps them as given.
    [[nodiscard]] Orvanite::Cast* GetCast() const { return tracked_ ? castHandle_.Get() : cast_; }
    [[nodiscard]] Orvanite::Layer* GetLayer() const { return tracked_ ? layerHandle_.Get() : layer_; }
    [[nodiscard]] CastQuadShape* GetHitShape() const { return hitShape_; }
    [[nodiscard]] UIElement* GetParent() const { return parent_; }
    [[nodiscard]] const std::vector<UIElement*>& GetChildren() const { return children_; }
    // Direct children that could take the selection now (enabled, their cast shown).
    [[nodiscard]] int32_t CountActiveChildren() const;
    [[nodiscard]] rk::game::GOComponent* GetOwner() const { return owner_; }
    [[nodiscard]] GOCUICollider* GetCollider() const { return collider_; }
    [[nodiscard]] rk::game::GameObject* GetGameObject() const;
    // The sprite beside the owner on its game object, or null.
    [[nodiscard]] GOCSprite* GetSprite() const;

    std::function<void(UIElement&)> firstDelegate;
    std::function<void(UIElement&)> secondDelegate;

    // The type registry names every element it makes.
    void SetTypeName(std::string_view name) { typeName_ = name; }

private:
    void AddHitShape();

    rk::game::GOComponent* owner_;
    GOCUICollider* collider_ = nullptr;
    std::vector<UIElementListener*> listeners_;
    std::string name_;
    std::string typeName_;
    Orvanite::Layer* layer_ = nullptr;
    Orvanite::Cast* cast_ = nullptr;
    OrvaniteLayerHandle layerHandle_;
    OrvaniteCastHandle castHandle_;
    bool tracked_ = false;
    CastQuadShape* hitShape_ = nullptr;
    UIElement* parent_ = nullptr;
    std::vector<UIElement*> children_;
    bool enabled_ = true;
};

}  // namespace rk::ui
