#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/game_mode/active_field.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo/game_mode/klogumo_game_mode.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"
#include "src/game/klogumo/player/chara_tables.h"
#include "src/game/klogumo/player/klogumo_player_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::GameMode::Kind;

struct ModeCase {
    Kind kind;
    uint32_t columns;
    int32_t firstLosing;
    int32_t lastLosing;
    uint32_t entryColumn;
};

class MixedModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(MixedModeTest, PlayersComeWithTheirModesFieldAndParts) {
    const ModeCase& c = GetParam();
    GumoTest::Match match(1);
    auto* mode = new KloGumo::GameMode::Base(match[0].player, c.kind);
    EXPECT_EQ(KloGumo::GameMode::Base::GetCurrent(), mode);
    KloGumo::Player::KloGumoPlayerBase* player = mode->CreatePlayer(match[0].player, 1, 0);
    ASSERT_NE(player, nullptr);
    auto* field = dynamic_cast<KloGumo::Field::KloGumoFieldBase*>(player->GetField());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetColumnCount(), c.columns);
    EXPECT_NE(dynamic_cast<KloGumo::GameMode::ActiveField*>(field), nullptr);
    EXPECT_EQ(field->GetSpawnColumn(), c.entryColumn);
    EXPECT_NE(dynamic_cast<KloGumo::Next::Normal*>(player->GetNext()), nullptr);
    EXPECT_NE(player->GetOjamaGauge(0), nullptr);
    EXPECT_NE(player->GetScore(), nullptr);
    EXPECT_NE(player->GetChainSimulate(), nullptr);
    EXPECT_EQ(field->GetMaxPerDrop(), 40u);  // the mixed layout's own; the record's setting is the kind
    for (int32_t column = 0; column < static_cast<int32_t>(c.columns); ++column) {
        const bool marked = c.firstLosing < 0 ? column == 3 : column >= c.firstLosing && column <= c.lastLosing;
        EXPECT_EQ(field->IsDeathColumn(column), marked) << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MixedModeTest,
                         ::testing::Values(ModeCase{Kind::kActive, 8, -1, -1, 3}, ModeCase{Kind::kActive2, 10, 3, 6, 4},
                                           ModeCase{Kind::kSmall, 12, 4, 7, 5}));

TEST(MixedModeRingTest, CharactersDealTheirOwnRingOnlyUnderTheRuleFlag) {
    GumoTest::Match match(1);
    KloGumo::GameMode::Base mode(nullptr, Kind::kActive);
    Gumo::RuleBlock rules = match.manager.rules;
    rules.flags &= ~Gumo::kRuleCharacterTables;
    match[0].player->SetRuleBlock(rules);
    EXPECT_EQ(mode.GetCharaParams(*match[0].player), KloGumo::GetDefaultRuleRecord());
    rules.flags |= Gumo::kRuleCharacterTables;
    match[0].player->SetRuleBlock(rules);
    EXPECT_EQ(mode.GetCharaParams(*match[0].player), KloGumo::GetCharaRuleRecord(match[0].player->GetCharacter()));
}

// The rule records' per-drop garbage setting (6 by default) names the kind a garbage drop is
// made of, as on the blob fields; a turn still takes as much due garbage as the mixed layout
// allows, so that a player who is sent garbage is buried by it.
struct DropSettingCase {
    Kind kind;
    uint32_t setting;
    uint32_t droppedKind;
};

class MixedGarbageDropTest : public ::testing::TestWithParam<DropSettingCase> {
protected:
    void TearDown() override { KloGumo::ResetActiveRuleSettings(); }
};

TEST_P(MixedGarbageDropTest, ATurnTakesUpToFortyDueUnitsOfTheKindTheRecordNames) {
    const DropSettingCase& c = GetParam();
    constexpr uint32_t kSent = 50;
    constexpr uint32_t kMaxPerDrop = 40;
    KloGumo::ResetActiveRuleSettings();
    KloGumo::GetActiveRuleSettings()->ojamaDropLimit = c.setting;
    KloGumo::GetSmallRuleSettings()->ojamaDropLimit = c.setting;
    GumoTest::Match match(2);  // the sender has a seat
    KloGumo::GameMode::Base mode(match[0].player, c.kind);
    KloGumo::Player::KloGumoPlayerBase* player = mode.CreatePlayer(match[0].player, 0, 0);
    ASSERT_NE(player, nullptr);
    auto* field = dynamic_cast<KloGumo::Field::KloGumoFieldBase*>(player->GetField());
    ASSERT_NE(field, nullptr);
    player->GetOjamaGauge(0)->AddDirect(1, kSent);
    field->SetPhase(8);
    field->PhaseOjamaCheck();
    EXPECT_EQ(field->GetSenderCounts()[1], kMaxPerDrop);
    EXPECT_EQ(player->GetOjamaGauge(0)->GetTotalDue(), kSent - kMaxPerDrop);
    EXPECT_EQ(field->GetOjamaKind(), c.droppedKind);
}

INSTANTIATE_TEST_SUITE_P(Table, MixedGarbageDropTest,
                         ::testing::Values(DropSettingCase{Kind::kActive, 6, Gumo::kKindOjama},
                                           DropSettingCase{Kind::kActive2, 6, Gumo::kKindOjama},
                                           DropSettingCase{Kind::kSmall, 6, Gumo::kKindOjama},
                                           DropSettingCase{Kind::kActive2, 7, Gumo::kKindHardOjama},
                                           DropSettingCase{Kind::kActive2, 3, Gumo::kKindOjama},
                                           DropSettingCase{Kind::kSmall, 0xFFFFFFFFu, Gumo::kKindOjama}));

}  // namespace
