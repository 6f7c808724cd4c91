#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace app::game {

// The resource loader of a game mode and of its resource modules, as they use it: pending
// requests that a load adds and that complete, are cancelled or are all unloaded. It reads no
// file until the resource subsystem's loader replaces it; requests complete when Complete
// is called.
class ModeResourceLoader final : public rk::fnd::ReferencedObject {
public:
    explicit ModeResourceLoader(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    void AddRequest() { ++pending_; }
    void Complete() {
        loaded_ += pending_;
        pending_ = 0;
    }
    void CancelRequests() { pending_ = 0; }
    void UnloadAll() { loaded_ = 0; }
    [[nodiscard]] bool IsIdle() const { return pending_ == 0; }
    [[nodiscard]] uint32_t GetLoadedCount() const { return loaded_; }

private:
    uint32_t pending_ = 0;
    uint32_t loaded_ = 0;
};

}  // namespace app::game
