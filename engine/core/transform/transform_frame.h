#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/linked_list.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/transform/transform.h"

namespace rk::game {

class TransformFrameListener;

// One placement in the game world: a local transform set by its owner, the world transform
// derived from it, parent and child links and the listeners that hear of world changes.
//
// Setting the local transform only marks the frame and its ancestors. The world transforms
// are recomputed later in one walk from a root, which visits only the subtrees below a
// change or a new listener, collects the frames whose world changed and then tells their
// listeners. Frames are used on the game thread only.
class TransformFrame : public rk::fnd::ReferencedObject {
public:
    // Flag bits.
    static constexpr uint16_t kLocalChanged = 1;
    static constexpr uint16_t kSubtreeChanged = 2;        // this frame or a descendant
    static constexpr uint16_t kListenerAdded = 4;
    static constexpr uint16_t kSubtreeListenerAdded = 8;  // this frame or a descendant
    static constexpr uint16_t kInheritPosition = 16;
    static constexpr uint16_t kInheritRotation = 32;
    static constexpr uint16_t kHeld = 64;  // left out of walks that skip held frames
    static constexpr uint16_t kInitialFlags = kInheritPosition | kInheritRotation;
    static constexpr uint16_t kWalkBits =
        kLocalChanged | kSubtreeChanged | kListenerAdded | kSubtreeListenerAdded;

    // Walk modes.
    static constexpr uint32_t kModeIncludeHeld = 0;
    static constexpr uint32_t kModeAncestorChanged = 1;  // set by the walk below a change
    static constexpr uint32_t kModeSkipHeld = 2;

    static constexpr uint32_t kInlineListeners = 10;
    static constexpr uint32_t kInlineChanged = 10;

    // The class's record: it carries nothing, its address is its identity.
    static const uint8_t ClassRecord;

    // A frame whose world transform a walk recomputed (or that has a new listener).
    struct Changed {
        TransformFrame* frame;
        bool worldChanged;
    };
    using ChangedList = qel::ut::Array<Changed>;

    // A root frame with identity transforms from `allocator`, counted; null without memory.
    [[nodiscard]] static TransformFrame* Create(qel::fnd::IAllocator* allocator);

    // A frame whose listener list grows beyond its inline room through `allocator` (none:
    // it holds at most kInlineListeners). Its own storage is the caller's unless it was
    // made by an allocating new.
    explicit TransformFrame(qel::fnd::IAllocator* allocator = nullptr);
    // Unlinks the frame from its parent and makes every child a root that keeps its world
    // placement. Listeners are not told.
    ~TransformFrame() override;

    [[nodiscard]] virtual const void* GetClass() const;
    // The world transform for a parent world transform, under the inherit flags: with
    // neither the local transform alone, with both the full composition.
    virtual void ComputeWorld(const rk::math::Transform& parentWorld,
                              rk::math::Transform* world) const;
    // The same rules for any local transform under the given flags (the owner of a frame
    // that combines its own local transform with a parent's world uses it).
    static void ComputeWorldWithFlags(uint16_t flags, const rk::math::Transform& parentWorld,
                                      const rk::math::Transform& local,
                                      rk::math::Transform* world);

    void SetLocalPosition(const qel::math::Vector4& position);
    void SetLocalRotation(const qel::math::Quaternion& rotation);
    void SetLocal(const rk::math::Transform& local);

    // False when the listener could not be stored (no room and no allocator to grow).
    bool AddListener(TransformFrameListener* listener);
    // The last listener takes the removed one's place.
    void RemoveListener(TransformFrameListener* listener);
    void NotifyListeners(bool worldChanged);

    // Marks every held frame in this subtree (held frames and the frames below them) as
    // changed, so that the next walk that includes held frames recomputes them.
    void MarkHeldDirty();

    // The walk: recomputes `frame` when it or an ancestor changed, appends frames whose
    // listeners must be told to `changed`, and goes on into the children below a change.
    static void Update(TransformFrame* frame, ChangedList* changed, uint32_t mode,
                       const rk::math::Transform& parentWorld);
    // The walk from this frame with its parent's world transform (identity for a root).
    void UpdateSubtree(ChangedList* changed, bool includeHeld);
    // The walk including held frames, then every collected frame's listeners are told.
    void UpdateAndNotify();

    // Makes this frame (with its subtree) a child of `parent`, keeping the local transform,
    // which from now on is relative to the parent. False when `parent` is null, this frame
    // or one of its descendants. A frame that had a parent is detached first.
    bool AttachTo(TransformFrame* parent);
    // Makes this frame a root that stays where it is: its local transform becomes its
    // current world transform.
    void Detach();

    // Appends every child in list order; false when the array could not grow.
    bool GetChildren(qel::ut::Array<TransformFrame*>* out);
    // Sets the root of `frame` and of all its descendants.
    static void SetRoot(TransformFrame* frame, TransformFrame* root);

    [[nodiscard]] TransformFrame* GetParent() const { return parent_; }
    [[nodiscard]] TransformFrame* GetRoot() const { return root_; }
    [[nodiscard]] void* GetOwner() const { return owner_; }
    void SetOwner(void* owner) { owner_ = owner; }
    [[nodiscard]] uint16_t GetFlags() const { return flags_; }
    // Sets or clears the inherit and held bits; the walk bits are the frame's own.
    void SetFlag(uint16_t flag, bool on);
    [[nodiscard]] uint64_t GetChildCount() const { return children_.Count(); }
    [[nodiscard]] uint64_t GetListenerCount() const { return listeners_.Count(); }
    [[nodiscard]] const rk::math::Transform& GetWorld() const { return world_; }
    [[nodiscard]] const rk::math::Transform& GetLocal() const { return local_; }

private:
    static TransformFrame* FrameOfLink(qel::ut::ListNode* node);
    // Sets `bits` on this frame and every ancestor.
    void MarkUpward(uint16_t bits);
    void MarkLocalChanged();
    void Unlink();

    qel::ut::ListNode siblingLink_;
    TransformFrame* parent_ = nullptr;
    TransformFrame* root_;
    void* owner_ = nullptr;
    uint16_t flags_ = kInitialFlags;
    qel::ut::LinkedList<TransformFrame> children_;
    TransformFrameListener* inlineListeners_[kInlineListeners];
    qel::ut::Array<TransformFrameListener*> listeners_;
    rk::math::Transform world_ = rk::math::Transform::Identity();
    rk::math::Transform local_ = rk::math::Transform::Identity();
};

}  // namespace rk::game
