#include "engine/core/transform/transform_frame.h"

#include <cstdlib>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/transform/transform_frame_listener.h"

namespace rk::game {
namespace {

using rk::math::Transform;

// Where a walk's changed list grows beyond its room on the stack: the thread's temporary
// allocator, else the process-wide default allocator, else the C heap, so that no frame's
// listeners are ever left untold for want of an allocator.
class CHeapAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        const uint64_t a = alignment < 16 ? 16 : static_cast<uint64_t>(alignment < 0 ? -alignment : alignment);
        return std::aligned_alloc(a, (size + a - 1) & ~(a - 1));
    }
    void Free(void* block) override { std::free(block); }
};

qel::fnd::IAllocator* ChangedListAllocator() {
    static CHeapAllocator cHeap;
    if (qel::fnd::IAllocator* temp = rk::fnd::GetTempAllocator()) {
        return temp;
    }
    if (qel::fnd::IAllocator* global = rk::fnd::GetGlobalAllocator()) {
        return global;
    }
    return &cHeap;
}

}  // namespace

const uint8_t TransformFrame::ClassRecord = 0;

TransformFrame* TransformFrame::Create(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) TransformFrame(allocator);
}

TransformFrame::TransformFrame(qel::fnd::IAllocator* allocator)
    : root_(this),
      inlineListeners_{},
      listeners_(inlineListeners_, 0, kInlineListeners, allocator) {
    children_.SetLinkOffset(static_cast<uint32_t>(reinterpret_cast<char*>(&siblingLink_) -
                                                  reinterpret_cast<char*>(this)));
}

TransformFrame::~TransformFrame() {
    Unlink();
    while (!children_.IsEmpty()) {
        children_.Front()->Detach();
    }
    listeners_.Release();
    children_.Clear();
}

const void* TransformFrame::GetClass() const { return &ClassRecord; }

void TransformFrame::ComputeWorld(const Transform& parentWorld, Transform* world) const {
    ComputeWorldWithFlags(flags_, parentWorld, local_, world);
}

void TransformFrame::ComputeWorldWithFlags(uint16_t flags, const Transform& parentWorld,
                                           const Transform& local, Transform* world) {
    const bool inheritPosition = (flags & kInheritPosition) != 0;
    const bool inheritRotation = (flags & kInheritRotation) != 0;
    if (!inheritPosition && !inheritRotation) {
        *world = local;
        return;
    }
    Transform composed;
    Transform::Compose(&composed, parentWorld, local);
    if (!inheritRotation) {
        composed.rotation = local.rotation;
    } else if (!inheritPosition) {
        composed.position = local.position;
    }
    *world = composed;
}

void TransformFrame::MarkUpward(uint16_t bits) {
    for (TransformFrame* f = this; f != nullptr; f = f->parent_) {
        f->flags_ |= bits;
    }
}

void TransformFrame::MarkLocalChanged() {
    flags_ |= kLocalChanged;
    MarkUpward(kSubtreeChanged);
}

void TransformFrame::SetLocalPosition(const qel::math::Vector4& position) {
    local_.position = position;
    MarkLocalChanged();
}

void TransformFrame::SetLocalRotation(const qel::math::Quaternion& rotation) {
    local_.rotation = rotation;
    MarkLocalChanged();
}

void TransformFrame::SetLocal(const Transform& local) {
    local_ = local;
    MarkLocalChanged();
}

bool TransformFrame::AddListener(TransformFrameListener* listener) {
    if (!listeners_.PushBack(listener)) {
        return false;
    }
    flags_ |= kListenerAdded;
    MarkUpward(kSubtreeListenerAdded);
    return true;
}

void TransformFrame::RemoveListener(TransformFrameListener* listener) {
    listeners_.RemoveSwap(listener);
}

void TransformFrame::NotifyListeners(bool worldChanged) {
    // Indexed, not iterated: a listener may add or remove listeners while it is told.
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnTransformChanged(this, worldChanged);
    }
}

void TransformFrame::MarkHeldDirty() {
    if ((flags_ & kHeld) != 0) {
        MarkLocalChanged();
    }
    for (TransformFrame* child : children_) {
        child->MarkHeldDirty();
    }
}

void TransformFrame::Update(TransformFrame* frame, ChangedList* changed, uint32_t mode,
                            const Transform& parentWorld) {
    if ((frame->flags_ & kHeld) != 0 && (mode & kModeSkipHeld) != 0) {
        return;
    }
    bool worldChanged = false;
    if ((mode & kModeAncestorChanged) != 0 || (frame->flags_ & kLocalChanged) != 0) {
        frame->ComputeWorld(parentWorld, &frame->world_);
        mode |= kModeAncestorChanged;
        worldChanged = true;
    }
    if (!frame->listeners_.IsEmpty() &&
        (worldChanged || (frame->flags_ & kListenerAdded) != 0)) {
        changed->PushBack({frame, worldChanged});
    }
    const bool visitChildren =
        worldChanged || (frame->flags_ & (kSubtreeChanged | kSubtreeListenerAdded)) != 0;
    frame->flags_ &= static_cast<uint16_t>(~kWalkBits);
    if (!visitChildren) {
        return;
    }
    for (TransformFrame* child : frame->children_) {
        Update(child, changed, mode, frame->world_);
    }
}

void TransformFrame::UpdateSubtree(ChangedList* changed, bool includeHeld) {
    const Transform parentWorld = parent_ != nullptr ? parent_->world_ : Transform::Identity();
    Update(this, changed, includeHeld ? kModeIncludeHeld : kModeSkipHeld, parentWorld);
}

void TransformFrame::UpdateAndNotify() {
    Changed room[kInlineChanged];
    ChangedList changed(room, 0, kInlineChanged, ChangedListAllocator());
    UpdateSubtree(&changed, true);
    for (const Changed& entry : changed) {
        entry.frame->NotifyListeners(entry.worldChanged);
    }
}

bool TransformFrame::AttachTo(TransformFrame* parent) {
    for (TransformFrame* f = parent; f != nullptr; f = f->parent_) {
        if (f == this) {
            return false;
        }
    }
    if (parent == nullptr) {
        return false;
    }
    if (parent_ != nullptr) {
        Unlink();
    }
    parent_ = parent;
    parent->children_.PushBack(this);
    SetRoot(this, parent->root_);
    // The world is now relative to the new parent; the walks have to reach this frame, and
    // any listener still waiting for its first call.
    MarkLocalChanged();
    if ((flags_ & kSubtreeListenerAdded) != 0) {
        MarkUpward(kSubtreeListenerAdded);
    }
    return true;
}

void TransformFrame::Detach() {
    if (parent_ == nullptr) {
        return;
    }
    Unlink();
    // Stays where it is: as a root its local transform is its world transform.
    local_ = world_;
}

void TransformFrame::Unlink() {
    if (parent_ == nullptr) {
        return;
    }
    parent_->children_.Erase(this);
    parent_ = nullptr;
    SetRoot(this, this);
}

bool TransformFrame::GetChildren(qel::ut::Array<TransformFrame*>* out) {
    for (TransformFrame* child : children_) {
        if (!out->PushBack(child)) {
            return false;
        }
    }
    return true;
}

void TransformFrame::SetRoot(TransformFrame* frame, TransformFrame* root) {
    frame->root_ = root;
    for (TransformFrame* child : frame->children_) {
        SetRoot(child, root);
    }
}

void TransformFrame::SetFlag(uint16_t flag, bool on) {
    const uint16_t settable = kInheritPosition | kInheritRotation | kHeld;
    const uint16_t bits = flag & settable;
    flags_ = on ? static_cast<uint16_t>(flags_ | bits) : static_cast<uint16_t>(flags_ & ~bits);
}

}  // namespace rk::game
