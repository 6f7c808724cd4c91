#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/devtools/panekol/control.h"

namespace panekol {

// A labelled switch; a change of its state is handed to the change handler.
class CheckBox final : public Control {
public:
    [[nodiscard]] const char* GetClassName() const override { return "CheckBox"; }
    using ChangeHandler = std::function<void(bool checked)>;

    explicit CheckBox(std::string text) { SetText(std::move(text)); }

    // The handler hears only a state that differs.
    void SetChecked(bool checked);
    [[nodiscard]] bool IsChecked() const { return checked_; }
    void SetStyleFlag(uint32_t bit, bool on);
    [[nodiscard]] uint32_t GetStyleFlags() const { return styleFlags_; }
    void SetChangeHandler(ChangeHandler handler) { change_ = std::move(handler); }

private:
    bool checked_ = false;
    uint32_t styleFlags_ = 0;
    ChangeHandler change_;
};

}  // namespace panekol
