#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/chain_seed_writer/chain_pattern_builder.h"

namespace ChainSeedWriter {
namespace {

// The files in the tree are what the writer makes: a change to the writer that alters them
// must regenerate them on purpose (see the README), never drift unnoticed.
TEST(ChainPatternBuilderTest, TheFilesInTheTreeAreWhatTheWriterMakes) {
    for (const FileSpec& spec : GetShippedFiles()) {
        SCOPED_TRACE(spec.name);
        std::ifstream in(std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "image/x64/raw" / spec.name, std::ios::binary);
        ASSERT_TRUE(in) << "missing; run: chain_seed_writer image/x64/raw";
        const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(stored == BuildFile(spec));
    }
}

struct SpaceCase {
    uint32_t width;
    uint32_t stackLimit;
    uint32_t colours;
    uint32_t length;
};

class PatternSpaceTest : public ::testing::TestWithParam<SpaceCase> {};

// A pattern keeps inside its space, leaves the anchor on top of its column, holds no group
// that would erase before the trigger, and chains exactly as long as asked.
TEST_P(PatternSpaceTest, ABuiltPatternFitsAndChainsAsAsked) {
    const SpaceCase& c = GetParam();
    FileSpec spec;
    spec.width = c.width;
    spec.height = 12;
    spec.stackLimit = c.stackLimit;
    spec.colours = c.colours;
    Pattern pattern;
    ASSERT_TRUE(BuildPattern(spec, c.length, 0, &pattern));
    ASSERT_EQ(pattern.columns.size(), c.width);
    for (const auto& column : pattern.columns) {
        EXPECT_LE(column.size(), c.stackLimit);
        for (uint8_t code : column) {
            EXPECT_GE(code, 1);
            EXPECT_LE(code, c.colours);
        }
    }
    ASSERT_LT(pattern.anchorColumn, c.width);
    EXPECT_EQ(pattern.columns[pattern.anchorColumn].size(), spec.height - pattern.anchorRow);
    EXPECT_EQ(CountChain(pattern.columns), 0u);
    EXPECT_EQ(CountChainAfterTrigger(pattern), c.length);
}

INSTANTIATE_TEST_SUITE_P(Spaces, PatternSpaceTest,
                         ::testing::Values(SpaceCase{6, 10, 3, 2}, SpaceCase{6, 10, 4, 7}, SpaceCase{10, 12, 5, 9},
                                           SpaceCase{6, 6, 3, 4}));

TEST(ChainPatternBuilderTest, AChainThatCannotFitIsRefused) {
    FileSpec spec;
    spec.width = 2;
    spec.stackLimit = 4;
    Pattern pattern;
    EXPECT_FALSE(BuildPattern(spec, 5, 0, &pattern));  // five groups of four in eight cells
}

}  // namespace
}  // namespace ChainSeedWriter
