#include "engine/devtools/panekol/control.h"

#include <algorithm>

#include "engine/devtools/panekol/container_control.h"

namespace panekol {

const ControlTypeInfo Control::kTypeInfo{"Control", nullptr};

bool ControlTypeInfo::IsKindOf(const ControlTypeInfo* kind) const {
    for (const ControlTypeInfo* record = this; record != nullptr; record = record->base) {
        if (record == kind) return true;
    }
    return false;
}

void Control::Focus() {
    for (Control* control = this; control != nullptr; control = control->parent_) {
        if (control->GetTypeInfo()->IsKindOf(&ContainerControl::kTypeInfo)) {
            static_cast<ContainerControl*>(control)->SetActiveControl(this);
            return;
        }
    }
}

void Control::SetSize(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    bounds_.width = width_;
    bounds_.height = height_;
    if (parent_ != nullptr && dock_ != Dock::kNone) {
        parent_->LayoutChildren();
    } else {
        LayoutChildren();
    }
}

void Control::SetDock(Dock dock) {
    dock_ = dock;
    if (parent_ != nullptr) parent_->LayoutChildren();
}

Point* Control::GetClientOffset(Point* out) const {
    *out = ZeroPoint;
    return out;
}

Rect Control::GetClientRect() const {
    Point offset;
    GetClientOffset(&offset);
    return {offset.x, offset.y, std::max(bounds_.width - offset.x, 0), std::max(bounds_.height - offset.y, 0)};
}

Control* Control::AddChild(std::unique_ptr<Control> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    LayoutChildren();
    return children_.back().get();
}

void Control::LayoutChildren() {
    Rect left = GetClientRect();
    for (const std::unique_ptr<Control>& child : children_) {
        Rect& placed = child->bounds_;
        switch (child->dock_) {
            case Dock::kNone:
                continue;
            case Dock::kFill:
                placed = left;
                left.width = 0;
                left.height = 0;
                break;
            case Dock::kTop:
                placed = {left.x, left.y, left.width, std::min(child->height_, left.height)};
                left.y += placed.height;
                left.height -= placed.height;
                break;
            case Dock::kBottom:
                placed = {left.x, left.y + left.height - std::min(child->height_, left.height), left.width,
                          std::min(child->height_, left.height)};
                left.height -= placed.height;
                break;
            case Dock::kLeft:
                placed = {left.x, left.y, std::min(child->width_, left.width), left.height};
                left.x += placed.width;
                left.width -= placed.width;
                break;
            case Dock::kRight:
                placed = {left.x + left.width - std::min(child->width_, left.width), left.y,
                          std::min(child->width_, left.width), left.height};
                left.width -= placed.width;
                break;
        }
        child->LayoutChildren();
    }
}

}  // namespace panekol
