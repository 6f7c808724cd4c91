// Engine hash maps against std::unordered_map and (when available) absl::flat_hash_map, on
// the same keys in one binary so the ratios hold on a noisy machine. Text keys are kept
// outside every map (the engine map stores the caller's pointer; the others get
// string_views), so all three pay only for their own tables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/engine/core/container/bench_allocator.h"
#include "engine/core/container/hash_map.h"
#include "engine/core/container/string_hash_map.h"

#if defined(HAVE_ABSL)
#include <absl/container/flat_hash_map.h>
#endif

namespace {

using qel::bench::MallocAllocator;

struct IntegerKeys {
    std::vector<uint64_t> present;  // inserted, in insertion order
    std::vector<uint64_t> lookup;   // the present keys, shuffled
    std::vector<uint64_t> missing;  // never inserted
};

const IntegerKeys& GetIntegerKeys(int64_t n) {
    static std::unordered_map<int64_t, IntegerKeys> cache;
    IntegerKeys& keys = cache[n];
    if (keys.present.empty()) {
        std::mt19937_64 random(static_cast<uint64_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            // Odd keys are present, even keys missing, so the sets never meet.
            keys.present.push_back(random() | 1);
            keys.missing.push_back(random() & ~uint64_t{1});
        }
        keys.lookup = keys.present;
        std::shuffle(keys.lookup.begin(), keys.lookup.end(), random);
    }
    return keys;
}

struct TextKeys {
    std::vector<std::string> presentText;
    std::vector<std::string> missingText;
    std::vector<const char*> present;
    std::vector<const char*> lookup;
    std::vector<const char*> missing;
};

const TextKeys& GetTextKeys(int64_t n) {
    static std::unordered_map<int64_t, TextKeys> cache;
    TextKeys& keys = cache[n];
    if (keys.present.empty()) {
        std::mt19937_64 random(static_cast<uint64_t>(n) + 1);
        for (int64_t i = 0; i < n; ++i) {
            keys.presentText.push_back("resource/model_" + std::to_string(random() % 100000000) +
                                       "_" + std::to_string(i));
            keys.missingText.push_back("resource/model_" + std::to_string(random() % 100000000) +
                                       "_x" + std::to_string(i));
        }
        for (int64_t i = 0; i < n; ++i) {
            keys.present.push_back(keys.presentText[i].c_str());
            keys.missing.push_back(keys.missingText[i].c_str());
        }
        keys.lookup = keys.present;
        std::shuffle(keys.lookup.begin(), keys.lookup.end(), random);
    }
    return keys;
}

// ---- 64-bit keys ----------------------------------------------------------------------

struct EngineIntMap {
    MallocAllocator allocator;
    qel::ut::HashMap map{&allocator};
    void Insert(uint64_t k, uint64_t v) { map.Insert(k, v); }
    uint64_t Find(uint64_t k) const { return map.GetValueOr(k, 0); }
    bool Erase(uint64_t k) { return map.Erase(k); }
};

struct StdIntMap {
    std::unordered_map<uint64_t, uint64_t> map;
    void Insert(uint64_t k, uint64_t v) { map.insert_or_assign(k, v); }
    uint64_t Find(uint64_t k) const {
        auto it = map.find(k);
        return it == map.end() ? 0 : it->second;
    }
    bool Erase(uint64_t k) { return map.erase(k) != 0; }
};

#if defined(HAVE_ABSL)
struct FlatIntMap {
    absl::flat_hash_map<uint64_t, uint64_t> map;
    void Insert(uint64_t k, uint64_t v) { map.insert_or_assign(k, v); }
    uint64_t Find(uint64_t k) const {
        auto it = map.find(k);
        return it == map.end() ? 0 : it->second;
    }
    bool Erase(uint64_t k) { return map.erase(k) != 0; }
};
#endif

// ---- text keys ------------------------------------------------------------------------

struct EngineTextMap {
    MallocAllocator allocator;
    qel::ut::StringHashMap map{&allocator};
    void Insert(const char* k, uint64_t v) { map.Insert(k, v); }
    uint64_t Find(const char* k) const { return map.GetValueOr(k, 0); }
    bool Erase(const char* k) { return map.Erase(k); }
};

struct StdTextMap {
    std::unordered_map<std::string_view, uint64_t> map;
    void Insert(const char* k, uint64_t v) { map.insert_or_assign(std::string_view(k), v); }
    uint64_t Find(const char* k) const {
        auto it = map.find(std::string_view(k));
        return it == map.end() ? 0 : it->second;
    }
    bool Erase(const char* k) { return map.erase(std::string_view(k)) != 0; }
};

#if defined(HAVE_ABSL)
struct FlatTextMap {
    absl::flat_hash_map<std::string_view, uint64_t> map;
    void Insert(const char* k, uint64_t v) { map.insert_or_assign(std::string_view(k), v); }
    uint64_t Find(const char* k) const {
        auto it = map.find(std::string_view(k));
        return it == map.end() ? 0 : it->second;
    }
    bool Erase(const char* k) { return map.erase(std::string_view(k)) != 0; }
};
#endif

// ---- the four operations, shared by every map ------------------------------------------

// The C heap is retained between rounds, but it grows on first use, and faulting fresh
// pages in costs more than the map's own work. A large map often runs a single timed
// round, so one untimed round first lets the heap reach the size the map needs; otherwise
// the cost would land on whichever map happened to need that size first.
template <class Map, class Keys>
void GrowHeapFor(const Keys& keys) {
    Map map;
    for (size_t i = 0; i < keys.present.size(); ++i) {
        map.Insert(keys.present[i], i);
    }
    benchmark::DoNotOptimize(map.map);
}

template <class Map, class Keys>
void Insert(benchmark::State& state, const Keys& keys) {
    GrowHeapFor<Map>(keys);
    for (auto _ : state) {
        Map map;
        for (size_t i = 0; i < keys.present.size(); ++i) {
            map.Insert(keys.present[i], i);
        }
        benchmark::DoNotOptimize(map.map);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.present.size()));
}

template <class Map, class Keys>
void Find(benchmark::State& state, const Keys& keys, bool hit) {
    Map map;
    for (size_t i = 0; i < keys.present.size(); ++i) {
        map.Insert(keys.present[i], i + 1);
    }
    const auto& probes = hit ? keys.lookup : keys.missing;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const auto& key : probes) {
            sum += map.Find(key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}

template <class Map, class Keys>
void Erase(benchmark::State& state, const Keys& keys) {
    GrowHeapFor<Map>(keys);
    for (auto _ : state) {
        state.PauseTiming();
        auto* map = new Map;
        for (size_t i = 0; i < keys.present.size(); ++i) {
            map->Insert(keys.present[i], i);
        }
        state.ResumeTiming();
        uint64_t erased = 0;
        for (const auto& key : keys.lookup) {
            erased += map->Erase(key) ? 1 : 0;
        }
        benchmark::DoNotOptimize(erased);
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.present.size()));
}

// 1K to 1M keys.
void MapSizes(benchmark::internal::Benchmark* bench) {
    for (int64_t keys : {1 << 10, 1 << 14, 1 << 18, 1 << 20}) bench->Arg(keys);
}

#define DEFINE_MAP_BENCHES(Name, Map, KeySet)                                              \
    void BM_Insert_##Name(benchmark::State& s) { Insert<Map>(s, KeySet(s.range(0))); }      \
    void BM_FindHit_##Name(benchmark::State& s) { Find<Map>(s, KeySet(s.range(0)), true); } \
    void BM_FindMiss_##Name(benchmark::State& s) {                                         \
        Find<Map>(s, KeySet(s.range(0)), false);                                           \
    }                                                                                       \
    void BM_Erase_##Name(benchmark::State& s) { Erase<Map>(s, KeySet(s.range(0))); }        \
    BENCHMARK(BM_Insert_##Name)->Apply(MapSizes);                                           \
    BENCHMARK(BM_FindHit_##Name)->Apply(MapSizes);                                          \
    BENCHMARK(BM_FindMiss_##Name)->Apply(MapSizes);                                         \
    BENCHMARK(BM_Erase_##Name)->Apply(MapSizes)

DEFINE_MAP_BENCHES(Int_HashMap, EngineIntMap, GetIntegerKeys);
DEFINE_MAP_BENCHES(Int_StdUnorderedMap, StdIntMap, GetIntegerKeys);
DEFINE_MAP_BENCHES(Text_StringHashMap, EngineTextMap, GetTextKeys);
DEFINE_MAP_BENCHES(Text_StdUnorderedMap, StdTextMap, GetTextKeys);
#if defined(HAVE_ABSL)
DEFINE_MAP_BENCHES(Int_FlatHashMap, FlatIntMap, GetIntegerKeys);
DEFINE_MAP_BENCHES(Text_FlatHashMap, FlatTextMap, GetTextKeys);
#endif

}  // namespace
