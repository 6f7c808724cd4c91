#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

class MeshResource;

// Up to 32 mesh resources of one visual, each in a numbered slot, with a mask of the
// occupied slots and the slot put last. The node names and parents of the first resource
// put in are kept for the whole set.
class ModelSet final : public RefCountObject {
public:
    static constexpr uint32_t kSlotCount = 32;

    // An empty set (count 0, current slot -1), or null when memory runs out.
    [[nodiscard]] static ModelSet* Create();

    // Stores the resource (with a reference) and the word in the slot, releasing what the
    // slot held, and makes the slot current. False, changing nothing, for a slot past the
    // last or a null resource, or when the first resource's node table cannot be copied.
    bool Put(uint32_t slot, MeshResource* resource, uint64_t word);
    // The occupied slots in slot order: their resources and slot numbers (either output may
    // be null; each must hold kSlotCount entries), and the position of the current slot in
    // that order (-1 when none). Returns the number of occupied slots.
    uint32_t List(MeshResource** resources, uint32_t* slots, int32_t* currentPosition) const;

    [[nodiscard]] uint32_t GetCount() const { return count_; }
    [[nodiscard]] uint32_t GetMask() const { return mask_; }
    [[nodiscard]] uint64_t GetWord(uint32_t slot) const { return slot < kSlotCount ? slots_[slot].word : 0; }
    [[nodiscard]] uint32_t GetNodeCount() const { return nodeCount_; }
    [[nodiscard]] const char* GetNodeName(uint32_t i) const;
    [[nodiscard]] uint16_t GetNodeParent(uint32_t i) const;

private:
    ModelSet() = default;
    ~ModelSet() override;
    bool CopyNodes(const MeshResource& resource);

    struct Slot {
        MeshResource* resource;  // counted while the slot's mask bit is set
        uint64_t word;
    };
    Slot slots_[kSlotCount] = {};
    uint32_t count_ = 0;
    uint32_t mask_ = 0;
    int32_t current_ = -1;
    NameSymbolEntry** nodeNames_ = nullptr;  // counted; the parents follow in the same block
    uint16_t* nodeParents_ = nullptr;
    uint32_t nodeCount_ = 0;
};

}  // namespace rk::vadrel
