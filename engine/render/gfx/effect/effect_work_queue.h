#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace rk::vadrel::ImplGpu {
class RenderingContextGpu;
class RenderingDeviceGpu;
}  // namespace rk::vadrel::ImplGpu

namespace rk::eff {

// What the prepare and render steps draw with: the rendering engine's device and immediate
// context. Nothing is owned.
struct EffectRenderContext {
    vadrel::ImplGpu::RenderingDeviceGpu* device = nullptr;
    vadrel::ImplGpu::RenderingContextGpu* context = nullptr;
    uint64_t reserved[3] = {};
};

// A piece of the runtime's frame work that a frame job runs.
class EffectWorkItem {
public:
    virtual ~EffectWorkItem() = default;
    virtual void Process(float deltaTime) = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void PrepareRender(const EffectRenderContext& context) = 0;
};

// The runtime's queue of work items: one thread fills it while any number of jobs pop from
// it, each item going to exactly one of them. The queue's last node always stays, empty, so
// a head without a next node means an empty queue. Nodes are recycled only by Reset, which
// its owner calls while no job pops.
class EffectWorkQueue {
public:
    struct Node {
        EffectWorkItem* item = nullptr;
        Node* back = nullptr;
        std::atomic<Node*> next{nullptr};
    };

    EffectWorkQueue();
    EffectWorkQueue(const EffectWorkQueue&) = delete;
    EffectWorkQueue& operator=(const EffectWorkQueue&) = delete;

    // Empties the queue; every node becomes free for the next pushes.
    void Reset();
    // From the filling thread only.
    void Push(EffectWorkItem* item);
    // The first item not popped yet, or null when the queue is empty.
    [[nodiscard]] EffectWorkItem* Pop();
    [[nodiscard]] uint32_t GetCount() const { return count_.load(std::memory_order_acquire); }

private:
    [[nodiscard]] Node* TakeNode();

    std::vector<std::unique_ptr<Node>> nodes_;
    size_t usedNodes_ = 0;
    std::atomic<Node*> head_{nullptr};
    Node* tail_ = nullptr;
    std::atomic<uint32_t> count_{0};
};

}  // namespace rk::eff
