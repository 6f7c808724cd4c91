#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace panekol {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The library's origin: what a control without borders reports as its client offset.
inline constexpr Point ZeroPoint{0, 0};

enum class Dock : uint8_t { kNone = 0, kFill = 1, kTop = 2, kBottom = 3, kLeft = 4, kRight = 5 };

// The static record of a kind of control: its name and the record of the kind it derives
// from (null for the plain control). A control's kind is tested by walking this chain.
struct ControlTypeInfo {
    const char* name;
    const ControlTypeInfo* base;

    // Whether this kind is `kind` or derives from it.
    [[nodiscard]] bool IsKindOf(const ControlTypeInfo* kind) const;
};

// A developer window control without a screen: its name, text, size, dock and children are
// plain values a test (or a drawing back end) reads. Children are owned and laid out in the
// order they were added.
class Control {
public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    static const ControlTypeInfo kTypeInfo;
    [[nodiscard]] virtual const ControlTypeInfo* GetTypeInfo() const { return &kTypeInfo; }

    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] const std::string& GetText() const { return text_; }

    // The size asked for; docking may place the control smaller or larger.
    void SetSize(int32_t width, int32_t height);
    // Keeps the width.
    void SetHeight(int32_t height) { SetSize(width_, height); }
    [[nodiscard]] const Rect& GetBounds() const { return bounds_; }
    [[nodiscard]] int32_t GetRequestedWidth() const { return width_; }
    [[nodiscard]] int32_t GetRequestedHeight() const { return height_; }
    void SetDock(Dock dock);
    [[nodiscard]] Dock GetDock() const { return dock_; }

    // The kind of control, as a saved window layout names it: plain controls are "Control"
    // (a layout keeps no state of those).
    [[nodiscard]] virtual const char* GetClassName() const { return "Control"; }

    // Where the client area starts inside the control; plain controls have no border.
    virtual Point* GetClientOffset(Point* out) const;
    [[nodiscard]] Rect GetClientRect() const;

    Control* AddChild(std::unique_ptr<Control> child);
    [[nodiscard]] const std::vector<std::unique_ptr<Control>>& GetChildren() const { return children_; }
    [[nodiscard]] Control* GetParent() const { return parent_; }
    // Places the docked children: each takes its side (or the rest, for a fill) of what the
    // children before it left of the client area.
    void LayoutChildren();

    // The control takes the focus: it becomes the active control of the nearest container
    // control among itself and its ancestors (itself first); nothing without one.
    void Focus();

private:
    std::string name_;
    std::string text_;
    Rect bounds_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    Dock dock_ = Dock::kNone;
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
};

// A container whose children are docked in the order they were added.
class Panel : public Control {
public:
    [[nodiscard]] const char* GetClassName() const override { return "Panel"; }
};

}  // namespace panekol
