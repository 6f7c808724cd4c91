#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/thread/time_stamp.h"
#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/cache/file_cache.h"
#include "engine/resource/cache/file_cache_entry.h"
#include "engine/resource/cache/legacy_file_cache.h"
#include "tests/engine/resource/resource_test_support.h"

namespace {

using rk::fnd::FileCache;
using rk::fnd::FileCacheEntry;
using rk::fnd::FileCacheSetupInfo;

uint64_t TicksPerSecond() {
    return qel::fnd::IsHighResolutionTimer() ? static_cast<uint64_t>(qel::fnd::GetTimerFrequency()) : 1000u;
}

// A cache over a heap of the test's own size; ages are made by back-dating time stamps, never
// by waiting.
class FileCacheTest : public test::EngineMemoryTest {
protected:
    void SetUp() override {
        test::EngineMemoryTest::SetUp();
        baseline_ = heap_.LiveBlocks();
    }
    void TearDown() override {
        cache_.reset();
        EXPECT_EQ(heap_.LiveBlocks(), baseline_) << "the cache gave back every entry, buffer and its block";
        test::EngineMemoryTest::TearDown();
    }

    FileCache& Make(uint64_t heapSize, int32_t entryCount, bool aging, int32_t ageLimit) {
        cache_ = std::make_unique<Holder>(&heap_);
        FileCacheSetupInfo setup;
        setup.allocator = &heap_;
        setup.size = heapSize;
        setup.entryCount = entryCount;
        setup.aging = aging ? 1 : 0;
        setup.ageLimit = ageLimit;
        cache_->cache.Initialize(setup);
        return cache_->cache;
    }

    bool Add(const char* name, uint64_t size, int16_t priority) {
        std::vector<uint8_t> bytes(size, static_cast<uint8_t>(name[0]));
        return cache_->cache.AddData(name, bytes.data(), size, 0, priority);
    }

    void AgeBy(const char* name, uint64_t seconds) {
        FileCacheEntry* entry = cache_->cache.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        entry->SetTimeStamp(entry->GetTimeStamp() - seconds * TicksPerSecond());
    }

    bool Has(const char* name) { return cache_->cache.Find(name) != nullptr; }

    struct Holder {
        explicit Holder(qel::fnd::IAllocator* allocator) : cache(allocator) {}
        FileCache cache;
    };
    std::unique_ptr<Holder> cache_;
    uint64_t baseline_ = 0;
};

TEST_F(FileCacheTest, RefusesADuplicateNameAndKeepsTheFirstData) {
    FileCache& cache = Make(1 << 16, 8, false, 0);
    const char first[] = "first";
    const char second[] = "other";
    ASSERT_TRUE(cache.AddData("a.pac", first, sizeof(first), 7, 1));
    EXPECT_FALSE(cache.AddData("a.pac", second, sizeof(second), 9, 1));
    FileCacheEntry* entry = nullptr;
    EXPECT_FALSE(cache.ReserveEntry("a.pac", 64, 0, 1, &entry));
    EXPECT_EQ(entry, nullptr);

    FileCacheEntry* found = cache.Find("a.pac");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::memcmp(found->GetData(), first, sizeof(first)), 0);
    EXPECT_EQ(found->GetTag(), 7u);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
}

TEST_F(FileCacheTest, CreatesNothingBeforeInitialisation) {
    cache_ = std::make_unique<Holder>(&heap_);
    const char data[] = "x";
    EXPECT_FALSE(cache_->cache.AddData("a", data, 1, 0, 0));
    FileCacheEntry* entry = nullptr;
    EXPECT_FALSE(cache_->cache.ReserveEntry("a", 16, 0, 0, &entry));
    EXPECT_EQ(cache_->cache.Alloc(16, 16), nullptr);
}

TEST_F(FileCacheTest, RoundsTheBlockUpButCopiesExactlyTheBytesGiven) {
    FileCache& cache = Make(1 << 16, 8, false, 0);
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(cache.AddData("five", data, 5, 0, 0));
    FileCacheEntry* entry = cache.Find("five");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSize(), 16u);
    EXPECT_EQ(entry->GetBuffer()->GetBytesDone(), 5u);
    EXPECT_EQ(std::memcmp(entry->GetData(), data, 5), 0);
    EXPECT_TRUE(entry->IsFilled());
}

// A full entry table: which entry, if any, makes way for a new one of priority 1.
struct TableCase {
    const char* what;
    bool aging;
    int32_t ageLimit;
    int16_t priorityOfC;  // the others have priority 1
    uint64_t ageOfB;      // seconds
    uint64_t ageOfC;
    const char* evicted;  // null: the new entry is refused
};

class FileCacheTableTest : public FileCacheTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(FileCacheTableTest, EvictsByPriorityThenAge) {
    const TableCase& c = GetParam();
    FileCache& cache = Make(1 << 16, 4, c.aging, c.ageLimit);
    ASSERT_TRUE(Add("a", 16, 1));
    ASSERT_TRUE(Add("b", 16, 1));
    ASSERT_TRUE(Add("c", 16, c.priorityOfC));
    ASSERT_TRUE(Add("d", 16, 1));
    AgeBy("b", c.ageOfB);
    AgeBy("c", c.ageOfC);

    const bool added = Add("new", 16, 1);
    EXPECT_EQ(added, c.evicted != nullptr);
    EXPECT_EQ(Has("new"), added);
    for (const char* name : {"a", "b", "c", "d"}) {
        const bool gone = c.evicted != nullptr && std::strcmp(name, c.evicted) == 0;
        EXPECT_EQ(Has(name), !gone) << name;
    }
    EXPECT_EQ(cache.GetEntryCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileCacheTableTest,
    ::testing::Values(TableCase{"no ageing: equal priorities never give way", false, 0, 1, 100, 50, nullptr},
                      TableCase{"ageing: the oldest entry past the limit goes", true, 10, 1, 100, 50, "b"},
                      TableCase{"ageing: nobody past the limit", true, 1000, 1, 100, 50, nullptr},
                      TableCase{"a higher priority goes before any aged entry", true, 10, 2, 100, 0, "c"},
                      TableCase{"a lower priority never goes", true, 0, 0, 50, 100, "b"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return "Case" + std::to_string(info.index); });

// Heap of a few kilobytes, filled with entries of priority 2 and 1 (the cache ages, with an
// age limit that only back-dated entries reach).
class FileCacheHeapTest : public FileCacheTest {
protected:
    static constexpr uint64_t kEntrySize = 1024;

    void Fill() {
        Make(8 * 1024, 64, true, 60);
        // Placed at a priority nothing else can evict, so the heap fills up; the priorities
        // under test are given afterwards.
        for (int i = 0; i < 64; ++i) {
            const std::string name = (i % 2 == 0 ? "one-" : "two-") + std::to_string(i);
            if (!Add(name.c_str(), kEntrySize, 3)) {
                break;
            }
            names_.push_back(name);
        }
        ASSERT_GE(names_.size(), 4u);
        for (const std::string& name : names_) {
            cache_->cache.Find(name.c_str())->SetPriority(name[0] == 'o' ? 1 : 2);
        }
        ASSERT_FALSE(Add("probe", kEntrySize, 3)) << "the heap is full";
    }

    std::vector<std::string> Remaining(const char* prefix) {
        std::vector<std::string> out;
        for (const std::string& name : names_) {
            if (name.rfind(prefix, 0) == 0 && Has(name.c_str())) out.push_back(name);
        }
        return out;
    }
    size_t Count(const char* prefix) {
        size_t n = 0;
        for (const std::string& name : names_) n += name.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> names_;
};

TEST_F(FileCacheHeapTest, EvictsHigherPrioritiesFirst) {
    Fill();
    ASSERT_TRUE(Add("new", kEntrySize, 1));
    EXPECT_LT(Remaining("two-").size(), Count("two-")) << "room was made from the priority-2 entries";
    EXPECT_EQ(Remaining("one-").size(), Count("one-")) << "no priority-1 entry went while priority 2 was left";
}

TEST_F(FileCacheHeapTest, AmongEqualPrioritiesOnlyAgedAgeingEntriesGoOldestFirst) {
    Fill();
    for (const std::string& name : names_) cache_->cache.Find(name.c_str())->SetPriority(1);
    const std::string& oldest = names_[1];
    const std::string& older = names_[3];
    const std::string& steady = names_[2];
    AgeBy(older.c_str(), 100);
    AgeBy(oldest.c_str(), 200);
    cache_->cache.Find(steady.c_str())->SetAging(false);
    AgeBy(steady.c_str(), 500);

    ASSERT_TRUE(Add("next-1", kEntrySize, 1));
    EXPECT_FALSE(Has(oldest.c_str())) << "the oldest aged entry goes first";
    EXPECT_TRUE(Has(older.c_str()));
    ASSERT_TRUE(Add("next-2", kEntrySize, 1));
    EXPECT_FALSE(Has(older.c_str()));
    EXPECT_FALSE(Add("next-3", kEntrySize, 1)) << "the rest are too young or do not age";
    EXPECT_TRUE(Has(steady.c_str())) << "an entry that does not age never gives way to its own priority";
    EXPECT_EQ(cache_->cache.GetEntryCount(), names_.size());
}

TEST_F(FileCacheHeapTest, ARequestNoEvictionCanSatisfyRemovesNothing) {
    Fill();
    const uint64_t before = cache_->cache.GetEntryCount();
    EXPECT_FALSE(Add("huge", 64 * 1024, 1));
    EXPECT_EQ(cache_->cache.GetEntryCount(), before);
}

TEST_F(FileCacheTest, ReleaseUnusedKeepsAnEntryStillBeingFilled) {
    FileCache& cache = Make(1 << 16, 8, false, 0);
    ASSERT_TRUE(Add("done", 32, 1));
    FileCacheEntry* filling = nullptr;
    ASSERT_TRUE(cache.ReserveEntry("filling", 64, 3, 1, &filling));
    ASSERT_NE(filling, nullptr);
    EXPECT_TRUE(filling->IsLocked());
    EXPECT_FALSE(filling->IsFilled());

    cache.ReleaseUnused();
    EXPECT_FALSE(Has("done"));
    EXPECT_TRUE(Has("filling"));

    filling->SetFilled(true);
    cache.ReleaseEntry(filling, false);
    cache.ReleaseUnused();
    EXPECT_EQ(cache.GetEntryCount(), 0u);
}

TEST_F(FileCacheTest, AcquiringRenewsTheStampAndHoldsTheEntryLock) {
    FileCache& cache = Make(1 << 16, 8, false, 0);
    ASSERT_TRUE(Add("a", 32, 1));
    AgeBy("a", 50);
    const uint64_t old = cache.Find("a")->GetTimeStamp();

    FileCacheEntry* entry = nullptr;
    ASSERT_TRUE(cache.AcquireEntry("a", &entry));
    EXPECT_GT(entry->GetTimeStamp(), old);
    EXPECT_TRUE(entry->IsLocked());
    cache.ReleaseEntry(entry, true);
    EXPECT_FALSE(cache.Find("a")->IsLocked());

    EXPECT_FALSE(cache.AcquireEntry("missing", &entry));
    EXPECT_EQ(entry, nullptr);
}

TEST_F(FileCacheTest, AnEntryHeldByAUserOutlivesItsRemoval) {
    FileCache& cache = Make(1 << 16, 8, false, 0);
    const char text[] = "kept alive";
    ASSERT_TRUE(cache.AddData("a", text, sizeof(text), 0, 1));
    FileCacheEntry* entry = nullptr;
    ASSERT_TRUE(cache.AcquireEntry("a", &entry));

    cache.ReleaseUnused();
    EXPECT_FALSE(Has("a"));
    EXPECT_STREQ(static_cast<const char*>(entry->GetData()), text);
    cache.ReleaseEntry(entry, false);
}

TEST_F(FileCacheTest, HandsOutBlocksOfItsOwnHeap) {
    FileCache& cache = Make(1 << 16, 8, false, 0);
    void* block = cache.Alloc(256, -64);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(cache.GetHeap().IsInHeap(block));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    cache.Free(block);
}

}  // namespace


namespace {

struct ClearCounter final : rk::fnd::LegacyFileCacheListener {
    void OnCleared(rk::fnd::LegacyFileCache*) override { ++cleared; }
    int cleared = 0;
};

TEST_F(FileCacheTest, TheOlderCacheTellsItsListenersWhenCleared) {
    ClearCounter counter;
    {
        rk::fnd::LegacyFileCache legacy(&heap_);
        ASSERT_TRUE(legacy.AddListener(&counter));
        legacy.Clear();
        EXPECT_EQ(counter.cleared, 1);
        EXPECT_EQ(legacy.GetEntryCount(), 0u);
    }
    EXPECT_EQ(counter.cleared, 2) << "destruction clears it once more";
}

}  // namespace
