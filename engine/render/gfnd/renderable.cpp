#include "engine/render/gfnd/renderable.h"

#include <bit>

#include "engine/core/memory/allocator.h"

namespace rk::gfnd {

namespace {

constexpr const char* kRenderListJobNames[kRenderListCount] = {
    nullptr,
    "Before3D Renderable",
    "BeforeWorld Renderable",
    "AfterWorldOpaque Renderable",
    "AfterWorldTrans Renderable",
    "AfterPostEffect Renderable",
    "BeforeHUD Renderable",
    "HUD Renderable",
    "AfterHUD Renderable",
    "EngineOverlay Renderable",
};

constexpr int32_t kLastMaskedView = 31;

}  // namespace

const char* GetRenderListJobName(uint32_t index) {
    return index < kRenderListCount ? kRenderListJobNames[index] : nullptr;
}

Renderable::Renderable(qel::fnd::IAllocator* allocator) noexcept : ReferencedObject(allocator) {}

Renderable::~Renderable() {
    if (group_ != nullptr) {
        group_->Remove(this);
    }
}

void Renderable::Detach() {
    if (group_ != nullptr) {
        group_->Remove(this);
        group_ = nullptr;
    }
}

bool Renderable::IsDrawnInView(int32_t viewIndex) const {
    if (viewIndex == kNoView) {
        return (viewMask_ & kNoViewMaskBit) != 0;
    }
    if (viewIndex < 0 || viewIndex > kLastMaskedView) {
        return false;
    }
    return (viewMask_ & (1u << viewIndex)) != 0;
}

RenderableGroup* RenderableGroup::Create(qel::fnd::IAllocator* allocator) {
    void* storage = allocator->Alloc(sizeof(RenderableGroup), alignof(RenderableGroup));
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage, allocator, kSizeFromConstructor) RenderableGroup(allocator);
}

RenderableGroup::RenderableGroup(qel::fnd::IAllocator* allocator) noexcept
    : ReferencedObject(allocator) {}

RenderableGroup::~RenderableGroup() {
    std::lock_guard guard(lock_);
    for (Renderable* renderable : list_) {
        renderable->group_ = nullptr;
    }
    list_.Clear();
    firstOfKey_.fill(nullptr);
    keysPresent_.fill(0);
}

uint32_t RenderableGroup::FirstKeyFrom(uint32_t key) const {
    uint32_t word = key / kKeyWordBits;
    uint64_t bits = keysPresent_[word] & (~uint64_t{0} << (key % kKeyWordBits));
    while (bits == 0) {
        if (++word == keysPresent_.size()) return kKeyCount;
        bits = keysPresent_[word];
    }
    return word * kKeyWordBits + static_cast<uint32_t>(std::countr_zero(bits));
}

void RenderableGroup::Insert(Renderable* renderable) {
    std::lock_guard guard(lock_);
    renderable->group_ = this;
    // The link's place is the same in every renderable; the list learns it from the first.
    list_.SetLinkOffset(static_cast<uint32_t>(reinterpret_cast<const char*>(&renderable->link_) -
                                              reinterpret_cast<const char*>(renderable)));
    // In front of the first renderable whose key is not smaller: the newest of its key.
    const uint8_t key = renderable->sortKey_;
    const uint32_t following = FirstKeyFrom(key);
    const auto position = following == kKeyCount ? list_.end()
                                                 : qel::ut::LinkedList<Renderable>::Iterator(
                                                       firstOfKey_[following], list_.GetLinkOffset());
    list_.Insert(position, renderable);
    renderable->keyInGroup_ = key;
    firstOfKey_[key] = &renderable->link_;
    keysPresent_[key / kKeyWordBits] |= uint64_t{1} << (key % kKeyWordBits);
}

void RenderableGroup::Remove(Renderable* renderable) {
    std::lock_guard guard(lock_);
    if (!renderable->link_.IsLinked()) {
        return;
    }
    const uint8_t key = renderable->keyInGroup_;
    if (firstOfKey_[key] == &renderable->link_) {
        // The key's run now starts at the next renderable, if that one has the same key.
        const auto next = ++qel::ut::LinkedList<Renderable>::Iterator(&renderable->link_, list_.GetLinkOffset());
        if (next != list_.end() && (*next)->keyInGroup_ == key) {
            firstOfKey_[key] = next.Node();
        } else {
            firstOfKey_[key] = nullptr;
            keysPresent_[key / kKeyWordBits] &= ~(uint64_t{1} << (key % kKeyWordBits));
        }
    }
    list_.Erase(renderable);
}

void RenderableGroup::Render(int32_t viewIndex, void* drawState) {
    for (Renderable* renderable : list_) {
        if (renderable->IsDrawnInView(viewIndex)) {
            renderable->Render(viewIndex, drawState);
        }
    }
}

uint32_t RenderableGroup::CollectRenderObjects(int32_t viewIndex, void** objects, uint32_t capacity) {
    uint32_t count = 0;
    for (Renderable* renderable : list_) {
        if (renderable->IsDrawnInView(viewIndex) && renderable->renderObject_ != nullptr) {
            if (count < capacity) {
                objects[count] = renderable->renderObject_;
            }
            ++count;
        }
    }
    return count;
}

}  // namespace rk::gfnd
