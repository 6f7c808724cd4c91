#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/resource/material_draw_items.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/model_instance_renderer.h"

namespace rk::vadrel {

class IObjectResolver;
class MeshResource;

// What an instance adds to every material's parameters: global parameters (a name word
// and a code each, read by every draw item before its material's own), the flag word and
// the pointer the built description carries.
struct DrawItemBuildDescription {
    std::vector<uint64_t> globalNames;
    std::vector<uint32_t> globalCodes;
    uint32_t flags = 0;
    const void* pointer = nullptr;

    void AddGlobal(uint64_t name, uint32_t code) {
        globalNames.push_back(name);
        globalCodes.push_back(code);
    }
};

// Turns a model's materials into per-material draw item lists over one shared parameter
// array: the instance description the model instance renderer builds model data from. A
// derived builder decides how one material's items are made (the default: from its passes
// alone). The result points into the builder, so it lives as long as the builder does.
class ModelDrawItemBuilder {
public:
    static constexpr uint16_t kGlobalParameter = ModelInstanceDescription::kGlobalParameter;
    // A description with a flag word takes its material parameters under this code.
    static constexpr uint32_t kFlaggedParameterCode = 2;
    static constexpr uint32_t kCodeLowBits = 0xF;
    static constexpr uint32_t kMostParameters = 0xFFFF;

    ModelDrawItemBuilder() = default;
    virtual ~ModelDrawItemBuilder();
    ModelDrawItemBuilder(const ModelDrawItemBuilder&) = delete;
    ModelDrawItemBuilder& operator=(const ModelDrawItemBuilder&) = delete;

    // One material's items at `out` (only counts with `out` null); `counts` receives the
    // items, index values and parameters written; the result is the item count.
    virtual uint32_t BuildMaterialItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                        MaterialDrawItemCounts* counts) const;

    // Filled by the caller before Build.
    [[nodiscard]] DrawItemBuildDescription& GetDescription() { return description_; }

    // Builds the lists of every material of the model: the override source's material of
    // the same name wins where it answers; a slot with neither adds nothing (an empty
    // list). False, with an empty result, without a model.
    bool Build(const MeshResource* model, IObjectResolver* overrides);

    [[nodiscard]] const ModelInstanceDescription& GetResult() const { return result_; }
    // Replaces the result's pointer (a non-null one keeps the built model data private).
    void SetResultPointer(const void* pointer) { result_.setupPointer = pointer; }

private:
    struct MaterialLists {
        std::vector<MaterialDrawItem> items;
        std::vector<std::vector<uint16_t>> indexLists;
    };

    void Reset();
    // The material's passes as draw items read them, kept alive by the builder; false when
    // it has none.
    bool ReadPasses(const Material& material, DrawItemMaterial* out);
    void AddMaterial(uint32_t k, const DrawItemMaterial& material);
    void AppendParameter(uint64_t name, uint32_t code, uint16_t material);

    DrawItemBuildDescription description_;
    std::vector<uint64_t> names_;
    std::vector<uint32_t> codes_;
    std::vector<uint16_t> parameterMaterials_;
    std::vector<MaterialLists> materials_;
    std::vector<MaterialDrawItemList> records_;
    std::vector<std::vector<MaterialPassRecord>> passes_;
    std::vector<RefPtr<MaterialStageSet>> stages_;
    ModelInstanceDescription result_{};
};

}  // namespace rk::vadrel
