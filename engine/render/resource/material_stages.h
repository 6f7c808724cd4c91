#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_state_key.h"

namespace rk::vadrel {

class Material;
class NameSymbolEntry;

// Value kinds of a stage's parameter record.
enum MaterialStageValueKind : uint32_t {
    kStageBooleans = 0,       // u32: all ones or zero
    kStageIntVectors = 1,     // {pointer to the vectors, u32 count, u32 0}
    kStageFloatVectors = 2,   // the same for float vectors
    kStageObjects = 3,        // an object pointer
    kStageSamplers = 4,       // a 32-byte sampler description
    kStageReserved = 5,       // laid out empty
    kStageUnlaid = 6,         // not laid out
    kStageValueKinds = 7,
};

// The value of a vector kind (kStageIntVectors, kStageFloatVectors) in a stage's value table.
struct StageVectorValue {
    const void* vectors;
    uint32_t count;
    uint32_t zero;
};
static_assert(sizeof(StageVectorValue) == 16);

// A stage's ready-to-bind parameters: per value kind a name table (one 64-bit name per
// entry), a value table and a count.
struct MaterialStageParameters {
    const void* const* nameTables;  // points at `names`
    void* const* valueTables;       // points at `values`
    const uint32_t* valueCounts;    // points at `counts`
    uint32_t flags;                 // 1
    uint32_t reserved;
    const Material* const* materialSlot;
    const void* names[kStageValueKinds];
    void* values[kStageValueKinds];
    uint32_t counts[kStageValueKinds];
};

// One stage: the material's own (stage 0), or one per bound shader program of its chain.
struct MaterialStage {
    MaterialStageParameters* parameters;
    RenderStateKey renderState;
    // Stage 0: the vertex, pixel and compute shader of the chain's last shader program.
    RefCountObject* shaders[3];
    // A bound-program stage: the program fields of its entry.
    uint64_t programFields[5];
    uint32_t programWord;
};

// The sampler description of a texture sampling: filters 1, address U, V and U again, the
// maximum anisotropy and the mip bias.
struct MaterialStageSampler {
    uint32_t mipFilter;
    uint32_t magnificationFilter;
    uint32_t minificationFilter;
    uint32_t addressU;
    uint32_t addressV;
    uint32_t addressW;
    uint8_t maxAnisotropy;
    uint8_t reserved[3];
    float mipBias;
};
static_assert(sizeof(MaterialStageSampler) == 32);

// Memory the writing pass lays the stages' tables into.
struct MaterialStageRegion {
    uint8_t* base;
    uint64_t used;
    uint64_t capacity;
};

struct MaterialStageMeasure {
    uint64_t totalBytes;
    uint32_t extraStages;  // the stage count less 1
};

// Measures the stages of the material and its chain: the bytes their tables take.
uint64_t MeasureMaterialStages(const Material& material, MaterialStageMeasure* out);
// Lays the stages' tables into the region and fills them; copies up to `capacity` stage
// records into `out` and answers the stage count.
uint32_t BuildMaterialStages(const Material& material, MaterialStageRegion& region, MaterialStage* out,
                             uint32_t capacity);

// The stages of one material in one allocation: the stage records, then their tables. It
// holds a reference on every shader of its records.
class MaterialStageSet final : public RefCountObject {
public:
    // Null when memory runs out.
    [[nodiscard]] static MaterialStageSet* Create(const Material& material);
    [[nodiscard]] uint32_t GetStageCount() const { return count_; }
    [[nodiscard]] const MaterialStage& GetStage(uint32_t i) const { return stages_[i]; }

private:
    MaterialStageSet() = default;
    ~MaterialStageSet() override;
    uint32_t count_ = 0;
    MaterialStage* stages_ = nullptr;  // one renderer block with the tables behind
};

}  // namespace rk::vadrel
