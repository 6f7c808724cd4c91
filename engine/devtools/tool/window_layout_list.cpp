#include "engine/devtools/tool/window_layout_list.h"

#include "engine/devtools/panekol/tool_window.h"

namespace rk::dbg {

namespace {

void RestoreLayoutHook(void* list, ToolWindow& window) { RestoreLayout(*static_cast<WindowLayoutList*>(list), window); }
void SaveLayoutHook(void* list, ToolWindow& window) { SaveLayout(*static_cast<WindowLayoutList*>(list), window); }

}  // namespace

panekol::LayoutNode* FindLayout(const WindowLayoutList& list, const ToolWindow& window) {
    for (panekol::LayoutNode* node : list.nodes) {
        if (node->GetName() == window.GetName()) return node;
    }
    return nullptr;
}

void RestoreLayout(WindowLayoutList& list, ToolWindow& window) {
    if (const panekol::LayoutNode* node = FindLayout(list, window)) node->Apply(window);
}

void SaveLayout(WindowLayoutList& list, ToolWindow& window) {
    panekol::LayoutNode* node = FindLayout(list, window);
    if (node == nullptr) {
        node = panekol::LayoutNode::Make(list.nodeAllocator);
        if (node == nullptr) return;
        if (!list.nodes.PushBack(node)) {
            node->Release();
            return;
        }
        node->SetName(window.GetName());
    }
    (void)node->Capture(window);
    node->SetAttribute(kWindowClassNameKey, window.GetWindowClassName());
    if (window.GetWindowClassName() != window.GetName()) node->SetAttribute(kWindowNameKey, window.GetName());
}

bool InstallLayoutHooks(WindowLayoutList& list, ToolWindow& window) {
    return window.GetRestoreHooks().PushFront(&list, &RestoreLayoutHook) &&
           window.GetSaveHooks().PushFront(&list, &SaveLayoutHook);
}

}  // namespace rk::dbg
