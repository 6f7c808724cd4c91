#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/window/input_event.h"

namespace rk::fw {

// Hands the window's key and mouse events to the registered handlers in ascending priority;
// a handler added at a priority goes after those already there. The walk stops after a
// handler that consumed the event or reports itself exclusive.
class EventDispatcher final : public fnd::ReferencedObject {
public:
    explicit EventDispatcher(qel::fnd::IAllocator* allocator);
    ~EventDispatcher() override = default;

    bool AddKeyHandler(KeyEventHandler* handler, int8_t priority);
    bool AddMouseHandler(MouseEventHandler* handler, int8_t priority);
    // Removing a handler that is not there changes nothing; the others keep their order.
    void RemoveKeyHandler(KeyEventHandler* handler);
    void RemoveMouseHandler(MouseEventHandler* handler);

    void DispatchKey(KeyEventKind kind, const KeyEvent& event);
    void DispatchChar(const KeyEvent& event);
    void DispatchMouse(MouseEventKind kind, const MouseEvent& event);

    [[nodiscard]] uint64_t GetKeyHandlerCount() const { return keyHandlers_.Count(); }
    [[nodiscard]] uint64_t GetMouseHandlerCount() const { return mouseHandlers_.Count(); }

private:
    template <class Handler>
    struct Entry {
        Handler* handler;
        int8_t priority;
    };

    template <class Handler>
    static bool Insert(qel::ut::Array<Entry<Handler>>& list, Handler* handler, int8_t priority);
    template <class Handler>
    static void Erase(qel::ut::Array<Entry<Handler>>& list, Handler* handler);

    qel::ut::Array<Entry<KeyEventHandler>> keyHandlers_;
    qel::ut::Array<Entry<MouseEventHandler>> mouseHandlers_;
};

}  // namespace rk::fw
