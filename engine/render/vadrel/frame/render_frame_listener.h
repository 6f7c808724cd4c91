#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

class RenderBufferSet;

// What a pass query gathers from a render buffer set's listeners: the flags they raise for
// one render pass.
struct RenderPassQuery {
    static constexpr uint32_t kPassUsed = 0x1;

    uint32_t flags = 0;

    void MarkPassUsed() { flags |= kPassUsed; }
    [[nodiscard]] bool IsPassUsed() const { return (flags & kPassUsed) != 0; }
};

// An object of a job that the render buffer set it draws with asks about the frame: whether
// the job draws a render pass. A listener belongs to one set at a time.
class RenderFrameListener : public RefCountObject {
public:
    // Raises the query's flags for what the listener's owner does with `pass`.
    virtual void OnPassQuery(RenderPassQuery& query, uint32_t pass) = 0;

    // The set the listener is registered with, null when none (not held: the set clears it
    // when it lets the listener go or ends).
    [[nodiscard]] RenderBufferSet* GetRegisteredSet() const { return registeredSet_; }

private:
    friend class RenderBufferSet;
    RenderBufferSet* registeredSet_ = nullptr;
};

}  // namespace rk::vadrel
