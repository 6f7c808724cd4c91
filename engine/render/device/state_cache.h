#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/base/lock_stripe.h"
#include "platform/gpu/gpu_device.h"
#include "platform/os/slist.h"

namespace rk::vadrel::ImplGpu {

// GPU state objects made on demand, found again by their description. 64 buckets are
// searched without a lock first; inserts happen under the bucket's lock stripe and
// publish a filled node at the head of the bucket. Nodes come from a fixed pool, so a
// full cache answers null instead of growing. Descriptions are compared and hashed as
// bytes: they must be built from zeroed memory. A sweep closes a frame and frees the
// states no lookup asked for in the last `idleFramesBeforeRelease` frames, so that a state
// used now and then is not made again each time it comes back.
template <class Desc, class State>
class StateCache {
public:
    static constexpr uint32_t kBucketCount = 64;
    using Create = int32_t (platform::gpu::Device::*)(const Desc&, State**);

    StateCache(uint32_t nodeCount, Create create, uint32_t idleFramesBeforeRelease = 1)
        : nodes_(nodeCount), create_(create), idleFramesBeforeRelease_(idleFramesBeforeRelease) {
        platform::os::InitializeSListHead(&free_);
        for (Node& node : nodes_) platform::os::InterlockedPushEntrySList(&free_, &node.link);
        for (auto& head : heads_) head.store(nullptr, std::memory_order_relaxed);
    }
    ~StateCache() { Purge(); }
    StateCache(const StateCache&) = delete;
    StateCache& operator=(const StateCache&) = delete;

    void SetDevice(platform::gpu::Device* device) { device_ = device; }

    // The state for `desc`, made on the first request; null when the pool is empty or the
    // device refused the description (which is then remembered as null).
    [[nodiscard]] State* FindOrMake(const Desc& desc) {
        lookups_.fetch_add(1, std::memory_order_relaxed);
        if (device_ == nullptr) return nullptr;
        const uint32_t hash = Hash(desc);
        const uint32_t bucket = hash & (kBucketCount - 1);
        if ((occupancy_.load(std::memory_order_acquire) >> bucket) & 1) {
            if (Node* node = Search(bucket, hash, desc)) return node->state;
        }
        StripeLock lock(hash & (kLockStripeCount - 1));
        if (Node* node = Search(bucket, hash, desc)) return node->state;
        auto* entry = platform::os::InterlockedPopEntrySList(&free_);
        if (entry == nullptr) return nullptr;
        Node* node = reinterpret_cast<Node*>(entry);
        node->state = nullptr;
        (void)(device_->*create_)(desc, &node->state);
        std::memcpy(&node->desc, &desc, sizeof(Desc));
        node->hash = hash;
        node->lastUse.store(sweeps_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        node->next = heads_[bucket].load(std::memory_order_relaxed);
        heads_[bucket].store(node, std::memory_order_release);
        occupancy_.fetch_or(1ull << bucket, std::memory_order_release);
        return node->state;
    }

    // Closes a frame: releases the states no lookup asked for in this frame and the
    // `idleFramesBeforeRelease` - 1 frames before it.
    void Sweep() { Collect(false); }
    // Releases every state.
    void Purge() { Collect(true); }

    [[nodiscard]] uint32_t GetLiveCount() const { return liveNodes_; }
    [[nodiscard]] uint32_t GetPeakLookups() const { return peakLookups_; }

private:
    struct Node {
        platform::os::SListEntry link;  // first: the node is its own free-list entry
        Node* next = nullptr;
        State* state = nullptr;
        Desc desc{};
        uint32_t hash = 0;
        // The frame (count of sweeps) of the last lookup that found or made the node.
        std::atomic<uint32_t> lastUse{0};
    };

    static uint32_t Hash(const Desc& desc) {
        uint32_t hash = 2166136261u;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&desc);
        for (size_t i = 0; i < sizeof(Desc); ++i) hash = (hash ^ bytes[i]) * 16777619u;
        return hash;
    }

    Node* Search(uint32_t bucket, uint32_t hash, const Desc& desc) {
        for (Node* node = heads_[bucket].load(std::memory_order_acquire); node != nullptr; node = node->next) {
            if (node->hash == hash && std::memcmp(&node->desc, &desc, sizeof(Desc)) == 0) {
                node->lastUse.store(sweeps_.load(std::memory_order_relaxed), std::memory_order_relaxed);
                return node;
            }
        }
        return nullptr;
    }

    // Unsigned difference: a frame count that wraps still gives the right age.
    [[nodiscard]] bool IsIdleTooLong(const Node& node, uint32_t frame) const {
        return frame - node.lastUse.load(std::memory_order_relaxed) >= idleFramesBeforeRelease_;
    }

    void Collect(bool everything) {
        const uint32_t frame = sweeps_.load(std::memory_order_relaxed);
        uint32_t live = 0;
        for (uint32_t bucket = 0; bucket < kBucketCount; ++bucket) {
            if (((occupancy_.load(std::memory_order_acquire) >> bucket) & 1) == 0) continue;
            StripeLock lock(bucket & (kLockStripeCount - 1));
            Node* kept = nullptr;
            Node* node = heads_[bucket].load(std::memory_order_relaxed);
            while (node != nullptr) {
                Node* next = node->next;
                if (!everything && !IsIdleTooLong(*node, frame)) {
                    node->next = kept;
                    kept = node;
                    ++live;
                } else {
                    if (node->state != nullptr) node->state->Release();
                    node->state = nullptr;
                    platform::os::InterlockedPushEntrySList(&free_, &node->link);
                }
                node = next;
            }
            heads_[bucket].store(kept, std::memory_order_release);
            if (kept == nullptr) occupancy_.fetch_and(~(1ull << bucket), std::memory_order_release);
        }
        liveNodes_ = live;
        sweeps_.store(frame + 1, std::memory_order_relaxed);
        const uint32_t lookups = lookups_.exchange(0, std::memory_order_relaxed);
        if (lookups > peakLookups_) peakLookups_ = lookups;
    }

    std::vector<Node> nodes_;
    Create create_;
    uint32_t idleFramesBeforeRelease_;
    std::atomic<uint32_t> sweeps_{0};
    platform::gpu::Device* device_ = nullptr;
    std::atomic<Node*> heads_[kBucketCount];
    std::atomic<uint64_t> occupancy_{0};
    platform::os::SListHeader free_{};
    std::atomic<uint32_t> lookups_{0};
    uint32_t peakLookups_ = 0;
    uint32_t liveNodes_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
