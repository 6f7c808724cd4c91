#include "engine/render/gfnd/renderable.h"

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
}

void RenderableGroup::Insert(Renderable* renderable) {
    std::lock_guard guard(lock_);
    renderable->group_ = this;
    // The link's place is the same in every renderable; the list learns it from the first.
    list_.SetLinkOffset(static_cast<uint32_t>(reinterpret_cast<const char*>(&renderable->link_) -
                                              reinterpret_cast<const char*>(renderable)));
    auto position = list_.begin();
    while (position != list_.end() && (*position)->sortKey_ < renderable->sortKey_) {
        ++position;
    }
    list_.Insert(position, renderable);
}

void RenderableGroup::Remove(Renderable* renderable) {
    std::lock_guard guard(lock_);
    if (renderable->link_.IsLinked()) {
        list_.Erase(renderable);
    }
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
