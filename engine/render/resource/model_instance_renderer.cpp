#include "engine/render/resource/model_instance_renderer.h"

#include <cstring>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/program_binding.h"
#include "engine/render/resource/built_model_cache.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {

namespace {

constexpr uint32_t kDrawKeyLayerMask = 0xF0000000u;
constexpr uint32_t kQueryPassBit = 0x2;  // also: the entry owns an occlusion query
constexpr uint32_t kQueryRecordingPass = 1;
constexpr uint32_t kIndexBytes = 2;

enum : uint8_t {
    kEntryIndexed = 0,
    kEntryCallback = 1,
};

const GeometryDrawItem* RendererIndexedGeometry(const DrawItem* geometry) {
    return geometry != nullptr && geometry->kind == DrawItem::kGeometry ? static_cast<const GeometryDrawItem*>(geometry)
                                                                         : nullptr;
}

const DrawItem* RendererEntryGeometry(const GatherDrawItem& item) {
    const auto* record = static_cast<const ModelDrawItemRecord*>(item.drawRecord);
    return record != nullptr ? record->geometry : nullptr;
}

bool RendererEntryInPass(const GatherDrawItem& item, uint64_t passName, uint32_t passVariant) {
    const auto* mesh = static_cast<const ModelMeshRecord*>(item.mesh);
    return mesh != nullptr && mesh->key.category == passName && mesh->key.passVariant == passVariant;
}

void RendererBindStreams(ImplGpu::RenderingContextGpu* context, const GeometryDrawItem& geometry) {
    ImplGpu::RenderingContextGpu::VertexBufferBinding bindings[GeometryDrawItem::kMaxVertexSlots];
    const uint32_t count = geometry.vertexSlotCount < GeometryDrawItem::kMaxVertexSlots
                               ? geometry.vertexSlotCount
                               : GeometryDrawItem::kMaxVertexSlots;
    for (uint32_t s = 0; s < count; ++s) {
        bindings[s] = {geometry.vertexSlots[s].buffer, geometry.vertexSlots[s].stride, geometry.vertexSlots[s].offset};
    }
    context->SetPrimitiveTopology(geometry.topology);
    context->SetVertexBuffers(0, bindings, count);
}

// The items of a run drawn through one entry: a merged group's items together, a
// state-sorted run's in their sorted order, any other run's own.
struct RendererRunItems {
    const GatherDrawItem* items;
    uint32_t count;
};

RendererRunItems ItemsOfDrawnRun(const InstanceDrawRun& run) {
    if ((run.flags & InstanceDrawRun::kMerged) != 0 && run.indirect != nullptr) {
        const auto* runs = static_cast<const InstanceDrawRun*>(run.indirect);
        return {runs[run.indirectCount].items, runs[run.indirectCount].count};
    }
    if ((run.flags & InstanceDrawRun::kSortByState) != 0 && run.indirect != nullptr) {
        const auto* header = static_cast<const GatherRunHeader*>(run.indirect);
        return {header->sortedItems, header->count};
    }
    return {run.items, run.count};
}

// The run an entry of a run drawn through one entry stands for, or null.
const InstanceDrawRun* RunOfEntry(const DrawEntry& entry) {
    const auto* indirect = reinterpret_cast<const GatherIndirectItem*>(entry.item);
    const GatherInstanceRecord* record = indirect->record;
    if (record == nullptr || record->gatherBlock == nullptr || entry.runIndex >= record->gatherBlock->runCount) {
        return nullptr;
    }
    return &record->gatherBlock->runs[entry.runIndex];
}

void RendererDrawRanges(ImplGpu::RenderingContextGpu* context, const GeometryDrawItem& geometry) {
    if (geometry.subDraws == nullptr) return;
    for (uint32_t r = 0; r < geometry.subDrawCount; ++r) {
        context->DrawIndexed(geometry.subDraws[r].indexCount, geometry.subDraws[r].startOffset / kIndexBytes, 0);
    }
}

RefCountObject* RendererResourceOf(const DrawItem* geometry) {
    if (geometry == nullptr) return nullptr;
    if (geometry->kind == DrawItem::kGeometry) return static_cast<const GeometryDrawItem*>(geometry)->secondBuffer;
    if (geometry->kind == DrawItem::kCustom) return static_cast<const CallbackDrawItem*>(geometry)->resource;
    return nullptr;
}

}  // namespace

ModelMeshKey MeshKeyOf(const MeshRecord& mesh) {
    // A mesh record's name is its render category; its group names the part of the model.
    return {reinterpret_cast<uint64_t>(mesh.renderGroup), reinterpret_cast<uint64_t>(mesh.name), mesh.key, 0};
}

ModelInstanceRenderer::ModelInstanceRenderer() : cache_(new BuiltModelCache()) {
    if (cache_ != nullptr) cache_->AddRef();
}

ModelInstanceRenderer::~ModelInstanceRenderer() {
    if (cache_ != nullptr) cache_->Release();
}

void InstanceDrawItems::ReleaseResources() {
    for (uint32_t i = 0; i < itemCount && items != nullptr; ++i) {
        if (items[i].resource != nullptr) items[i].resource->Release();
        items[i].resource = nullptr;
    }
}

uint32_t ModelInstanceRenderer::BuildDrawItems(const ModelInstanceDescription& description, InstanceDrawItems& items) {
    return BuildDrawItemsCounted(description, items, 0);
}

uint32_t ModelInstanceRenderer::BuildDrawItemsCounted(const ModelInstanceDescription& description,
                                                      InstanceDrawItems& items, uint32_t givenCount) {
    const MeshResource* model = description.sourceModel;
    items.model = model;
    items.description = &description;
    items.items = nullptr;
    items.itemCount = 0;
    items.groupCount = model != nullptr ? model->GetMeshGroupCount() : 0;
    if (items.groupCount > InstanceDrawItems::kMaxGroups) items.groupCount = InstanceDrawItems::kMaxGroups;
    items.modelOccluderMask = model != nullptr ? model->GetOccluderMask() : 0;
    items.cpuOccluderMask = 0;
    items.cullType = 0;
    if (model == nullptr || items.groupCount == 0 || items.scratch == nullptr) return 0;

    auto listOf = [&](uint32_t drawItem) -> const MaterialDrawItemList* {
        if (description.materialIndices == nullptr) return nullptr;
        const uint16_t m = description.materialIndices[drawItem];
        if (m == ModelInstanceDescription::kNoMaterial || m >= description.materialCount) return nullptr;
        return &description.materialLists[m];
    };
    uint32_t count = givenCount;
    if (count == 0) {
        for (uint32_t g = 0; g < items.groupCount; ++g) {
            const MeshGroupRecord* group = model->GetMeshGroup(g);
            for (uint32_t i = 0; i < group->meshCount; ++i) {
                const MeshRecord* mesh = model->GetMesh(group->firstMesh + i);
                if (mesh == nullptr) continue;
                for (uint32_t j = 0; j < mesh->drawItemCount; ++j) {
                    const MaterialDrawItemList* list = listOf(mesh->firstDrawItem + j);
                    count += list != nullptr ? list->count : 1;
                }
            }
        }
    }
    if (count == 0) return 0;
    auto* out = static_cast<MeshDrawItem*>(items.scratch->Allocate(uint64_t{count} * sizeof(MeshDrawItem)));
    if (out == nullptr) return 0;
    std::memset(static_cast<void*>(out), 0, uint64_t{count} * sizeof(MeshDrawItem));
    items.items = out;

    DrawKey keyB{0, 0};
    if (const Material* first = model->GetMaterialCount() != 0 ? model->GetMaterial(0) : nullptr) {
        Material::PassHint hint{};
        (void)first->GetPassHint(&hint);
        keyB = {hint.flags, hint.priority};
    }
    bool anyOccluder = false;
    for (uint32_t k = 0; k < model->GetMaterialCount(); ++k) {
        const Material* material = model->GetMaterial(k);
        anyOccluder = anyOccluder || (material != nullptr && material->IsCpuOccluder());
    }

    uint32_t written = 0;
    for (uint32_t g = 0; g < items.groupCount; ++g) {
        const MeshGroupRecord* group = model->GetMeshGroup(g);
        items.groupMaskBits[g] = group->groupBit;
        if (anyOccluder && group->meshCount != 0) items.cpuOccluderMask |= 1u << (group->groupBit % 32u);
        for (uint32_t i = 0; i < group->meshCount; ++i) {
            const MeshRecord* mesh = model->GetMesh(group->firstMesh + i);
            if (mesh == nullptr) continue;
            for (uint32_t j = 0; j < mesh->drawItemCount; ++j) {
                const uint32_t d = mesh->firstDrawItem + j;
                const DrawItem* geometry = description.geometries != nullptr ? description.geometries[d] : nullptr;
                RefCountObject* resource = RendererResourceOf(geometry);
                const MaterialDrawItemList* list = listOf(d);
                auto place = [&](const MaterialDrawItem* r, uint16_t material, uint32_t groupIndex) -> MeshDrawItem* {
                    if (written == count) return nullptr;
                    MeshDrawItem& item = out[written++];
                    item.mesh = mesh;
                    item.materialItem = r;
                    item.groupIndex = groupIndex;
                    item.key = MeshKeyOf(*mesh);
                    if (r != nullptr && r->inputsA[1] != 0) item.key.category = r->inputsA[1];
                    item.geometry = geometry;
                    item.resource = resource;
                    if (resource != nullptr) resource->AddRef();
                    item.materialIndex = material;
                    return &item;
                };
                if (list == nullptr) {
                    (void)place(nullptr, ModelInstanceDescription::kNoMaterial, 0);
                    continue;
                }
                for (uint32_t r = 0; r < list->count; ++r) {
                    const MaterialDrawItem& material = list->items[r];
                    MeshDrawItem* item = place(&material, description.materialIndices[d], g);
                    if (item == nullptr) break;
                    (void)CombineDrawKeys(mesh, {material.hintFlags, material.hintPriority}, keyB, item->drawKey, j);
                }
            }
        }
    }
    items.itemCount = written;
    return written;
}

bool ModelInstanceRenderer::CombineDrawKeys(const MeshRecord* mesh, DrawKey a, DrawKey b, DrawKey& out,
                                            uint32_t sequence) const {
    (void)mesh;
    out.flags = a.flags | b.flags;
    const uint32_t high = a.key | (b.key & kDrawKeyLayerMask);
    out.key = (out.flags & DrawKey::kKeyUnchanged) != 0 ? high : high | sequence;
    return true;
}

void ModelInstanceRenderer::ApplyMaterialBinding(ImplGpu::RenderingContextGpu* context,
                                                 const GatherDrawItem& item) const {
    if (item.binding != nullptr && item.binding->program != nullptr) context->ApplyProgramBinding(*item.binding->program);
}

// The draw state a submission remembers (the bound geometry and index buffer) lives only in
// its own runs, so nothing is assumed across submissions. The context's requested state
// and program are left alone: the model job's pass state set before the cell draws holds
// for its draws.
void ModelInstanceRenderer::BeginRender(ImplGpu::RenderingContextGpu* context) const { context->SetMarker(kBeginMarker); }

void ModelInstanceRenderer::EndRender(ImplGpu::RenderingContextGpu* context) const { (void)context; }

void ModelInstanceRenderer::DrawGeometry(ImplGpu::RenderingContextGpu* context, const DrawItem* geometry) const {
    if (geometry == nullptr) return;
    if (const GeometryDrawItem* indexed = RendererIndexedGeometry(geometry)) {
        RendererBindStreams(context, *indexed);
        context->SetIndexBuffer(indexed->indexBuffer, 0);
        RendererDrawRanges(context, *indexed);
    } else if (geometry->kind == DrawItem::kCustom) {
        const auto* callback = static_cast<const CallbackDrawItem*>(geometry);
        if (callback->draw != nullptr) callback->draw(nullptr, callback, context);
    }
}

void ModelInstanceRenderer::SubmitIndexedRun(ImplGpu::RenderingContextGpu* context, uint64_t passName,
                                             uint32_t passVariant, const DrawEntry* entries, uint32_t first,
                                             uint32_t end, uint32_t passBit, const DrawEntryFilter* filter,
                                             const OcclusionPassRecord* occlusion) const {
    // What the run bound last: streams and topology follow the geometry, the index buffer
    // is set again only when it differs.
    const GeometryDrawItem* boundGeometry = nullptr;
    const IRenderResource* boundIndices = nullptr;
    const uint32_t pass = occlusion != nullptr ? occlusion->pass : 0;
    for (uint32_t e = first; e < end; ++e) {
        const DrawEntry& entry = entries[e];
        if (filter != nullptr && filter->function != nullptr && !filter->function(entry, filter->user, passBit)) continue;
        if (entry.item == nullptr || (entry.passMask & passBit) == 0) continue;
        if (!RendererEntryInPass(*entry.item, passName, passVariant)) continue;
        const GeometryDrawItem* geometry = RendererIndexedGeometry(RendererEntryGeometry(*entry.item));
        if (geometry == nullptr) continue;
        ApplyMaterialBinding(context, *entry.item);
        if (geometry != boundGeometry) {
            RendererBindStreams(context, *geometry);
            if (geometry->indexBuffer != boundIndices) context->SetIndexBuffer(geometry->indexBuffer, 0);
            boundGeometry = geometry;
            boundIndices = geometry->indexBuffer;
        }
        platform::gpu::Query* query = nullptr;
        if (pass != 0 && (entry.passMask & kQueryPassBit) != 0 && occlusion->queries != nullptr &&
            geometry->subDrawCount != 0) {
            query = occlusion->queries->GetQuery(e + occlusion->firstQuery, 1);
        }
        if (query != nullptr) {
            if (pass == kQueryRecordingPass) {
                context->BeginQuery(query);
            } else {
                context->SetPredication(query, true);
            }
        }
        RendererDrawRanges(context, *geometry);
        if (query != nullptr) {
            if (pass == kQueryRecordingPass) {
                context->EndQuery(query);
            } else {
                context->SetPredication(nullptr, true);
            }
        }
    }
}

void ModelInstanceRenderer::SubmitInstanceEntry(ImplGpu::RenderingContextGpu* context, uint64_t passName,
                                                uint32_t passVariant, const DrawEntry& entry, uint32_t passBit) const {
    const InstanceDrawRequest request{&entry, context, passName, passVariant};
    if (entry.kind == kEntryIndirect) {
        if (!RendererEntryInPass(*entry.item, passName, passVariant)) return;
        const InstanceDrawRun* run = RunOfEntry(entry);
        if (run != nullptr) SubmitRunItems(context, passVariant, *run);
    } else if (entry.kind == kEntryIndirectWithRecord) {
        // The instance decides what the pass draws of its run.
        const GatherInstanceRecord* record = reinterpret_cast<const GatherIndirectItem*>(entry.item)->record;
        if (record != nullptr && record->instance != nullptr) record->instance->DrawRunEntry(request, passBit);
    } else if (entry.kind == kEntryCopied) {
        if (!RendererEntryInPass(*entry.item, passName, passVariant)) return;
        const auto* copied = reinterpret_cast<const GatherCopiedItem*>(entry.item);
        if (copied->record == nullptr || copied->record->instance == nullptr) return;
        copied->record->instance->SetupItemDraw(request, *copied, 0);
        copied->record->instance->DrawItemEntry(request, *copied);
    }
}

// Every item is drawn whole: the items of one run seldom share geometry once sorted by state.
void ModelInstanceRenderer::SubmitRunItems(ImplGpu::RenderingContextGpu* context, uint32_t passVariant,
                                           const InstanceDrawRun& run) const {
    const RendererRunItems drawn = ItemsOfDrawnRun(run);
    for (uint32_t n = 0; n < drawn.count && drawn.items != nullptr; ++n) {
        const GatherDrawItem& item = drawn.items[n];
        const auto* mesh = static_cast<const ModelMeshRecord*>(item.mesh);
        const GeometryDrawItem* geometry = RendererIndexedGeometry(RendererEntryGeometry(item));
        if (mesh == nullptr || mesh->key.passVariant != passVariant || geometry == nullptr) continue;
        ApplyMaterialBinding(context, item);
        DrawGeometry(context, geometry);
    }
}

void ModelInstanceRenderer::SubmitDrawEntries(ImplGpu::RenderingContextGpu* context, uint64_t passName,
                                              uint32_t passVariant, const DrawEntry* entries, uint32_t count,
                                              const DrawEntryFilter* filter,
                                              const OcclusionPassRecord* occlusion) const {
    if (context == nullptr) return;
    const uint32_t passBit = 1u << ((occlusion != nullptr ? occlusion->pass : 0) & 7u);
    BeginRender(context);
    uint32_t e = 0;
    while (entries != nullptr && e < count) {
        const DrawEntry& entry = entries[e];
        if ((entry.passMask & passBit) == 0) {
            ++e;
            continue;
        }
        if (entry.kind == kEntryIndexed) {
            uint32_t end = e + 1;
            while (end < count && entries[end].kind == kEntryIndexed) ++end;
            SubmitIndexedRun(context, passName, passVariant, entries, e, end, passBit, filter, occlusion);
            e = end;
            continue;
        }
        if (entry.kind == kEntryCallback && entry.item != nullptr &&
            RendererEntryInPass(*entry.item, passName, passVariant)) {
            const DrawItem* geometry = RendererEntryGeometry(*entry.item);
            if (geometry != nullptr && geometry->kind == DrawItem::kCustom) {
                ApplyMaterialBinding(context, *entry.item);
                DrawGeometry(context, geometry);
            }
        }
        if (entry.item != nullptr) SubmitInstanceEntry(context, passName, passVariant, entry, passBit);
        ++e;
    }
    EndRender(context);
}

}  // namespace rk::vadrel
