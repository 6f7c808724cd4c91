#include "engine/framework/timer/frame_timer.h"

#include <algorithm>
#include <iterator>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/core/thread/time_stamp.h"

namespace rk::fw {
namespace {

qel::fnd::SingletonNode g_timerNode{};

void* CreateFrameTimer() {
    qel::fnd::IAllocator* allocator = fnd::GetGlobalAllocator();
    return allocator != nullptr ? new (allocator) FrameTimer() : nullptr;
}

const qel::fnd::SingletonRegistrar g_timerRegistrar([]() -> qel::fnd::SingletonNode& {
    g_timerNode.create = &CreateFrameTimer;
    g_timerNode.destroy = &qel::fnd::DestroySingletonInstance<FrameTimer>;
    g_timerNode.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kFramework);
    return g_timerNode;
}());

}  // namespace

FrameTimer::FrameTimer() { Reset(); }

float FrameTimer::Tick(bool maySleep) {
    const float period = 1.0f / GetEffectiveFps();

    const uint64_t now = qel::fnd::GetTimeStamp();
    const uint64_t elapsed = now - lastStamp_;
    lastStamp_ = now;
    float measured = static_cast<float>(qel::fnd::TimeStampToMicroseconds(elapsed)) * 0.000001f;
    if (frameTimeLimit_ > 0.0f) {
        measured = std::min(frameTimeLimit_, measured);
    }
    measuredFrameTime_ = measured;

    if (vsyncInterval_ > 0 || fixedStep_ != 0) {
        sleepDebt_ += period - measured;
        if (maySleep) {
            if (sleepDebt_ > 0.0f) {
                qel::fnd::Sleep(static_cast<uint32_t>(sleepDebt_ * 1000.0f));
                // The slept time belongs to this frame, not to the next one's measurement.
                lastStamp_ = qel::fnd::GetTimeStamp();
            }
            sleepDebt_ = 0.0f;
        }
    } else {
        sleepDebt_ = 0.0f;
    }

    deltaTime_ = fixedStep_ != 0 ? period : std::max(period, measured);
    MeasureRate();
    return deltaTime_;
}

void FrameTimer::MeasureRate() {
    const uint64_t stamp = qel::fnd::GetTimeStamp();
    newestStamp_ = stamp;
    ring_[ringCounter_ % kRingSize] = stamp;
    ++ringCounter_;
    if (ringCounter_ == 2 * kRingSize) {
        ringCounter_ = kRingSize;
        return;
    }
    if (ringCounter_ <= kRingSize) {
        return;
    }
    // Newest stamp minus the oldest of the 32: 31 intervals.
    const uint64_t span = ring_[(ringCounter_ - 1) % kRingSize] - ring_[ringCounter_ % kRingSize];
    const float rate =
        31000.0f / static_cast<float>(qel::fnd::TimeStampToMilliseconds(span));
    const float target = GetEffectiveFps();
    // A span of 0 ms gives infinity, which the cap turns into the target.
    measuredFps_ = rate > target ? target : rate;
}

void FrameTimer::Reset() {
    lastStamp_ = newestStamp_ = qel::fnd::GetTimeStamp();
    ringCounter_ = 0;
    std::fill(std::begin(ring_), std::end(ring_), 0);
}

void FrameTimer::SetFps(float fps) {
    targetFps_ = fps;
    measuredFps_ = fps;
    Reset();
}

FrameTimer* FrameTimer::GetInstance() { return static_cast<FrameTimer*>(g_timerNode.instance); }

qel::fnd::SingletonNode& FrameTimer::GetSingletonNode() { return g_timerNode; }

}  // namespace rk::fw
