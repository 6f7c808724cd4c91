#include "engine/devtools/panekol/tool_window.h"

#include <new>

namespace rk::dbg {

ToolWindowHookList::~ToolWindowHookList() {
    while (first_ != nullptr) {
        ToolWindowHook* hook = first_;
        first_ = hook->next;
        hook->~ToolWindowHook();
        allocator_->Free(hook);
    }
}

bool ToolWindowHookList::PushFront(void* boundObject, void (*function)(void*, ToolWindow&)) {
    void* memory = allocator_ != nullptr ? allocator_->Alloc(sizeof(ToolWindowHook), alignof(ToolWindowHook)) : nullptr;
    if (memory == nullptr) return false;
    first_ = new (memory) ToolWindowHook{first_, boundObject, function};
    return true;
}

void ToolWindowHookList::Run(ToolWindow& window) const {
    for (const ToolWindowHook* hook = first_; hook != nullptr; hook = hook->next) hook->function(hook->boundObject, window);
}

}  // namespace rk::dbg
