#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

// The cancel flag one load operation shares with every command it submits. Commands hold
// their own reference, so a command still queued on a worker can see that its operation
// gave up even after the operation itself was released.
class LoadCancelState final : public ReferencedObject {
public:
    explicit LoadCancelState(qel::fnd::IAllocator* allocator = nullptr)
        : ReferencedObject(allocator) {}

    [[nodiscard]] bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire) != 0; }
    void Cancel() { cancelled_.store(1, std::memory_order_release); }

private:
    std::atomic<uint8_t> cancelled_{0};
};

}  // namespace rk::fnd
