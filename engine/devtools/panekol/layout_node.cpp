#include "engine/devtools/panekol/layout_node.h"

#include <charconv>
#include <cstring>

#include "engine/devtools/panekol/control.h"

namespace panekol {

namespace {

constexpr const char* kClassKey = "Class";
constexpr const char* kWidthKey = "Width";
constexpr const char* kHeightKey = "Height";
constexpr const char* kDockKey = "Dock";
constexpr const char* kPlainControlClass = "Control";

// The number an attribute holds; false for a missing or malformed one.
bool ReadLayoutNumber(const std::string* text, int32_t* value) {
    if (text == nullptr) return false;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, *value);
    return error == std::errc{} && stop == end;
}

}  // namespace

LayoutNode* LayoutNode::Make(qel::fnd::IAllocator* allocator) {
    LayoutNode* node = new (allocator) LayoutNode(allocator);
    if (node != nullptr) node->AddRef();
    return node;
}

LayoutNode::LayoutNode(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator), children_(allocator) {}

LayoutNode::~LayoutNode() { rk::dbg::ReleaseLayoutNodes(children_); }

void LayoutNode::SetAttribute(const std::string& key, std::string value) {
    for (auto& [name, text] : attributes_) {
        if (name == key) {
            text = std::move(value);
            return;
        }
    }
    attributes_.emplace_back(key, std::move(value));
}

const std::string* LayoutNode::FindAttribute(const std::string& key) const {
    for (const auto& [name, text] : attributes_) {
        if (name == key) return &text;
    }
    return nullptr;
}

bool LayoutNode::Capture(const Control& window) {
    attributes_.clear();
    rk::dbg::ReleaseLayoutNodes(children_);
    SetAttribute(kClassKey, window.GetClassName());
    SetAttribute(kWidthKey, std::to_string(window.GetRequestedWidth()));
    SetAttribute(kHeightKey, std::to_string(window.GetRequestedHeight()));
    SetAttribute(kDockKey, std::to_string(static_cast<int32_t>(window.GetDock())));
    bool complete = true;
    for (const auto& control : window.GetChildren()) {
        LayoutNode* child = Make(GetAllocator());
        if (child == nullptr || !children_.PushBack(child)) {
            if (child != nullptr) child->Release();
            complete = false;
            continue;
        }
        child->SetName(control->GetName());
        complete = child->Capture(*control) && complete;
    }
    for (uint64_t i = 0; i < children_.Count();) {
        const std::string* kind = children_[i]->FindAttribute(kClassKey);
        if (kind != nullptr && *kind == kPlainControlClass) {
            i = rk::dbg::EraseLayoutNode(children_, i);
        } else {
            ++i;
        }
    }
    return complete;
}

void LayoutNode::Apply(Control& window) const {
    int32_t width = 0;
    int32_t height = 0;
    if (ReadLayoutNumber(FindAttribute(kWidthKey), &width) && ReadLayoutNumber(FindAttribute(kHeightKey), &height)) {
        window.SetSize(width, height);
    }
    int32_t dock = 0;
    if (ReadLayoutNumber(FindAttribute(kDockKey), &dock) && dock >= 0 && dock <= static_cast<int32_t>(Dock::kRight)) {
        window.SetDock(static_cast<Dock>(dock));
    }
    const auto& controls = window.GetChildren();
    if (controls.size() != children_.Count()) return;
    for (uint64_t i = 0; i < children_.Count(); ++i) children_[i]->Apply(*controls[i]);
}

}  // namespace panekol

namespace rk::dbg {

uint64_t EraseLayoutNode(qel::ut::Array<panekol::LayoutNode*>& nodes, uint64_t position) {
    nodes[position]->Release();
    for (uint64_t i = position + 1; i < nodes.Count(); ++i) nodes[i - 1] = nodes[i];
    nodes.PopBack();
    return position;
}

void ReleaseLayoutNodes(qel::ut::Array<panekol::LayoutNode*>& nodes) {
    for (uint64_t i = nodes.Count(); i-- > 0;) nodes[i]->Release();
    nodes.Clear();
}

}  // namespace rk::dbg
