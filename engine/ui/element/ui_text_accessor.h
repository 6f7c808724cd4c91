#pragma once
#include <cstddef>
#include <string_view>

namespace rk::ui {

class UIElement;

// What a text element offers code that sets texts below an element; the text elements of
// "sysf_" casts implement it over their text objects.
class UITextTarget {
public:
    virtual void SetLiteralText(std::string_view utf8) = 0;
    virtual void SetText(std::string_view key) = 0;
    virtual void SetTextWithStyle(std::string_view key, std::string_view style) = 0;
    // Drops the laid-out text and its texture.
    virtual void ClearText() = 0;
    virtual void SetVariable(std::string_view name, std::string_view value) = 0;
    virtual void SetVariableText(std::string_view name, const char16_t* text, size_t length) = 0;
    virtual void SetVariableKey(std::string_view name, std::string_view key) = 0;
    virtual void ClearVariables() = 0;
    // Asks the text's texture to update.
    virtual void Refresh() = 0;

protected:
    ~UITextTarget() = default;
};

// Sets the texts of the text elements below one element. "Named" operations act on the
// element of that name below the root, or with an empty name on the first text element met
// depth first; "All" operations act on every text element below the root. Elements that are
// not text elements are passed over, and a name that finds no text element does nothing.
class UITextAccessor {
public:
    explicit UITextAccessor(UIElement* root) : root_(root) {}

    void SetLiteralText(std::string_view element, std::string_view utf8);
    void SetText(std::string_view element, std::string_view key);
    void SetTextWithStyle(std::string_view element, std::string_view key, std::string_view style);
    void ClearText(std::string_view element);
    void SetVariableAll(std::string_view name, std::string_view value);
    void SetVariableTextAll(std::string_view name, const char16_t* text, size_t length);
    void SetVariableKeyAll(std::string_view name, std::string_view key);
    void ClearVariablesAll();
    void RefreshAll();
    // Every element below the root (the root too) reports itself ready.
    [[nodiscard]] bool AreAllReady() const;

private:
    [[nodiscard]] UITextTarget* Find(std::string_view element) const;
    template <class Action>
    void ForEach(Action action) const;

    UIElement* root_;
};

}  // namespace rk::ui
