#pragma once
#include "engine/core/container/array.h"
#include "engine/devtools/panekol/layout_node.h"

namespace rk::dbg {

class ToolWindow;

// The tool window manager's memory of window layouts while the program runs: at most one
// saved layout per window name, made on the name's first save and kept as long as the list.
struct WindowLayoutList {
    explicit WindowLayoutList(qel::fnd::IAllocator* allocator) : nodes(allocator), nodeAllocator(allocator) {}
    ~WindowLayoutList() { ReleaseLayoutNodes(nodes); }
    WindowLayoutList(const WindowLayoutList&) = delete;
    WindowLayoutList& operator=(const WindowLayoutList&) = delete;

    qel::ut::Array<panekol::LayoutNode*> nodes;
    qel::fnd::IAllocator* nodeAllocator;
};

inline constexpr const char* kWindowClassNameKey = "WindowClassName";
inline constexpr const char* kWindowNameKey = "WindowName";

// The saved layout of the window's name (exact comparison), or null.
[[nodiscard]] panekol::LayoutNode* FindLayout(const WindowLayoutList& list, const ToolWindow& window);
// Puts the saved layout of the window's name back on the window; nothing when none is saved.
void RestoreLayout(WindowLayoutList& list, ToolWindow& window);
// Keeps the window's present layout under its name, replacing what that name had.
void SaveLayout(WindowLayoutList& list, ToolWindow& window);
// Makes the window restore its layout when it opens and save it when it closes. False when
// a hook record could not be made.
bool InstallLayoutHooks(WindowLayoutList& list, ToolWindow& window);

}  // namespace rk::dbg
