#include "engine/core/heap/heap_base.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace qel::fnd {

namespace {

// Heaps are normally set up and torn down on the main thread, but nothing stops a worker
// from building a heap of its own; the registry is shared, so it is kept under a lock.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

ut::OffsetLinkedList<HeapBase>& RootHeaps() {
    static ut::OffsetLinkedList<HeapBase> roots;
    return roots;
}

HeapBase* FindHeapLocked(const ut::OffsetLinkedList<HeapBase>& list, const void* address) {
    for (HeapBase* heap = list.First(); heap != nullptr; heap = list.Next(heap)) {
        if (HeapBase* child = FindHeapLocked(heap->GetChildren(), address)) {
            return child;
        }
        if (heap->AcceptsChildHeaps() && heap->IsInHeap(address)) {
            return heap;
        }
    }
    return nullptr;
}

}  // namespace

bool HeapListenerDispatcher::Add(HeapListener* listener) {
    for (HeapListener*& slot : listeners_) {
        if (slot == nullptr) {
            slot = listener;
            return true;
        }
    }
    return false;
}

void HeapListenerDispatcher::Remove(HeapListener* listener) {
    for (HeapListener*& slot : listeners_) {
        if (slot == listener) slot = nullptr;
    }
}

void HeapListenerDispatcher::Notify(HeapBase* heap) const {
    for (HeapListener* listener : listeners_) {
        if (listener != nullptr) listener->OnHeap(heap);
    }
}

HeapListenerDispatcher& GetHeapInitializedListeners() {
    static HeapListenerDispatcher dispatcher;
    return dispatcher;
}

HeapListenerDispatcher& GetHeapDestroyedListeners() {
    static HeapListenerDispatcher dispatcher;
    return dispatcher;
}

const HeapTypeInfo HeapBase::kTypeInfo = {nullptr};

HeapBase::HeapBase(const char* name) {
    std::memset(name_, 0, sizeof(name_));
    if (name != nullptr) std::strncpy(name_, name, kNameCapacity - 1);
    children_.Init(LinkOffset());
}

HeapBase::~HeapBase() = default;

uint16_t HeapBase::LinkOffset() const {
    return static_cast<uint16_t>(reinterpret_cast<const char*>(&link_) -
                                 reinterpret_cast<const char*>(this));
}

const HeapTypeInfo* HeapBase::GetTypeInfo() const { return &kTypeInfo; }
void HeapBase::GetInfo(HeapInfo*) {}
bool HeapBase::AcceptsChildHeaps() const { return true; }
void HeapBase::ExtensionHookA(void*) {}
void HeapBase::SetOption1(uint8_t value) { options_[1] = value; }
void HeapBase::SetOption2(uint8_t value) { options_[2] = value; }
void HeapBase::SetOption3(uint8_t value) { options_[3] = value; }
void HeapBase::ExtensionHookB() {}
bool HeapBase::WalkFreeBlocks(HeapBlockVisitor*) { return false; }
uint32_t HeapBase::GetFreeBlockCount() { return kNotCounted; }
bool HeapBase::IsThreadSafe() const { return false; }
void HeapBase::Lock() {}
void HeapBase::Unlock() {}
bool HeapBase::ReportAllocationCheck(void*, uint32_t) { return false; }
void HeapBase::PrintInformation() {}

void HeapBase::SetName(const char* format, ...) {
    char text[kNameCapacity];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (length < 0) text[0] = '\0';
    std::memcpy(name_, text, sizeof(name_));
    name_[kNameCapacity - 1] = '\0';
}

void HeapBase::Register(const void* memoryStart) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (registered_ != 0) return;
    ut::OffsetLinkedList<HeapBase>& roots = RootHeaps();
    if (roots.IsEmpty()) roots.Init(LinkOffset());
    parent_ = FindHeapLocked(roots, memoryStart);
    if (parent_ != nullptr) {
        parent_->children_.PushBack(this);
    } else {
        roots.PushBack(this);
    }
    registered_ = 1;
}

void HeapBase::Unregister() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (registered_ == 0) return;
    ut::OffsetLinkedList<HeapBase>& siblings =
        parent_ != nullptr ? parent_->children_ : RootHeaps();
    siblings.Remove(this);
    // Heaps still filed under this one move up a level rather than keep a parent that
    // is about to go away.
    while (HeapBase* child = children_.First()) {
        children_.Remove(child);
        child->parent_ = parent_;
        siblings.PushBack(child);
    }
    parent_ = nullptr;
    registered_ = 0;
}

HeapBase* HeapBase::FindHeap(const ut::OffsetLinkedList<HeapBase>& list, const void* address) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return FindHeapLocked(list, address);
}

const ut::OffsetLinkedList<HeapBase>& HeapBase::GetRootHeaps() { return RootHeaps(); }

bool HeapBase::IsKindOf(const HeapTypeInfo* type, const HeapTypeInfo* base) {
    for (; type != nullptr; type = type->parent) {
        if (type == base) return true;
    }
    return false;
}

}  // namespace qel::fnd
