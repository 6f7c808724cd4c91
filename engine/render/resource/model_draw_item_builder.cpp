#include "engine/render/resource/model_draw_item_builder.h"

#include "engine/render/resource/material.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kDrawItemBuilderNoValue = 0xFFFFFFFFu;

Material* BuilderMaterialOf(IRenderResource* object) {
    return object != nullptr ? static_cast<Material*>(object->QueryInterface(Material::kTag)) : nullptr;
}

}  // namespace

ModelDrawItemBuilder::~ModelDrawItemBuilder() = default;

uint32_t ModelDrawItemBuilder::BuildMaterialItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                                  MaterialDrawItemCounts* counts) const {
    MaterialDrawItemCounts made{};
    BuildMaterialDrawItems(material.passes, material.passCount, material.hint, out, &made);
    if (counts != nullptr) *counts = made;
    return made.itemCount;
}

void ModelDrawItemBuilder::Reset() {
    names_.clear();
    codes_.clear();
    parameterMaterials_.clear();
    materials_.clear();
    records_.clear();
    passes_.clear();
    stages_.clear();
    result_ = ModelInstanceDescription{};
}

void ModelDrawItemBuilder::AppendParameter(uint64_t name, uint32_t code, uint16_t material) {
    names_.push_back(name);
    codes_.push_back(code);
    parameterMaterials_.push_back(material);
}

bool ModelDrawItemBuilder::ReadPasses(const Material& material, DrawItemMaterial* out) {
    // The material's own stages: the same objects for every model that draws with it, so
    // equal instances describe themselves equally.
    RefPtr<MaterialStageSet> stages(material.GetStages());
    if (!stages || stages->GetStageCount() == 0) return false;
    // A pass record is the head of a stage: its parameters stand for the pass's name, its
    // programs are the draw inputs the items carry.
    std::vector<MaterialPassRecord>& passes = passes_.emplace_back();
    for (uint32_t s = 0; s < stages->GetStageCount(); ++s) {
        const MaterialStage& stage = stages->GetStage(s);
        MaterialPassRecord pass{};
        pass.name = reinterpret_cast<uint64_t>(stage.parameters);
        pass.stateKey = stage.renderState;
        for (uint32_t i = 0; i < 3; ++i) pass.inputsB[i] = reinterpret_cast<uint64_t>(stage.shaders[i]);
        passes.push_back(pass);
    }
    stages_.push_back(stages);
    Material::PassHint hint{};
    (void)material.GetPassHint(&hint);
    NameSymbolEntry* reference = nullptr;
    (void)material.CountEffects(&reference);
    *out = {passes.data(), static_cast<uint32_t>(passes.size()), {hint.flags, hint.priority}, reference};
    return true;
}

void ModelDrawItemBuilder::AddMaterial(uint32_t k, const DrawItemMaterial& material) {
    MaterialDrawItemCounts counts{};
    (void)BuildMaterialItems(material, nullptr, &counts);
    std::vector<MaterialDrawItem> items(counts.itemCount);
    std::vector<uint64_t> names(counts.parameterCount);
    std::vector<uint32_t> codes(counts.parameterCount);
    std::vector<uint16_t> indices(counts.indexCount);
    const MaterialDrawItemOutput out{items.data(), names.data(), codes.data(), indices.data()};
    MaterialDrawItemCounts written{};
    (void)BuildMaterialItems(material, &out, &written);
    if (written.itemCount > items.size()) written.itemCount = static_cast<uint32_t>(items.size());
    if (written.parameterCount > names.size()) written.parameterCount = static_cast<uint32_t>(names.size());

    const auto globals = static_cast<uint32_t>(description_.globalNames.size());
    const auto first = static_cast<uint32_t>(names_.size());
    // Items index the parameters with 16 bits: a material past them draws nothing.
    if (uint64_t{first} + written.parameterCount > kMostParameters) return;
    for (uint32_t p = 0; p < written.parameterCount; ++p) {
        const uint32_t code =
            description_.flags == 0 ? codes[p] : (codes[p] & ~kCodeLowBits) | kFlaggedParameterCode;
        AppendParameter(names[p], code, p == 0 ? static_cast<uint16_t>(k) : kGlobalParameter);
    }
    // Every item reads the globals first, then its own parameters where they now stand.
    MaterialLists& lists = materials_[k];
    lists.items.assign(items.begin(), items.begin() + written.itemCount);
    lists.indexLists.resize(lists.items.size());
    for (size_t i = 0; i < lists.items.size(); ++i) {
        MaterialDrawItem& item = lists.items[i];
        std::vector<uint16_t>& list = lists.indexLists[i];
        for (uint32_t g = 0; g < globals; ++g) list.push_back(static_cast<uint16_t>(g));
        for (uint32_t j = 0; j < item.indexCount && item.indexList != nullptr; ++j) {
            list.push_back(static_cast<uint16_t>(item.indexList[j] + first));
        }
        item.indexList = list.data();
        item.indexCount = static_cast<uint32_t>(list.size());
    }
    records_[k] = {lists.items.data(), static_cast<uint32_t>(lists.items.size()), 0};
}

bool ModelDrawItemBuilder::Build(const MeshResource* model, IObjectResolver* overrides) {
    Reset();
    if (model == nullptr) return false;
    for (size_t g = 0; g < description_.globalNames.size(); ++g) {
        AppendParameter(description_.globalNames[g], description_.globalCodes[g], kGlobalParameter);
    }
    const uint32_t materialCount = model->GetMaterialCount();
    materials_.resize(materialCount);
    records_.assign(materialCount, MaterialDrawItemList{nullptr, 0, 0});
    for (uint32_t k = 0; k < materialCount; ++k) {
        const Material* material = nullptr;
        if (overrides != nullptr) material = BuilderMaterialOf(overrides->Resolve(Material::kTag, model->GetMaterialName(k)));
        if (material == nullptr) material = model->GetMaterial(k);
        DrawItemMaterial passes;
        if (material == nullptr || !ReadPasses(*material, &passes)) continue;
        AddMaterial(k, passes);
    }
    result_.parameterNames = names_.empty() ? nullptr : names_.data();
    result_.parameterCodes = codes_.empty() ? nullptr : codes_.data();
    result_.parameterCount = static_cast<uint32_t>(names_.size());
    result_.flags = description_.flags;
    result_.parameterMaterials = parameterMaterials_.empty() ? nullptr : parameterMaterials_.data();
    result_.setupPointer = description_.pointer;
    result_.allOnes = kDrawItemBuilderNoValue;
    result_.sourceModel = model;
    // The model's own table: equal instances of one model describe themselves equally.
    result_.geometries = model->GetDrawItems();
    result_.materialIndices = model->GetDrawItemMaterialIndices();
    result_.sourceCount = model->GetDrawItemCount();
    result_.materialLists = records_.empty() ? nullptr : records_.data();
    result_.materialCount = materialCount;
    return true;
}

}  // namespace rk::vadrel
