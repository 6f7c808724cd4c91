#pragma once
#include <string>
#include <utility>

#include "engine/core/memory/allocator.h"
#include "engine/devtools/panekol/control.h"

namespace rk::dbg {

class ToolWindow;

// A function a tool window calls at one moment of its life, with the object it was bound to.
struct ToolWindowHook {
    ToolWindowHook* next = nullptr;
    void* boundObject = nullptr;
    void (*function)(void* boundObject, ToolWindow& window) = nullptr;
};

// A list of hooks run in list order; each hook's record comes from the list's allocator.
class ToolWindowHookList {
public:
    explicit ToolWindowHookList(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}
    ~ToolWindowHookList();
    ToolWindowHookList(const ToolWindowHookList&) = delete;
    ToolWindowHookList& operator=(const ToolWindowHookList&) = delete;

    // False when the allocator gives no memory.
    bool PushFront(void* boundObject, void (*function)(void*, ToolWindow&));
    void Run(ToolWindow& window) const;
    [[nodiscard]] const ToolWindowHook* GetFirst() const { return first_; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }

private:
    qel::fnd::IAllocator* allocator_;
    ToolWindowHook* first_ = nullptr;
};

// A developer tool window: a panel with a name and the class name of the tool it shows,
// whose layout others may save and restore through its hooks.
class ToolWindow : public panekol::Panel {
public:
    ToolWindow(std::string className, qel::fnd::IAllocator* hookAllocator)
        : className_(std::move(className)), restoreHooks_(hookAllocator), saveHooks_(hookAllocator) {}

    [[nodiscard]] const std::string& GetWindowClassName() const { return className_; }
    [[nodiscard]] const char* GetClassName() const override { return "ToolWindow"; }

    [[nodiscard]] ToolWindowHookList& GetRestoreHooks() { return restoreHooks_; }
    [[nodiscard]] ToolWindowHookList& GetSaveHooks() { return saveHooks_; }
    // When the window opens: its restore hooks; when it closes: its save hooks.
    void RunRestoreHooks() { restoreHooks_.Run(*this); }
    void RunSaveHooks() { saveHooks_.Run(*this); }

private:
    std::string className_;
    ToolWindowHookList restoreHooks_;
    ToolWindowHookList saveHooks_;
};

}  // namespace rk::dbg
