#include "engine/render/resource/model_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace rk::vadrel {
namespace {

// A node table over its own arrays; node k's matrix holds k + 1 in its first element.
struct BuilderNodeFixture {
    explicit BuilderNodeFixture(std::vector<const char*> texts, uint32_t capacity = 8)
        : names(capacity), matrices(capacity), remap(capacity, 0xFFFF) {
        for (const char* text : texts) symbols.emplace_back(text);
        for (uint32_t k = 0; k < texts.size(); ++k) {
            names[k] = symbols[k].GetEntry();
            matrices[k][0] = static_cast<float>(k + 1);
        }
        table = {names.data(), reinterpret_cast<float(*)[16]>(matrices.data()), remap.data(),
                 static_cast<uint32_t>(texts.size()), capacity};
    }
    [[nodiscard]] std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (uint32_t k = 0; k < table.count; ++k) out.emplace_back(table.names[k]->GetText());
        return out;
    }

    std::deque<NameSymbol> symbols;  // built in place: names do not move
    std::vector<NameSymbolEntry*> names;
    std::vector<std::array<float, 16>> matrices;
    std::vector<uint16_t> remap;
    ModelNodeTable table;
};

TEST(ModelBuilderTest, NodeNamesMergeByNameThenPrefixThenSuffix) {
    const char* const affixes[] = {"hi", "lo"};
    BuilderNodeFixture destination({"root", "lo_arm", "hi_leg", "arm_lo", "hi_eye"});
    BuilderNodeFixture source({"root", "hi_arm", "lo_leg", "arm_hi", "eye", "tail"});
    ASSERT_TRUE(ModelBuilder::MergeNodeNames(destination.table, source.table, affixes, 2));
    EXPECT_EQ(std::vector<uint16_t>(source.remap.begin(), source.remap.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 5, 6}));
    // The earlier-listed affix keeps its name; a prefixed and a bare name stay two nodes.
    EXPECT_EQ(destination.Texts(),
              (std::vector<std::string>{"root", "hi_arm", "hi_leg", "arm_hi", "hi_eye", "eye", "tail"}));
    EXPECT_EQ(destination.matrices[5][0], 5.0f) << "an appended node brings its matrix";
    EXPECT_EQ(destination.matrices[1][0], 2.0f) << "a matched node keeps the destination's matrix";
}

TEST(ModelBuilderTest, SharedNamesMergeIntoTheFirstTableAndOverflowIsRefused) {
    BuilderNodeFixture destination({"root", "spine"}, 3);
    BuilderNodeFixture same({"spine", "root"});
    ASSERT_TRUE(ModelBuilder::MergeNodeNames(destination.table, same.table, nullptr, 0));
    EXPECT_EQ(destination.table.count, 2u);
    EXPECT_EQ(same.remap[0], 1u);

    BuilderNodeFixture more({"head", "hand"});
    EXPECT_FALSE(ModelBuilder::MergeNodeNames(destination.table, more.table, nullptr, 0));
    EXPECT_EQ(destination.table.count, 3u);
    EXPECT_EQ(more.remap[0], 2u);
    EXPECT_EQ(more.remap[1], 0xFFFFu);
}

}  // namespace
}  // namespace rk::vadrel
