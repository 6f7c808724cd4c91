#pragma once
#include <cstdint>
#include <vector>

namespace rk::gfx {

// Told when the output or render size changes.
class ResizeListener {
public:
    virtual void OnResize(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                          uint32_t renderHeight) = 0;

protected:
    ~ResizeListener() = default;
};

// The graphics object's resize listeners. Removal moves the last entry into the gap, so
// the order of the others may change; listeners are told in list order.
class ResizeListenerList {
public:
    static constexpr uint32_t kReservedListeners = 8;

    ResizeListenerList() { listeners_.reserve(kReservedListeners); }

    void Add(ResizeListener* listener);
    // A listener that is not in the list leaves the list unchanged.
    void Remove(ResizeListener* listener);
    void Notify(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight) const;

    [[nodiscard]] const std::vector<ResizeListener*>& Listeners() const { return listeners_; }

private:
    std::vector<ResizeListener*> listeners_;
};

}  // namespace rk::gfx
