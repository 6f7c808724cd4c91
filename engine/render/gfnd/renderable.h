#pragma once
#include <array>
#include <cstdint>
#include <mutex>

#include "engine/core/container/linked_list.h"
#include "engine/core/object/referenced_object.h"

namespace rk::gfnd {

class RenderableGroup;

// The render lists the renderer draws, by index. No render job draws list 0.
inline constexpr uint32_t kRenderListCount = 10;
// The view index of the passes that draw lists 6 to 9 once more without a view.
inline constexpr int32_t kNoView = -1;

// The render job that draws list `index`; null for list 0 and indexes out of range.
[[nodiscard]] const char* GetRenderListJobName(uint32_t index);

// Something drawn once per render pass of the list it was added to. Owners derive from it
// and forward Render to the object that owns the renderable.
class Renderable : public fnd::ReferencedObject {
public:
    static constexpr uint8_t kDefaultListIndex = 1;
    static constexpr uint8_t kDefaultSortKey = 0x80;
    // Bit tested by the passes drawn with kNoView.
    static constexpr uint32_t kNoViewMaskBit = 1u << 4;

    explicit Renderable(qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~Renderable() override;

    virtual void Render(int32_t viewIndex, void* drawState) = 0;
    virtual void OnRenderListChanged() {}
    [[nodiscard]] virtual bool IsReady() const { return true; }

    // Leaves the group it is in, if any.
    void Detach();

    // Whether the pass drawing view `viewIndex` (0 to 31, or kNoView) draws this renderable.
    [[nodiscard]] bool IsDrawnInView(int32_t viewIndex) const;

    [[nodiscard]] RenderableGroup* GetGroup() const { return group_; }
    [[nodiscard]] uint8_t GetListIndex() const { return listIndex_; }
    void SetListIndex(uint8_t index) { listIndex_ = index; }
    [[nodiscard]] uint8_t GetSortKey() const { return sortKey_; }
    void SetSortKey(uint8_t key) { sortKey_ = key; }
    [[nodiscard]] uint16_t GetValue() const { return value_; }
    void SetValue(uint16_t value) { value_ = value; }
    [[nodiscard]] const char* GetName() const { return name_; }
    void SetName(const char* name) { name_ = name; }
    [[nodiscard]] uint32_t GetViewMask() const { return viewMask_; }
    void SetViewMask(uint32_t mask) { viewMask_ = mask; }
    [[nodiscard]] void* GetRenderObject() const { return renderObject_; }
    void SetRenderObject(void* object) { renderObject_ = object; }

private:
    friend class RenderableGroup;

    RenderableGroup* group_ = nullptr;
    qel::ut::ListNode link_;
    uint8_t listIndex_ = kDefaultListIndex;
    uint8_t sortKey_ = kDefaultSortKey;
    // The sort key it was inserted with: the group's index of keys stays right even when the
    // key is changed while it is in the list.
    uint8_t keyInGroup_ = 0;
    uint16_t value_ = 1;
    const char* name_ = nullptr;
    uint32_t viewMask_ = 1;
    void* renderObject_ = nullptr;
};

// One render list: renderables sorted by sort key, smaller first; equal keys run newest
// first. Insert and Remove may be called from several threads; a render pass walks the list
// without the lock, so the list must not change while it is drawn.
class RenderableGroup final : public fnd::ReferencedObject {
public:
    // Counted, made on `allocator`; null when memory runs out.
    [[nodiscard]] static RenderableGroup* Create(qel::fnd::IAllocator* allocator);

    explicit RenderableGroup(qel::fnd::IAllocator* allocator) noexcept;
    // Renderables still in the list are left with no group.
    ~RenderableGroup() override;

    void Insert(Renderable* renderable);
    // Unlinks it; the renderable's group field is left to the caller.
    void Remove(Renderable* renderable);

    // Render on every renderable the pass for `viewIndex` draws, in list order.
    void Render(int32_t viewIndex, void* drawState);
    // The render objects of the renderables drawn for `viewIndex`, in list order; returns
    // how many there are, writing at most `capacity`.
    uint32_t CollectRenderObjects(int32_t viewIndex, void** objects, uint32_t capacity);

    [[nodiscard]] uint64_t GetCount() const { return list_.Count(); }
    [[nodiscard]] Renderable* GetFront() { return list_.Front(); }
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (Renderable* renderable : list_) {
            visit(renderable);
        }
    }

private:
    static constexpr uint32_t kKeyCount = 256;
    static constexpr uint32_t kKeyWordBits = 64;

    // The first present key at or above `key`, or kKeyCount when there is none.
    [[nodiscard]] uint32_t FirstKeyFrom(uint32_t key) const;

    std::mutex lock_;
    qel::ut::LinkedList<Renderable> list_;
    // Where each key's run of renderables starts, and which keys have one, so that inserting
    // finds its place without walking the list (a match adds thousands of renderables).
    std::array<qel::ut::ListNode*, kKeyCount> firstOfKey_{};
    std::array<uint64_t, kKeyCount / kKeyWordBits> keysPresent_{};
};

}  // namespace rk::gfnd
