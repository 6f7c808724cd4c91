#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/mode/ability/ability_story_mission.h"
#include "src/game/param/adventure_common_param.h"

namespace {

using Ability::AbilityStoryMission;
using Ability::StoryMissionEvent;

// Every mission kind allowed for four-block players only, except the one a test opens.
std::unique_ptr<app::rfl::MissionParam> StoryMissionParam(uint8_t openKind) {
    auto param = std::make_unique<app::rfl::MissionParam>();
    param->occureRate = 1.0f;
    for (app::rfl::OrderParam& order : param->order) order.usableStyle = 1;
    param->order[openKind].usableStyle = 2;
    return param;
}

AbilityStoryMission StoryMissionOf(uint8_t kind, uint32_t target) {
    auto param = StoryMissionParam(kind);
    param->order[kind].rangeParam[0] = {target, target};
    AbilityStoryMission mission;
    uint32_t seed = 12345;
    mission.Choose(&seed, param.get(), {0, 1});
    mission.StartGame();
    return mission;
}

TEST(AbilityStoryMissionTest, ChoiceFollowsTheRateTheStyleAndTheOpponentsLevel) {
    auto param = StoryMissionParam(Ability::kMissionLines);
    param->order[Ability::kMissionLines].rangeParam[0] = {7, 7};
    AbilityStoryMission mission;
    uint32_t seed = 99;
    mission.Choose(&seed, param.get(), {0, 5});
    EXPECT_EQ(mission.Record().kind, Ability::kMissionLines) << "the only kind a blob player may get";
    EXPECT_EQ(mission.Record().target, 7u);
    EXPECT_EQ(mission.Record().remaining, 7u);
    EXPECT_TRUE(mission.Record().subKind == 1 || mission.Record().subKind == 2);
    EXPECT_GE(mission.Record().subValue, 1u);
    EXPECT_LE(mission.Record().subValue, 2u);

    param->order[Ability::kMissionLines].dependComLevel = true;
    param->order[Ability::kMissionLines].rangeParam[2] = {20, 20};
    param->order[Ability::kMissionLines].rangeParam[8] = {90, 90};
    seed = 99;
    mission.Choose(&seed, param.get(), {0, 3});
    EXPECT_EQ(mission.Record().target, 20u) << "level 3 reads the third range";
    seed = 99;
    mission.Choose(&seed, param.get(), {0, 40});
    EXPECT_EQ(mission.Record().target, 90u) << "levels above 9 read the ninth";

    param->order[Ability::kMissionLines].rangeParam[2] = {9, 3};
    seed = 99;
    mission.Choose(&seed, param.get(), {0, 3});
    EXPECT_EQ(mission.Record().target, 9u) << "a range upside down gives its lower end";

    seed = 99;
    mission.Choose(&seed, param.get(), {1, 3});
    EXPECT_NE(mission.Record().kind, Ability::kMissionNone) << "four-block players may get the others";
    EXPECT_NE(mission.Record().kind, Ability::kMissionKindCount);

    param->occureRate = -1.0f;
    mission.Choose(&seed, param.get(), {0, 3});
    EXPECT_EQ(mission.Record().kind, Ability::kMissionNone) << "a roll above the rate gives no mission";
    mission.Choose(&seed, nullptr, {0, 3});
    EXPECT_FALSE(mission.IsRunning());
}

TEST(AbilityStoryMissionTest, EachKindClearsOnItsOwnRuleOnce) {
    AbilityStoryMission chain = StoryMissionOf(Ability::kMissionChain, 5);
    EXPECT_EQ(chain.OnChainLength(4).kind, StoryMissionEvent::kNothing);
    EXPECT_EQ(chain.OnLinesCleared(8).kind, StoryMissionEvent::kNothing) << "other rules do not count";
    const StoryMissionEvent cleared = chain.OnChainLength(5);
    EXPECT_EQ(cleared.kind, StoryMissionEvent::kClear);
    EXPECT_EQ(cleared.value, 0u);
    EXPECT_EQ(chain.OnChainLength(9).kind, StoryMissionEvent::kNothing) << "cleared once";

    AbilityStoryMission erase = StoryMissionOf(Ability::kMissionErase, 10);
    EXPECT_EQ(erase.OnObjectsErased(4).value, 6u);
    const StoryMissionEvent last = erase.OnObjectsErased(8);
    EXPECT_EQ(last.kind, StoryMissionEvent::kClear) << "erasing more than is left still clears";
    EXPECT_EQ(last.value, 1u);
    EXPECT_EQ(erase.Record().remaining, 0u);

    AbilityStoryMission quads = StoryMissionOf(Ability::kMissionFourLines, 2);
    EXPECT_EQ(quads.OnLinesCleared(3).kind, StoryMissionEvent::kNothing);
    const StoryMissionEvent one = quads.OnLinesCleared(4);
    EXPECT_EQ(one.kind, StoryMissionEvent::kCountDown);
    EXPECT_EQ(one.value, 1u);
    EXPECT_EQ(quads.OnLinesCleared(4).kind, StoryMissionEvent::kClear);

    AbilityStoryMission lines = StoryMissionOf(Ability::kMissionLines, 5);
    EXPECT_EQ(lines.OnLinesCleared(3).value, 2u);
    EXPECT_EQ(lines.OnLinesCleared(2).kind, StoryMissionEvent::kClear);
    lines.StartGame();
    EXPECT_TRUE(lines.IsRunning()) << "every game counts again";
    EXPECT_EQ(lines.Record().remaining, 5u);

    AbilityStoryMission damage = StoryMissionOf(Ability::kMissionDamage, 300);
    EXPECT_EQ(damage.OnDamage(299).kind, StoryMissionEvent::kNothing);
    EXPECT_EQ(damage.OnDamage(300).kind, StoryMissionEvent::kClear);
}

TEST(AbilityStoryMissionTest, SurvivalCountsDownEachWholeSecondAndClearsAtTheTarget) {
    AbilityStoryMission survive = StoryMissionOf(Ability::kMissionSurvive, 30);
    std::vector<uint32_t> countdown;
    int clears = 0;
    int clearFrame = -1;
    for (int frame = 1; frame <= 60 * 32; ++frame) {
        const StoryMissionEvent event = survive.Step(1.0f / 60.0f);
        if (event.kind == StoryMissionEvent::kCountDown) countdown.push_back(event.value);
        if (event.kind == StoryMissionEvent::kClear) {
            ++clears;
            clearFrame = frame;
        }
    }
    ASSERT_EQ(countdown.size(), 29u);
    EXPECT_EQ(countdown.front(), 29u);
    EXPECT_EQ(countdown.back(), 1u);
    EXPECT_EQ(clears, 1);
    EXPECT_NEAR(clearFrame, 1800, 1);
}

}  // namespace
