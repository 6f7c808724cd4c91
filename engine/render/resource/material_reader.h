#pragma once
#include <cstdint>

#include "engine/render/resource/record_view.h"

namespace rk::vadrel {

class IMaterialBindingBuilder;
class Material;
class MaterialBuilder;

// The render priority word of a material's attributes: the category in the top four bits,
// the priority below when it is used.
struct RenderPrioritySource {
    bool hasCategory = false;
    bool usePriority = false;
    bool hasPriority = false;
    uint32_t category = 0;
    uint32_t priority = 0;
};
struct RenderPriority {
    uint32_t word = 0;
    uint32_t flag = 0;
};
// False when there is neither a category nor a used priority.
[[nodiscard]] bool MakeRenderPriority(const RenderPrioritySource& source, RenderPriority* out);

// Material records of the in-house model format family, read after their offsets were
// resolved. Each reader describes the record to the builder for one run and answers false
// when the record is refused (the view keeps the reason); the builder may have recorded
// part of it.
[[nodiscard]] bool ReadMaterialRecord(const RecordView& view, uint64_t record, MaterialBuilder& builder);
[[nodiscard]] bool ReadMaterialContext(const RecordView& view, uint64_t context, MaterialBuilder& builder);
// The attribute nodes under the "SCAParam" node at `node`, which ends at `nodeEnd`.
[[nodiscard]] bool ReadMaterialAttributes(const RecordView& view, uint64_t node, uint64_t nodeEnd,
                                          MaterialBuilder& builder);

// Builds the material of the record at `record`: *out holds it with one reference, shared
// through the material table with `share`. False with `reason` for a refused record.
[[nodiscard]] bool BuildMaterial(const RecordView& view, uint64_t record, bool share, Material** out,
                                 const char** reason, IMaterialBindingBuilder* stages = nullptr);

}  // namespace rk::vadrel
