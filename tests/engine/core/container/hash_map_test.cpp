#include "engine/core/container/hash_map.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "tests/engine/core/container/tracking_allocator.h"

namespace qel::ut {
namespace {

using test::TrackingAllocator;

// Keys whose home slot in a table of `slots` slots is each of `homes` in turn.
std::vector<uint64_t> KeysWithHomes(const std::vector<uint64_t>& homes, uint64_t slots) {
    std::vector<uint64_t> keys;
    std::set<uint64_t> used;
    for (uint64_t home : homes) {
        for (uint64_t k = 1;; ++k) {
            if ((HashInteger(k) & (slots - 1)) == home && used.insert(k).second) {
                keys.push_back(k);
                break;
            }
        }
    }
    return keys;
}

// The key whose mixed hash is `hash`: the mix undone step by step (the shifts by 33 are
// their own inverse, and the two constants have these inverses modulo 2^64).
uint64_t KeyWithHash(uint64_t hash) {
    uint64_t key = hash;
    key ^= key >> 33;
    key *= 0x9CB4B2F8129337DBull;
    key ^= key >> 33;
    key *= 0x4F74430C22A54005ull;
    key ^= key >> 33;
    return key;
}

TEST(HashMapTest, MixesKeysWithTheFinalisingMix) {
    EXPECT_EQ(HashInteger(0), 0u);
    EXPECT_EQ(HashInteger(1), 0xB456BCFC34C2CB2Cull);
    EXPECT_EQ(HashInteger(0x123456789ull), 0x9A7169E5B88F0020ull);
}

TEST(HashMapTest, FirstInsertTakesSixteenSlotsAndTheNinthKeyDoublesThem) {
    TrackingAllocator allocator;
    HashMap map(&allocator);
    EXPECT_EQ(map.Begin(), map.End());
    EXPECT_FALSE(map.IsValid(map.Find(1)));

    ASSERT_TRUE(map.Insert(100, 1));
    EXPECT_EQ(map.SlotCount(), 16u);
    EXPECT_EQ(allocator.lastSize, 16 * sizeof(HashEntry));
    EXPECT_EQ(allocator.lastAlignment, 8);
    for (uint64_t k = 101; k < 108; ++k) {
        ASSERT_TRUE(map.Insert(k, k));
    }
    EXPECT_EQ(map.Count(), 8u);
    EXPECT_EQ(map.SlotCount(), 16u);
    ASSERT_TRUE(map.Insert(108, 108));
    EXPECT_EQ(map.SlotCount(), 32u);
    EXPECT_EQ(allocator.LiveBlocks(), 1u);
    for (uint64_t k = 101; k <= 108; ++k) {
        EXPECT_EQ(map.GetValueOr(k, 0), k);
    }
}

TEST(HashMapTest, OverwritingAPresentKeyInAHalfFullTableStillDoubles) {
    TrackingAllocator allocator;
    HashMap map(&allocator);
    for (uint64_t k = 0; k < 8; ++k) {
        ASSERT_TRUE(map.Insert(k, k));
    }
    ASSERT_TRUE(map.Insert(3, 333));
    EXPECT_EQ(map.SlotCount(), 32u);
    EXPECT_EQ(map.Count(), 8u);
    EXPECT_EQ(map.GetValueOr(3, 0), 333u);
}

// Homes of a cluster in a 16-slot table that wraps past the last slot: entries sit at
// 14, 15, 0, 1, 2 and 3.
class HashMapClusterTest : public ::testing::TestWithParam<int> {};

TEST_P(HashMapClusterTest, EraseAnywhereInAWrappingClusterKeepsTheRestFindable) {
    const std::vector<uint64_t> keys = KeysWithHomes({14, 14, 15, 15, 0, 1}, 16);
    TrackingAllocator allocator;
    HashMap map(&allocator);
    for (uint64_t k : keys) {
        ASSERT_TRUE(map.Insert(k, k * 3));
    }
    ASSERT_EQ(map.SlotCount(), 16u);

    const uint64_t erased = keys[GetParam()];
    EXPECT_TRUE(map.Erase(erased));
    EXPECT_FALSE(map.Erase(erased));
    EXPECT_FALSE(map.IsValid(map.Find(erased)));
    EXPECT_EQ(map.Count(), keys.size() - 1);
    for (uint64_t k : keys) {
        if (k != erased) {
            EXPECT_EQ(map.GetValueOr(k, 0), k * 3) << "key " << k;
        }
    }
    // A key that is absent from the cluster is still reported missing.
    const uint64_t outsider = KeysWithHomes({14, 14, 15, 15, 0, 1, 14}, 16).back();
    EXPECT_FALSE(map.IsValid(map.Find(outsider)));
}
INSTANTIATE_TEST_SUITE_P(EveryPosition, HashMapClusterTest, ::testing::Range(0, 6));

// Six keys sharing one home, so the cluster runs past the slots a probe tests at once; the
// homes reach up to the last slot, where a probe has to wrap. The table is large enough
// for probes to test several slots at once.
constexpr uint64_t kLargeTableSlots = 8192;

class HashMapLongClusterTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(HashMapLongClusterTest, EveryKeyOfALongClusterIsFoundAndAbsentKeysAreNot) {
    const uint64_t home = GetParam();
    const std::vector<uint64_t> homes(7, home);
    std::vector<uint64_t> keys = KeysWithHomes(homes, kLargeTableSlots);
    const uint64_t outsider = keys.back();
    keys.pop_back();
    std::vector<HashEntry> lent(kLargeTableSlots);
    HashMap map;
    ASSERT_TRUE(map.InitWithBuffer(lent.data(), lent.size(), nullptr));
    for (uint64_t k : keys) {
        ASSERT_TRUE(map.Insert(k, k + 1));
    }
    for (uint64_t k : keys) {
        EXPECT_EQ(map.GetValueOr(k, 0), k + 1) << "key " << k;
    }
    EXPECT_FALSE(map.IsValid(map.Find(outsider)));
    // Erasing from the front moves every later key one slot back.
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(map.Erase(keys[i]));
        for (size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_EQ(map.GetValueOr(keys[j], 0), keys[j] + 1) << "key " << j << " after " << i;
        }
    }
    EXPECT_TRUE(map.IsEmpty());
}
INSTANTIATE_TEST_SUITE_P(Homes, HashMapLongClusterTest,
                         ::testing::Values(0, 5, kLargeTableSlots - 5, kLargeTableSlots - 4,
                                           kLargeTableSlots - 3, kLargeTableSlots - 1));

// 0 or 1 keys put in front of the half-matching slots, so that those slots sit at their
// home or at the slot after it (where a probe tests several slots together).
class HashMapHalfMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(HashMapHalfMatchTest, AHashMatchingTheSoughtOrTheEmptyMarkInOneHalfOnlyEndsNoProbe) {
    // Hashes are compared a 32-bit half at a time. Each occupied slot in front of the sought
    // key has one half equal to the sought hash's and the other all ones.
    const uint64_t sought = 0x0123456789AB0005ull;                               // home 5
    const uint64_t lowMatch = (sought & 0xFFFFFFFFull) | 0xFFFFFFFF00000000ull;  // home 5
    const uint64_t wrapped = 0xFFFFFFFFull | 0x1234567800000000ull;              // last slot
    const uint64_t highMatch = (sought & 0xFFFFFFFF00000000ull) | 0xFFFFFFFFull;  // last slot
    const uint64_t soughtAtZero = sought & ~(kLargeTableSlots - 1);               // home 0
    std::vector<HashEntry> lent(kLargeTableSlots);
    HashMap map;
    ASSERT_TRUE(map.InitWithBuffer(lent.data(), lent.size(), nullptr));
    if (GetParam() != 0) {
        for (uint64_t k : KeysWithHomes({5, kLargeTableSlots - 1}, kLargeTableSlots)) {
            ASSERT_TRUE(map.Insert(k, k));
        }
    }
    // Slot 5 holds lowMatch and slot 6 the sought key; the last slot holds wrapped, slot 0
    // highMatch (wrapped from the last slot) and slot 1 the key whose home is 0 (each one
    // slot later after the keys in front).
    for (uint64_t hash : {lowMatch, sought, wrapped, highMatch, soughtAtZero}) {
        ASSERT_EQ(HashInteger(KeyWithHash(hash)), hash);
        ASSERT_TRUE(map.Insert(KeyWithHash(hash), hash));
    }
    for (uint64_t hash : {lowMatch, sought, wrapped, highMatch, soughtAtZero}) {
        EXPECT_EQ(map.GetValueOr(KeyWithHash(hash), 0), hash) << std::hex << hash;
    }
    // Absent keys behind the same half-matching slots.
    for (uint64_t hash : {(sought & 0xFFFFFFFFull) | 0x5555555500000000ull,
                          (soughtAtZero & 0xFFFFFFFF00000000ull) | kLargeTableSlots}) {
        EXPECT_FALSE(map.IsValid(map.Find(KeyWithHash(hash)))) << std::hex << hash;
    }
    ASSERT_TRUE(map.Erase(KeyWithHash(lowMatch)));
    EXPECT_EQ(map.GetValueOr(KeyWithHash(sought), 0), sought);
}
INSTANTIATE_TEST_SUITE_P(KeysInFront, HashMapHalfMatchTest, ::testing::Values(0, 1));

TEST(HashMapTest, RandomInsertsAndErasesAgreeWithAReferenceMap) {
    TrackingAllocator allocator;
    HashMap map(&allocator);
    std::unordered_map<uint64_t, uint64_t> reference;
    std::mt19937_64 random(7);
    for (int step = 0; step < 40000; ++step) {
        // A small key range keeps the table full of long clusters.
        const uint64_t key = random() % 600;
        if (random() % 3 == 0) {
            ASSERT_EQ(map.Erase(key), reference.erase(key) == 1);
        } else {
            ASSERT_TRUE(map.Insert(key, step));
            reference[key] = step;
        }
    }
    ASSERT_EQ(map.Count(), reference.size());
    for (const auto& [key, value] : reference) {
        ASSERT_EQ(map.GetValueOr(key, ~0ull), value);
    }
    uint64_t visited = 0;
    for (auto it = map.Begin(); it != map.End(); ++it) {
        ASSERT_EQ(reference.at(it.GetKey()), it.GetValue());
        ++visited;
    }
    EXPECT_EQ(visited, reference.size());
}

TEST(HashMapTest, TheKeyThatHashesToTheEmptyMarkerIsStoredAndFound) {
    const uint64_t key = KeyWithHash(~0ull);
    ASSERT_EQ(HashInteger(key), ~0ull);

    TrackingAllocator allocator;
    HashMap map(&allocator);
    ASSERT_TRUE(map.Insert(key, 42));
    EXPECT_EQ(map.GetValueOr(key, 0), 42u);
    EXPECT_EQ(map.Count(), 1u);
    EXPECT_TRUE(map.Erase(key));
    EXPECT_EQ(map.Count(), 0u);
}

TEST(HashMapTest, LentBufferIsClearedUsedAndLeftBehindOnGrowth) {
    TrackingAllocator allocator;
    HashEntry lent[4];
    HashMap map(&allocator);
    ASSERT_TRUE(map.InitWithBuffer(lent, 4, &allocator));
    EXPECT_EQ(lent[0].hash, ~0ull);
    EXPECT_EQ(lent[3].value, ~0ull);
    EXPECT_FALSE(map.IsOwned());

    ASSERT_TRUE(map.Insert(1, 10));
    ASSERT_TRUE(map.Insert(2, 20));
    EXPECT_EQ(allocator.allocCalls, 0);
    EXPECT_EQ(map.SlotCount(), 4u);

    ASSERT_TRUE(map.Insert(3, 30));  // half full: moves into an owned buffer of 8
    EXPECT_TRUE(map.IsOwned());
    EXPECT_EQ(map.SlotCount(), 8u);
    EXPECT_EQ(allocator.foreignFrees, 0);
    for (uint64_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(map.GetValueOr(k, 0), k * 10);
    }
    map.ReleaseBuffer();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(map.Begin(), map.End());
}

TEST(HashMapTest, LentBufferSizesThatCannotWorkAreRefused) {
    HashEntry lent[6];
    HashMap map;
    EXPECT_FALSE(map.InitWithBuffer(lent, 6, nullptr));
    EXPECT_EQ(map.SlotCount(), 0u);
    EXPECT_TRUE(map.InitWithBuffer(nullptr, 8, nullptr));
    EXPECT_EQ(map.SlotCount(), 0u);
    EXPECT_EQ(map.Begin(), map.End());
}

TEST(HashMapTest, SingleSlotLentBufferNeverFillsItsOnlySlot) {
    // With its one slot taken, a probe for a missing key would never meet an empty slot.
    TrackingAllocator allocator;
    HashEntry lent[1];
    HashMap map(&allocator);
    ASSERT_TRUE(map.InitWithBuffer(lent, 1, &allocator));
    ASSERT_TRUE(map.Insert(5, 50));
    EXPECT_EQ(map.SlotCount(), 2u);
    EXPECT_FALSE(map.IsValid(map.Find(6)));
    EXPECT_EQ(map.GetValueOr(5, 0), 50u);
}

TEST(HashMapTest, FailedGrowthKeepsTheMapUsableUntilOneSlotIsLeft) {
    TrackingAllocator allocator;
    HashMap map(&allocator);
    ASSERT_TRUE(map.Insert(0, 0));
    allocator.refuseAll = true;
    uint64_t stored = 1;
    for (uint64_t k = 1; k < 100; ++k) {
        if (!map.Insert(k, k)) {
            break;
        }
        ++stored;
    }
    EXPECT_EQ(map.SlotCount(), 16u);
    EXPECT_EQ(stored, 15u);
    EXPECT_EQ(map.Count(), 15u);
    EXPECT_FALSE(map.IsValid(map.Find(999)));  // a probe still ends at the one empty slot
    for (uint64_t k = 0; k < stored; ++k) {
        EXPECT_EQ(map.GetValueOr(k, ~0ull), k);
    }
    EXPECT_TRUE(map.Insert(3, 33));  // overwriting needs no new slot
    EXPECT_EQ(map.GetValueOr(3, 0), 33u);
}

TEST(HashMapTest, ReserveRoundsToAPowerOfTwoOfAtLeastTwiceTheCount) {
    struct Case { uint64_t n; uint64_t slots; };
    for (const Case& c : {Case{0, 16}, Case{8, 16}, Case{9, 32}, Case{100, 256}}) {
        TrackingAllocator allocator;
        HashMap map = HashMap::HashMapWithCapacity(c.n, &allocator);
        EXPECT_EQ(map.SlotCount(), c.slots) << "n = " << c.n;
    }
    TrackingAllocator allocator;
    HashMap map(&allocator);
    ASSERT_TRUE(map.Reserve(100));
    EXPECT_TRUE(map.Reserve(10));  // already large enough
    EXPECT_EQ(map.SlotCount(), 256u);
    EXPECT_FALSE(map.Reserve(uint64_t{1} << 40));
    EXPECT_FALSE(map.Reserve(~0ull));
    EXPECT_EQ(map.SlotCount(), 256u);
}

TEST(HashMapTest, IteratorsReadAndWriteValuesAndEraseInPlace) {
    TrackingAllocator allocator;
    HashMap map(&allocator);
    for (uint64_t k = 1; k <= 5; ++k) {
        ASSERT_TRUE(map.Insert(k, k));
    }
    auto it = map.Find(4);
    ASSERT_TRUE(map.IsValid(it));
    EXPECT_EQ(map.GetKey(it), 4u);
    map.SetValue(it, 44);
    EXPECT_EQ(map.GetValueOr(4, 0), 44u);
    map.EraseAt(it);
    EXPECT_FALSE(map.IsValid(map.Find(4)));
    EXPECT_EQ(map.Count(), 4u);
    map.EraseAt(map.End());
    EXPECT_EQ(map.Count(), 4u);

    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.Begin(), map.End());
    EXPECT_EQ(map.SlotCount(), 16u);
}

// Erases the entries whose value is odd in one walk, continuing from the same index after
// each erase (an entry from later in the cluster may have moved into the slot). Returns how
// often each key was seen.
std::unordered_map<uint64_t, int> EraseOddValuesWhileWalking(HashMap& map) {
    std::unordered_map<uint64_t, int> seen;
    for (auto it = map.Begin(); map.IsValid(it);) {
        if ((*it).hash != HashMap::kEmptyHash) {
            ++seen[it.GetKey()];
            if (it.GetValue() % 2 == 1) {
                map.EraseAt(it);
                continue;
            }
        }
        ++it;
    }
    return seen;
}

TEST(HashMapTest, ErasingWhileWalkingMissesNoEntryEvenWhenTheClusterWraps) {
    TrackingAllocator allocator;
    // Slots 14, 15, 0, 1, 2, 3. Erasing the entries at 14 and 15 moves the front of the
    // cluster back past the end of the walk; erasing the one at 2 moves its follower into
    // the slot being walked.
    {
        const std::vector<uint64_t> keys = KeysWithHomes({14, 14, 15, 15, 0, 1}, 16);
        const std::vector<uint64_t> values = {1, 3, 2, 4, 5, 6};
        HashMap map(&allocator);
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(map.Insert(keys[i], values[i]));
        }
        ASSERT_EQ(map.SlotCount(), 16u);
        const auto seen = EraseOddValuesWhileWalking(map);
        EXPECT_EQ(map.Count(), 3u);
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(seen.contains(keys[i])) << "key " << i << " never visited";
            EXPECT_EQ(map.GetValueOr(keys[i], 0), values[i] % 2 == 1 ? 0 : values[i]) << i;
        }
    }
    // Many clusters of every length.
    {
        HashMap map(&allocator);
        std::unordered_map<uint64_t, uint64_t> reference;
        std::mt19937_64 random(23);
        for (int i = 0; i < 3000; ++i) {
            const uint64_t key = random();
            const uint64_t value = random() % 1000;
            ASSERT_TRUE(map.Insert(key, value));
            reference[key] = value;
        }
        const auto seen = EraseOddValuesWhileWalking(map);
        EXPECT_EQ(seen.size(), reference.size());
        uint64_t kept = 0;
        for (const auto& [key, value] : reference) {
            if (value % 2 == 0) {
                ++kept;
                ASSERT_EQ(map.GetValueOr(key, ~0ull), value);
            } else {
                ASSERT_FALSE(map.IsValid(map.Find(key)));
            }
        }
        EXPECT_EQ(map.Count(), kept);
    }
}

TEST(HashMapTest, MoveHandsTheBufferOver) {
    TrackingAllocator allocator;
    HashMap source(&allocator);
    ASSERT_TRUE(source.Insert(9, 90));
    HashMap target(std::move(source));
    EXPECT_EQ(target.GetValueOr(9, 0), 90u);
    EXPECT_EQ(source.Count(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(source.IsValid(source.Find(9)));
}

}  // namespace
}  // namespace qel::ut
