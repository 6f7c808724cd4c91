#include "engine/core/container/string_hash_map.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/engine/core/container/tracking_allocator.h"

namespace qel::ut {
namespace {

using test::TrackingAllocator;

struct HashCase {
    const char* text;
    uint64_t hash;
};
class HashTextTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(HashTextTest, MultipliesBy31OverSignedBytes) {
    EXPECT_EQ(HashText(GetParam().text), GetParam().hash);
}
INSTANTIATE_TEST_SUITE_P(Table, HashTextTest, ::testing::Values(
    HashCase{"", 0},
    HashCase{"a", 97},
    HashCase{"ab", 97 * 31 + 98},
    // 0xFF is -1 as a signed byte; bit 63 of the result is cleared.
    HashCase{"\xff", 0x7FFFFFFFFFFFFFFFull},
    HashCase{"a\xff", 97 * 31 - 1}));

uint64_t HashTextByteByByte(const std::string& text) {
    uint64_t expected = 0;
    for (char c : text) {
        expected = expected * 31 + static_cast<uint64_t>(static_cast<int8_t>(c));
    }
    return expected & 0x7FFFFFFFFFFFFFFFull;
}

TEST(StringHashMapTest, HashMatchesTheByteByByteDefinitionAtEveryLength) {
    std::mt19937 random(11);
    for (int length = 0; length <= 40; ++length) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            text.push_back(static_cast<char>(1 + random() % 255));  // high bytes included
        }
        EXPECT_EQ(HashText(text.c_str()), HashTextByteByByte(text)) << "length " << length;
    }
}

// Texts of plain characters, and the same with one byte of 0x80 or more at each place in
// turn, so that every eight-byte group and every length of the last few bytes meets both.
TEST(StringHashMapTest, HashMatchesTheByteByByteDefinitionForPlainTextWithOneHighByte) {
    std::mt19937 random(12);
    for (int length = 0; length <= 40; ++length) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            text.push_back(static_cast<char>(' ' + random() % 95));
        }
        EXPECT_EQ(HashText(text.c_str()), HashTextByteByByte(text)) << "length " << length;
        for (int at = 0; at < length; ++at) {
            for (char high : {'\x80', '\xff'}) {
                std::string marked = text;
                marked[at] = high;
                EXPECT_EQ(HashText(marked.c_str()), HashTextByteByByte(marked))
                    << "length " << length << " high byte at " << at;
            }
        }
    }
}

TEST(StringHashMapTest, FindsEqualTextAtAnotherAddressAndKeepsTheLastPointer) {
    TrackingAllocator allocator;
    StringHashMap map(&allocator);
    char first[] = "player";
    char second[] = "player";
    ASSERT_TRUE(map.Insert(first, 1));
    EXPECT_EQ(map.GetValueOr("player", 0), 1u);
    ASSERT_TRUE(map.Insert(second, 2));
    EXPECT_EQ(map.Count(), 1u);
    auto it = map.Find("player");
    ASSERT_TRUE(map.IsValid(it));
    EXPECT_EQ(map.GetKey(it), second);
    EXPECT_EQ(it.GetValue(), 2u);
}

TEST(StringHashMapTest, ContainsGetOrInsertAndNullText) {
    TrackingAllocator allocator;
    StringHashMap map(&allocator);
    EXPECT_FALSE(map.Contains("a"));
    EXPECT_EQ(map.GetOrInsert("a", 5), 5u);
    EXPECT_EQ(map.GetOrInsert("a", 9), 5u);
    EXPECT_TRUE(map.Contains("a"));

    EXPECT_FALSE(map.Insert(nullptr, 1));
    EXPECT_FALSE(map.Contains(nullptr));
    EXPECT_FALSE(map.Erase(nullptr));
    EXPECT_EQ(map.GetValueOr(nullptr, 7), 7u);
    EXPECT_EQ(map.Count(), 1u);
}

TEST(StringHashMapTest, ReserveNineTakesThirtyTwoSlotsAndEightTakesSixteen) {
    TrackingAllocator allocator;
    StringHashMap nine(&allocator);
    ASSERT_TRUE(nine.Reserve(9));
    EXPECT_EQ(nine.SlotCount(), 32u);
    StringHashMap eight(&allocator);
    ASSERT_TRUE(eight.Reserve(8));
    EXPECT_EQ(eight.SlotCount(), 16u);
}

// "Aa" and "BB" hash alike, so every text built from them shares one hash and one cluster.
TEST(StringHashMapTest, EqualHashesAreToldApartAndSurviveErasure) {
    const std::vector<std::string> texts = {"AaAa", "AaBB", "BBAa", "BBBB", "AaAaAa"};
    ASSERT_EQ(HashText("AaAa"), HashText("BBBB"));
    for (size_t erased = 0; erased < texts.size(); ++erased) {
        TrackingAllocator allocator;
        StringHashMap map(&allocator);
        for (size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(map.Insert(texts[i].c_str(), i));
        }
        EXPECT_TRUE(map.Erase(texts[erased].c_str()));
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i != erased) {
                EXPECT_EQ(map.GetValueOr(texts[i].c_str(), 99), i) << texts[i];
            } else {
                EXPECT_FALSE(map.Contains(texts[i].c_str()));
            }
        }
    }
}

TEST(StringHashMapTest, RandomInsertsAndErasesAgreeWithAReferenceMap) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("actor_" + std::to_string(i));
    }
    TrackingAllocator allocator;
    StringHashMap map(&allocator);
    std::unordered_map<std::string, uint64_t> reference;
    std::mt19937 random(3);
    for (int step = 0; step < 20000; ++step) {
        const std::string& name = names[random() % names.size()];
        if (random() % 3 == 0) {
            ASSERT_EQ(map.Erase(name.c_str()), reference.erase(name) == 1);
        } else {
            ASSERT_TRUE(map.Insert(name.c_str(), step));
            reference[name] = step;
        }
    }
    ASSERT_EQ(map.Count(), reference.size());
    for (const auto& [name, value] : reference) {
        ASSERT_EQ(map.GetValueOr(name.c_str(), ~0ull), value);
    }
}

}  // namespace
}  // namespace qel::ut
