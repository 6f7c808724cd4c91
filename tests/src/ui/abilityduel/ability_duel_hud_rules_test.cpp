#include "src/ui/abilityduel/ability_duel_hud_rules.h"

#include <gtest/gtest.h>

#include "src/game/param/ui_ability_duel_param.h"
#include "tests/support/counting_allocator.h"

namespace {

namespace duel = app::ui::ability_duel;

app::rfl::UIAbilityDuelParam AlertBorders(qel::fnd::IAllocator* allocator, float a, float b, float c) {
    app::rfl::UIAbilityDuelParam param;
    const float borders[3] = {a, b, c};
    const char* names[3] = {"danger", "warning", "caution"};
    for (int i = 0; i < 3; ++i) {
        param.alertParams[i].hpRateBoarder = borders[i];
        param.alertParams[i].animationName.Set(allocator, names[i], -1);
    }
    return param;
}

// The first level whose border is not below the fraction wins, whatever the borders' order.
TEST(AbilityDuelHudRules, TheFirstAlertLevelNotBelowTheFractionApplies) {
    test_support::CountingAllocator names;
    const app::rfl::UIAbilityDuelParam ascending = AlertBorders(&names, 0.1f, 0.25f, 0.5f);
    const app::rfl::UIAbilityDuelParam descending = AlertBorders(&names, 0.5f, 0.25f, 0.1f);
    struct Case {
        const app::rfl::UIAbilityDuelParam* param;
        float fraction;
        int32_t level;
        const char* animation;
    };
    const Case cases[] = {
        {&ascending, 0.3f, 2, "caution"}, {&ascending, 0.2f, 1, "warning"}, {&ascending, 0.05f, 0, "danger"},
        {&ascending, 0.6f, -1, nullptr},  {&ascending, 0.5f, 2, "caution"}, {&ascending, 0.0f, 0, "danger"},
        {&descending, 0.05f, 0, "danger"}, {nullptr, 0.0f, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        int32_t level = 7;
        const char* animation = duel::FindAlertLevel(&level, c.param, c.fraction);
        EXPECT_EQ(level, c.level);
        if (c.animation == nullptr) {
            EXPECT_EQ(animation, nullptr);
        } else {
            EXPECT_STREQ(animation, c.animation);
        }
    }
    EXPECT_STREQ(duel::GetAlertAnimationName(1, &ascending), "warning");
    EXPECT_EQ(duel::GetAlertAnimationName(3, &ascending), nullptr);
    EXPECT_EQ(duel::GetAlertAnimationName(-1, &ascending), nullptr);
    EXPECT_EQ(duel::GetAlertAnimationName(0, nullptr), nullptr);
}

TEST(AbilityDuelHudRules, SkillKeyIconsComeFromThePadTypesTable) {
    struct Case {
        uint32_t padType;
        int32_t configuration;
        bool story;
        uint8_t icons[3];
    };
    const Case cases[] = {
        {0, 0, false, {6, 7, 11}},   {0, 5, false, {2, 9, 11}},   {7, 4, false, {22, 23, 13}},
        {7, 8, false, {21, 19, 20}}, {8, 8, false, {21, 18, 20}}, {8, 5, false, {24, 12, 13}},
        {7, 8, true, {7, 6, 5}},     {8, 2, true, {4, 11, 10}},   {0, 9, false, {14, 14, 14}},
        {7, -1, false, {14, 14, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pad " << c.padType << " configuration " << c.configuration);
        for (int32_t key = 0; key < 3; ++key) {
            EXPECT_EQ(duel::GetSkillKeyIconIndex(c.padType, c.configuration, key, c.story), c.icons[key]) << key;
        }
    }
    EXPECT_EQ(duel::GetSkillKeyIconIndex(0, 0, 3, false), 14);
}

// Which modifier the damage balloon names: the attacker's attack level against the receiver's
// defence level.
TEST(AbilityDuelHudRules, TheBalloonNamesTheModifierThatShapedTheHit) {
    struct Case {
        int32_t attack;
        int32_t defence;
        bool buffOn;
        bool defenceIcon;
        bool arrowUp;
    };
    const Case cases[] = {
        {2, 0, true, false, true},   {2, -1, true, false, true},  {3, 1, true, false, true},
        {1, 3, true, true, true},    {0, 2, true, true, true},    {0, -2, true, true, false},
        {0, 0, false, true, false},  {-1, 0, true, false, false}, {-1, 2, true, true, true},
        {-3, -1, true, false, false}, {-1, -3, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack << " defence " << c.defence);
        const duel::BalloonModifier choice = duel::ChooseBalloonModifier(c.attack, c.defence);
        EXPECT_FALSE(choice.unchanged);
        EXPECT_EQ(choice.buffOn, c.buffOn);
        EXPECT_EQ(choice.defenceIcon, c.defenceIcon);
        EXPECT_EQ(choice.arrowUp, c.arrowUp);
    }
    EXPECT_TRUE(duel::ChooseBalloonModifier(2, 2).unchanged);
    EXPECT_TRUE(duel::ChooseBalloonModifier(-1, -1).unchanged);
}

TEST(AbilityDuelHudRules, ACoolDownShowsTheNextWholeSecond) {
    EXPECT_EQ(duel::CoolDownCount(0.2f), 1);
    EXPECT_EQ(duel::CoolDownCount(1.0f), 1);
    EXPECT_EQ(duel::CoolDownCount(2.01f), 3);
    EXPECT_EQ(duel::CoolDownCount(0.0f), 0);
}

}  // namespace
