#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_state_key.h"

namespace rk::vadrel {

class IMaterialBindingBuilder;
class Material;
class RefCountObject;
class ScratchAllocator;
struct MaterialAttribute;

// Value kinds of a material's parameter block, in the order the block keeps them.
enum MaterialValueKind : uint8_t {
    kMaterialValueFloatVectors = 0,
    kMaterialValueBool = 1,
    kMaterialValueIntVectors = 2,
    kMaterialValueShaderProgram = 3,
    kMaterialValueBoundProgram = 4,
    kMaterialValueObjectTriple = 5,
    kMaterialValueTextureSampling = 6,
    kMaterialValueRenderState = 7,
    kMaterialValueProgramName = 8,
    kMaterialValueTextureBinding = 9,
    kMaterialValueAttribute = 10,
};

// The 16-bit code of a block entry: kind in the high byte, size in 4-byte words below.
[[nodiscard]] constexpr uint16_t MaterialValueCode(uint8_t kind, uint32_t bytes) {
    return static_cast<uint16_t>(kind << 8 | (bytes / 4));
}

// The texture-sampling entry (kind 6).
struct MaterialTextureSampling {
    NameSymbolEntry* slot;
    NameSymbolEntry* texcoordIndexName;
    NameSymbolEntry* texcoordMatrixName;
    uint8_t addressU;
    uint8_t addressV;
    uint8_t texcoordIndex;
    uint8_t maxAnisotropy;
    float mipBias;
};
static_assert(sizeof(MaterialTextureSampling) == 32);

// Lays out one material's parameter block. The reader describes the material twice with
// the same calls: the measuring run records each entry's kind and size; EndMeasure makes
// the material with a block of exactly that size, sorted by kind with call order kept within
// a kind; the writing run stores the values and codes. A description that passes the block's
// limits (256 entries, 1020 bytes an entry, names that do not fit) is refused at EndMeasure.
class MaterialBuilder {
public:
    static constexpr uint32_t kMaxEntries = 256;
    static constexpr uint32_t kMaxEntryBytes = 1020;
    static constexpr uint32_t kBoundProgramRecordBytes = 816;
    // The longest slot name the texcoord names can be made of.
    static constexpr uint32_t kJoinedNameCapacity = 280;

    explicit MaterialBuilder(ScratchAllocator* scratch);
    ~MaterialBuilder();
    MaterialBuilder(const MaterialBuilder&) = delete;
    MaterialBuilder& operator=(const MaterialBuilder&) = delete;

    // Ends the measuring run and makes the material (a reference on `owner` when given).
    // False, with a reason, when the description passed a limit or memory ran out.
    [[nodiscard]] bool EndMeasure(RefCountObject* owner);
    // Ends the writing run: the material with one reference for the caller, shared through
    // the material table with `share` (its stage records made by `stages`), or null when
    // the measuring run failed.
    [[nodiscard]] Material* Finish(bool share, IMaterialBindingBuilder* stages = nullptr);

    void AddAlphaThreshold(uint32_t threshold);
    void AddBool(const char* name, uint8_t value);
    void AddBool(NameSymbolEntry* name, uint8_t value);
    void AddAttribute(const MaterialAttribute& attribute);
    void AddAttributeValue(NameSymbolEntry* group, NameSymbolEntry* name, const uint32_t (&values)[4]);
    void AddRenderState(const RenderStateKey& key);
    // Address mode U, address mode V and texture-coordinate index.
    void AddTextureSampling(const char* slot, const uint32_t (&sampler)[3]);
    void AddShaderProgram(RefCountObject* program, RefCountObject* vertex, RefCountObject* pixel,
                          RefCountObject* compute);
    // Keeps a reference on `owner` and copies the 816-byte record as it is.
    void AddBoundShaderProgram(RefCountObject* owner, const void* record);
    void AddObjectTriple(RefCountObject* a, RefCountObject* b, RefCountObject* c);
    void AddProgramName(const char* name);
    void AddTextureBinding(const char* slot, const char* texture);
    // A vector array of kind 0 or 2: the name, then `count` vectors of four 32-bit words
    // read big-endian from `bigEndianWords`.
    void AddVectors(uint8_t kind, const char* name, const uint8_t* bigEndianWords, uint32_t count);
    void AddVectors(uint8_t kind, NameSymbolEntry* name, const uint32_t (&vector)[4]);
    // Writing run: the slot of the next entry, a kind-2 entry of 8 + `valueBytes` bytes,
    // whose code is stored; null when it does not match the measured entry. The measuring
    // run records it with RecordValue.
    [[nodiscard]] uint8_t* ReserveValue(uint32_t valueBytes);
    void RecordValue(uint8_t kind, uint32_t bytes);

    // Clears what is filled at draw time (the bound program's record past its owner, the
    // object triple's third object); references stay as they are. With `stopBeforeNames`
    // the walk ends after the render state.
    static void ResetTransientValues(Material* material, bool stopBeforeNames);

    [[nodiscard]] bool IsMeasuring() const { return measuring_; }
    [[nodiscard]] ScratchAllocator* GetScratch() const { return scratch_; }
    [[nodiscard]] RenderStateKey& PendingRenderState() { return pendingRenderState_; }
    void SetMaxAnisotropy(uint8_t value) { maxAnisotropy_ = value; }
    void SetMipBias(float value) { mipBias_ = value; }
    // Why the description was refused, or null.
    [[nodiscard]] const char* GetFailure() const { return failure_; }
    void Fail(const char* reason) {
        if (failure_ == nullptr) failure_ = reason;
    }

    // Built materials, and built materials that an equal shared one replaced.
    [[nodiscard]] static uint64_t GetBuiltCount();
    [[nodiscard]] static uint64_t GetSharedCount();

private:
    struct EntryPair {
        uint8_t kind;
        uint8_t id;
    };
    // Measuring: records the entry. Writing: the entry's slot (code stored, counter moved
    // on), or null on a mismatch.
    uint8_t* Entry(uint8_t kind, uint32_t bytes);
    void FlushRenderState();
    static NameSymbolEntry* Held(NameSymbolEntry* name);

    ScratchAllocator* scratch_;
    EntryPair entries_[kMaxEntries] = {};
    uint16_t sizes_[kMaxEntries] = {};
    uint16_t offsets_[kMaxEntries] = {};
    Material* material_ = nullptr;  // counted
    uint16_t* codes_ = nullptr;
    uint8_t* values_ = nullptr;
    uint32_t counter_ = 0;
    uint32_t count_ = 0;
    uint64_t measuredSize_ = 0;
    uint64_t totalSize_ = 0;
    bool measuring_ = true;
    RenderStateKey pendingRenderState_;
    uint8_t maxAnisotropy_ = 0;
    float mipBias_ = 0.0f;
    const char* failure_ = nullptr;
};

}  // namespace rk::vadrel
