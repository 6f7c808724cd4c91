#include "engine/render/fx/default_render_pass_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/base/name_symbol_table.h"

namespace rk::vadrel {
namespace {

TEST(DefaultRenderPassLayoutTest, SortsMaterialPassesIntoTheMainViewAndFourCascades) {
    RenderPassLayoutDesc layout{};
    int owner = 0;
    EXPECT_EQ(MakeDefaultRenderPassLayout(&layout, &owner), &layout);
    EXPECT_EQ(layout.owner, &owner);
    EXPECT_EQ(layout.flag, 1u);
    EXPECT_EQ(layout.drawPassCount, 9u);
    ASSERT_EQ(layout.passEntryCount, 14u);
    ASSERT_EQ(layout.cullingGroupCount, 5u);
    const uint32_t firstDrawPasses[] = {0, 5, 6, 7, 8};
    for (uint32_t group = 0; group < 5; ++group) {
        EXPECT_EQ(layout.cullingGroups[group].firstDrawPass, firstDrawPasses[group]);
    }
    ASSERT_EQ(layout.listACount, 1u);
    EXPECT_EQ(layout.listA[0], 0u);
    ASSERT_EQ(layout.listBCount, 3u);
    EXPECT_EQ(layout.listB[2], 2u);

    struct Expected {
        uint32_t group;
        uint32_t drawPass;
        const char* pass;
        uint32_t mode;
        uint32_t mainView;
    };
    const Expected expected[14] = {
        {0, 0, "opaque", 3, 1},     {0, 1, "punchthrough", 3, 1}, {0, 2, "transparent", 1, 1},
        {0, 3, "opaque", 3, 1},     {0, 4, "punchthrough", 3, 1}, {0, 0, "zprepass", 6, 0},
        {1, 5, "shadowpass", 6, 0}, {2, 6, "shadowpass", 6, 0},   {3, 7, "shadowpass", 6, 0},
        {4, 8, "shadowpass", 6, 0}, {1, 5, "shadowpass_punchthrough", 6, 0},
        {2, 6, "shadowpass_punchthrough", 6, 0}, {3, 7, "shadowpass_punchthrough", 6, 0},
        {4, 8, "shadowpass_punchthrough", 6, 0},
    };
    for (uint32_t i = 0; i < 14; ++i) {
        const RenderPassEntry& entry = layout.passEntries[i];
        EXPECT_EQ(entry.kind, 1u) << i;
        EXPECT_EQ(entry.enabled, 1u) << i;
        EXPECT_EQ(entry.cullingGroup, expected[i].group) << i;
        EXPECT_EQ(entry.drawPass, expected[i].drawPass) << i;
        EXPECT_EQ(entry.passMode, expected[i].mode) << i;
        EXPECT_EQ(entry.mainView, expected[i].mainView) << i;
        ASSERT_NE(entry.materialPass, nullptr) << i;
        EXPECT_EQ(std::string(entry.materialPass->GetText()), expected[i].pass) << i;
        // Interned: the same text is the same entry.
        NameSymbolEntry* interned = NameSymbolTable::Intern(expected[i].pass);
        EXPECT_EQ(entry.materialPass, interned) << i;
        interned->Release();
    }
}

}  // namespace
}  // namespace rk::vadrel
