#pragma once
#include <functional>

#include "engine/ui/element/ui_button_animator.h"
#include "engine/ui/element/ui_element.h"

namespace rk::ui {

class ButtonSequenceMessenger;
class GOCSprite;
class LayerController;

// The element of a "btn_" cast: it appears, disappears, highlights while selected and plays
// its press when decided, through the animations its layer has for those states, and tells
// its delegates when it gains or loses focus and when it was pressed. Its animator's sequences
// come back to it as messages through its game object (a ButtonSequenceMessenger), so a
// button reacts only while an object's composition hands it the object's messages.
class UIButtonElement final : public UIElement {
public:
    static constexpr std::string_view kTypeName = "UIButtonElement";
    static constexpr std::string_view kPrefix = "btn_";

    UIButtonElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);
    ~UIButtonElement() override;

    void Update(float deltaTime) override;
    void Start() override;
    void Stop() override;
    void Select() override;
    void Deselect() override;
    void Press() override;
    bool OnMessage(rk::fnd::Message& message) override;
    void OnInput(UIElementInput& input) override;
    [[nodiscard]] bool IsReady() const override;
    void FireFirstDelegate() override;

    [[nodiscard]] UIButtonAnimator* GetAnimator() const { return animator_; }
    [[nodiscard]] LayerController* GetController() const { return controller_; }

    std::function<void(UIElement&)> onFocusGained;
    std::function<void(UIElement&)> onFocusLost;
    std::function<void(UIElement&)> onPressed;
    std::function<void(UIElement&)> onPressSettled;

private:
    void OnSequenceStarted(uint32_t sequence);

    UIButtonAnimator* animator_ = nullptr;
    ButtonSequenceMessenger* messenger_ = nullptr;
    LayerController* controller_ = nullptr;
};

}  // namespace rk::ui
