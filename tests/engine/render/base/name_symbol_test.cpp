#include "engine/render/base/name_symbol.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/base/engine_name_symbols.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {
namespace {

// Symbols of this unit, built before main like every module's names.
NameSymbol gFirstShared("test_shared_name");
NameSymbol gSecondShared("test_shared_name");
NameSymbol gOwnName("test_own_name");
NameSymbol gNullName(nullptr);

struct HashCase {
    const char* bytes;
    uint64_t length;
    uint32_t hash;
};
class HashNameStringTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(HashNameStringTest, MatchesKnownValues) {
    const HashCase& c = GetParam();
    EXPECT_EQ(HashNameString(c.bytes, c.length), c.hash);
}
INSTANTIATE_TEST_SUITE_P(Table, HashNameStringTest,
                         ::testing::Values(HashCase{"abc", 4, 0x6793AD22u},  // with the NUL
                                           HashCase{"abc", 3, 0x3932FE5Du},  // bytes alone
                                           HashCase{"", 1, 217u},            // the NUL alone
                                           HashCase{"", 0, 0u}));

TEST(HashNameWordsTest, HashesWholeLittleEndianWordsAndIgnoresTheTail) {
    EXPECT_EQ(HashNameWords("abcd", 4), 0x65763C96u);
    EXPECT_EQ(HashNameWords("abcdefgh", 8), 0x23B26D88u);
    EXPECT_EQ(HashNameWords("abcdefg", 7), 0x65763C96u);
    EXPECT_EQ(HashNameWords("abc", 3), 0u);
}

class NameTableTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart_ = GetLiveBlockCount(); }
    void TearDown() override { EXPECT_EQ(GetLiveBlockCount(), liveAtStart_) << "entry leaked"; }
    uint64_t liveAtStart_ = 0;
};

TEST_F(NameTableTest, SameTextGivesTheSameEntryUntilItsLastRelease) {
    const std::string text = "interned_at_run_time";
    NameSymbolEntry* a = NameSymbolTable::Intern(text.c_str());
    NameSymbolEntry* b = NameSymbolTable::Intern("interned_at_run_time");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_STREQ(a->GetText(), "interned_at_run_time");
    EXPECT_NE(a->GetText(), text.c_str()) << "the table keeps its own copy";
    EXPECT_EQ(a->GetLength(), text.size() + 1);
    a->Release();
    b->Release();
    EXPECT_EQ(GetLiveBlockCount(), liveAtStart_);
    // Gone from the table: interning again makes a fresh entry.
    NameSymbolEntry* c = NameSymbolTable::Intern("interned_at_run_time");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRefCount(), 1u);
    c->Release();
}

TEST_F(NameTableTest, TextsOfOneBucketThatDifferInOneByteStayApart) {
    // Find two names of the same bucket; they differ in one byte.
    std::vector<std::string> names;
    for (int i = 0; i < 1000 && names.size() < 2; ++i) {
        std::string n = "bucket_probe_" + std::to_string(i);
        uint32_t h = HashNameString(n.c_str(), n.size() + 1);
        if (names.empty() || (h & 31) == (HashNameString(names[0].c_str(), names[0].size() + 1) & 31)) {
            names.push_back(n);
        }
    }
    ASSERT_EQ(names.size(), 2u);
    NameSymbolEntry* a = NameSymbolTable::Intern(names[0].c_str());
    NameSymbolEntry* b = NameSymbolTable::Intern(names[1].c_str());
    EXPECT_NE(a, b);
    EXPECT_EQ(NameSymbolTable::Intern(names[0].c_str()), a);
    EXPECT_STREQ(b->GetText(), names[1].c_str());
    EXPECT_EQ(NameSymbolTable::FindInBucket(a->GetHash(), *b), b);
    a->Release();
    a->Release();
    b->Release();
}

TEST_F(NameTableTest, NullTextInternsToNothing) {
    EXPECT_EQ(NameSymbolTable::Intern(nullptr), nullptr);
    EXPECT_EQ(gNullName.GetEntry(), nullptr);
}

TEST(NameSymbolTest, FirstSymbolOfATextIsTheEntryForEveryLaterOne) {
    EXPECT_EQ(gFirstShared.GetEntry(), &gFirstShared);
    EXPECT_EQ(gSecondShared.GetEntry(), &gFirstShared);
    // Self, the table's returned reference and its own pointer, plus two for the second.
    EXPECT_EQ(gFirstShared.GetRefCount(), 5u);
    EXPECT_EQ(gSecondShared.GetRefCount(), 1u);
    EXPECT_EQ(gOwnName.GetEntry(), &gOwnName);
    EXPECT_EQ(gOwnName.GetRefCount(), 3u);
}

TEST(NameSymbolTest, RunTimeInternFindsTheStaticEntryWithoutCopying) {
    const uint64_t live = GetLiveBlockCount();
    NameSymbolEntry* e = NameSymbolTable::Intern("test_own_name");
    EXPECT_EQ(e, &gOwnName);
    EXPECT_EQ(GetLiveBlockCount(), live);
    e->Release();
    EXPECT_EQ(gOwnName.GetRefCount(), 3u);
}

TEST(EngineNameSymbolsTest, AllAreInternedAndSharedTextsShareOneEntry) {
    const NameSymbol* const* all = engine_names::GetEngineNameSymbols();
    ASSERT_EQ(engine_names::kEngineNameSymbolCount, 93u);
    EXPECT_STREQ(all[0]->GetText(), "c_samplePos");
    EXPECT_STREQ(all[92]->GetText(), "s_SrcTexture");
    for (uint32_t i = 0; i < engine_names::kEngineNameSymbolCount; ++i) {
        ASSERT_NE(all[i]->GetEntry(), nullptr) << all[i]->GetText();
        EXPECT_STREQ(all[i]->GetEntry()->GetText(), all[i]->GetText());
    }
    EXPECT_EQ(engine_names::terrain::PageInfo.GetEntry(),
              engine_names::terrain_page::PageInfo.GetEntry());
    EXPECT_EQ(engine_names::user_model::s_SrcTexture.GetEntry(),
              engine_names::screen_a::s_SrcTexture.GetEntry());
    EXPECT_EQ(engine_names::screen_b::s_SrcTexture.GetEntry(),
              &engine_names::user_model::s_SrcTexture);
    EXPECT_NE(engine_names::copy::g_SrcTexture.GetEntry(),
              engine_names::user_model::s_SrcTexture.GetEntry());
    NameSymbolEntry* opaque = NameSymbolTable::Intern("opaque");
    EXPECT_EQ(opaque, engine_names::pass::opaque.GetEntry());
    opaque->Release();
}

TEST_F(NameTableTest, ByteStringsAreInternedByContentAndLength) {
    const unsigned char bytes[] = {1, 2, 3, 0, 5};
    const unsigned char copy[] = {1, 2, 3, 0, 5};
    ByteStringEntry* a = NameSymbolTable::InternWithLength(bytes, sizeof bytes);
    ByteStringEntry* b = NameSymbolTable::InternWithLength(copy, sizeof copy);
    ByteStringEntry* shorter = NameSymbolTable::InternWithLength(bytes, 4);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, shorter);
    EXPECT_EQ(std::memcmp(a->GetBytes(), bytes, sizeof bytes), 0);
    EXPECT_EQ(ByteStringEntry::FromBytes(a->GetBytes()), a);
    EXPECT_EQ(a->GetHash(), HashNameString(bytes, sizeof bytes));
    a->Release();
    b->Release();
    shorter->Release();
}

TEST_F(NameTableTest, EmptyByteStringsShareOneEntry) {
    ByteStringEntry* a = NameSymbolTable::InternWithLength(nullptr, 0);
    ByteStringEntry* b = NameSymbolTable::InternWithLength("x", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetLength(), 0u);
    EXPECT_EQ(NameSymbolTable::InternWithLength(nullptr, 3), nullptr);
    a->Release();
    b->Release();
}

TEST_F(NameTableTest, ConcurrentLastReleaseAndInternNeverHandOutAFreedEntry) {
    // Two threads keep interning and releasing one text, so a lookup regularly meets an
    // entry whose last release is under way. Under the address sanitizer any entry used
    // after being freed fails the run.
    constexpr int kRounds = 100000;
    std::atomic<int> mismatches{0};
    auto worker = [&] {
        for (int i = 0; i < kRounds; ++i) {
            NameSymbolEntry* e = NameSymbolTable::Intern("contended_name");
            if (e == nullptr || std::strcmp(e->GetText(), "contended_name") != 0 ||
                e->GetRefCount() == 0) {
                ++mismatches;
            }
            if (e) e->Release();
        }
    };
    std::thread t1(worker), t2(worker);
    t1.join();
    t2.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace rk::vadrel
