#include "engine/render/resource/model_instance.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {

void ModelInstance::CullSelf(GatherInstanceRecord& record, GatherCullingContext& context) {
    GatherEmitInstance(context, record);
}

const Matrix44* ModelInstance::FindMatrix(uint32_t set, uint32_t index) const {
    if (matrixSets == nullptr || set >= matrixSetCount) return nullptr;
    const InstanceMatrixSet& matrices = matrixSets[set];
    return matrices.matrices != nullptr && index < matrices.count ? matrices.matrices[index] : nullptr;
}

uint32_t MaterialSlotSet::Apply(const char*, uint32_t, uint8_t) { return 0; }

MaterialSlotSet::~MaterialSlotSet() {
    for (Slot& slot : slots) {
        if (slot.parameters != nullptr) slot.parameters->Release();
    }
}

void MaterialSlotSet::SetParameters(uint32_t i, ParameterValueSetObject* parameters) {
    if (i >= slots.size()) return;
    if (parameters != nullptr) parameters->AddRef();
    if (slots[i].parameters != nullptr) slots[i].parameters->Release();
    slots[i].parameters = parameters;
}

namespace {

constexpr uint32_t kFloat4Components = 4;
constexpr uint32_t kNoStageKind = kStageValueKinds;

// One value a material's first draw stage lists: the material's own entries come before
// those of the materials it derives from, so the first of a name is the material's own.
struct MaterialStageValue {
    uint32_t kind = kNoStageKind;
    const void* data = nullptr;  // a boolean's u32, or the vectors' words
    uint32_t count = 0;          // vectors
};

// Names are one entry per text in the name table, but a layout may name its inputs from a
// registry of its own: the texts decide.
bool IsSameName(const NameSymbolEntry* a, const NameSymbolEntry* b) {
    if (a == nullptr || b == nullptr) return false;
    return a == b || std::strcmp(a->GetText(), b->GetText()) == 0;
}

// The first value of the name among the stage's values of one kind; none for a vector
// entry without vectors, which holds no value.
MaterialStageValue FindStageValue(const MaterialStageParameters& stage, uint32_t kind, const NameSymbolEntry* name) {
    const auto* names = static_cast<const NameSymbolEntry* const*>(stage.names[kind]);
    if (names == nullptr || stage.values[kind] == nullptr) return {};
    for (uint32_t i = 0; i < stage.counts[kind]; ++i) {
        if (!IsSameName(names[i], name)) continue;
        if (kind == kStageBooleans) return {kind, static_cast<const uint32_t*>(stage.values[kind]) + i, 1};
        const StageVectorValue& vectors = static_cast<const StageVectorValue*>(stage.values[kind])[i];
        if (vectors.vectors != nullptr && vectors.count != 0) return {kind, vectors.vectors, vectors.count};
    }
    return {};
}

// The material's value of the name, looked for kind by kind in the order given (the
// entry's own type first).
template <size_t N>
MaterialStageValue FindMaterialValue(const MaterialStageParameters& stage, const NameSymbolEntry* name,
                                     const uint32_t (&kinds)[N]) {
    for (const uint32_t kind : kinds) {
        const MaterialStageValue value = FindStageValue(stage, kind, name);
        if (value.kind != kNoStageKind) return value;
    }
    return {};
}

// A value's first component as a switch: set when it is not zero.
bool IsValueOn(const MaterialStageValue& value) {
    if (value.kind == kStageFloatVectors) return *static_cast<const float*>(value.data) != 0.0f;
    return *static_cast<const uint32_t*>(value.data) != 0;
}

// Writes the value into `rows` float4 of an entry: float vectors as they are, integer
// vectors converted word by word, a switch as (1, 0, 0, 0) or zeroes. Rows past the
// value's own are left as they were.
void WriteFloat4Rows(const MaterialStageValue& value, float* target, uint32_t rows) {
    if (value.kind == kStageBooleans) {
        const float on[kFloat4Components] = {IsValueOn(value) ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
        std::memcpy(target, on, sizeof(on));
        return;
    }
    const uint32_t taken = std::min(rows, value.count);
    if (value.kind == kStageFloatVectors) {
        std::memcpy(target, value.data, sizeof(float) * kFloat4Components * taken);
        return;
    }
    const auto* words = static_cast<const int32_t*>(value.data);
    for (uint32_t c = 0; c < kFloat4Components * taken; ++c) target[c] = static_cast<float>(words[c]);
}

// The material's sampling of the name: the first sampler its stage lists of that name (its
// own comes before its parents'), or null.
const MaterialStageSampler* FindStageSampler(const MaterialStageParameters& stage, const NameSymbolEntry* name) {
    const auto* names = static_cast<const NameSymbolEntry* const*>(stage.names[kStageSamplers]);
    const auto* samplers = static_cast<const MaterialStageSampler*>(stage.values[kStageSamplers]);
    if (names == nullptr || samplers == nullptr) return nullptr;
    for (uint32_t i = 0; i < stage.counts[kStageSamplers]; ++i) {
        if (IsSameName(names[i], name)) return &samplers[i];
    }
    return nullptr;
}

SamplerDescription ToSamplerDescription(const MaterialStageSampler& sampler) {
    return {sampler.mipFilter, sampler.magnificationFilter, sampler.minificationFilter, sampler.addressU,
            sampler.addressV,  sampler.addressW,            sampler.maxAnisotropy,      sampler.mipBias};
}

// The material's own draw stage, whose values it gives its slots; null without one.
const MaterialStageParameters* OwnStage(const Material* material) {
    const MaterialStageSet* stages = material != nullptr ? material->GetStages() : nullptr;
    if (stages == nullptr || stages->GetStageCount() == 0) return nullptr;
    return stages->GetStage(0).parameters;
}

// How many entries of a kind the layout gives and the set holds.
uint32_t LayoutEntries(const ParameterValueSet& values, const ParameterLayout& layout, uint32_t kind) {
    return std::min(layout.counts != nullptr ? layout.counts[kind] : 0u, values.GetCount(kind));
}

}  // namespace

void MaterialMap::TakeMaterialValues(ParameterValueSet& values, const ParameterLayout& layout,
                                     const Material* material) {
    const MaterialStageParameters* own = OwnStage(material);
    if (own == nullptr) return;
    const MaterialStageParameters& stage = *own;
    auto entries = [&](uint32_t kind) { return LayoutEntries(values, layout, kind); };
    constexpr uint32_t kSwitchOrder[] = {kStageBooleans, kStageIntVectors, kStageFloatVectors};
    for (uint32_t i = 0; i < entries(kParameterBool); ++i) {
        const MaterialStageValue value = FindMaterialValue(stage, values.GetName(kParameterBool, i), kSwitchOrder);
        if (value.kind != kNoStageKind) values.SetBool(i, IsValueOn(value));
    }
    constexpr uint32_t kVectorOrder[] = {kStageFloatVectors, kStageIntVectors, kStageBooleans};
    for (const uint32_t kind : {kParameterVectors, kParameterConstants}) {
        for (uint32_t i = 0; i < entries(kind); ++i) {
            const Float4ArraySlot* slot = values.GetVectors(kind, i);
            if (slot == nullptr || slot->data == nullptr || slot->count == 0) continue;
            const MaterialStageValue value = FindMaterialValue(stage, values.GetName(kind, i), kVectorOrder);
            if (value.kind != kNoStageKind) WriteFloat4Rows(value, slot->data, slot->count);
        }
    }
}

void MaterialMap::TakeMaterialTextures(ParameterValueSet& values, const ParameterLayout& layout,
                                       const Material* material, IObjectResolver* textures) {
    if (material == nullptr) return;
    for (uint32_t i = 0; i < LayoutEntries(values, layout, kParameterTexture); ++i) {
        const NameSymbolEntry* name = values.GetName(kParameterTexture, i);
        if (name == nullptr) continue;
        if (IRenderResource* texture = Material::FindSlotTexture(*material, name->GetText(), textures)) {
            values.SetTexture(i, texture);
        }
    }
    const MaterialStageParameters* stage = OwnStage(material);
    for (uint32_t i = 0; stage != nullptr && i < LayoutEntries(values, layout, kParameterSampler); ++i) {
        const MaterialStageSampler* sampler = FindStageSampler(*stage, values.GetName(kParameterSampler, i));
        if (sampler != nullptr) values.SetSamplerDesc(i, ToSamplerDescription(*sampler));
    }
}

MaterialSlotSet* MaterialMap::MakeSlots(ModelInstance& instance) {
    auto* set = new MaterialSlotSet();
    if (set == nullptr) return nullptr;
    const MeshResource* first = instance.FirstLevel();
    for (size_t i = 0; i < materialOfEntry.size(); ++i) {
        set->slots.push_back({static_cast<uint16_t>(i), static_cast<uint32_t>(i)});
        if (slotLayout == nullptr) continue;
        ParameterValueSetObject* values = ParameterValueSet::Create(*slotLayout, ParameterValueSet::kHoldsObjects);
        // A slot the heap cannot give values to stays without them, as without a layout.
        if (values == nullptr) continue;
        const Material* material =
            first != nullptr && materialOfEntry[i] != kNoMaterial ? first->GetMaterial(materialOfEntry[i]) : nullptr;
        TakeMaterialValues(values->Set(), *slotLayout, material);
        TakeMaterialTextures(values->Set(), *slotLayout, material, sharedTextures);
        set->SetParameters(static_cast<uint32_t>(i), values);
    }
    return set;
}

void ModelInstance::AdoptDrawItemRecords(std::unique_ptr<ModelDrawItemRecord[]> records) {
    ownedDrawItemRecords_ = std::move(records);
    drawItemRecords = ownedDrawItemRecords_.get();
    flags = static_cast<uint16_t>(drawItemRecords != nullptr ? flags | kOwnsDrawItemRecords
                                                             : flags & ~kOwnsDrawItemRecords);
}

ModelInstance::~ModelInstance() {
    UnlinkFromOwnerList();
    if (slots_ != nullptr) slots_->Release();
    if (heldModel_ != nullptr) heldModel_->Release();
}

uint32_t ModelInstance::GetFirstNamedParameterObject(ParameterValueSetObject** first) const {
    *first = nullptr;
    if (slots_ == nullptr) return 0;
    uint32_t count = 0;
    for (const MaterialSlotSet::Slot& slot : slots_->slots) {
        if (slot.parameters == nullptr) continue;
        if (count++ == 0) *first = slot.parameters;
    }
    return count;
}

void ModelInstance::LinkIntoOwnerList(IntrusiveListNode& head) {
    UnlinkFromOwnerList();
    ownerNode_.instance = this;
    IntrusiveListNode::InsertAfter(head, ownerNode_);
}

ModelInstance* ModelInstance::FromOwnerNode(IntrusiveListNode* node) {
    return node != nullptr ? static_cast<OwnerListNode*>(node)->instance : nullptr;
}

uint64_t ModelInstance::GetLevelArraySize(const ModelData& model) {
    return sizeof(LevelEntry) * model.GetMeshGroupCount();
}

const MeshResource* ModelInstance::FirstLevel() const {
    if (heldModel_ == nullptr || heldModel_->GetReferenceCount() <= ModelData::kSourceModelReference) return nullptr;
    RefCountObject* source = heldModel_->GetSourceModel(0);
    auto* resource = dynamic_cast<IRenderResource*>(source);
    return resource != nullptr ? static_cast<MeshResource*>(resource->QueryInterface(MeshResource::kTag)) : nullptr;
}

bool ModelInstance::Setup(ModelData* model, LevelEntry* levels) {
    if (model == nullptr) return false;
    model->AddRef();
    if (heldModel_ != nullptr) heldModel_->Release();
    heldModel_ = model;
    modelData = model;
    for (uint32_t level = 0; levels != nullptr && level < model->GetMeshGroupCount(); ++level) {
        levels[level] = {levelHandle, levelWord};
    }
    const MeshResource* first = FirstLevel();
    bounds_ = first != nullptr ? first->GetBoundingBox() : nullptr;
    if (slots_ != nullptr) slots_->Release();
    slots_ = nullptr;
    auto* binding = dynamic_cast<IRenderResource*>(model->GetBindingObject());
    auto* map = binding != nullptr ? static_cast<MaterialMap*>(binding->QueryInterface(MaterialMap::kTag)) : nullptr;
    if (map != nullptr) {
        slots_ = map->MakeSlots(*this);
        if (slots_ != nullptr) slots_->AddRef();
    }
    if (model->GetMeshGroupCount() > 1) flags = static_cast<uint16_t>(flags | kOverridden);
    return true;
}

const MaterialSlotSet::Slot* ModelInstance::GetMaterialSlot(uint32_t i) const {
    return slots_ != nullptr && i < slots_->slots.size() ? &slots_->slots[i] : nullptr;
}

uint32_t ModelInstance::FindMaterialIndex(const NameSymbolEntry* name) const {
    const MeshResource* first = FirstLevel();
    auto* binding = heldModel_ != nullptr ? dynamic_cast<IRenderResource*>(heldModel_->GetBindingObject()) : nullptr;
    auto* map = binding != nullptr ? static_cast<MaterialMap*>(binding->QueryInterface(MaterialMap::kTag)) : nullptr;
    if (first == nullptr || map == nullptr || slots_ == nullptr) return kNoMaterial;
    for (size_t i = 0; i < slots_->slots.size(); ++i) {
        const uint16_t entry = slots_->slots[i].mapIndex;
        const uint16_t material = entry < map->materialOfEntry.size() ? map->materialOfEntry[entry] : MaterialMap::kNoMaterial;
        if (material == MaterialMap::kNoMaterial || material >= first->GetMaterialCount()) continue;
        if (first->GetMaterialName(material) == name) return static_cast<uint32_t>(i);
    }
    return kNoMaterial;
}

uint32_t ModelInstance::ForEachSlotOfMaterial(const char* text, uint32_t record, uint8_t option) {
    uint32_t sum = 0;
    for (size_t i = 0; slots_ != nullptr && i < slots_->slots.size(); ++i) {
        if (slots_->slots[i].record == record) sum += slots_->Apply(text, static_cast<uint32_t>(i), option);
    }
    return sum;
}

void ModelInstance::SetOverride(uint64_t value) {
    override_ = value;
    flags = static_cast<uint16_t>(value != 0 ? flags | kOverridden : flags & ~kOverridden);
}

bool ModelInstance::BeginDraw(const MeshDrawEntry& entry, const float*) const {
    return entry.item != nullptr && entry.item->kind == DrawItem::kGeometry;
}

void ModelInstance::OnRenderMesh(const RenderMeshRecord& record) const {
    if (record.context == nullptr || record.entries == nullptr) return;
    record.context->BeginEvent("OnRenderMesh");
    for (uint32_t i = 0; i < record.entryCount; ++i) {
        const MeshDrawEntry& entry = record.entries[i];
        if (entry.passId != record.passId || entry.secondId != record.secondId) continue;
        if (BeginDraw(entry, nullptr)) DrawMesh(*record.context, entry.item);
    }
    record.context->EndEvent();
}

void ModelInstance::UpdateFlags() {
    flags = static_cast<uint16_t>(instanceCount >= 2 ? flags | kInstanced : flags & ~kInstanced);
}

uint32_t ModelInstance::ExtraIndirectOffset(const void* subDraw) const {
    for (uint32_t i = 0; i < indirectOffsetCount && indirectOffsets != nullptr; ++i) {
        if (indirectOffsets[i].subDraw == subDraw) return indirectOffsets[i].extraOffset;
    }
    return 0;
}

void ModelInstance::DrawMesh(ImplGpu::RenderingContextGpu& context, const DrawItem* item) const {
    if (item == nullptr || item->kind != DrawItem::kGeometry) return;
    const auto& geometry = *static_cast<const GeometryDrawItem*>(item);
    context.SetPrimitiveTopology(geometry.topology);
    const uint32_t slots = std::min<uint32_t>(geometry.vertexSlotCount, GeometryDrawItem::kMaxVertexSlots);
    ImplGpu::RenderingContextGpu::VertexBufferBinding bindings[GeometryDrawItem::kMaxVertexSlots];
    for (uint32_t i = 0; i < slots; ++i) {
        bindings[i] = {geometry.vertexSlots[i].buffer, geometry.vertexSlots[i].stride, geometry.vertexSlots[i].offset};
    }
    context.SetVertexBuffers(0, bindings, slots);
    context.SetIndexBuffer(geometry.indexBuffer, 0);
    for (uint32_t s = 0; s < geometry.subDrawCount && geometry.subDraws != nullptr; ++s) {
        const GeometryDrawItem::SubDraw& draw = geometry.subDraws[s];
        const uint32_t firstIndex = draw.startOffset / 2;
        if (indirectArguments != nullptr) {
            context.DrawIndexedInstancedIndirect(indirectArguments, s * indirectStride + ExtraIndirectOffset(&draw));
        } else if (instanceCount < 2) {
            context.DrawIndexed(draw.indexCount, firstIndex, 0);
        } else {
            context.DrawIndexedInstanced(draw.indexCount, instanceCount, firstIndex, 0, 0);
        }
    }
}

}  // namespace rk::vadrel
