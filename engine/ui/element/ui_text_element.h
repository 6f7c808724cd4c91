#pragma once
#include <memory>

#include "engine/ui/element/ui_element.h"
#include "engine/ui/element/ui_text_accessor.h"
#include "engine/ui/text/text_object.h"

namespace rk::ui {

// The element of a "sysf_" text cast: a text object on the cast, shown while the element is
// started. Never selectable.
class UITextElement final : public UIElement, public UITextTarget {
public:
    static constexpr std::string_view kTypeName = "UITextElement";
    static constexpr std::string_view kPrefix = "sysf_";

    UITextElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);
    ~UITextElement() override;

    void Update(float deltaTime) override { text_.Update(deltaTime); }
    void Start() override { text_.Show(); }
    void Stop() override;
    [[nodiscard]] bool IsSelectable() const override { return false; }
    [[nodiscard]] bool IsReady() const override { return text_.IsReady(); }
    [[nodiscard]] UITextTarget* AsTextTarget() override { return this; }

    void SetLiteralText(std::string_view utf8) override;
    void SetText(std::string_view key) override;
    void SetTextWithStyle(std::string_view key, std::string_view style) override;
    void ClearText() override { text_.Clear(); }
    void SetVariable(std::string_view name, std::string_view value) override;
    void SetVariableText(std::string_view name, const char16_t* text, size_t length) override {
        text_.SetVariableText(name, text, length);
    }
    void SetVariableKey(std::string_view name, std::string_view key) override { text_.SetVariableKey(name, key); }
    void ClearVariables() override { text_.ClearVariables(); }
    void Refresh() override;

    [[nodiscard]] TextObject& GetTextObject() { return text_; }
    // True while the element shows a text by key (not literal text, not cleared).
    [[nodiscard]] bool HasText() const { return !text_.GetKey().empty(); }

private:
    void TellHidden();

    TextObject text_;
};

}  // namespace rk::ui
