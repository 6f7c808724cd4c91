#include "engine/framework/window/event_dispatcher.h"

namespace rk::fw {

EventDispatcher::EventDispatcher(qel::fnd::IAllocator* allocator)
    : fnd::ReferencedObject(allocator), keyHandlers_(allocator), mouseHandlers_(allocator) {}

template <class Handler>
bool EventDispatcher::Insert(qel::ut::Array<Entry<Handler>>& list, Handler* handler,
                             int8_t priority) {
    if (handler == nullptr) {
        return false;
    }
    uint64_t index = 0;
    while (index < list.Count() && list[index].priority <= priority) {
        ++index;
    }
    return list.Insert(index, Entry<Handler>{handler, priority});
}

template <class Handler>
void EventDispatcher::Erase(qel::ut::Array<Entry<Handler>>& list, Handler* handler) {
    for (uint64_t i = 0; i < list.Count(); ++i) {
        if (list[i].handler == handler) {
            list.RemoveAt(i);
            return;
        }
    }
}

bool EventDispatcher::AddKeyHandler(KeyEventHandler* handler, int8_t priority) {
    return Insert(keyHandlers_, handler, priority);
}

bool EventDispatcher::AddMouseHandler(MouseEventHandler* handler, int8_t priority) {
    return Insert(mouseHandlers_, handler, priority);
}

void EventDispatcher::RemoveKeyHandler(KeyEventHandler* handler) { Erase(keyHandlers_, handler); }

void EventDispatcher::RemoveMouseHandler(MouseEventHandler* handler) {
    Erase(mouseHandlers_, handler);
}

void EventDispatcher::DispatchKey(KeyEventKind kind, const KeyEvent& event) {
    for (uint64_t i = 0; i < keyHandlers_.Count(); ++i) {
        KeyEventHandler* handler = keyHandlers_[i].handler;
        const bool consumed =
            kind == KeyEventKind::kDown ? handler->OnKeyDown(event) : handler->OnKeyUp(event);
        if (consumed || handler->IsExclusive()) {
            return;
        }
    }
}

void EventDispatcher::DispatchChar(const KeyEvent& event) {
    for (uint64_t i = 0; i < keyHandlers_.Count(); ++i) {
        KeyEventHandler* handler = keyHandlers_[i].handler;
        if (handler->OnChar(event) || handler->IsExclusive()) {
            return;
        }
    }
}

void EventDispatcher::DispatchMouse(MouseEventKind kind, const MouseEvent& event) {
    for (uint64_t i = 0; i < mouseHandlers_.Count(); ++i) {
        MouseEventHandler* handler = mouseHandlers_[i].handler;
        bool consumed = false;
        switch (kind) {
            case MouseEventKind::kMove: consumed = handler->OnMouseMove(event); break;
            case MouseEventKind::kDown: consumed = handler->OnMouseDown(event); break;
            case MouseEventKind::kUp: consumed = handler->OnMouseUp(event); break;
            case MouseEventKind::kWheel: consumed = handler->OnMouseWheel(event); break;
        }
        if (consumed || handler->IsExclusive()) {
            return;
        }
    }
}

}  // namespace rk::fw
