#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/pattern_file.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSeed::Manager;
using Gumo::ChainSeed::PatternFile;

constexpr int32_t kShippedSets = 3;  // normal, small field, fever: the sets the modes load
constexpr uint32_t kSmallFieldRows = 18;

std::vector<uint8_t> ReadShipped(const char* name) {
    std::ifstream in(std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "image/x64/raw" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The visible rows of a pattern from the bottom up, as the test match loads them, with one
// more blob of the anchor's colour on top of the anchor: the trigger a player would drop.
std::vector<std::string> RowsWithTrigger(const PatternFile& file, const uint8_t* pattern) {
    static constexpr char kLetters[] = ".RGBYP";
    const uint32_t width = file.GetWidth();
    const uint32_t height = file.GetHeight();
    std::vector<std::string> rows;
    for (uint32_t row = height; row-- > 0;) {
        std::string line;
        for (uint32_t column = 0; column < width; ++column) line += kLetters[file.GetCell(pattern, column, row) % 6];
        rows.push_back(line);
    }
    const uint32_t anchorColumn = pattern[0];
    const uint32_t triggerRow = height - pattern[1];  // counted from the bottom, 0-based
    while (rows.size() <= triggerRow) rows.push_back(std::string(width, '.'));
    rows[triggerRow][anchorColumn] = rows[triggerRow - 1][anchorColumn];
    return rows;
}

// Every file the game modes load exists, passes the game's own reader, and every pattern in
// it is a chain of as many steps as its key once the trigger lands on the anchor, under the
// field's own chain rules.
TEST(ShippedChainSeedTest, EveryPatternChainsAsLongAsItsKey) {
    for (int32_t set = 0; set < kShippedSets; ++set) {
        for (int32_t colours = 0; colours < Manager::kFilesPerSet; ++colours) {
            const char* name = Manager::GetFileName(set, colours);
            SCOPED_TRACE(name);
            PatternFile file;
            ASSERT_TRUE(file.Load(name, ReadShipped(name))) << file.GetError();
            EXPECT_LE(file.GetFirstKey(), 3);
            EXPECT_GE(file.GetLastKey(), set == 2 ? 10 : 4);  // fever asks for 3..15, the others for 4
            const uint32_t rows = file.GetWidth() > 6 ? kSmallFieldRows : 12;
            for (uint32_t key = file.GetFirstKey(); key <= file.GetLastKey(); ++key) {
                const PatternFile::Group group = file.GetGroup(static_cast<uint8_t>(key));
                ASSERT_GT(group.count, 0);
                for (uint32_t p = 0; p < group.count; ++p) {
                    const uint8_t* pattern = group.patterns + p * group.size;
                    GumoTest::Match match(1, file.GetWidth(), rows);
                    match.LoadRows(0, RowsWithTrigger(file, pattern));
                    match.RunUntilTurnEnd(0, 20000);
                    EXPECT_EQ(match[0].field->GetLastChainLength(), key) << "key " << key << ", pattern " << p;
                }
            }
        }
    }
}

}  // namespace
