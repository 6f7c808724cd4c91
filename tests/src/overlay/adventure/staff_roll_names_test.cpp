#include "src/overlay/adventure/staff_roll_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace app::adventure::StaffRoll {
namespace {

using Kind = StaffNameLayers::Kind;

// What the roll last did to each layer.
class RecordedLayers final : public StaffNameLayers {
public:
    struct Layer {
        std::string text;
        bool shown = false;
        float y = 0.0f;
    };
    void SetText(Kind kind, uint32_t layer, std::string_view text) override { At(kind, layer).text = text; }
    void SetShown(Kind kind, uint32_t layer, bool shown) override { At(kind, layer).shown = shown; }
    void SetY(Kind kind, uint32_t layer, float y) override { At(kind, layer).y = y; }
    Layer& At(Kind kind, uint32_t layer) { return layers_[{kind, layer}]; }
    [[nodiscard]] size_t ShownCount() const {
        size_t shown = 0;
        for (const auto& [key, layer] : layers_) shown += layer.shown ? 1 : 0;
        return shown;
    }

private:
    std::map<std::pair<Kind, uint32_t>, Layer> layers_;
};

// Steps until the scroll position reaches `position` (speed 1 a frame).
void StepTo(StaffRollNameManager& names, int position) {
    while (static_cast<int>(names.GetScroll()) < position) names.Step();
}

TEST(StaffRollNamesTest, ARoleAndANameShowInTheirOwnLayersOneUnderTheOther) {
    RecordedLayers layers;
    const std::vector<StaffLine> lines = {{"staffroll_music", "The sound team", 0.0f}};
    // One line of 120 ends its roll at 1080 scroll positions: speed 1 over 1080 frames.
    StaffRollNameManager names(lines, 1080, &layers);
    EXPECT_EQ(layers.ShownCount(), 0u);
    EXPECT_FLOAT_EQ(layers.At(Kind::kName, 47).y, -700.0f) << "every text waits below the screen";
    StepTo(names, 100);
    ASSERT_EQ(names.GetSlot(0).node, 0);
    EXPECT_EQ(layers.At(Kind::kPosition, 0).text, "staffroll_music");
    EXPECT_EQ(layers.At(Kind::kName, 0).text, "The sound team");
    EXPECT_TRUE(layers.At(Kind::kPosition, 0).shown);
    EXPECT_TRUE(layers.At(Kind::kName, 0).shown);
    EXPECT_FALSE(layers.At(Kind::kName, 1).shown);
    // 100 positions in: 540 below the centre plus 100; the name a line under the role.
    EXPECT_FLOAT_EQ(layers.At(Kind::kPosition, 0).y, -440.0f);
    EXPECT_FLOAT_EQ(layers.At(Kind::kName, 0).y, -500.0f);
}

TEST(StaffRollNamesTest, ALineLeavesItsSlotOnceItHasPassedTheTop) {
    RecordedLayers layers;
    const std::vector<StaffLine> lines = {{"The design team", "", 0.0f}, {"", "", 0.0f}, {"The art team", "", 0.0f}};
    StaffRollNameManager names(lines, 1200, &layers);
    StepTo(names, 200);
    EXPECT_EQ(names.GetUsedSlotCount(), 3u) << "an empty line holds a slot, showing nothing in it";
    EXPECT_EQ(layers.ShownCount(), 2u);
    StepTo(names, 1199);
    EXPECT_EQ(names.GetSlot(0).node, 0);
    StepTo(names, 1201);
    EXPECT_EQ(names.GetSlot(0).node, StaffRollNameManager::kNoNode);
    EXPECT_FALSE(layers.At(Kind::kName, 0).shown);
    EXPECT_EQ(names.GetSlot(2).node, 2) << "the third line keeps its slot";
    StepTo(names, 1400);
    EXPECT_EQ(names.GetSlot(0).node, StaffRollNameManager::kNoNode) << "a line that has gone is not shown again";
}

// Lines packed closer than the slots can hold wait until a slot is free, and are shown then.
TEST(StaffRollNamesTest, LinesBeyondTheSlotsWaitForAFreeOne) {
    RecordedLayers layers;
    std::vector<StaffLine> lines;
    std::vector<std::string> texts;
    texts.reserve(40);
    for (int i = 0; i < 40; ++i) texts.push_back("Team " + std::to_string(i));
    // Each line 60 + 2 x trunc(-25.5) = 10 high.
    for (const std::string& text : texts) lines.push_back({text, "", -25.5f});
    StaffRollNameManager names(lines, 1000, &layers);
    ASSERT_FLOAT_EQ(names.GetList().nodes[1].start, 10.0f);
    StepTo(names, 500);
    EXPECT_EQ(names.GetUsedSlotCount(), StaffRollNameManager::kSlotCount);
    EXPECT_EQ(names.GetSlot(23).node, 23);
    StepTo(names, 1215);  // the first line has passed the top
    bool lateLineShown = false;
    for (uint32_t slot = 0; slot < StaffRollNameManager::kSlotCount; ++slot) lateLineShown |= names.GetSlot(slot).node == 24;
    EXPECT_TRUE(lateLineShown);
}

TEST(StaffRollNamesTest, TheEndMarkerAndEmptyListsShowNothing) {
    struct Case {
        const char* what;
        std::vector<StaffLine> lines;
        size_t nodes;
    };
    const std::vector<Case> cases = {
        {"no lines", {}, 0},
        {"only the end marker", {{"#end", "", 0.0f}}, 0},
        {"lines after the end marker are left out", {{"A", "", 0.0f}, {"#end", "", 0.0f}, {"B", "", 0.0f}}, 1},
    };
    for (const Case& c : cases) {
        RecordedLayers layers;
        StaffRollNameManager names(c.lines, 600, &layers);
        EXPECT_EQ(names.GetList().nodes.size(), c.nodes) << c.what;
        for (int i = 0; i < 2000; ++i) names.Step();
        if (c.nodes == 0) EXPECT_EQ(layers.ShownCount(), 0u) << c.what;
    }
    // Without layers the roll runs all the same.
    const std::vector<StaffLine> lines = {{"staffroll_story", "The writing team", 0.0f}};
    StaffRollNameManager blind(lines, 0, nullptr);
    blind.Step();
    EXPECT_FLOAT_EQ(blind.GetScroll(), 0.0f) << "no duration: the names stand still";
}

}  // namespace
}  // namespace app::adventure::StaffRoll
