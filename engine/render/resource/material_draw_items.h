#pragma once
#include <cstdint>

#include "engine/render/base/render_state_key.h"
#include "engine/render/resource/model_instance_renderer.h"

namespace rk::vadrel {

class NameSymbolEntry;

// One pass of a material as its draw items read it; the first is the base pass.
struct MaterialPassRecord {
    uint64_t name;
    RenderStateKey stateKey;
    uint64_t inputsB[3];
};

// Where a material's items go: the items, one parameter name and code per pass, and the
// u16 index values the items' index lists point into.
struct MaterialDrawItemOutput {
    MaterialDrawItem* items;
    uint64_t* parameterNames;
    uint32_t* parameterCodes;
    uint16_t* indices;
};
struct MaterialDrawItemCounts {
    uint32_t indexCount;
    uint32_t parameterCount;
    uint32_t itemCount;
};

// The material's gather hint as a draw item carries it.
struct MaterialGatherHint {
    uint32_t flags;
    uint32_t priority;
};

// A material as its draw items are built from it: its passes (the first is the base pass), its gather hint
// and the name of the object its reference parameters lead to (null without one).
struct DrawItemMaterial {
    const MaterialPassRecord* passes = nullptr;
    uint32_t passCount = 0;
    MaterialGatherHint hint{};
    const NameSymbolEntry* referenceName = nullptr;
};

// The items of a material of `passCount` passes (at least one): one item for a single
// pass, else one per pass after the base, each merged over the base pass and reading the
// base's parameter and its own. Counts and output are each filled when given.
void BuildMaterialDrawItems(const MaterialPassRecord* passes, uint32_t passCount, MaterialGatherHint hint,
                            const MaterialDrawItemOutput* out, MaterialDrawItemCounts* counts);

// What an update of a list changes; each part applies only when given.
struct DrawItemUpdate {
    const uint64_t* inputsB = nullptr;  // three words
    const uint64_t* inputsA = nullptr;  // three words
    const RenderStateKey* key = nullptr;   // merged over each item's key
    const RenderStateKey* mask = nullptr;  // keeps only the fields whose marker it sets
};
void UpdateDrawItems(const DrawItemUpdate& update, MaterialDrawItem* items, uint32_t itemCount);

// Each field `over` specifies replaces `base`'s; word 1 is merged only when the base
// specifies the stencil words, else `over`'s word 1 is taken whole.
[[nodiscard]] RenderStateKey MergeMaterialStateKeys(const RenderStateKey& base, const RenderStateKey& over);

}  // namespace rk::vadrel
