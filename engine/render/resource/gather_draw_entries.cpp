// The output side of the gather: draw list order, counting, offsets and work lists, draw
// entries, and the sorts of the cells (large cells spread over 32 jobs).
#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include "engine/core/job/simple_job.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {

struct LargeSortWork {
    uint32_t next;
    uint32_t hash;
    DrawEntry entry;
};

namespace {

constexpr uint32_t kCounterCount = kGatherMaxSortLists * kGatherMaxDrawLists;
constexpr uint32_t kGatherDrawEntriesNone = 0xFFFFFFFFu;
constexpr uint32_t kLargeSubBuckets = 32;
constexpr uint32_t kLargeSlotShift = 5;
constexpr uint32_t kLargeSlotCount = 128;

// What an indirect item carries in place of a real draw: a geometry no draw path knows.
const DrawItem kStaticGeometry{{0, 0, 0}, {0, 0, 0}, 0xFF, 0};
const ModelDrawItemRecord kStaticDrawRecord{&kStaticGeometry, 0xFFFFFFFFu, {0, 0}};
const MaterialBinding kStaticBinding{};

uint64_t GatherDrawEntriesRoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

template <class T>
T* Take(ScratchAllocator& allocator, uint64_t count) {
    const uint64_t bytes = std::max<uint64_t>(16, GatherDrawEntriesRoundUp16(count * sizeof(T)));
    return static_cast<T*>(allocator.Allocate(bytes));
}

uint32_t CounterIndex(uint32_t sortList, uint32_t position) { return sortList * kGatherMaxDrawLists + position; }

uint32_t DrawKeyOf(const GatherDrawItem& item) {
    return static_cast<const ModelDrawItemRecord*>(item.drawRecord)->drawKey.key;
}

bool KeepsKey(const GatherDrawItem& item) {
    return (static_cast<const ModelDrawItemRecord*>(item.drawRecord)->drawKey.flags & DrawKey::kKeyUnchanged) != 0;
}

void SortItemsByKey(GatherDrawItem* items, uint32_t count) {
    std::stable_sort(items, items + count,
                     [](const GatherDrawItem& a, const GatherDrawItem& b) { return DrawKeyOf(a) < DrawKeyOf(b); });
}

template <class Visit>
void ForEachVisibleRun(const RenderingPassGatherState& state, uint32_t segment, Visit visit) {
    for (GatherInstanceRecord* record = state.segments[segment].head; record != nullptr; record = record->modelNext) {
        InstanceGatherBlock* block = record->gatherBlock;
        for (uint32_t k = 0; k < block->runCount; ++k) visit(*record, block->runs[k], k);
    }
}

// The run of `record` for list `list`, or null.
InstanceDrawRun* FindRun(const GatherInstanceRecord& record, uint32_t list) {
    if (record.gatherBlock == nullptr) return nullptr;
    for (uint32_t k = 0; k < record.gatherBlock->runCount; ++k) {
        if (record.gatherBlock->runs[k].drawList == list) return &record.gatherBlock->runs[k];
    }
    return nullptr;
}

// The records of the instanced group `record` belongs to: [first, first + length).
bool FindGroup(const RenderingPassGatherState& state, const GatherInstanceRecord& record, uint8_t runFlags,
               uint32_t& first, uint32_t& length) {
    const auto index = static_cast<uint32_t>(&record - state.records);
    first = index;
    if ((runFlags & InstanceDrawRun::kNotFirstOfRun) != 0) {
        if (record.groupOffset > index) return false;
        first = index - record.groupOffset;
    }
    length = std::min<uint64_t>(uint64_t{state.records[first].groupOffset} + 1, state.count - first);
    return true;
}

// Merges the group's runs for list `list` into `record`'s run when `record` is the group's
// first holder of one; false when another record carries the merged run.
bool MergeGroupRuns(RenderingPassGatherState& state, GatherInstanceRecord& record, InstanceDrawRun& run,
                    ScratchAllocator& allocator) {
    uint32_t first = 0;
    uint32_t length = 0;
    if (!FindGroup(state, record, run.flags, first, length)) return false;
    GatherInstanceRecord* holder = nullptr;
    for (uint32_t r = first; r < first + length && holder == nullptr; ++r) {
        const GatherInstanceRecord& candidate = state.records[r];
        if (candidate.sortList == record.sortList && FindRun(candidate, run.drawList) != nullptr) {
            holder = &state.records[r];
        }
    }
    if (holder != &record) return false;
    uint32_t runCount = 0;
    uint64_t itemCount = 0;
    for (uint32_t r = first; r < first + length; ++r) {
        const GatherInstanceRecord& member = state.records[r];
        if (member.sortList != record.sortList) continue;
        if (const InstanceDrawRun* own = FindRun(member, run.drawList)) {
            ++runCount;
            itemCount += own->count;
        }
    }
    auto* runs = Take<InstanceDrawRun>(allocator, runCount + 1);
    auto* items = Take<GatherDrawItem>(allocator, itemCount);
    if (runs == nullptr || items == nullptr) return false;
    uint32_t r2 = 0;
    uint64_t placed = 0;
    for (uint32_t r = first; r < first + length; ++r) {
        const GatherInstanceRecord& member = state.records[r];
        if (member.sortList != record.sortList) continue;
        if (const InstanceDrawRun* own = FindRun(member, run.drawList)) {
            runs[r2] = *own;
            runs[r2].items = items + placed;
            std::memcpy(items + placed, own->items, own->count * sizeof(GatherDrawItem));
            placed += own->count;
            ++r2;
        }
    }
    runs[runCount] = {};
    runs[runCount].items = items;
    runs[runCount].count = static_cast<uint32_t>(itemCount);
    SortItemsByKey(items, static_cast<uint32_t>(itemCount));
    run.indirect = runs;
    run.indirectCount = runCount;
    run.flags |= InstanceDrawRun::kMerged;
    return true;
}

// The first item a sorted or merged run is reached through, before sorting.
const GatherDrawItem* FirstItemOf(const InstanceDrawRun& run) {
    if ((run.flags & InstanceDrawRun::kMerged) != 0) {
        const auto* runs = static_cast<const InstanceDrawRun*>(run.indirect);
        return runs[0].count > 0 ? runs[0].items : nullptr;
    }
    return run.count > 0 ? run.items : nullptr;
}

uint32_t EntryKey(const GatherDrawItem& item, uint32_t depthKey) {
    return KeepsKey(item) ? DrawKeyOf(item) : DrawKeyOf(item) | depthKey;
}

void ReleaseJoint(wolm::MTSimpleJobJoint*& joint) {
    if (joint == nullptr) return;
    wolm::rkMTSimpleJobJointUnlock(joint);
    joint = nullptr;
}

GatherCell& CellOfWork(RenderingPassGatherState& state, uint32_t work) {
    return state.CellAt(work >> 16, work & 0xFFFFu);
}

}  // namespace

void GatherPrepareDrawLists(RenderingPassGatherState& state) {
    for (uint32_t p = 0; p < state.passCount; ++p) {
        const GatherPass& pass = state.passes[p];
        for (uint32_t s = 0; s < pass.setCount && pass.presenceMasks != nullptr; ++s) {
            const GatherParameterSet& set = pass.sets[s];
            uint32_t mask = 0;
            for (uint32_t e = 0; e < set.valueCount && set.values != nullptr; ++e) {
                if (set.values[e] != 0) mask |= 1u << (set.values[e] % 32);
            }
            pass.presenceMasks[s] = mask;
        }
    }
    if (state.builder != nullptr) state.buildHandle = state.builder->Create(state);

    uint8_t order[kGatherMaxDrawLists];
    std::iota(order, order + state.drawListCount, uint8_t{0});
    std::stable_sort(order, order + state.drawListCount, [&state](uint8_t a, uint8_t b) {
        const DrawListDescriptor& x = state.drawLists[a];
        const DrawListDescriptor& y = state.drawLists[b];
        if (x.parameterSlot != y.parameterSlot) return x.parameterSlot > y.parameterSlot;
        return x.cullView > y.cullView;
    });
    DrawListDescriptor sorted[kGatherMaxDrawLists];
    for (uint32_t k = 0; k < state.drawListCount; ++k) {
        sorted[k] = state.drawLists[order[k]];
        state.listAtPosition[k] = order[k];
        state.positionOfList[order[k]] = static_cast<uint8_t>(k);
    }
    std::copy(sorted, sorted + state.drawListCount, state.drawLists);

    state.listsWithoutCullView = 0;
    state.usedCullViews = 0;
    for (uint32_t v = 0; v < kGatherMaxCullViews; ++v) {
        state.cullViewStates[v].listViewMask = 0;
        state.cullViewStates[v].listMask = 0;
    }
    for (uint32_t k = 0; k < state.drawListCount; ++k) {
        const DrawListDescriptor& list = state.drawLists[k];
        state.bucketOrders[k] = MakeBucketOrder(list.sortMode, state.bucketCount);
        if (list.cullView < state.cullViewCount && state.alwaysVisible == 0) {
            state.usedCullViews |= 1u << list.cullView;
            state.cullViewStates[list.cullView].listViewMask |= list.viewMask;
            state.cullViewStates[list.cullView].listMask |= uint64_t{1} << k;
        } else {
            state.listsWithoutCullView |= uint64_t{1} << k;
        }
    }
}

void GatherCountSegment(RenderingPassGatherState& state, uint32_t segment) {
    uint32_t counters[kCounterCount] = {};
    ScratchAllocator& allocator = *state.cullingSide[segment];
    ForEachVisibleRun(state, segment, [&](GatherInstanceRecord& record, InstanceDrawRun& run, uint32_t) {
        uint32_t& counter = counters[CounterIndex(record.sortList, run.drawList)];
        if ((run.flags & InstanceDrawRun::kMerge) != 0) {
            if (MergeGroupRuns(state, record, run, allocator)) ++counter;
        } else if ((run.flags & InstanceDrawRun::kSortByState) != 0) {
            auto* header = Take<GatherRunHeader>(allocator, 1);
            auto* copy = Take<GatherDrawItem>(allocator, run.count);
            if (header == nullptr || copy == nullptr) return;
            std::memcpy(copy, run.items, run.count * sizeof(GatherDrawItem));
            SortItemsByKey(copy, run.count);
            *header = {run.items, run.count, run.count, copy, 0};
            run.indirect = header;
            run.indirectCount = 1;
            ++counter;
        } else {
            counter += run.count;
        }
    });
    for (uint32_t j = 0; j < state.sortListCount; ++j) {
        for (uint32_t p = 0; p < state.drawListCount; ++p) {
            state.CellAt(p, j).counts[segment] = counters[CounterIndex(j, p)];
        }
    }
}

void GatherCullingEnd(RenderingPassGatherState& state) {
    const uint32_t cellCount = state.drawListCount * state.sortListCount;
    state.regularWork = Take<uint32_t>(*state.main, cellCount);
    state.largeWork = Take<uint32_t>(*state.main, kGatherMaxLargeCells);
    uint64_t running = 0;
    uint32_t regular = 0;
    for (uint32_t j = 0; j < state.sortListCount; ++j) {
        for (uint32_t p = 0; p < state.drawListCount; ++p) {
            GatherCell& cell = state.CellAt(p, j);
            const auto first = static_cast<uint32_t>(running);
            cell.first[0] = cell.first[1] = first;
            uint64_t inCell = 0;
            for (uint32_t s = 0; s < kGatherSegmentCount; ++s) {
                cell.starts[s] = static_cast<uint32_t>(running + inCell);
                inCell += cell.counts[s];
            }
            running += inCell;
            cell.total[0] = cell.total[1] = static_cast<uint32_t>(inCell);
            if (inCell != 0 && state.regularWork != nullptr) {
                state.regularWork[regular++] = p << 16 | j;
            } else {
                ReleaseJoint(state.cells[j][state.listAtPosition[p]].joint);
            }
        }
    }
    uint32_t* work = state.regularWork;
    if (work != nullptr) {
        std::stable_sort(work, work + regular, [&state](uint32_t a, uint32_t b) {
            const uint32_t modeA = state.drawLists[a >> 16].sortMode;
            const uint32_t modeB = state.drawLists[b >> 16].sortMode;
            if (modeA != modeB) return modeA < modeB;
            return CellOfWork(state, a).total[0] > CellOfWork(state, b).total[0];
        });
    }
    uint32_t kept = 0;
    uint32_t large = 0;
    for (uint32_t w = 0; w < regular; ++w) {
        const uint32_t mode = state.drawLists[work[w] >> 16].sortMode;
        const bool isLarge = CellOfWork(state, work[w]).total[0] >= kGatherLargeCellEntries && mode >= 3 && mode <= 6;
        if (isLarge && large < kGatherMaxLargeCells && state.largeWork != nullptr) {
            state.largeWork[large++] = work[w];
        } else {
            work[kept++] = work[w];
        }
    }
    state.regularCursor.store(0, std::memory_order_relaxed);
    state.largeCursor.store(0, std::memory_order_relaxed);
    state.largeTableCount.store(0, std::memory_order_relaxed);
    state.regularLength = kept;
    state.largeLength = large;
    state.totalEntries = static_cast<uint32_t>(running);
    state.entries = Take<DrawEntry>(*state.main, running);
    if (state.entries != nullptr) std::fill(state.entries, state.entries + running, DrawEntry{});
}

void GatherBuildShareSegment(RenderingPassGatherState& state, uint32_t segment) {
    if (state.builder != nullptr && state.buildHandle != 0) {
        state.builder->Build(state.buildHandle, *state.cullingSide[segment], segment, kGatherSegmentCount);
    }
}

void GatherDrawInfoSegment(RenderingPassGatherState& state, uint32_t segment) {
    if (state.entries == nullptr) return;
    uint32_t counters[kCounterCount] = {};
    ScratchAllocator& allocator = *state.outputSide[segment];
    ForEachVisibleRun(state, segment, [&](GatherInstanceRecord& record, InstanceDrawRun& run, uint32_t k) {
        const uint32_t i = run.drawList;
        const uint32_t j = record.sortList;
        uint32_t& counter = counters[CounterIndex(j, i)];
        DrawEntry* out = state.entries + state.CellAt(i, j).starts[segment] + counter;
        const DrawListDescriptor& list = state.drawLists[i];
        const bool hasCullView = list.cullView < state.cullViewCount;
        const float distance = hasCullView ? record.gatherBlock->distances[list.cullView] : 0.0f;
        uint32_t distanceBits;
        std::memcpy(&distanceBits, &distance, sizeof(distanceBits));
        const uint32_t depthKey = DepthSortKey(distanceBits, hasCullView);
        const auto runIndex = static_cast<uint8_t>(k);
        const uint8_t f = run.flags;
        if ((f & (InstanceDrawRun::kSortByState | InstanceDrawRun::kMerge)) != 0) {
            if ((f & InstanceDrawRun::kMerge) != 0 && (f & InstanceDrawRun::kMerged) == 0) return;
            if (run.indirect == nullptr) return;
            const GatherDrawItem* firstItem = FirstItemOf(run);
            auto* indirect = Take<GatherIndirectItem>(allocator, 1);
            if (firstItem == nullptr || indirect == nullptr) return;
            *indirect = {static_cast<const ModelMeshRecord*>(firstItem->mesh), &kStaticDrawRecord, &kStaticBinding, 0,
                         &record};
            out[0] = {reinterpret_cast<const GatherDrawItem*>(indirect), EntryKey(*firstItem, depthKey),
                      DrawEntry::kPassMaskDefault,
                      (f & InstanceDrawRun::kNeedsRecord) != 0 ? kEntryIndirectWithRecord : kEntryIndirect, runIndex,
                      0};
            ++counter;
        } else if ((f & InstanceDrawRun::kNeedsRecord) != 0) {
            auto* copies = Take<GatherCopiedItem>(allocator, run.count);
            if (copies == nullptr) return;
            for (uint32_t n = 0; n < run.count; ++n) {
                copies[n] = {run.items[n], &record};
                out[n] = {&copies[n].item, EntryKey(run.items[n], depthKey), DrawEntry::kPassMaskDefault,
                          kEntryCopied, runIndex, 0};
            }
            counter += run.count;
        } else {
            const uint8_t passMask = (f & InstanceDrawRun::kNarrowPassMask) != 0 ? DrawEntry::kPassMaskNarrow
                                                                                 : DrawEntry::kPassMaskDefault;
            for (uint32_t n = 0; n < run.count; ++n) {
                const auto* drawRecord = static_cast<const ModelDrawItemRecord*>(run.items[n].drawRecord);
                const bool otherGeometry = drawRecord->geometry != nullptr && drawRecord->geometry->kind != 0;
                out[n] = {&run.items[n], EntryKey(run.items[n], depthKey), passMask,
                          otherGeometry ? kEntryOtherGeometry : kEntryIndexedItem, runIndex, 0};
            }
            counter += run.count;
        }
    });
}

void GatherSortCell(RenderingPassGatherState& state, uint32_t position, uint32_t sortList) {
    if (state.entries == nullptr) return;
    const GatherCell& cell = state.CellAt(position, sortList);
    if (cell.total[0] == 0) return;
    (void)SortCell(state.entries + cell.first[0], cell.total[0], state.drawLists[position].sortMode,
                   state.bucketOrders[position]);
}

void GatherSortNextCell(RenderingPassGatherState& state) {
    const uint32_t index = state.regularCursor.fetch_add(1, std::memory_order_relaxed);
    if (index >= state.regularLength) return;
    const uint32_t work = state.regularWork[index];
    GatherSortCell(state, work >> 16, work & 0xFFFFu);
}

void GatherPrepareLargeSort(RenderingPassGatherState& state, uint32_t position, uint32_t sortList,
                            ScratchAllocator& allocator) {
    const GatherCell& cell = state.CellAt(position, sortList);
    const uint32_t count = cell.total[0];
    DrawEntry* entries = state.entries + cell.first[0];
    const BucketOrder& order = state.bucketOrders[position];
    auto* work = Take<LargeSortWork>(allocator, count);
    if (work == nullptr) return;
    uint32_t usedBuckets = 0;
    for (uint32_t n = 0; n < count; ++n) usedBuckets |= 1u << (order.table[entries[n].sortKey >> 28] % order.count);
    // Claim every table the cell needs at once; a frame out of tables sorts the cell here.
    const auto needed = static_cast<uint32_t>(std::popcount(usedBuckets));
    uint32_t base = state.largeTableCount.load(std::memory_order_relaxed);
    do {
        if (base + needed > kGatherMaxLargeTables) {
            (void)SortCell(entries, count, state.drawLists[position].sortMode, order);
            return;
        }
    } while (!state.largeTableCount.compare_exchange_weak(base, base + needed, std::memory_order_acq_rel));
    LargeSortBucketTable* tables[kMaxBuckets] = {};
    uint32_t slot = base;
    for (uint32_t b = 0; b < kMaxBuckets; ++b) {
        if ((usedBuckets >> b & 1u) == 0) continue;
        auto* table = Take<LargeSortBucketTable>(allocator, 1);
        if (table == nullptr) return;
        std::memset(table, 0, sizeof(*table));
        std::fill(table->heads, table->heads + kLargeSubBuckets, kGatherDrawEntriesNone);
        table->work = work;
        tables[b] = table;
        state.largeTables[slot++] = table;
    }
    for (uint32_t n = 0; n < count; ++n) {
        LargeSortBucketTable& table = *tables[order.table[entries[n].sortKey >> 28] % order.count];
        const uint32_t hash = StateHash(entries[n]);
        const uint32_t sub = hash & (kLargeSubBuckets - 1);
        work[n] = {table.heads[sub], hash, entries[n]};
        table.heads[sub] = n;
        table.occupied |= 1u << sub;
        ++table.counts[sub];
    }
    uint32_t offset = cell.first[0];
    for (LargeSortBucketTable* table : tables) {
        if (table == nullptr) continue;
        for (uint32_t s = 0; s < kLargeSubBuckets; ++s) {
            table->offsets[s] = offset;
            offset += table->counts[s];
        }
    }
}

void GatherPrepareNextLargeSort(RenderingPassGatherState& state) {
    const uint32_t index = state.largeCursor.fetch_add(1, std::memory_order_relaxed);
    if (index >= state.largeLength) return;
    const uint32_t work = state.largeWork[index];
    GatherPrepareLargeSort(state, work >> 16, work & 0xFFFFu, *state.outputSide[index]);
}

void GatherLargeSortSegment(RenderingPassGatherState& state, uint32_t subBucket) {
    const uint32_t tableCount = std::min(state.largeTableCount.load(std::memory_order_acquire), kGatherMaxLargeTables);
    ScratchAllocator temporary(true);
    for (uint32_t t = 0; t < tableCount; ++t) {
        const LargeSortBucketTable* table = state.largeTables[t];
        if (table == nullptr || (table->occupied >> subBucket & 1u) == 0) continue;
        const uint32_t count = table->counts[subBucket];
        auto* chain = Take<DrawEntry>(temporary, count);
        auto* hashes = Take<uint32_t>(temporary, count);
        if (chain == nullptr || hashes == nullptr) return;
        uint32_t n = 0;
        for (uint32_t w = table->heads[subBucket]; w != kGatherDrawEntriesNone && n < count; w = table->work[w].next) {
            chain[n] = table->work[w].entry;
            hashes[n++] = table->work[w].hash;
        }
        (void)GroupEntriesByState(chain, hashes, n, kLargeSlotShift, kLargeSlotCount,
                                  state.entries + table->offsets[subBucket]);
    }
}

void GatherAllFinish(RenderingPassGatherState& state) {
    for (uint32_t j = 0; j < state.sortListCount; ++j) {
        for (uint32_t i = 0; i < state.drawListCount; ++i) ReleaseJoint(state.cells[j][i].joint);
    }
}

}  // namespace rk::vadrel
