#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk::ui {

class UITextAccessor;

// One text operation and any number of variable settings kept for a text accessor, replayed
// whenever the accessor's elements are (re)built.
class TextSettingsRecord {
public:
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kLiteralText = 1;
    static constexpr uint32_t kTextKey = 2;
    static constexpr uint32_t kTextKeyWithStyle = 3;
    static constexpr uint32_t kClearText = 4;
    static constexpr uint32_t kVariableValue = 1;
    static constexpr uint32_t kVariableKey = 2;

    struct Variable {
        uint32_t kind = kVariableValue;
        std::string key;
        std::string value;
        std::string name;
        std::u16string text;
    };

    // An empty element name means the first text element.
    void SetLiteralText(std::string_view element, std::string_view utf8, uint32_t value);
    void SetText(std::string_view element, std::string_view key);
    void SetTextWithStyle(std::string_view element, std::string_view key, std::string_view style);
    void ClearText(std::string_view element);
    void AddVariable(std::string_view name, std::string_view utf8);
    void AddVariableText(std::string_view name, std::u16string_view text);
    void AddVariableKey(std::string_view name, std::string_view key);
    // Back to no operation; the variables stay.
    void Reset();

    // The operation, then every variable of the accessor's elements cleared and the kept
    // ones set in order.
    void Apply(UITextAccessor& accessor) const;

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] uint32_t GetValue() const { return value_; }
    [[nodiscard]] const std::vector<Variable>& GetVariables() const { return variables_; }

private:
    void ClearStrings();

    uint32_t kind_ = kNone;
    std::string element_;
    std::string key_;
    std::string style_;
    std::string literal_;
    uint32_t value_ = 0;
    std::vector<Variable> variables_;
};

}  // namespace rk::ui
