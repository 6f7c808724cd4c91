#pragma once
#include <cstdint>

#include "engine/core/string/dynamic_string.h"
#include "engine/core/transform/transform.h"

namespace rk::anim {

// The placement the animation system hands out where an object has no transform source of
// its own. Initialised on the first call from any thread; never changes afterwards.
[[nodiscard]] const math::Transform* GetIdentityTransform();

// One key and value of an animator log record, e.g. {"MotionCount", "3"}.
struct LogRecordPair {
    const char* key;
    const char* value;
};

// Where an animator log channel's records go.
class AnimatorLogSink {
public:
    virtual ~AnimatorLogSink() = default;
    virtual bool ReceiveRecord(const char* channelName, const LogRecordPair* pairs, uint64_t count,
                               uint32_t kind) = 0;
};

// The animator's logging channel: a name, a switch and a sink.
class AnimatorLogChannel {
public:
    // The kind of the records the animator's state logging sends.
    static constexpr uint32_t kStateRecordKind = 19;

    AnimatorLogChannel() = default;
    // The name is copied through `allocator`.
    AnimatorLogChannel(const char* name, qel::fnd::IAllocator* allocator) : name_(name, allocator) {}

    // False when the channel is off or has no sink; otherwise what the sink answers.
    bool Send(const LogRecordPair* pairs, uint64_t count, uint32_t kind) const;

    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    void SetSink(AnimatorLogSink* sink) { sink_ = sink; }
    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }

private:
    uint8_t enabled_ = 0;
    qel::ut::DynamicString name_;
    AnimatorLogSink* sink_ = nullptr;
};

}  // namespace rk::anim
