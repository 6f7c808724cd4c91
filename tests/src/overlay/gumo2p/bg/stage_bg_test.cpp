#include "src/overlay/gumo2p/bg/stage_bg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/game/rules/match_context.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/bg/stage_pack_source.h"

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

// The packs a source was asked for, in order.
class StagePackRequests final : public StagePackSource {
public:
    void BringIn(const char* pack) override { packs.emplace_back(pack); }
    std::vector<std::string> packs;
};

// A match whose part makers carry a stage pack source of its own.
struct MatchWithStagePacks {
    explicit MatchWithStagePacks(StagePackSource* source) {
        makers.stagePacks = source;
        context.partMakers = &makers;
    }
    MatchPartMakers makers;
    Gumo::MatchContext context;
};

// A background made as a match scene makes it: with its match's stage pack source.
void MakeAndFreeBackground(int32_t id) {
    std::unique_ptr<StageBg> background(StageBg::Create(nullptr, id, false, CurrentMatchPartMakers().stagePacks));
    StageBg::Release(background.get());
}

// Every background made in a match asks the match's source for its project's pack, however
// often; the plain backdrop and ids outside the table ask nothing, nor does a background made
// outside any match.
TEST(StageBgPacks, ABackgroundAsksItsMatchsSourceForItsProjectsPack) {
    StagePackRequests requests;
    MatchWithStagePacks match(&requests);
    {
        Gumo::MatchContextScope scope(&match.context, Gumo::MatchContextScope::Tasks::kLeave);
        for (const int32_t id : {4, 0, 44, 4, kPlainBackdropStage, kStageIdCount}) MakeAndFreeBackground(id);
    }
    MakeAndFreeBackground(5);
    const std::vector<std::string> wanted = {"ui/ingame_bg/ui_ingame_bg_0002", "ui/ingame_bg/ui_ingame_bg_0001",
                                             "ui/ingame_bg/ui_ingame_bg_0042", "ui/ingame_bg/ui_ingame_bg_0002"};
    EXPECT_EQ(requests.packs, wanted);
    std::string package;
    for (const int32_t id : {3, 4, 44}) {
        ASSERT_TRUE(FormatStageUiPackage(&package, id));
        EXPECT_EQ(StagePackOfProject(StageProjectName(id)), package) << id;
    }
}

// Two matches of one process, stepped in turn: each one's backgrounds ask its own source only.
TEST(StageBgPacks, TwoMatchesAskTheirOwnSources) {
    StagePackRequests firstRequests;
    StagePackRequests secondRequests;
    MatchWithStagePacks first(&firstRequests);
    MatchWithStagePacks second(&secondRequests);
    for (const auto& [match, id] : {std::pair{&first, 5}, std::pair{&second, 6}, std::pair{&first, 7}}) {
        Gumo::MatchContextScope scope(&match->context, Gumo::MatchContextScope::Tasks::kLeave);
        MakeAndFreeBackground(id);
    }
    EXPECT_EQ(firstRequests.packs,
              (std::vector<std::string>{"ui/ingame_bg/ui_ingame_bg_0003", "ui/ingame_bg/ui_ingame_bg_0005"}));
    EXPECT_EQ(secondRequests.packs, std::vector<std::string>{"ui/ingame_bg/ui_ingame_bg_0004"});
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
