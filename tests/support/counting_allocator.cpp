#include "tests/support/counting_allocator.h"

#include <cstdlib>

namespace test_support {
namespace {

// Requests that large are refused instead of asking the C heap: a size computed from bad
// input must fail as the engine's heaps would, not abort the test under the sanitizer.
constexpr uint64_t kLargestRequest = uint64_t{1} << 32;

}  // namespace

CountingAllocator::~CountingAllocator() {
    for (auto& [block, info] : live_) std::free(const_cast<void*>(block));
}

void* CountingAllocator::Alloc(uint64_t size, int32_t alignment) {
    std::lock_guard lock(mutex_);
    ++requests_;
    lastSize_ = size;
    lastAlignment_ = alignment;
    if (refuseAll_ || (refuseFrom_ != 0 && requests_ >= refuseFrom_) || requests_ == refuseRequest_ ||
        size > kLargestRequest) {
        return nullptr;
    }
    // A negative alignment asks for the same alignment (from the top of a heap).
    uint64_t align = alignment < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(alignment))
                                   : static_cast<uint64_t>(alignment);
    if (align < minimumAlignment_) align = minimumAlignment_;
    if ((align & (align - 1)) != 0 || align > (uint64_t{1} << 30)) return nullptr;
    void* block = nullptr;
    if (posix_memalign(&block, align, size == 0 ? 1 : size) != 0) return nullptr;
    live_[block] = {size, alignment};
    liveBytes_ += size;
    if (liveBytes_ > peakBytes_) peakBytes_ = liveBytes_;
    ++allocations_;
    return block;
}

void CountingAllocator::Free(void* block) {
    if (block == nullptr) return;
    std::lock_guard lock(mutex_);
    auto it = live_.find(block);
    if (it == live_.end()) {
        ++foreignFrees_;
        return;
    }
    liveBytes_ -= it->second.size;
    live_.erase(it);
    ++frees_;
    std::free(block);
}

void CountingAllocator::RefuseFrom(uint64_t n) {
    std::lock_guard lock(mutex_);
    refuseFrom_ = n;
}

void CountingAllocator::RefuseRequest(uint64_t n) {
    std::lock_guard lock(mutex_);
    refuseRequest_ = n;
}

void CountingAllocator::SetRefuseAll(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseAll_ = refuse;
}

uint64_t CountingAllocator::LiveBlocks() const {
    std::lock_guard lock(mutex_);
    return live_.size();
}

uint64_t CountingAllocator::LiveBytes() const {
    std::lock_guard lock(mutex_);
    return liveBytes_;
}

uint64_t CountingAllocator::PeakBytes() const {
    std::lock_guard lock(mutex_);
    return peakBytes_;
}

uint64_t CountingAllocator::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

uint64_t CountingAllocator::Allocations() const {
    std::lock_guard lock(mutex_);
    return allocations_;
}

uint64_t CountingAllocator::Frees() const {
    std::lock_guard lock(mutex_);
    return frees_;
}

uint64_t CountingAllocator::ForeignFrees() const {
    std::lock_guard lock(mutex_);
    return foreignFrees_;
}

int32_t CountingAllocator::LastAlignment() const {
    std::lock_guard lock(mutex_);
    return lastAlignment_;
}

uint64_t CountingAllocator::LastSize() const {
    std::lock_guard lock(mutex_);
    return lastSize_;
}

bool CountingAllocator::Owns(const void* block) const {
    std::lock_guard lock(mutex_);
    return live_.count(block) != 0;
}

uint64_t CountingAllocator::SizeOf(const void* block) const {
    std::lock_guard lock(mutex_);
    auto it = live_.find(block);
    return it == live_.end() ? 0 : it->second.size;
}

}  // namespace test_support
