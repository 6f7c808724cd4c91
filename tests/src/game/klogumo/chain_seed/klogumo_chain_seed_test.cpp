#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/klogumo/chain_seed/klogumo_chain_seed.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/state/game_state.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::ChainSeed::KloGumoChainSeed;

// A pattern file of one group (key 4) holding one pattern of one column, every cell colour 1.
std::vector<uint8_t> MixedSeedFile(uint8_t height) {
    const uint8_t size = static_cast<uint8_t>(2 + (height + 1) / 2);
    std::vector<uint8_t> file = {4, 4, 1, height, 8, 0, 0, 0, 1, size, 0, 0};
    std::vector<uint8_t> pattern(size, 0);
    for (uint8_t i = 0; i < height; ++i) pattern[2 + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? 1 << 4 : 1);
    file.insert(file.end(), pattern.begin(), pattern.end());
    return file;
}

std::map<std::string, std::vector<uint8_t>>& MixedSeedFiles() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

bool MixedSeedLoad(const char* name, std::vector<uint8_t>* out) {
    auto it = MixedSeedFiles().find(name);
    if (it == MixedSeedFiles().end()) return false;
    *out = it->second;
    return true;
}

class MixedChainSeedTest : public ::testing::Test {
protected:
    MixedChainSeedTest() { KloGumo::ChainSeed::Manager::SetFileLoader(&MixedSeedLoad); }
    ~MixedChainSeedTest() override {
        KloGumo::ChainSeed::Manager::SetFileLoader(nullptr);
        MixedSeedFiles().clear();
    }
    void UseMixedSeedFile(uint8_t height, int32_t set) {
        for (int i = 0; i < 3; ++i) MixedSeedFiles()[KloGumo::ChainSeed::Manager::GetFileName(set, i)] = MixedSeedFile(height);
    }
    static uint32_t ObjectsInColumn(Gumo::Field::GumoFieldBase* field, int32_t column) {
        uint32_t count = 0;
        for (const Gumo::Obj::GumoObjBase* obj = field->GetColumnHead(column); obj; obj = obj->GetNextInColumn()) ++count;
        return count;
    }
};

TEST_F(MixedChainSeedTest, ATallPatternStopsAboveTheMixedGridsHiddenRows) {
    UseMixedSeedFile(16, KloGumo::ChainSeed::Manager::kSmallSet);
    GumoTest::Match match(1);
    auto* field = new KloGumo::Field::KloGumoFieldBase(match[0].player, 6, 12);
    match[0].player->SetField(field);
    KloGumo::ChainSeed::Manager manager(nullptr, KloGumo::ChainSeed::Manager::kSmallSet);
    KloGumoChainSeed seed(match[0].player, &manager);
    seed.SelectSeed(4, -1);
    ASSERT_TRUE(seed.IsArmed());
    ASSERT_TRUE(seed.DropSeed());
    EXPECT_FALSE(seed.IsArmed());
    EXPECT_EQ(seed.GetDropCount(), 1);
    // 12 visible rows + floor + 4 hidden rows: at most rows - 5 = 12 cells of the pattern.
    EXPECT_EQ(ObjectsInColumn(field, 1), field->GetRowCount() - 5);
    EXPECT_FALSE(seed.DropSeed());  // nothing armed any more
}

TEST_F(MixedChainSeedTest, AMissingSetArmsNothingAndLoadSwitchesSets) {
    UseMixedSeedFile(3, KloGumo::ChainSeed::Manager::kNormalSet);
    GumoTest::Match match(1);
    auto* field = new KloGumo::Field::KloGumoFieldBase(match[0].player, 6, 12);
    match[0].player->SetField(field);
    KloGumo::ChainSeed::Manager manager(nullptr, KloGumo::ChainSeed::Manager::kSmallSet);
    KloGumoChainSeed seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    EXPECT_FALSE(seed.IsArmed());
    EXPECT_FALSE(seed.DropSeed());
    EXPECT_TRUE(manager.Load(KloGumo::ChainSeed::Manager::kNormalSet));
    seed.SelectSeed(4, 0);
    EXPECT_TRUE(seed.IsArmed());
    EXPECT_TRUE(seed.DropSeed());
    EXPECT_EQ(ObjectsInColumn(field, 1), 3u);
}

}  // namespace
