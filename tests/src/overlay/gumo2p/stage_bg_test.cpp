#include "src/overlay/gumo2p/stage_bg.h"

#include <gtest/gtest.h>

namespace {

using namespace Gumo::P2P;

TEST(StageBgKeys, KeysAndPackagesOnlyForStageIds) {
    std::string text;
    EXPECT_TRUE(FormatStageKey(&text, 3));
    EXPECT_EQ(text, "stage00");
    EXPECT_TRUE(FormatStageKey(&text, 44));
    EXPECT_EQ(text, "stage41");
    for (const int32_t id : {2, 45, -1, 0}) EXPECT_FALSE(FormatStageKey(&text, id)) << id;
    EXPECT_FALSE(FormatStageKey(nullptr, 3));

    EXPECT_TRUE(FormatStageUiPackage(&text, 2));
    EXPECT_EQ(text, "ui/ui_button");
    EXPECT_TRUE(FormatStageUiPackage(&text, 44));
    EXPECT_EQ(text, "ui/ingame_bg/ui_ingame_bg_0042");
    EXPECT_TRUE(FormatStageUiPackage(&text, 3));
    EXPECT_EQ(text, "ui/ingame_bg/ui_ingame_bg_0001");
    EXPECT_FALSE(FormatStageUiPackage(&text, 45));
    EXPECT_FALSE(FormatStageUiPackage(&text, 1));
    EXPECT_FALSE(IsStageBackgroundId(45));
    EXPECT_TRUE(IsStageBackgroundId(0));
}

uint32_t g_pickIndex = 0;
uint32_t FixedPick(uint32_t /*count*/) { return g_pickIndex; }

TEST(StageBgKeys, StageChoice) {
    const int32_t ids[] = {5, 9, 12};
    const StageList list{3, ids};
    StageChoice choice;
    choice.gameKind = 2;
    EXPECT_EQ(ChooseStageBackground(list, choice), 30);  // no rule record: the kind's stage
    choice.playContext = 4;
    EXPECT_EQ(ChooseStageBackground(list, choice), 27);

    choice.playContext = 0;
    choice.hasRuleRecord = true;
    choice.fixedStage = 44;
    EXPECT_EQ(ChooseStageBackground(list, choice), 30);  // not in the list
    choice.fixedStage = 9;
    EXPECT_EQ(ChooseStageBackground(list, choice), 9);

    int32_t pending = -1;
    choice.randomStage = true;
    choice.pendingStage = &pending;
    choice.randomIndex = &FixedPick;
    g_pickIndex = 0;
    EXPECT_EQ(ChooseStageBackground(list, choice), 5);
    g_pickIndex = 2;
    EXPECT_EQ(ChooseStageBackground(list, choice), 5);  // the pending pick holds
    pending = 40;
    EXPECT_EQ(ChooseStageBackground(list, choice), 30);
}

TEST(StageBgKeys, FieldBackgroundKeys) {
    std::string key;
    EXPECT_TRUE(FormatFieldBgKey(&key, 0, false, false));
    EXPECT_EQ(key.rfind("field_", 0), 0u);
    EXPECT_FALSE(FormatFieldBgKey(&key, 40, false, false));
    EXPECT_EQ(GameKindToIndexA(12), 12);
    EXPECT_EQ(GameKindToIndexA(1), 4);
}

}  // namespace
