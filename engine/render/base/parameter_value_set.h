#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/sampler_description.h"

namespace rk::vadrel {

class IRenderResource;
class ParameterValueSet;
class ScratchAllocator;

// A draw's transient copy of a value set and the scratch allocator it lives in: the draw
// changes a few values without touching the set other draws share.
struct TransientParameterValueSet {
    ParameterValueSet* set = nullptr;  // null when scratch memory ran out
    ScratchAllocator* scratch = nullptr;
};

// Raises the largest single scratch request transient copies have made, over every
// allocator, to at least `size`; and reads it.
void NoteTransientScratchRequest(uint64_t size);
[[nodiscard]] uint64_t GetTransientScratchPeak();

// The kinds of named shader inputs, in the fixed order every layout and value set uses.
enum ParameterKind : uint32_t {
    kParameterBool = 0,           // u32, 0 false
    kParameterVectors = 1,        // float4 array kept in the set
    kParameterConstants = 2,      // float4 array kept in the set or pointing into a blob
    kParameterTexture = 3,        // texture object
    kParameterSampler = 4,        // sampler description, named like the texture it samples
    kParameterBufferObject = 5,   // buffer bound whole as a constant buffer
    kParameterNameOnly = 6,       // a name without a value
};
inline constexpr uint32_t kParameterKindCount = 7;

// The slot (and default entry) of kinds 1 and 2.
struct Float4ArraySlot {
    float* data;
    uint32_t count;
    uint32_t reserved;
};
static_assert(sizeof(Float4ArraySlot) == 16);
static_assert(sizeof(SamplerDescription) == 32);

// The inputs of one shader or effect: per kind the names and a default for each. Usually
// static data. Default entries have the shape of the slots: kind 0 u32, kinds 1 and 2
// Float4ArraySlot (kind 2 data may be null for zeroes), kinds 3 and 5 object pointers,
// kind 4 SamplerDescription.
struct ParameterLayout {
    NameSymbolEntry* const* const* names;  // 7 lists
    const void* const* defaults;           // 7 arrays, null for a kind without entries
    const uint32_t* counts;                // 7 counts

    struct Size {
        uint64_t header;  // slot table and slots
        uint64_t data;    // vector data of kinds 1 and 2
    };
    [[nodiscard]] static Size ComputeSize(const ParameterLayout& layout);
    // The bytes a value block of this layout takes; 0 when every count is 0.
    [[nodiscard]] static uint64_t GetTotalSize(const ParameterLayout& layout);
};

// A current value for every input of a layout, in one block: the table of 7 slot pointers,
// the slots kind by kind, then the vector data. The first three fields have the layout's
// shape (the slot table holds entries laid out like defaults), so a set serves wherever a
// layout is expected: building a block from a set copies the set's current values.
//
// Index setters ignore an index outside the kind's count.
class ParameterValueSet {
public:
    static constexpr uint32_t kHoldsObjects = 1;  // references on textures and buffers
    static constexpr uint32_t kHoldsBlobs = 2;    // references on blobs kind-2 slots point into

    ParameterValueSet() = default;
    ParameterValueSet(const ParameterValueSet&) = delete;
    ParameterValueSet& operator=(const ParameterValueSet&) = delete;
    ~ParameterValueSet() { Destroy(); }

    // A reference-counted set (count 0) in one allocation, initialised from the layout's
    // defaults; null when the renderer heap cannot supply it.
    [[nodiscard]] static class ParameterValueSetObject* Create(const ParameterLayout& layout, uint32_t flags);
    // Builds the block at `memory` (16-byte aligned, GetTotalSize bytes) and returns the
    // bytes used. With another set's AsLayout() as the layout the values are copied.
    uint64_t InitInPlace(void* memory, const ParameterLayout& layout, uint32_t flags);
    // Releases everything the set holds and leaves it without a block.
    void Destroy();

    // Copies the source's current values, vector data included, into `scratch`; the copy
    // holds no references and lives until the allocator is reset. Later changes of either
    // set never reach the other. False, with a null copy, when scratch memory ran out.
    static bool MakeTransientCopy(TransientParameterValueSet* result, const ParameterValueSet& source,
                                  ScratchAllocator& scratch);
    // Points constant array `index` of a transient copy at `count` float4 in its scratch
    // memory (zeroes for null data); the count may exceed the slot's own. False for an index
    // outside the kind or without scratch memory.
    static bool SetTransientFloat4Array(const TransientParameterValueSet& copy, uint32_t index, const float* data,
                                        uint32_t count);

    [[nodiscard]] ParameterLayout AsLayout() const { return {names_, const_cast<const void* const*>(slots_), counts_}; }
    [[nodiscard]] uint32_t GetCount(uint32_t kind) const {
        return counts_ != nullptr && kind < kParameterKindCount ? counts_[kind] : 0;
    }
    [[nodiscard]] NameSymbolEntry* GetName(uint32_t kind, uint32_t index) const;
    [[nodiscard]] bool HasBlock() const { return slots_ != nullptr; }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }

    void SetBool(uint32_t index, bool value);
    // Copies count float4 into the slot's data, or zeroes them when data is null. A count
    // above the slot's own is refused (false): the slot's storage holds no more.
    bool SetFloat4Array(uint32_t index, const float* data, uint32_t count);
    // Points a kind-2 slot at outside data (a blob's data area); a count of 0 stores null.
    void SetFloat4ArrayData(uint32_t index, float* data, uint32_t count);
    void SetSamplerDesc(uint32_t index, const SamplerDescription& description);
    void SetTexture(uint32_t index, IRenderResource* texture);
    void SetBufferObject(uint32_t index, IRenderResource* buffer);

    // By name id (pointer comparison, first match); false when the layout lacks the name.
    bool SetFloat4ArrayById(const NameSymbolEntry* name, const float* data, uint32_t count);
    bool SetTextureById(const NameSymbolEntry* name, IRenderResource* texture);
    // By text (first match). The byte is stored unchanged: true is 1 here.
    bool SetBoolByName(const char* text, uint8_t value);
    bool SetFloat4ArrayByName(const char* text, const float* data, uint32_t count);

    // Kind 2: the index of a name, or the kind's count when absent.
    [[nodiscard]] uint32_t FindIndex(const NameSymbolEntry* name) const;
    [[nodiscard]] uint32_t GetFloat4ArrayCount(uint32_t index) const;
    [[nodiscard]] float* GetFloat4ArrayData(uint32_t index) const;

    [[nodiscard]] uint32_t GetBool(uint32_t index) const;
    [[nodiscard]] const Float4ArraySlot* GetVectors(uint32_t kind, uint32_t index) const;
    [[nodiscard]] IRenderResource* GetTexture(uint32_t index) const;
    [[nodiscard]] const SamplerDescription* GetSamplerDesc(uint32_t index) const;
    [[nodiscard]] IRenderResource* GetBufferObject(uint32_t index) const;

    // False, changing nothing, when the holds-objects bit would change. A change of the
    // holds-blobs bit first detaches the kind-2 slots that point outside the set.
    bool SetOwnership(uint32_t flags);
    // Detaches outside kind-2 data and clears every texture and buffer slot.
    void ReleaseReferences();

private:
    // Lays the block out at `memory` from the layout's entries; takes no name references.
    uint64_t BuildBlock(void* memory, const ParameterLayout& layout);
    [[nodiscard]] void* Slot(uint32_t kind, uint32_t index, uint32_t slotSize) const;
    [[nodiscard]] bool OwnsData(const float* data) const;
    void DetachOutsideConstants(bool release);
    void StoreObject(uint32_t kind, uint32_t index, IRenderResource* object);
    void ClearObjects(uint32_t kind);

    NameSymbolEntry* const* const* names_ = nullptr;
    void** slots_ = nullptr;
    const uint32_t* counts_ = nullptr;
    uint8_t* data_ = nullptr;
    uint32_t flags_ = 0;
    uint32_t dataSize_ = 0;
};

// The reference-counted form: the header with the set, then its block.
class alignas(16) ParameterValueSetObject final : public RefCountObject {
public:
    [[nodiscard]] ParameterValueSet& Set() { return set_; }

private:
    friend class ParameterValueSet;
    ParameterValueSetObject() = default;
    ParameterValueSet set_;
};

}  // namespace rk::vadrel
