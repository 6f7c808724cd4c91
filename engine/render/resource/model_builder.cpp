#include "engine/render/resource/model_builder.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shared_object_registry.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/geometry_buffer_builder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace rk::vadrel {
namespace {

// Every draw record's slice of the model data starts on a 16-byte boundary.
constexpr uint64_t kModelDataAlignment = 16;

constexpr int32_t kNoAffix = -1;
constexpr uint32_t kMaxMergedNodes = 0xFFFF;
constexpr uint16_t kNoParentNode = 0xFFFF;

enum class AffixSide { kPrefix, kSuffix };

// The name without the first listed affix (and its "_") that it carries on that side.
struct AffixedName {
    int32_t affix = kNoAffix;
    std::string_view rest;
};

AffixedName CutAffix(const NameSymbolEntry* name, const char* const* affixes, uint32_t affixCount, AffixSide side) {
    if (name == nullptr) return {};
    const std::string_view text(name->GetText());
    for (uint32_t i = 0; i < affixCount; ++i) {
        const std::string_view affix(affixes[i] != nullptr ? affixes[i] : "");
        if (affix.empty() || text.size() <= affix.size() + 1) continue;
        if (side == AffixSide::kPrefix && text.starts_with(affix) && text[affix.size()] == '_') {
            return {static_cast<int32_t>(i), text.substr(affix.size() + 1)};
        }
        if (side == AffixSide::kSuffix && text.ends_with(affix) && text[text.size() - affix.size() - 1] == '_') {
            return {static_cast<int32_t>(i), text.substr(0, text.size() - affix.size() - 1)};
        }
    }
    return {};
}

// The destination node matching by affix on one side, or -1; the destination takes the
// source's name when the source's affix is listed earlier.
int32_t MatchByAffix(ModelNodeTable& destination, NameSymbolEntry* name, const char* const* affixes,
                     uint32_t affixCount, AffixSide side) {
    const AffixedName source = CutAffix(name, affixes, affixCount, side);
    if (source.affix == kNoAffix) return -1;
    for (uint32_t j = 0; j < destination.count; ++j) {
        const AffixedName other = CutAffix(destination.names[j], affixes, affixCount, side);
        if (other.affix == kNoAffix || other.rest != source.rest) continue;
        if (source.affix < other.affix) destination.names[j] = name;
        return static_cast<int32_t>(j);
    }
    return -1;
}

int32_t MatchExactly(const ModelNodeTable& destination, const NameSymbolEntry* name) {
    for (uint32_t j = 0; j < destination.count; ++j) {
        if (destination.names[j] == name) return static_cast<int32_t>(j);
    }
    return -1;
}

}  // namespace

ModelBuilder::~ModelBuilder() {
    if (mesh_ != nullptr) mesh_->Release();
    platform::gpu::ReleaseObject(vertexFormatObject_);
    if (vertexFormatRecord_ != nullptr) vertexFormatRecord_->Release();
    for (const Level& level : levels_) {
        for (NameSymbolEntry* name : level.nodeNames) {
            if (name != nullptr) name->Release();
        }
        for (const Level::DrawRecord& record : level.drawRecords) {
            if (record.mesh != nullptr) record.mesh->Release();
            if (record.group != nullptr) record.group->Release();
        }
    }
    for (const MaterialEntry& material : materials_) {
        if (material.name != nullptr) material.name->Release();
        if (material.object != nullptr) material.object->Release();
    }
    for (NameSymbolEntry* name : {materialName_, meshName_, groupName_}) {
        if (name != nullptr) name->Release();
    }
}

bool ModelBuilder::SetLevel(uint32_t id, uint64_t nodeMap) {
    if (id == currentLevelId_ && !levels_.empty()) return true;
    const auto found = std::find_if(levels_.begin(), levels_.end(), [id](const Level& level) { return level.id == id; });
    if (found == levels_.end()) {
        if (levels_.size() >= kMaxLevels) return false;
        Level level;
        level.id = id;
        levels_.push_back(std::move(level));
    }
    dirty_ = true;
    currentLevelId_ = id;
    nodeMap_ = nodeMap;
    return true;
}

bool ModelBuilder::SetMaterial(const char* text) {
    NameSymbolEntry* name = NameSymbolTable::Intern(text);
    if (name == nullptr) return false;
    if (name == materialName_) {
        name->Release();
        return true;
    }
    if (materialName_ != nullptr) materialName_->Release();
    materialName_ = name;
    dirty_ = true;
    const auto found = std::find_if(materials_.begin(), materials_.end(),
                                    [name](const MaterialEntry& material) { return material.name == name; });
    materialIndex_ = static_cast<uint32_t>(found - materials_.begin());
    if (found == materials_.end()) {
        name->AddRef();
        materials_.push_back({name, nullptr});
    }
    return true;
}

void ModelBuilder::SetVertexStreams(const uint32_t* buffers, const uint32_t* offsets, const uint32_t* strides,
                                    const uint32_t* fourths, uint32_t count) {
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        VertexStream stream;
        if (i < count && buffers != nullptr && offsets != nullptr && strides != nullptr && fourths != nullptr) {
            stream = {buffers[i], offsets[i], strides[i], fourths[i]};
        }
        if (!(stream == streams_[i])) dirty_ = true;
        streams_[i] = stream;
    }
}

void ModelBuilder::SetTopology(uint32_t topology) {
    if (topology != topology_) dirty_ = true;
    topology_ = topology;
}

void ModelBuilder::SetDrawKey(uint32_t key) {
    if (key != key_) dirty_ = true;
    key_ = key;
}

void ModelBuilder::SetMeshName(const char* text) { SetName(meshName_, text); }

void ModelBuilder::SetGroupName(const char* text) { SetName(groupName_, text); }

void ModelBuilder::SetName(NameSymbolEntry*& held, const char* text) {
    NameSymbolEntry* name = text != nullptr ? NameSymbolTable::Intern(text) : nullptr;
    if (name == held) {
        if (name != nullptr) name->Release();
        return;
    }
    if (held != nullptr) held->Release();
    held = name;
    dirty_ = true;
}

ModelBuilder::Level* ModelBuilder::CurrentLevel() {
    for (Level& level : levels_) {
        if (level.id == currentLevelId_) return &level;
    }
    return nullptr;
}

const ModelBuilder::Level* ModelBuilder::CurrentLevel() const {
    return const_cast<ModelBuilder*>(this)->CurrentLevel();
}

bool ModelBuilder::BeginNodes(uint32_t count) {
    Level* level = CurrentLevel();
    if (UsesSkeleton()) count = skeleton_->count;
    if (level == nullptr || count > kMaxMergedNodes) return false;
    for (NameSymbolEntry* name : level->nodeNames) {
        if (name != nullptr) name->Release();
    }
    level->nodeNames.assign(count, nullptr);
    level->nodeParents.assign(count, kNoParentNode);
    level->nodeMatrices.assign(uint64_t{count} * 16, 0.0f);
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t d = 0; d < 4; ++d) level->nodeMatrices[uint64_t{i} * 16 + d * 5] = 1.0f;
    }
    level->remap.clear();
    if (UsesSkeleton()) {
        for (uint32_t i = 0; i < count; ++i) {
            NameSymbolEntry* name = skeleton_->names != nullptr ? skeleton_->names[i] : nullptr;
            if (name != nullptr) name->AddRef();
            level->nodeNames[i] = name;
            if (skeleton_->parents != nullptr) level->nodeParents[i] = skeleton_->parents[i];
            if (skeleton_->matrices != nullptr) {
                std::copy(skeleton_->matrices[i], skeleton_->matrices[i] + 16, &level->nodeMatrices[uint64_t{i} * 16]);
            }
        }
    }
    return true;
}

uint32_t ModelBuilder::MeshNodeIndex(uint32_t i) const {
    const Level* level = CurrentLevel();
    if (level == nullptr) return kNoLevel;
    uint32_t index = i;
    if (UsesSkeleton()) {
        if (skeleton_->nodeMap == nullptr || i >= skeleton_->nodeMapCount) return kNoLevel;
        index = skeleton_->nodeMap[i];
    }
    if (index >= level->nodeNames.size()) return kNoLevel;
    if (!level->remap.empty()) index = level->remap[index];
    return mesh_ != nullptr && index < mesh_->GetNodeCount() ? index : kNoLevel;
}

void ModelBuilder::SetNodeParent(uint32_t i, uint16_t parent) {
    if (!filling_ || UsesSkeleton()) return;
    const uint32_t index = MeshNodeIndex(i);
    if (index != kNoLevel) mesh_->SetNodeParent(index, parent);
}

void ModelBuilder::SetNodeMaterial(uint32_t i, IRenderResource* object) {
    auto* material = object != nullptr ? static_cast<Material*>(object->QueryInterface(kTagMaterial)) : nullptr;
    if (material != nullptr && material->IsCpuOccluder() && currentLevelId_ != kNoLevel) {
        occluderMask_ |= 1u << (currentLevelId_ & 31);
    }
    if (!filling_) {
        ++nodeMaterialCount_;
        return;
    }
    const uint32_t index = MeshNodeIndex(i);
    if (index != kNoLevel) mesh_->SetNodeMaterial(index, object);
}

bool ModelBuilder::SetVertexFormat(const platform::gpu::InputElementDesc* elements, uint32_t count, uint32_t word) {
    if (count > kMaxVertexElements || (count != 0 && elements == nullptr)) return false;
    const auto sameElement = [](const platform::gpu::InputElementDesc& a, const platform::gpu::InputElementDesc& b) {
        return a.semanticName == b.semanticName && a.semanticIndex == b.semanticIndex && a.format == b.format &&
               a.inputSlot == b.inputSlot && a.alignedByteOffset == b.alignedByteOffset &&
               a.perInstance == b.perInstance && a.instanceStepRate == b.instanceStepRate;
    };
    if (count == vertexElementCount_ && word == vertexFormatWord_ &&
        std::equal(elements, elements + count, vertexElements_, sameElement)) {
        return true;
    }
    std::copy(elements, elements + count, vertexElements_);
    vertexElementCount_ = count;
    vertexFormatWord_ = word;
    if (filling_ && device_ != nullptr) {
        platform::gpu::InputLayout* made = count != 0 ? device_->CreateVertexLayout(elements, count) : nullptr;
        platform::gpu::ReleaseObject(vertexFormatObject_);
        vertexFormatObject_ = made;
    }
    return true;
}

bool ModelBuilder::SetVertexElementRecords(const ImplGpu::VertexElement* elements, uint32_t count) {
    if (count > kMaxVertexElements || (count != 0 && elements == nullptr)) return false;
    if (!filling_) return true;
    ImplGpu::SharedObjectRegistry* registry =
        device_ != nullptr && device_->GetDeviceObject() != nullptr ? device_->GetDeviceObject()->Registry() : nullptr;
    ImplGpu::VertexFormatGpu* made = nullptr;
    if (registry != nullptr && count != 0 && !registry->FindOrCreateVertexFormat(elements, count, &made)) made = nullptr;
    if (vertexFormatRecord_ != nullptr) vertexFormatRecord_->Release();
    vertexFormatRecord_ = made;
    return true;
}

void ModelBuilder::SetNodeName(uint32_t i, const char* text) {
    Level* level = CurrentLevel();
    if (level == nullptr || i >= level->nodeNames.size() || filling_ || UsesSkeleton()) return;
    NameSymbolEntry* name = text != nullptr ? NameSymbolTable::Intern(text) : nullptr;
    if (level->nodeNames[i] != nullptr) level->nodeNames[i]->Release();
    level->nodeNames[i] = name;
}

void ModelBuilder::SetNodeMatrix(uint32_t i, const float (&matrix)[16]) {
    Level* level = CurrentLevel();
    if (level == nullptr || i >= level->nodeNames.size() || filling_ || UsesSkeleton()) return;
    std::copy(matrix, matrix + 16, &level->nodeMatrices[uint64_t{i} * 16]);
}

bool ModelBuilder::MergeLevelNodes() {
    mergedNames_.clear();
    mergedMatrices_.clear();
    if (levels_.size() < 2) return true;
    uint64_t total = 0;
    for (const Level& level : levels_) total += level.nodeNames.size();
    const auto capacity = static_cast<uint32_t>(std::min<uint64_t>(total, kMaxMergedNodes));
    mergedNames_.assign(capacity, nullptr);
    mergedMatrices_.assign(uint64_t{capacity} * 16, 0.0f);
    ModelNodeTable merged{mergedNames_.data(), reinterpret_cast<float(*)[16]>(mergedMatrices_.data()), nullptr, 0,
                          capacity};
    for (Level& level : levels_) {
        level.remap.assign(level.nodeNames.size(), 0);
        ModelNodeTable table{level.nodeNames.data(), reinterpret_cast<float(*)[16]>(level.nodeMatrices.data()),
                             level.remap.data(), static_cast<uint32_t>(level.nodeNames.size()),
                             static_cast<uint32_t>(level.nodeNames.size())};
        if (!MergeNodeNames(merged, table, nullptr, 0)) return false;
    }
    mergedNames_.resize(merged.count);
    mergedMatrices_.resize(uint64_t{merged.count} * 16);
    return true;
}

uint8_t ModelBuilder::MapBone(uint32_t index) const {
    const Level* level = CurrentLevel();
    if (level->remap.empty()) {
        return index < skeleton_->nodeMapCount ? static_cast<uint8_t>(skeleton_->nodeMap[index] & 0xFF) : 0;
    }
    return index < level->remap.size() ? static_cast<uint8_t>(level->remap[index] & 0xFF) : 0;
}

bool ModelBuilder::HasBoneRemap() const {
    const Level* level = CurrentLevel();
    if (level == nullptr) return false;
    return !level->remap.empty() || (UsesSkeleton() && skeleton_->nodeMap != nullptr);
}

bool ModelBuilder::RemapBoneIndices8(uint8_t* out, const uint8_t* in, uint32_t count) const {
    if (!HasBoneRemap()) return false;
    for (uint32_t i = 0; i < count; ++i) out[i] = MapBone(in[i]);
    return true;
}

bool ModelBuilder::RemapBoneIndices16(uint8_t* out, const uint16_t* in, uint32_t count) const {
    if (!HasBoneRemap()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(in + i);
        out[i] = MapBone(uint32_t{bytes[0]} << 8 | bytes[1]);
    }
    return true;
}

int32_t ModelBuilder::AddDrawRecord(NameSymbolEntry* mesh, NameSymbolEntry* group, uint32_t key) {
    Level* level = CurrentLevel();
    if (level == nullptr) return -1;
    std::vector<Level::DrawRecord>& records = level->drawRecords;
    for (uint32_t i = 0; i < records.size(); ++i) {
        if (records[i].mesh == mesh && records[i].group == group && records[i].key == key) {
            return static_cast<int32_t>(i);
        }
    }
    if (mesh != nullptr) mesh->AddRef();
    if (group != nullptr) group->AddRef();
    records.push_back({mesh, group, key, 0, 0});
    return static_cast<int32_t>(records.size() - 1);
}

uint32_t ModelBuilder::GetDrawRecordCount() const {
    const Level* level = CurrentLevel();
    return level != nullptr ? static_cast<uint32_t>(level->drawRecords.size()) : 0;
}

uint16_t* ModelBuilder::AllocateIndices(ScratchAllocator& scratch, uint32_t count, bool zero) {
    const uint64_t bytes = (uint64_t{count} * sizeof(uint16_t) + 7) / 8 * 8;
    void* room = scratch.Allocate(bytes);
    if (room != nullptr && zero) std::memset(room, 0, bytes);
    return static_cast<uint16_t*>(room);
}

bool ModelBuilder::MergeNodeNames(ModelNodeTable& destination, ModelNodeTable& source, const char* const* affixes,
                                  uint32_t affixCount) {
    for (uint32_t i = 0; i < source.count; ++i) {
        NameSymbolEntry* name = source.names[i];
        int32_t match = MatchExactly(destination, name);
        if (match < 0) match = MatchByAffix(destination, name, affixes, affixCount, AffixSide::kPrefix);
        if (match < 0) match = MatchByAffix(destination, name, affixes, affixCount, AffixSide::kSuffix);
        if (match < 0) {
            if (destination.count >= destination.capacity || destination.count >= kMaxMergedNodes) return false;
            match = static_cast<int32_t>(destination.count++);
            destination.names[match] = name;
            if (source.matrices != nullptr && destination.matrices != nullptr) {
                std::memcpy(destination.matrices[match], source.matrices[i], sizeof(destination.matrices[match]));
            }
        }
        if (source.remap != nullptr) source.remap[i] = static_cast<uint16_t>(match);
    }
    return true;
}

namespace {

constexpr uint64_t kDataAlignment = 8;

uint64_t DrawItemBytes(uint32_t subDrawCount) {
    const uint64_t bytes = sizeof(GeometryDrawItem) + uint64_t{subDrawCount} * sizeof(GeometryDrawItem::SubDraw);
    return (bytes + kDataAlignment - 1) & ~(kDataAlignment - 1);
}

}  // namespace

GeometryDrawItem* ModelBuilder::AddDrawItem(int32_t record, uint32_t subDrawCount) {
    Level* level = CurrentLevel();
    if (level == nullptr || record < 0 || static_cast<size_t>(record) >= level->drawRecords.size()) return nullptr;
    Level::DrawRecord& r = level->drawRecords[static_cast<size_t>(record)];
    const uint64_t bytes = DrawItemBytes(subDrawCount);
    if (!filling_) {
        ++r.drawItemCount;
        r.dataSize += bytes;
        return nullptr;
    }
    if (mesh_ == nullptr || r.data == nullptr || r.placed >= r.drawItemCount || bytes > r.dataSize - r.used) {
        return nullptr;
    }
    auto* item = reinterpret_cast<GeometryDrawItem*>(r.data + r.used);
    std::memset(static_cast<void*>(item), 0, bytes);
    item->kind = DrawItem::kGeometry;
    item->topology = topology_;
    item->subDrawCount = static_cast<uint16_t>(subDrawCount);
    item->subDraws = subDrawCount != 0 ? reinterpret_cast<const GeometryDrawItem::SubDraw*>(item + 1) : nullptr;
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        if (streams_[i].buffer == kUnusedStream) break;
        item->vertexSlots[i] = {nullptr, streams_[i].offset, streams_[i].stride, streams_[i].fourth};
        item->vertexSlotCount = static_cast<uint16_t>(i + 1);
    }
    if (vertexFormatRecord_ != nullptr) {
        vertexFormatRecord_->AddRef();
        item->secondBuffer = vertexFormatRecord_;
    }
    r.used += bytes;
    mesh_->SetDrawItem(r.firstDrawItem + r.placed, item, static_cast<uint16_t>(materialIndex_));
    ++r.placed;
    return item;
}

bool ModelBuilder::PlanMemory(GeometryBufferBuilder& buffers) {
    // Levels by id, ascending; equal ids keep their order.
    std::stable_sort(levels_.begin(), levels_.end(), [](const Level& a, const Level& b) { return a.id < b.id; });
    if (!MergeLevelNodes()) return false;
    for (const Level& level : levels_) {
        for (const Level::DrawRecord& record : level.drawRecords) {
            buffers.Reserve(GeometryBufferBuilder::kModelData, record.dataSize, kModelDataAlignment);
        }
    }
    return true;
}

MeshResource* ModelBuilder::CreateMeshResource(GeometryBufferBuilder& buffers) {
    if (mesh_ != nullptr || buffers.GetGeometryBuffer() == nullptr) return nullptr;
    uint64_t drawItems = 0;
    uint64_t meshes = 0;
    for (const Level& level : levels_) {
        meshes += level.drawRecords.size();
        for (const Level::DrawRecord& record : level.drawRecords) drawItems += record.drawItemCount;
    }
    MeshResource* mesh = MeshResource::Create(static_cast<uint32_t>(std::min<uint64_t>(drawItems, UINT32_MAX)),
                                              static_cast<uint32_t>(std::min<uint64_t>(meshes, UINT32_MAX)),
                                              static_cast<uint32_t>(materials_.size()),
                                              static_cast<uint32_t>(levels_.size()), 1, buffers.GetGeometryBuffer());
    if (mesh == nullptr) return nullptr;
    mesh->AddRef();
    mesh_ = mesh;
    filling_ = true;
    dirty_ = true;
    for (VertexStream& stream : streams_) stream = VertexStream{};
    topology_ = 0;
    key_ = 0;
    // The level whose index is the current id is current again (ids 0 to n - 1 sorted).
    if (currentLevelId_ < levels_.size()) currentLevelId_ = levels_[currentLevelId_].id;

    uint32_t meshIndex = 0;
    uint32_t drawItem = 0;
    for (uint32_t l = 0; l < levels_.size(); ++l) {
        Level& level = levels_[l];
        const uint32_t firstMesh = meshIndex;
        const uint32_t firstItem = drawItem;
        for (Level::DrawRecord& record : level.drawRecords) {
            MeshRecord* out = mesh->GetMesh(meshIndex++);
            if (record.mesh != nullptr) record.mesh->AddRef();
            if (record.group != nullptr) record.group->AddRef();
            *out = {record.mesh, record.group, record.key, record.drawItemCount, drawItem, 0};
            record.firstDrawItem = drawItem;
            drawItem += record.drawItemCount;
            record.data = static_cast<uint8_t*>(
                buffers.AllocateFrom(GeometryBufferBuilder::kModelData, record.dataSize, kModelDataAlignment));
        }
        *mesh->GetMeshGroup(l) = {static_cast<uint16_t>(firstMesh), static_cast<uint16_t>(meshIndex - firstMesh),
                                  static_cast<uint16_t>(drawItem - firstItem), static_cast<uint16_t>(level.id)};
    }
    const uint32_t nodeCount = levels_.size() > 1 ? GetMergedNodeCount()
                               : levels_.empty() ? 0
                                                 : static_cast<uint32_t>(levels_[0].nodeNames.size());
    if (nodeCount != 0 && !mesh->CreateNodeTables(nodeCount, nodeMaterialCount_ != 0)) return nullptr;
    mesh->SetOccluderMask(occluderMask_);
    // The format object of the filling pass is made from the first format given in it.
    vertexElementCount_ = 0;
    vertexFormatWord_ = 0;
    platform::gpu::ReleaseObject(vertexFormatObject_);
    if (vertexFormatRecord_ != nullptr) vertexFormatRecord_->Release();
    vertexFormatRecord_ = nullptr;
    for (uint32_t i = 0; i < materials_.size(); ++i) mesh->SetMaterialName(i, materials_[i].name);
    return mesh;
}

MeshResource* ModelBuilder::FinishMeshResource(GeometryBufferBuilder& buffers) {
    if (mesh_ == nullptr) return nullptr;
    const bool merged = levels_.size() > 1;
    for (uint32_t i = 0; i < mesh_->GetNodeCount(); ++i) {
        if (merged) {
            mesh_->SetNodeName(i, mergedNames_[i]);
            mesh_->SetNodeMatrix(i, &mergedMatrices_[uint64_t{i} * 16]);
        } else {
            mesh_->SetNodeName(i, levels_[0].nodeNames[i]);
            if (uint64_t{i} * 16 + 16 <= levels_[0].nodeMatrices.size()) {
                mesh_->SetNodeMatrix(i, &levels_[0].nodeMatrices[uint64_t{i} * 16]);
            }
            // Parents a skeleton gave; the file's own reached the resource directly.
            if (i < levels_[0].nodeParents.size() && levels_[0].nodeParents[i] != kNoParentNode) {
                mesh_->SetNodeParent(i, levels_[0].nodeParents[i]);
            }
        }
    }
    for (uint32_t i = 0; i < mesh_->GetDrawItemCount(); ++i) {
        DrawItem* item = mesh_->GetDrawItem(i);
        if (item == nullptr || item->kind != DrawItem::kGeometry) continue;
        auto* geometry = static_cast<GeometryDrawItem*>(item);
        if (buffers.GetIndexBuffer() != nullptr && geometry->indexBuffer == nullptr) {
            buffers.GetIndexBuffer()->AddRef();
            geometry->indexBuffer = buffers.GetIndexBuffer();
        }
        for (uint32_t s = 0; s < geometry->vertexSlotCount && buffers.GetVertexBuffer() != nullptr; ++s) {
            if (geometry->vertexSlots[s].buffer != nullptr) continue;
            buffers.GetVertexBuffer()->AddRef();
            geometry->vertexSlots[s].buffer = buffers.GetVertexBuffer();
        }
        buffers.GetGeometryBuffer()->Track(geometry);
    }
    if (!keepOwnBox_) mesh_->ComputeBoundingBox();
    return mesh_;
}

}  // namespace rk::vadrel
