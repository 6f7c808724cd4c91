#include "engine/render/resource/shader_binding_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel;
using tools::chunk::ChunkWriter;

struct Entry {
    std::vector<uint32_t> values;
    std::string name;
};
struct List {
    uint32_t kind;
    std::vector<Entry> entries;
};

std::vector<uint8_t> Stream(const std::vector<List>& lists) {
    ChunkWriter writer;
    writer.BeginBlock();
    for (const List& list : lists) {
        writer.WriteU32(list.kind);
        writer.BeginBlock();
        for (const Entry& entry : list.entries) {
            for (uint32_t value : entry.values) writer.WriteU32(value);
            writer.WriteString(entry.name);
        }
        writer.EndBlock();
    }
    writer.EndBlock();
    return writer.Bytes();
}

// Measures, fills and hands the table to the test; released at the end.
class BindingTableTest : public ::testing::Test {
protected:
    ShaderBindingTable* Read(const std::vector<uint8_t>& bytes, uint64_t* size = nullptr) {
        ChunkReader measure;
        measure.Init(bytes.data(), bytes.size());
        const uint64_t needed = ReadShaderBindingTable(nullptr, measure, nullptr);
        if (size != nullptr) *size = needed;
        if (needed == 0) return nullptr;
        memory_.assign(needed, 0);
        ChunkReader fill;
        fill.Init(bytes.data(), bytes.size());
        ShaderBindingTable* table = nullptr;
        if (ReadShaderBindingTable(memory_.data(), fill, &table) == 0) return nullptr;
        table_ = table;
        return table;
    }
    void TearDown() override { ReleaseShaderBindingTable(table_); }
    static std::string NameAt(const ShaderBindingTable& table, uint32_t kind, uint32_t i) {
        return table.names[kind][i]->GetText();
    }

    std::vector<uint8_t> memory_;
    ShaderBindingTable* table_ = nullptr;
};

TEST_F(BindingTableTest, TexturesAndSamplersLoseTheirSuffixesAndSizeAsDocumented) {
    const std::vector<uint8_t> bytes = Stream({
        {3, {{{1, 2}, "g_Albedo_VdrSmpignorenametexture"}, {{3, 4}, "g_Normal"}, {{5, 6}, "g_Mask"}}},
        {4, {{{0, 1}, "s_ShadowMap_sampler"}, {{2, 3}, "_sampler"}}},
    });
    uint64_t size = 0;
    ShaderBindingTable* table = Read(bytes, &size);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(size, 208u + ((11u * 3 + 15) & ~15u) + ((11u * 2 + 15) & ~15u));
    EXPECT_EQ(table->counts[3], 3u);
    EXPECT_EQ(table->counts[4], 2u);
    EXPECT_EQ(table->counts[0], 0u);
    std::vector<std::string> samplers = {NameAt(*table, 4, 0), NameAt(*table, 4, 1)};
    std::sort(samplers.begin(), samplers.end());
    EXPECT_EQ(samplers, (std::vector<std::string>{"_sampler", "s_ShadowMap"}));
    bool albedo = false;
    for (uint32_t i = 0; i < 3; ++i) albedo |= NameAt(*table, 3, i) == "g_Albedo";
    EXPECT_TRUE(albedo);
    // Sorted by identity, so a lookup by interned name finds each.
    NameSymbolEntry* key = NameSymbolTable::Intern("s_ShadowMap");
    const SortedNameList list{table->counts[4], table->names[4]};
    const int32_t at = FindSortedName(list, key);
    ASSERT_GE(at, 0);
    EXPECT_EQ(table->infos[4][at * 3 + 0], 1u);  // b
    EXPECT_EQ(table->infos[4][at * 3 + 1], 0u);  // a
    key->Release();
}

TEST_F(BindingTableTest, UnknownKindsAndCutStreamsAreRefused) {
    EXPECT_EQ(Read(Stream({{10, {{{1, 2, 3}, "x"}}}})), nullptr);
    std::vector<uint8_t> bytes = Stream({{0, {{{1, 2, 3}, "value"}}}});
    bytes.resize(3);
    EXPECT_EQ(Read(bytes), nullptr);
}

TEST_F(BindingTableTest, ACutEntryLeavesItsListEmpty) {
    // An entry of two words where its kind has three values and a name.
    std::vector<uint8_t> bytes = Stream({{9, {{{1}, ""}}}, {0, {{{1, 2, 3}, "kept"}}}});
    ShaderBindingTable* table = Read(bytes);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->counts[9], 0u);
    EXPECT_EQ(table->counts[0], 1u);
}

TEST(SlotResolutionTest, PacksMaskAWordsBeforeMaskBWords) {
    const uint32_t values[3] = {0x00020005, 0x00010007, 0x00030009};
    uint32_t out[4] = {};
    const uint32_t* end = PackSlotAssignments(3, out, values, 0b101, 0b010);
    EXPECT_EQ(end - out, 4);
    EXPECT_EQ(out[0], 3u | (2u * 256));
    EXPECT_EQ(out[1], 0x00020500u);
    EXPECT_EQ(out[2], 0x00030902u);
    EXPECT_EQ(out[3], 0x00010701u);
}

TEST(SlotResolutionTest, LaterSourceOfAnotherKindTakesTheSlot) {
    NameSymbolEntry* a = NameSymbolTable::Intern("slot_a");
    NameSymbolEntry* b = NameSymbolTable::Intern("slot_b");
    NameSymbolEntry* sorted[2] = {std::less<>()(a, b) ? a : b, std::less<>()(a, b) ? b : a};
    const SortedNameList names{2, sorted};
    NameSymbolEntry* both[2] = {a, b};
    NameSymbolEntry* onlyA[1] = {a};
    ParameterSource sources[2];
    sources[0].type = ParameterSource::kValueSet;
    sources[0].names = both;
    sources[0].nameCount = 2;
    sources[1].type = 5;
    sources[1].names = onlyA;
    sources[1].nameCount = 1;
    const uint32_t order[2] = {0, 1};
    const ParameterSourceList list{2, order, sources};
    const uint16_t taken[2] = {0, 0};
    uint32_t values[2] = {};
    uint32_t maskA = 0;
    uint32_t maskB = 0;
    ResolveShaderSlots(taken, values, &maskA, &maskB, list, names);
    const int32_t ka = FindSortedName(names, a);
    const int32_t kb = FindSortedName(names, b);
    EXPECT_EQ(maskB, 1u << ka);
    EXPECT_EQ(maskA, 1u << kb);
    EXPECT_EQ(values[ka], 1u * 65536 + 0);
    EXPECT_EQ(values[kb], 0u * 65536 + 1);
    a->Release();
    b->Release();
}

TEST(SlotResolutionTest, DepositsValueBitsAroundTheMask) {
    EXPECT_EQ(DepositBitsOutsideMask(0b11, 0b0101, 4), 0b1010u);
    EXPECT_EQ(DepositBitsOutsideMask(0b11, 0, 0), 0u);
}

}  // namespace
