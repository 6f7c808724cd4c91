// The culling side of the gather: cull view preparation, segment grouping by model, the
// visibility test of an instance and the standard culling that writes its draw runs.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {
namespace {

constexpr float kDefaultSmallObjectFactor = 0.01f;
constexpr float kDefaultOccluderFactor = 0.3f;
constexpr float kFactorScale = 0.25f;
constexpr float kNoDistance = -1.0f;
constexpr uint32_t kSubBucketCount = 256;
constexpr uint64_t kItemBlockBytes = 4096;
constexpr uint32_t kSlotSortByStateBit = 28;
constexpr uint32_t kSlotMergeBit = 27;

uint64_t RoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

uint64_t AllBits64(uint32_t count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }
uint32_t AllBits32(uint32_t count) { return count >= 32 ? ~0u : (1u << count) - 1; }

const Matrix44* FindPassMatrix(const RenderingPassGatherState& state, uint32_t pass, MatrixReference reference) {
    if (pass >= state.passCount) return nullptr;
    const GatherPass& record = state.passes[pass];
    if (record.sets == nullptr || reference.set >= record.setCount) return nullptr;
    const GatherParameterSet& set = record.sets[reference.set];
    return set.matrices != nullptr && reference.index < set.matrixCount ? &set.matrices[reference.index] : nullptr;
}

bool HasFrustum(const RenderingPassGatherState& state, uint32_t view) {
    return state.cullViews[view].passIndex != kGatherNoIndex;
}

bool SameReference(MatrixReference a, MatrixReference b) { return a.set == b.set && a.index == b.index; }

// What the local-bounds test keeps per distinct view: the instance's box in the view's
// space, its squared diagonal, its point nearest the eye and the instance matrix.
struct LocalBoundsCache {
    float boxMin[4];
    float boxMax[4];
    float nearest[3];
    float diagonal2;
    Matrix44 matrix;
};

const Matrix44& Identity() {
    static const Matrix44 identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    return identity;
}

void FillLocalCache(const RenderingPassGatherState& state, const ModelInstance& instance, uint32_t view,
                    LocalBoundsCache& cache) {
    const MatrixReference reference = state.passFrustums[state.cullViews[view].passIndex].references[0];
    const Matrix44* matrix = instance.FindMatrix(reference.set, reference.index);
    cache.matrix = matrix != nullptr ? *matrix : Identity();
    TransformBoundsToBox(cache.matrix, instance.bounds, instance.bounds + 3, cache.boxMin, cache.boxMax);
    cache.boxMin[3] = 1.0f;
    cache.boxMax[3] = 1.0f;
    const Frustum& frustum = state.cullViewStates[view].frustum;
    cache.diagonal2 = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        cache.nearest[axis] = std::clamp(frustum.nearCentre[axis], cache.boxMin[axis], cache.boxMax[axis]);
        const float extent = cache.boxMax[axis] - cache.boxMin[axis];
        cache.diagonal2 += extent * extent;
    }
}

bool IsOccluded(const RenderingPassGatherState& state, uint32_t view, const float boxMin[4], const float boxMax[4],
                const Matrix44& matrix) {
    if ((state.occludersUsed.load(std::memory_order_acquire) >> view & 1u) == 0) return false;
    const OcclusionBuffer& buffer = state.occlusionBuffers[view];
    if (!buffer.HasDepth()) return false;
    OcclusionBoxTest test;
    const uint32_t coarse = buffer.TestBoxCoarse(test, boxMin, boxMax, matrix);
    if (coarse == kOcclusionHidden) return true;
    return coarse == kOcclusionNeedsFineTest && !buffer.TestBoxFine(test.corners);
}

// One cull view's verdict on an instance; `distance` is left as it is when the view culls.
bool TestView(const RenderingPassGatherState& state, const ModelInstance& instance, uint32_t view,
              uint32_t alwaysVisible, const LocalBoundsCache* local, float& distance) {
    const GatherCullViewState& viewState = state.cullViewStates[view];
    if (!HasFrustum(state, view)) return true;
    float boxMin[4];
    float boxMax[4];
    if (local != nullptr) {
        std::memcpy(boxMin, local->boxMin, sizeof(boxMin));
        std::memcpy(boxMax, local->boxMax, sizeof(boxMax));
    } else {
        std::memcpy(boxMin, instance.bounds, 3 * sizeof(float));
        std::memcpy(boxMax, instance.bounds + 3, 3 * sizeof(float));
        boxMin[3] = boxMax[3] = 1.0f;
    }
    float depth = 0.0f;
    if (!TestBoxAgainstFrustum(viewState.frustum, boxMin, boxMax, &depth)) {
        return (alwaysVisible & viewState.listViewMask) != 0;
    }
    const float d = depth * viewState.frustum.planeScale;
    const uint32_t cullType = instance.modelData != nullptr ? instance.modelData->GetCullType() & 3u : 0u;
    if (d > viewState.maxDistances[cullType]) return false;
    if (local != nullptr) {
        const float* eye = viewState.frustum.eyePlane;
        const float e = (local->nearest[0] * eye[0] + local->nearest[1] * eye[1] + local->nearest[2] * eye[2] +
                         eye[3]) *
                        viewState.smallThreshold;
        if (e * e > local->diagonal2) return false;
        float localMin[4] = {instance.bounds[0], instance.bounds[1], instance.bounds[2], 1.0f};
        float localMax[4] = {instance.bounds[3], instance.bounds[4], instance.bounds[5], 1.0f};
        const Matrix44 toScreen = MultiplyMatrix44(local->matrix, viewState.occlusion.screen);
        if (IsOccluded(state, view, localMin, localMax, toScreen)) return false;
    } else if (IsOccluded(state, view, boxMin, boxMax, viewState.occlusion.screen)) {
        return false;
    }
    distance = d;
    return true;
}

GatherDrawItem* TakeItemRoom(GatherCullingContext& context, uint32_t count) {
    if (context.itemCursor != nullptr && static_cast<uint64_t>(context.itemEnd - context.itemCursor) >= count) {
        return context.itemCursor;
    }
    const uint64_t bytes = std::max<uint64_t>(kItemBlockBytes, RoundUp16(uint64_t{count} * sizeof(GatherDrawItem)));
    auto* block = static_cast<GatherDrawItem*>(context.cullingSide->Allocate(bytes));
    if (block == nullptr) return nullptr;
    context.itemCursor = block;
    context.itemEnd = block + bytes / sizeof(GatherDrawItem);
    return block;
}

InstanceGatherBlock* TakeFreshBlock(ScratchAllocator& allocator) {
    const uint64_t bytes = RoundUp16(sizeof(InstanceGatherBlock));
    auto* block = static_cast<InstanceGatherBlock*>(allocator.Allocate(bytes));
    if (block != nullptr) std::memset(block, 0, bytes);
    return block;
}

bool InCategoryFilter(const DrawListDescriptor& list, uint64_t category) {
    if (list.categoryCount == 0 || list.categories == nullptr) return list.categoryCount == 0;
    return std::find(list.categories, list.categories + list.categoryCount, category) !=
           list.categories + list.categoryCount;
}

const MaterialBinding kDefaultBinding{};

// Writes the group's visible draw items of one list; answers how many.
uint32_t WriteListItems(GatherCullingContext& context, const ModelInstance& instance, const ModelData& model,
                        uint32_t group, const DrawListDescriptor& list, uint32_t viewMask, GatherDrawItem* out,
                        const GatherListPolicy& policy) {
    uint32_t written = 0;
    const uint32_t firstMesh = model.GetMeshGroupFirstMesh(group);
    const uint32_t meshEnd = std::min<uint32_t>(firstMesh + model.GetMeshGroupMeshCount(group), model.GetMeshCount());
    (void)context;
    for (uint32_t mesh = firstMesh; mesh < meshEnd; ++mesh) {
        const ModelMeshRecord* record = model.GetMesh(mesh);
        const bool aliased = policy.aliasFrom != 0 && record->key.category == policy.aliasFrom &&
                             InCategoryFilter(list, policy.aliasTo);
        if (!aliased && !InCategoryFilter(list, record->key.category)) continue;
        for (uint32_t j = 0; j < record->drawItemCount; ++j) {
            const uint32_t item = model.GetMeshDrawItemIndex(mesh, j);
            if (item >= model.GetDrawItemCount()) break;
            if (instance.drawItemViewMasks != nullptr && (instance.drawItemViewMasks[item] & viewMask) == 0) continue;
            const ModelDrawItemRecord* drawRecord =
                instance.drawItemRecords != nullptr ? &instance.drawItemRecords[item] : model.GetDrawItem(item);
            out[written++] = {record, drawRecord, nullptr, 0};
        }
    }
    return written;
}

uint32_t GroupItemCount(const ModelData& model, uint32_t group) {
    uint32_t count = 0;
    const uint32_t firstMesh = model.GetMeshGroupFirstMesh(group);
    const uint32_t meshEnd = std::min<uint32_t>(firstMesh + model.GetMeshGroupMeshCount(group), model.GetMeshCount());
    for (uint32_t mesh = firstMesh; mesh < meshEnd; ++mesh) count += model.GetMeshDrawItemCount(mesh);
    return count;
}

}  // namespace

void BuildOcclusionView(OcclusionView& out, const Matrix44& projection, const Matrix44& view) {
    const Matrix44 occlusionProjection = MakeOcclusionProjection(projection);
    BuildOcclusionScreenMatrix(view, occlusionProjection, out.screen);
    Frustum::Build(out.frustum, occlusionProjection, view);
}

void GatherPrepareCullViews(RenderingPassGatherState& state) {
    state.occludersUsed.store(0, std::memory_order_relaxed);
    state.occludersOn = state.alwaysVisible != 0 ? 0u : AllBits32(state.cullViewCount);
    for (uint32_t v = 0; v < state.cullViewCount; ++v) {
        CullViewRecord& record = state.cullViews[v];
        if (state.alwaysVisible != 0 || record.passIndex >= state.passCount ||
            !state.passFrustums[record.passIndex].IsValid()) {
            record.passIndex = kGatherNoIndex;
        }
    }
    state.distinctViewCount = 0;
    for (uint32_t v = 0; v < state.cullViewCount; ++v) {
        CullViewRecord& record = state.cullViews[v];
        GatherCullViewState& viewState = state.cullViewStates[v];
        const Matrix44* projection = nullptr;
        const Matrix44* view = nullptr;
        if (record.passIndex != kGatherNoIndex) {
            const PassFrustumReferences& references = state.passFrustums[record.passIndex];
            projection = FindPassMatrix(state, record.passIndex, references.references[2]);
            view = FindPassMatrix(state, record.passIndex, references.references[1]);
            if (projection == nullptr || view == nullptr) record.passIndex = kGatherNoIndex;
        }
        viewState.firstSameView = static_cast<uint8_t>(v);
        if (record.passIndex != kGatherNoIndex) {
            Frustum::Build(viewState.frustum, *projection, *view);
            const MatrixReference own = state.passFrustums[record.passIndex].references[0];
            for (uint32_t u = 0; u < v; ++u) {
                if (HasFrustum(state, u) &&
                    SameReference(state.passFrustums[state.cullViews[u].passIndex].references[0], own)) {
                    viewState.firstSameView = static_cast<uint8_t>(u);
                    break;
                }
            }
        }
        const uint8_t first = viewState.firstSameView;
        if (std::find(state.distinctViews, state.distinctViews + state.distinctViewCount, first) ==
            state.distinctViews + state.distinctViewCount) {
            state.distinctViews[state.distinctViewCount++] = first;
        }
        float small = 0.0f;
        if ((record.flags & CullViewRecord::kSmallObjects) != 0) {
            small = (record.flags & CullViewRecord::kOwnSmallFactor) != 0 ? record.smallObjectFactor
                                                                          : kDefaultSmallObjectFactor;
        }
        float occluder = 0.0f;
        if (record.passIndex != kGatherNoIndex && (record.flags & CullViewRecord::kOccluders) != 0) {
            occluder = (record.flags & CullViewRecord::kOwnOccluderFactor) != 0 ? record.occluderFactor
                                                                                : kDefaultOccluderFactor;
        } else {
            state.occludersOn &= ~(1u << v);
        }
        viewState.smallThreshold = small * kFactorScale;
        viewState.occluderThreshold = occluder * kFactorScale;
        if ((state.occludersOn >> v & 1u) != 0) {
            state.occlusionBuffers[v].Reset();
            BuildOcclusionView(viewState.occlusion, *projection, *view);
        }
        for (uint32_t i = 0; i < 4; ++i) {
            viewState.maxDistances[i] = (record.flags & CullViewRecord::kDistancesValid) != 0 && record.maxDistances
                                            ? record.maxDistances[i]
                                            : std::numeric_limits<float>::max();
        }
    }
}

uint64_t GatherTestInstance(const RenderingPassGatherState& state, const ModelInstance& instance, uint32_t viewMask,
                            uint32_t alwaysVisible, float distances[32]) {
    if (instance.bounds == nullptr) {
        std::fill(distances, distances + kGatherMaxCullViews, kNoDistance);
        return state.listsWithoutCullView | AllBits64(state.drawListCount);
    }
    const bool local = (instance.flags & ModelInstance::kBoundsInViewSpace) == 0;
    LocalBoundsCache caches[kGatherMaxCullViews];
    if (local) {
        for (uint32_t i = 0; i < state.distinctViewCount; ++i) {
            const uint32_t u = state.distinctViews[i];
            if (HasFrustum(state, u)) FillLocalCache(state, instance, u, caches[u]);
        }
    }
    uint64_t result = state.listsWithoutCullView;
    for (uint32_t c = 0; c < state.cullViewCount; ++c) {
        distances[c] = kNoDistance;
        const GatherCullViewState& viewState = state.cullViewStates[c];
        if ((state.usedCullViews >> c & 1u) == 0 || (viewMask & viewState.listViewMask) == 0) continue;
        const LocalBoundsCache* cache = local ? &caches[viewState.firstSameView] : nullptr;
        if (TestView(state, instance, c, alwaysVisible, cache, distances[c])) result |= viewState.listMask;
    }
    return result;
}

void GatherEmitInstance(GatherCullingContext& context, GatherInstanceRecord& record) {
    GatherEmitInstance(context, record, nullptr);
}

void GatherEmitInstance(GatherCullingContext& context, GatherInstanceRecord& record, GatherListPolicyFunction policy) {
    RenderingPassGatherState& state = *context.state;
    ModelInstance& instance = *record.instance;
    const ModelData* model = instance.modelData;
    InstanceGatherBlock* block = context.block;
    if (model == nullptr || block == nullptr) return;
    const uint32_t m = instance.viewMask & record.viewMask;
    const uint64_t lists = GatherTestInstance(state, instance, m, state.alwaysVisible, block->distances) &
                           (state.drawListCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << state.drawListCount) - 1);
    if (lists == 0) return;
    auto* binding = dynamic_cast<ModelBinding*>(model->GetBindingObject());
    context.instance = &instance;
    uint64_t slotsSelected = 0;
    bool wrote = false;
    for (uint64_t rest = lists; rest != 0; rest &= rest - 1) {
        const auto i = static_cast<uint32_t>(std::countr_zero(rest));
        const DrawListDescriptor& list = state.drawLists[i];
        const uint32_t v = list.viewMask & m;
        if (v == 0) continue;
        uint32_t group = 0;
        if ((instance.flags & ModelInstance::kLevelSelection) != 0 && list.cullView < state.cullViewCount) {
            const uint32_t levelView = state.cullViews[list.cullView].levelViewIndex & (kGatherMaxCullViews - 1);
            const float distance = block->distances[levelView];
            const int32_t selected =
                SelectMeshGroupLevel(list.levelOverride, instance.levelSelector, *model, distance, state.levelTable);
            if (selected == kNoMeshGroup) continue;
            group = static_cast<uint32_t>(selected);
            instance.chosenGroup = group;
            instance.levelDistance = distance;
        }
        if (group >= model->GetMeshGroupCount()) continue;
        GatherDrawItem* items = TakeItemRoom(context, GroupItemCount(*model, group));
        if (items == nullptr) return;
        const GatherListPolicy listPolicy = policy != nullptr ? policy(instance, list) : GatherListPolicy{};
        const uint32_t written = WriteListItems(context, instance, *model, group, list, v, items, listPolicy);
        if (written == 0) continue;
        context.itemCursor += written;
        if (!wrote) {
            auto* runs = static_cast<InstanceDrawRun*>(
                context.cullingSide->Allocate(RoundUp16(std::popcount(lists) * sizeof(InstanceDrawRun))));
            if (runs == nullptr) return;
            if (binding != nullptr) binding->BeginInstance(context, instance);
            record.gatherBlock = block;
            block->runs = runs;
            wrote = true;
        }
        const uint32_t slot = list.parameterSlot & 63u;
        if ((slotsSelected >> slot & 1u) == 0) {
            slotsSelected |= uint64_t{1} << slot;
            if (binding != nullptr) binding->SelectSlot(context, slot);
            if ((record.flags & GatherInstanceRecord::kSlotHook) != 0) {
                void* slotRecord =
                    state.builder != nullptr ? state.builder->GetSlotRecord(state.buildHandle, slot) : nullptr;
                instance.OnGatherSlot(context, slotRecord);
            }
        }
        const uint32_t slotFlags = state.builder != nullptr ? state.builder->GetSlotFlags(state.buildHandle, slot) : 0;
        InstanceDrawRun& run = block->runs[block->runCount++];
        run = {};
        run.items = items;
        run.count = written;
        run.drawList = static_cast<uint8_t>(i);
        run.flags = static_cast<uint8_t>(((slotFlags >> kSlotSortByStateBit) & 1u) |
                                         (((slotFlags >> kSlotMergeBit) & 1u) << 1) | record.flags |
                                         listPolicy.runFlags);
        for (uint32_t k = 0; k < written; ++k) {
            GatherDrawItem& item = items[k];
            const auto* drawRecord = static_cast<const ModelDrawItemRecord*>(item.drawRecord);
            if (drawRecord->bindingHandle == ModelDrawItemRecord::kNoBinding || binding == nullptr) {
                item.binding = &kDefaultBinding;
                item.stateKey = 0;
            } else {
                binding->Bind(context, drawRecord->bindingHandle, item);
            }
        }
    }
    if (wrote) context.block = TakeFreshBlock(*context.cullingSide);
}

void GatherCullSegment(RenderingPassGatherState& state, uint32_t segment) {
    ScratchAllocator temporary(true);
    GatherCullingContext context{&temporary,
                                 &state,
                                 state.cullingSide[segment],
                                 state.outputSide[segment],
                                 segment,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
    if (state.builder != nullptr) state.builder->BeginThread(state.buildHandle);
    context.block = TakeFreshBlock(*context.cullingSide);

    // Group the segment's two slices by model: records of one model follow their head.
    RenderingPassGatherState::SegmentList& list = state.segments[segment];
    list = {};
    for (uint32_t slice = segment * 2; slice < segment * 2 + 2; ++slice) {
        if ((state.occupiedSlices >> slice & 1u) == 0) continue;
        GatherInstanceRecord* heads[kSubBucketCount];
        uint64_t occupied[kSubBucketCount / 64] = {};
        for (GatherInstanceRecord* record = state.slices[slice]; record != nullptr;) {
            GatherInstanceRecord* next = record->sliceNext;
            const ModelData* model = record->instance->modelData;
            const uint32_t sub = model != nullptr ? (model->GetSequenceId() >> 6) & (kSubBucketCount - 1) : 0;
            GatherInstanceRecord* head = (occupied[sub / 64] >> (sub % 64) & 1u) != 0 ? heads[sub] : nullptr;
            while (head != nullptr && head->instance->modelData != model) head = head->sliceNext;
            ++list.recordCount;
            if (head != nullptr) {
                record->modelNext = head->modelNext;
                head->modelNext = record;
            } else {
                record->sliceNext = (occupied[sub / 64] >> (sub % 64) & 1u) != 0 ? heads[sub] : nullptr;
                heads[sub] = record;
                occupied[sub / 64] |= uint64_t{1} << (sub % 64);
                record->modelNext = nullptr;
                record->nextModel = list.head;
                list.head = record;
                ++list.modelCount;
            }
            record = next;
        }
    }

    // Cull every record; the visible ones, in walk order, become the segment's list.
    GatherInstanceRecord* visibleHead = nullptr;
    GatherInstanceRecord* visibleTail = nullptr;
    for (GatherInstanceRecord* head = list.head; head != nullptr; head = head->nextModel) {
        for (GatherInstanceRecord* record = head; record != nullptr;) {
            GatherInstanceRecord* next = record->modelNext;
            ModelInstance& instance = *record->instance;
            if ((state.renderGroupMask >> (instance.renderGroup & 31u) & 1u) != 0 && context.block != nullptr) {
                if ((instance.flags & ModelInstance::kSelfCulling) != 0) {
                    instance.CullSelf(*record, context);
                } else {
                    GatherEmitInstance(context, *record);
                }
            }
            if (record->gatherBlock != nullptr) {
                record->modelNext = nullptr;
                if (visibleTail != nullptr) {
                    visibleTail->modelNext = record;
                } else {
                    visibleHead = record;
                }
                visibleTail = record;
            }
            record = next;
        }
    }
    list.head = visibleHead;
    if (state.builder != nullptr) state.builder->EndThread(state.buildHandle);
}

}  // namespace rk::vadrel
