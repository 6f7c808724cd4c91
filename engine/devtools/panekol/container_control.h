#pragma once

#include "engine/devtools/panekol/control.h"

namespace panekol {

// A control whose client area scrolls over its content.
class ScrollableControl : public Control {
public:
    static const ControlTypeInfo kTypeInfo;
    [[nodiscard]] const ControlTypeInfo* GetTypeInfo() const override { return &kTypeInfo; }
    [[nodiscard]] const char* GetClassName() const override { return "ScrollableControl"; }
};

// A scrollable control that hosts child controls and remembers which of them (or itself)
// took the focus last.
class ContainerControl : public ScrollableControl {
public:
    static const ControlTypeInfo kTypeInfo;
    [[nodiscard]] const ControlTypeInfo* GetTypeInfo() const override { return &kTypeInfo; }
    [[nodiscard]] const char* GetClassName() const override { return "ContainerControl"; }

    // Null until a control takes the focus.
    [[nodiscard]] Control* GetActiveControl() const { return active_; }
    void SetActiveControl(Control* control) { active_ = control; }

private:
    Control* active_ = nullptr;
};

// A top-level window.
class Form : public ContainerControl {
public:
    static const ControlTypeInfo kTypeInfo;
    [[nodiscard]] const ControlTypeInfo* GetTypeInfo() const override { return &kTypeInfo; }
    [[nodiscard]] const char* GetClassName() const override { return "Form"; }
};

}  // namespace panekol
