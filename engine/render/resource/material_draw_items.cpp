#include "engine/render/resource/material_draw_items.h"

#include <cstring>

namespace rk::vadrel {

namespace {

constexpr uint32_t kPassParameterCode = 19;

}  // namespace

RenderStateKey MergeMaterialStateKeys(const RenderStateKey& base, const RenderStateKey& over) {
    RenderStateKey out;
    const uint64_t fields0 = RenderStateKey::FieldMask0(over.word[0]);
    out.word[0] = (base.word[0] & ~fields0) | (over.word[0] & fields0);
    if (((base.word[0] >> RenderStateKey::kStencilWordsMarker) & 1u) != 0) {
        const uint64_t fields1 = RenderStateKey::FieldMask1(over.word[1]);
        out.word[1] = (base.word[1] & ~fields1) | (over.word[1] & fields1);
    } else {
        out.word[1] = over.word[1];
    }
    return out;
}

void BuildMaterialDrawItems(const MaterialPassRecord* passes, uint32_t passCount, MaterialGatherHint hint,
                            const MaterialDrawItemOutput* out, MaterialDrawItemCounts* counts) {
    const uint32_t n = passCount == 0 ? 1 : passCount;
    if (counts != nullptr) {
        counts->parameterCount = n;
        counts->itemCount = n == 1 ? 1 : n - 1;
        counts->indexCount = n == 1 ? 1 : 2 * (n - 1);
    }
    if (out == nullptr || passes == nullptr || passCount == 0) return;
    for (uint32_t k = 0; k < n; ++k) {
        out->parameterNames[k] = passes[k].name;
        out->parameterCodes[k] = kPassParameterCode;
    }
    MaterialDrawItem base{};
    std::memcpy(base.inputsB, passes[0].inputsB, sizeof(base.inputsB));
    base.stateKey = passes[0].stateKey;
    base.hintFlags = hint.flags;
    base.hintPriority = hint.priority;
    if (n == 1) {
        out->indices[0] = 0;
        out->items[0] = base;
        out->items[0].indexList = out->indices;
        out->items[0].indexCount = 1;
        return;
    }
    for (uint32_t k = 1; k < n; ++k) {
        MaterialDrawItem& item = out->items[k - 1];
        item = base;
        item.stateKey = MergeMaterialStateKeys(base.stateKey, passes[k].stateKey);
        std::memcpy(item.inputsB, passes[k].inputsB, sizeof(item.inputsB));
        uint16_t* list = out->indices + 2 * (k - 1);
        list[0] = 0;
        list[1] = static_cast<uint16_t>(k);
        item.indexList = list;
        item.indexCount = 2;
    }
}

void UpdateDrawItems(const DrawItemUpdate& update, MaterialDrawItem* items, uint32_t itemCount) {
    for (uint32_t i = 0; i < itemCount; ++i) {
        MaterialDrawItem& item = items[i];
        if (update.inputsB != nullptr) std::memcpy(item.inputsB, update.inputsB, sizeof(item.inputsB));
        if (update.inputsA != nullptr) std::memcpy(item.inputsA, update.inputsA, sizeof(item.inputsA));
        if (update.key != nullptr) item.stateKey = MergeMaterialStateKeys(item.stateKey, *update.key);
        if (update.mask != nullptr) {
            // Only the fields the mask marks survive; bits below the lowest field go too.
            item.stateKey.word[0] &= RenderStateKey::FieldMask0(update.mask->word[0] & RenderStateKey::kMarkers0);
            item.stateKey.word[1] &= RenderStateKey::FieldMask1(update.mask->word[1] & RenderStateKey::kMarkers1);
        }
    }
}

}  // namespace rk::vadrel
