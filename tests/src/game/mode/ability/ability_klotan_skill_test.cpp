#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/param/ability_skill_param.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Ability::SkillSide;
using Klotan::Field::KlotanFieldClassic;

// The manager's match as far as the four-block skills need it.
class KlotanSkillTestHost : public Ability::GameMode::AbilityManagerHost {
public:
    bool IsPlayPhase() const override { return true; }
    bool IsFieldReadyForSkill(uint8_t) const override { return true; }
    uint32_t GetFrameCounter(uint8_t) const override { return 0; }
    app::rfl::BaseSkillData GetMemberSkill(uint8_t, int32_t) const override { return {}; }
    uint32_t GetSkillWaitFrames(uint8_t) const override { return 0; }
    bool CanSkillTakeEffect(uint8_t, int32_t, const app::rfl::BaseSkillData&) override { return true; }
    void UseSkill(uint8_t, int32_t, const app::rfl::BaseSkillData&) override {}
    void ApplySkill(uint8_t, int32_t, const app::rfl::BaseSkillData&) override {}
    void Notify(const Ability::GameMode::AbilityNotice&) override {}
    void PlaySound(Ability::GameMode::AbilitySound) override {}
};

app::rfl::BaseSkillData KlotanSkillRow(int8_t id, int32_t value1) {
    app::rfl::BaseSkillData row;
    row.element = id;
    row.value1 = value1;
    return row;
}

KlotanTest::MatchOptions KlotanSkillMatchOptions() {
    KlotanTest::MatchOptions options;
    options.gameKind = 5;
    return options;
}

// One four-block seat of a skill battle with its manager.
struct KlotanSkillFixture {
    KlotanTest::Match match{KlotanSkillMatchOptions()};
    KlotanSkillTestHost host;
    std::unique_ptr<Ability::GameMode::AbilityManager> manager;

    KlotanSkillFixture() {
        Ability::GameMode::AbilityManagerConfig config;
        config.klotan = {true, true};
        manager = std::make_unique<Ability::GameMode::AbilityManager>(&host, config);
        manager->SetBaseStats(0, {1000, 100, 100, 100, 100});
        manager->SetBaseStats(1, {1000, 100, 100, 100, 100});
        manager->ResetForGame();
    }
    SkillSide Side() {
        SkillSide side;
        side.manager = manager.get();
        side.player = match[0].player;
        side.index = 0;
        side.fourBlock = true;
        return side;
    }
    KlotanFieldClassic& Field() { return *match[0].field; }
    // Starts and applies a skill as the manager does, a few frames apart.
    bool Use(const app::rfl::BaseSkillData& skill) {
        SkillSide side = Side();
        Ability::UseSkill(side, skill);
        return Ability::ApplySkill(side, skill);
    }
};

TEST(AbilityKlotanSkillTest, BottomRowsVanishAndTheStackFallsOntoTheFloor) {
    KlotanSkillFixture f;
    const app::rfl::BaseSkillData vanish = KlotanSkillRow(9, 2);
    EXPECT_FALSE(Ability::CanSkillTakeEffect(f.Side(), vanish)) << "nothing lies on the floor";
    f.match.LoadRows(0, {"XXXXXXXXX.", "1111.11111", "2........."});
    EXPECT_TRUE(Ability::CanSkillTakeEffect(f.Side(), vanish));
    EXPECT_TRUE(f.Use(vanish)) << "the rows vanish with their sound";
    EXPECT_EQ(f.match.Row(0, 0), "2.........");
    EXPECT_EQ(f.match.Row(0, 1), "..........");
    EXPECT_FALSE(Ability::CanSkillTakeEffect(f.Side(), KlotanSkillRow(2, 2))) << "a blob skill on a four-block field";
}

TEST(AbilityKlotanSkillTest, BasePatternsNeedTheirRoomAboveTheStack) {
    struct Case {
        int8_t id;
        size_t stackRows;
        bool takes;
    };
    // Twenty visible rows: the four-row base needs nine free, the spin bases five, five and seven.
    const Case cases[] = {{12, 11, true}, {12, 12, false}, {13, 15, true}, {13, 16, false},
                          {14, 15, true}, {14, 16, false}, {15, 13, true}, {15, 14, false}};
    for (const Case& c : cases) {
        KlotanSkillFixture f;
        f.match.LoadRows(0, std::vector<std::string>(c.stackRows, "1111.11111"));
        EXPECT_EQ(Ability::CanSkillTakeEffect(f.Side(), KlotanSkillRow(c.id, 0)), c.takes)
            << "skill " << int{c.id} << " over " << c.stackRows << " rows";
    }

    KlotanSkillFixture f;
    f.match.LoadRows(0, {"1111.11111"});
    EXPECT_TRUE(f.Use(KlotanSkillRow(12, 0)));
    // The base is stamped on the first free row: a well in column 0 of pattern blocks.
    const std::string pattern(1, static_cast<char>('0' + 10));
    EXPECT_EQ(f.match.Row(0, 0), "1111.11111");
    EXPECT_EQ(f.match.Row(0, 1), "." + std::string(9, pattern[0]));
    EXPECT_EQ(f.match.Row(0, 2), std::string(4, pattern[0]) + "." + std::string(5, pattern[0]));
}

TEST(AbilityKlotanSkillTest, AlignedRowsPackTheirBlocksAgainstTheRightWall) {
    KlotanSkillFixture f;
    const app::rfl::BaseSkillData align = KlotanSkillRow(16, 1);
    f.match.LoadRows(0, {"1.2.......", "3........."});
    EXPECT_TRUE(Ability::CanSkillTakeEffect(f.Side(), align));
    EXPECT_EQ(f.match.Row(0, 0), "1.2.......") << "the test leaves the rows as they were";
    EXPECT_TRUE(f.Use(align));
    EXPECT_EQ(f.match.Row(0, 0), "........12");
    EXPECT_EQ(f.match.Row(0, 1), "3.........") << "only the skill's rows move";
    EXPECT_FALSE(Ability::CanSkillTakeEffect(f.Side(), align)) << "already aligned";
}

TEST(AbilityKlotanSkillTest, PieceChangeWalksTheCycleOnTheFallingPieceUntilItsLimit) {
    KlotanSkillFixture f;
    f.match.RunUntilControl(0);
    ASSERT_NE(f.Field().GetCurrentPiece(), nullptr);
    const app::rfl::BaseSkillData change = KlotanSkillRow(19, 0);
    ASSERT_TRUE(Ability::CanSkillTakeEffect(f.Side(), change));
    EXPECT_TRUE(f.Use(change));
    EXPECT_EQ(f.Field().GetCurrentPiece()->GetType(), 6);
    EXPECT_TRUE(f.Use(change));
    EXPECT_EQ(f.Field().GetCurrentPiece()->GetType(), 4);
    f.manager->MutableStatus(0).pieceCycleCount = 140;
    EXPECT_FALSE(Ability::CanSkillTakeEffect(f.Side(), change));
}

TEST(AbilityKlotanSkillTest, LastPieceSkillTakesThePlacedPieceOffTheStack) {
    KlotanSkillFixture f;
    f.match.RunUntilControl(0);
    const app::rfl::BaseSkillData last = KlotanSkillRow(20, 0);
    EXPECT_FALSE(Ability::CanSkillTakeEffect(f.Side(), last));
    f.match.LoadRows(0, {"1........."});
    f.match.Place(0, [](KlotanFieldClassic& field) {
        field.SpawnPiece({Klotan::kPieceO, -1}, true);
        field.GetCurrentPiece()->SetPosition(8, 0);
        field.LockInPlace();
    });
    ASSERT_TRUE(Ability::CanSkillTakeEffect(f.Side(), last));
    EXPECT_TRUE(f.Use(last));
    EXPECT_EQ(f.match.Row(0, 0), "1.........") << "the square is gone, the older block stays";
    EXPECT_EQ(f.match.Row(0, 1), "..........");
    EXPECT_FALSE(Ability::CanSkillTakeEffect(f.Side(), last));
}

TEST(AbilityKlotanSkillTest, GarbageReductionOffsetsTheLinesOfItsLevel) {
    struct Case {
        int32_t value1;
        uint32_t linesOffset;
    };
    for (const Case c : {Case{10, 3}, Case{2, 0}}) {
        KlotanSkillFixture f;
        f.match[0].gauge->AddDirect(1, 5);
        f.match[0].gauge->SetSourceOtherUnit(1, true);
        const uint32_t before = f.match[0].player->GetOjamaTotal();
        ASSERT_GT(before, 0u);
        EXPECT_TRUE(f.Use(KlotanSkillRow(21, c.value1)));
        EXPECT_EQ(before - f.match[0].player->GetOjamaTotal(), c.linesOffset) << "value " << c.value1;
    }
}

}  // namespace
