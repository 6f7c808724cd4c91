#include "engine/render/resource/mesh_resource.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "engine/render/base/render_allocator.h"
#include "engine/render/resource/material.h"
#include "platform/os/message_box.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t Align16(uint64_t value) { return (value + 15) / 16 * 16; }
constexpr const char* kBindErrorCaption = "マテリアルバインドエラー";
constexpr uint32_t kMaxCount = 0xFFFF;

}  // namespace

MeshResource* MeshResource::Create(uint32_t drawItems, uint32_t meshes, uint32_t materials, uint32_t meshGroups,
                                   uint32_t ownerListLength, RefCountObject* owner) {
    // The counts are kept in 16 bits, groups and owners in 8: a larger count would wrap
    // and lose groups or owners, so it is refused.
    constexpr uint32_t kMaxSmallCount = 0xFF;
    if (drawItems > kMaxCount || meshes > kMaxCount || materials > kMaxCount || meshGroups > kMaxSmallCount ||
        ownerListLength > kMaxSmallCount) {
        return nullptr;
    }
    uint64_t offsets[8];
    uint64_t size = Align16(sizeof(MeshResource));
    const uint64_t sizes[7] = {sizeof(MeshRecord) * meshes,          sizeof(DrawItem*) * drawItems,
                               sizeof(NameSymbolEntry*) * materials, sizeof(IRenderResource*) * materials,
                               sizeof(uint16_t) * drawItems,         sizeof(MeshGroupRecord) * meshGroups,
                               sizeof(RefCountObject*) * ownerListLength};
    for (int i = 0; i < 7; ++i) {
        offsets[i] = size;
        size = Align16(size + sizes[i]);
    }
    void* block = AllocateAligned(size, 16);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, size);
    auto* resource = new (block) MeshResource();
    auto* base = static_cast<uint8_t*>(block);
    resource->meshes_ = reinterpret_cast<MeshRecord*>(base + offsets[0]);
    resource->drawItems_ = reinterpret_cast<DrawItem**>(base + offsets[1]);
    resource->materialNames_ = reinterpret_cast<NameSymbolEntry**>(base + offsets[2]);
    resource->materials_ = reinterpret_cast<IRenderResource**>(base + offsets[3]);
    resource->materialIndices_ = reinterpret_cast<uint16_t*>(base + offsets[4]);
    resource->meshGroups_ = reinterpret_cast<MeshGroupRecord*>(base + offsets[5]);
    resource->owners_ = reinterpret_cast<RefCountObject**>(base + offsets[6]);
    resource->meshCount_ = static_cast<uint16_t>(meshes);
    resource->drawItemCount_ = static_cast<uint16_t>(drawItems);
    resource->materialCount_ = static_cast<uint16_t>(materials);
    resource->meshGroupCount_ = static_cast<uint16_t>(meshGroups);
    resource->ownerCount_ = static_cast<uint16_t>(ownerListLength);
    if (ownerListLength != 0 && owner != nullptr) {
        owner->AddRef();
        resource->owners_[0] = owner;
    }
    constexpr float kLowest = std::numeric_limits<float>::lowest();
    constexpr float kHighest = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        resource->box_[i] = kLowest;
        resource->box_[3 + i] = kHighest;
    }
    return resource;
}

MeshResource::~MeshResource() {
    for (uint32_t i = 0; i < meshCount_; ++i) {
        if (meshes_[i].name != nullptr) meshes_[i].name->Release();
        if (meshes_[i].renderGroup != nullptr) meshes_[i].renderGroup->Release();
    }
    for (uint32_t i = 0; i < materialCount_; ++i) {
        if (materialNames_[i] != nullptr) materialNames_[i]->Release();
        if (materials_[i] != nullptr) materials_[i]->Release();
    }
    for (uint32_t i = 0; i < nodeCount_; ++i) {
        if (nodeNames_[i] != nullptr) nodeNames_[i]->Release();
        if (nodeMaterials_ != nullptr && nodeMaterials_[i] != nullptr) nodeMaterials_[i]->Release();
    }
    Free(nodeBlock_);
    for (uint32_t i = 0; i < ownerCount_; ++i) {
        if (owners_[i] != nullptr) owners_[i]->Release();
    }
}

bool MeshResource::CreateNodeTables(uint32_t count, bool withMaterials) {
    if (nodeBlock_ != nullptr || count > kMaxCount) return false;
    const uint64_t namesBytes = Align16(sizeof(NameSymbolEntry*) * count);
    const uint64_t parentsBytes = Align16(sizeof(uint16_t) * count);
    const uint64_t matricesBytes = sizeof(float) * 16 * count;
    const uint64_t materialsBytes = withMaterials ? sizeof(IRenderResource*) * count : 0;
    const uint64_t size = namesBytes + parentsBytes + matricesBytes + materialsBytes;
    void* block = AllocateAligned(size == 0 ? 16 : size, 16);
    if (block == nullptr) return false;
    std::memset(block, 0, size);
    auto* base = static_cast<uint8_t*>(block);
    nodeBlock_ = block;
    nodeNames_ = reinterpret_cast<NameSymbolEntry**>(base);
    nodeParents_ = reinterpret_cast<uint16_t*>(base + namesBytes);
    nodeMatrices_ = reinterpret_cast<float*>(base + namesBytes + parentsBytes);
    nodeMaterials_ = withMaterials ? reinterpret_cast<IRenderResource**>(base + namesBytes + parentsBytes + matricesBytes)
                                   : nullptr;
    nodeCount_ = static_cast<uint16_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        nodeParents_[i] = kNoParent;
        for (uint32_t d = 0; d < 4; ++d) nodeMatrices_[uint64_t{i} * 16 + d * 5] = 1.0f;
    }
    return true;
}

void MeshResource::SetNodeName(uint32_t i, NameSymbolEntry* name) {
    if (i >= nodeCount_) return;
    if (name != nullptr) name->AddRef();
    if (nodeNames_[i] != nullptr) nodeNames_[i]->Release();
    nodeNames_[i] = name;
}

void MeshResource::SetNodeParent(uint32_t i, uint16_t parent) {
    if (i < nodeCount_) nodeParents_[i] = parent;
}

void MeshResource::SetNodeMatrix(uint32_t i, const float* matrix16) {
    if (i < nodeCount_ && matrix16 != nullptr) std::memcpy(nodeMatrices_ + uint64_t{i} * 16, matrix16, 16 * sizeof(float));
}

void MeshResource::SetNodeMaterial(uint32_t i, IRenderResource* material) {
    if (i >= nodeCount_ || nodeMaterials_ == nullptr) return;
    if (material != nullptr) material->AddRef();
    if (nodeMaterials_[i] != nullptr) nodeMaterials_[i]->Release();
    nodeMaterials_[i] = material;
}

void MeshResource::SetDrawItem(uint32_t i, DrawItem* item, uint16_t materialIndex) {
    if (i >= drawItemCount_) return;
    drawItems_[i] = item;
    materialIndices_[i] = materialIndex;
}

namespace {

constexpr uint32_t kMaxOwners = 0xFF;
constexpr uint16_t kNoMaterial = 0xFFFF;

struct CombinedMaterials {
    std::vector<NameSymbolEntry*> names;
    std::vector<IRenderResource*> objects;
    std::vector<std::vector<uint16_t>> remaps;  // per source: its material index -> combined
};

// The distinct materials of all sources: one material is equal in object and name id.
CombinedMaterials CollectMaterials(MeshResource* const* sources, uint32_t count) {
    CombinedMaterials combined;
    combined.remaps.resize(count);
    for (uint32_t s = 0; s < count; ++s) {
        for (uint32_t m = 0; m < sources[s]->GetMaterialCount(); ++m) {
            NameSymbolEntry* name = sources[s]->GetMaterialName(m);
            IRenderResource* object = sources[s]->GetMaterialObject(m);
            uint32_t found = 0;
            while (found < combined.names.size() &&
                   (combined.names[found] != name || combined.objects[found] != object)) {
                ++found;
            }
            if (found == combined.names.size()) {
                combined.names.push_back(name);
                combined.objects.push_back(object);
            }
            combined.remaps[s].push_back(static_cast<uint16_t>(found));
        }
    }
    return combined;
}

}  // namespace

MeshResource* MeshResource::Combine(MeshResource* const* sources, uint32_t count, uint32_t chosen,
                                    const uint16_t* groupBits, RefCountObject* owner, bool* sameNodeCount) {
    if (sources == nullptr || count == 0 || count + 1 > kMaxOwners || chosen >= count) return nullptr;
    uint32_t drawItems = 0;
    uint32_t meshes = 0;
    for (uint32_t s = 0; s < count; ++s) {
        if (sources[s] == nullptr) return nullptr;
        drawItems += sources[s]->drawItemCount_;
        meshes += sources[s]->meshCount_;
    }
    const CombinedMaterials materials = CollectMaterials(sources, count);
    if (materials.names.size() > kMaxCount) return nullptr;
    MeshResource* out = Create(drawItems, meshes, static_cast<uint32_t>(materials.names.size()), count, count + 1,
                               owner);
    if (out == nullptr) return nullptr;
    const MeshResource& model = *sources[chosen];
    if (model.nodeCount_ != 0 && !out->CreateNodeTables(model.nodeCount_, model.nodeMaterials_ != nullptr)) {
        out->AddRef();
        out->Release();
        return nullptr;
    }
    for (uint32_t m = 0; m < materials.names.size(); ++m) {
        out->SetMaterialName(m, materials.names[m]);
        if (materials.objects[m] != nullptr) materials.objects[m]->AddRef();
        out->materials_[m] = materials.objects[m];
    }
    uint32_t meshAt = 0;
    uint32_t itemAt = 0;
    bool same = true;
    for (uint32_t s = 0; s < count; ++s) {
        const MeshResource& source = *sources[s];
        sources[s]->AddRef();
        out->owners_[s + 1] = sources[s];
        out->meshGroups_[s] = {static_cast<uint16_t>(meshAt), source.meshCount_, source.drawItemCount_,
                               groupBits != nullptr ? groupBits[s] : static_cast<uint16_t>(s)};
        for (uint32_t m = 0; m < source.meshCount_; ++m) {
            MeshRecord mesh = source.meshes_[m];
            if (mesh.name != nullptr) mesh.name->AddRef();
            if (mesh.renderGroup != nullptr) mesh.renderGroup->AddRef();
            mesh.firstDrawItem += itemAt;
            out->meshes_[meshAt++] = mesh;
        }
        for (uint32_t j = 0; j < source.drawItemCount_; ++j) {
            const uint16_t index = source.materialIndices_[j];
            const std::vector<uint16_t>& remap = materials.remaps[s];
            out->SetDrawItem(itemAt++, source.drawItems_[j], index < remap.size() ? remap[index] : kNoMaterial);
        }
        same = same && source.nodeCount_ == model.nodeCount_;
    }
    for (uint32_t i = 0; i < model.nodeCount_; ++i) {
        out->SetNodeName(i, model.nodeNames_[i]);
        out->SetNodeParent(i, model.nodeParents_[i]);
        out->SetNodeMatrix(i, model.GetNodeMatrix(i));
        if (model.nodeMaterials_ != nullptr) out->SetNodeMaterial(i, model.nodeMaterials_[i]);
    }
    std::memcpy(out->box_, model.box_, sizeof(out->box_));
    if (sameNodeCount != nullptr) *sameNodeCount = same;
    return out;
}

void MeshResource::ComputeBoundingBox() {
    float box[6] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool any = false;
    bool widen = false;
    for (uint32_t i = 0; i < drawItemCount_; ++i) {
        const DrawItem* item = drawItems_[i];
        if (item == nullptr) continue;
        any = true;
        widen = widen || (item->flags & DrawItem::kWidensBox) != 0;
        for (int a = 0; a < 3; ++a) {
            box[a] = std::min(box[a], item->boxMin[a]);
            box[3 + a] = std::max(box[3 + a], item->boxMax[a]);
        }
    }
    if (!any) return;
    if (widen) {
        float half = 0.0f;
        for (int a = 0; a < 3; ++a) half = std::max(half, (box[3 + a] - box[a]) * 0.5f);
        for (int a = 0; a < 3; ++a) {
            const float centre = (box[a] + box[3 + a]) * 0.5f;
            box[a] = centre - half;
            box[3 + a] = centre + half;
        }
    }
    std::memcpy(box_, box, sizeof(box_));
}

void MeshResource::SetBoundingBox(const float (&box)[6]) { std::memcpy(box_, box, sizeof(box_)); }

const char* MeshResource::GetNodeName(uint32_t i) const {
    return i < nodeCount_ && nodeNames_[i] != nullptr ? nodeNames_[i]->GetText() : nullptr;
}

Material* MeshResource::GetNodeMaterial(uint32_t i) const {
    if (i >= nodeCount_ || nodeMaterials_ == nullptr || nodeMaterials_[i] == nullptr) return nullptr;
    return static_cast<Material*>(nodeMaterials_[i]->QueryInterface(kTagMaterial));
}

NameSymbolEntry* MeshResource::GetMaterialName(uint32_t i) const {
    return i < materialCount_ ? materialNames_[i] : nullptr;
}

void MeshResource::SetMaterialName(uint32_t i, NameSymbolEntry* name) {
    if (i >= materialCount_) return;
    if (name != nullptr) name->AddRef();
    if (materialNames_[i] != nullptr) materialNames_[i]->Release();
    materialNames_[i] = name;
}

Material* MeshResource::GetMaterial(uint32_t i) const {
    if (i >= materialCount_ || materials_[i] == nullptr) return nullptr;
    return static_cast<Material*>(materials_[i]->QueryInterface(kTagMaterial));
}

namespace {

// What a slot holds for a found object, with a reference: the object itself, or with the
// instantiate flag and a builder its material instantiated for this model (null when that
// fails).
IRenderResource* Bind(IRenderResource& found, IObjectResolver& resolver, IMaterialBuilder* builder, uint32_t flags) {
    if ((flags & MeshResource::kInstantiate) == 0 || builder == nullptr) {
        found.AddRef();
        return &found;
    }
    auto* material = static_cast<Material*>(found.QueryInterface(kTagMaterial));
    Material* instance = nullptr;
    if (material != nullptr) Material::Instantiate(material, resolver, *builder, &instance);
    return instance;
}

}  // namespace

uint32_t MeshResource::BindMaterials(IObjectResolver& resolver, uint32_t flags, IMaterialBuilder* builder) {
    IRenderResource* fallback = (flags & kUseDefault) != 0 ? resolver.Resolve(kTagMaterial, nullptr) : nullptr;
    const uint64_t tag = (flags & kBindReferences) != 0 ? kTagMaterialReference : kTagMaterial;
    for (uint32_t i = 0; i < materialCount_; ++i) {
        IRenderResource*& slot = materials_[i];
        const bool boundToReal = slot != nullptr && slot != fallback;
        if (boundToReal && (flags & kKeepBound) != 0) continue;
        IRenderResource* found = resolver.Resolve(tag, materialNames_[i]);
        if (found != nullptr) {
            if (boundToReal && found == fallback) continue;
            IRenderResource* bound = Bind(*found, resolver, builder, flags);
            if (bound == nullptr) continue;
            if (slot != nullptr) slot->Release();
            slot = bound;
        } else if (slot == nullptr && (flags & kReportFailures) != 0) {
            const char* text = materialNames_[i] != nullptr ? materialNames_[i]->GetText() : "";
            (void)platform::os::MessageBox(text, kBindErrorCaption, platform::os::kMessageBoxOk);
        }
    }
    uint32_t unbound = 0;
    for (uint32_t i = 0; i < materialCount_; ++i) unbound += materials_[i] == nullptr ? 1 : 0;
    return unbound;
}

}  // namespace rk::vadrel
