// Decoration presets: records by index and name within the data's bounds, and the
// rectangle their rims cover.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/ui/text/deco_manager.h"

namespace rk::ui {
namespace {

struct PresetTable {
    PresetTable() : records(DecoManager::kTechCount) {}
    void Name(uint32_t index, const char* name) { std::strncpy(records[index].name, name, sizeof(records[index].name)); }
    [[nodiscard]] const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(records.data()); }
    std::vector<DecoTechParam> records;
};

TEST(DecoManager, RecordsAreFoundOnlyWithinTheTableAndTheData) {
    PresetTable table;
    table.Name(3, "title");
    table.Name(7, "button");
    table.Name(9, "title");  // a later record of a name replaces the earlier one
    DecoManager decos;
    EXPECT_EQ(decos.GetTechParam(0), nullptr);  // no resource yet
    decos.SetTechParams(table.Bytes(), DecoManager::kTableSize);
    ASSERT_NE(decos.GetTechParam(511), nullptr);
    EXPECT_EQ(decos.GetTechParam(7), &table.records[7]);
    EXPECT_EQ(decos.GetTechParam(512), nullptr);
    EXPECT_EQ(decos.GetTechParam(-1), nullptr);
    EXPECT_EQ(decos.FindTechIndex("title"), 9);
    EXPECT_EQ(decos.FindTechIndex("none"), -1);
    // Data that holds only eight whole records.
    decos.SetTechParams(table.Bytes(), sizeof(DecoTechParam) * 8 + 100);
    EXPECT_NE(decos.GetTechParam(7), nullptr);
    EXPECT_EQ(decos.GetTechParam(8), nullptr);
    EXPECT_EQ(decos.FindTechIndex("title"), 3);
}

TEST(DecoManager, TheDecoratedRectCoversEveryRim) {
    DecoTechParam record{};
    record.numPasses = 2;
    record.passParams[0].rim = {0, 3, 2, -1};
    record.passParams[1].rim = {0, 1, 0, 0};
    record.passParams[2].rim = {0, 40, 0, 0};  // past numPasses: not counted
    const DecoRect rect = DecoManager::GetDecoratedRect(record, {10, 20, 100, 30});
    EXPECT_EQ(rect.x, 9);
    EXPECT_EQ(rect.y, 16);
    EXPECT_EQ(rect.width, 10 + 2 + 100 + 3 - 9);
    EXPECT_EQ(rect.height, 20 - 1 + 30 + 3 - 16);
    record.numPasses = 99;  // a bad count reads no more than five passes
    EXPECT_EQ(DecoManager::GetDecoratedRect(record, {10, 20, 100, 30}).x, 10 - 40);
}

}  // namespace
}  // namespace rk::ui
