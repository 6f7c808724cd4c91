#include "engine/framework/game/pending_operation_queue.h"

#include <utility>

#include "engine/core/memory/allocator.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component.h"

namespace rk::game {

PendingOperationQueue::PendingOperationQueue(qel::fnd::IAllocator* allocator,
                                             GameManager* manager)
    : ReferencedObject(allocator),
      manager_(manager),
      allocator_(allocator),
      addQueue_(allocator),
      layerQueue_(allocator),
      componentQueue_(allocator) {
    (void)addQueue_.Reserve(kReserved);
    (void)layerQueue_.Reserve(kReserved);
    (void)componentQueue_.Reserve(kReserved);
}

PendingOperationQueue::~PendingOperationQueue() {
    ReleaseAll(addQueue_);
    ReleaseAll(layerQueue_);
    ReleaseAll(componentQueue_);
}

void PendingOperationQueue::Push(qel::ut::Array<PendingOperation>& queue,
                                 const PendingOperation& entry) {
    // Marked empty first, then filled, so a half-made entry never reads as a real one.
    PendingOperation* slot = queue.EmplaceBack();
    if (slot == nullptr) {
        PendingOperation dropped = entry;
        ReleaseEntry(dropped);
        return;
    }
    *slot = entry;
}

void PendingOperationQueue::Take(qel::ut::Array<PendingOperation>& queue,
                                 qel::ut::Array<PendingOperation>& out) {
    out.Clear();
    std::swap(queue, out);
}

void PendingOperationQueue::ReleaseEntry(PendingOperation& entry) {
    if (entry.transform != nullptr && allocator_ != nullptr) {
        allocator_->Free(entry.transform);
    }
    entry.transform = nullptr;
    ReleaseReferences(entry);
}

void PendingOperationQueue::ReleaseReferences(PendingOperation& entry) {
    if (entry.object != nullptr) {
        entry.object->Release();
    }
    if (entry.component != nullptr) {
        entry.component->Release();
    }
    if (entry.parent != nullptr) {
        entry.parent->Release();
    }
    entry = PendingOperation{};
}

InitialTransform* PendingOperationQueue::CopyTransform(const InitialTransform* transform) {
    if (transform == nullptr || allocator_ == nullptr) {
        return nullptr;
    }
    void* block = allocator_->Alloc(sizeof(InitialTransform), alignof(InitialTransform));
    if (block == nullptr) {
        return nullptr;
    }
    return new (block) InitialTransform(*transform);
}

void PendingOperationQueue::ReleaseAll(qel::ut::Array<PendingOperation>& queue) {
    for (PendingOperation& entry : queue) {
        ReleaseEntry(entry);
    }
    queue.Clear();
}

}  // namespace rk::game
