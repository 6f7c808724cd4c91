#include "engine/render/gfx/frame/resize_listener_list.h"

#include <algorithm>

namespace rk::gfx {

void ResizeListenerList::Add(ResizeListener* listener) {
    if (listener != nullptr) {
        listeners_.push_back(listener);
    }
}

void ResizeListenerList::Remove(ResizeListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) {
        return;
    }
    *found = listeners_.back();
    listeners_.pop_back();
}

void ResizeListenerList::Notify(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                                uint32_t renderHeight) const {
    for (ResizeListener* listener : listeners_) {
        listener->OnResize(outputWidth, outputHeight, renderWidth, renderHeight);
    }
}

}  // namespace rk::gfx
