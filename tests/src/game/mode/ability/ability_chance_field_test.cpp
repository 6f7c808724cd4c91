#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/mode/ability/ability_chance_field.h"
#include "src/game/mode/ability/ability_chance_swap.h"
#include "src/game/mode/tutorial.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/system/task_manager.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/src/game/klotan/support/klotan_match.h"
#include "tests/src/game/mode/support/tutorial_script_recorder.h"

namespace {

using Ability::GameMode::AbilityChanceField;
using Gumo::Field::RushField;
using KlotanChanceField = AbilityChanceField<Klotan::GameMode::RushField>;

// Counts the skill manager's per-frame work the field asks for.
class ChanceFieldTestHost : public Ability::GameMode::AbilityFieldHost {
public:
    uint32_t updates = 0;
    bool IsAlive(uint8_t) const override { return true; }
    int32_t GetHp(uint8_t) const override { return 1000; }
    float GetDeathPenaltyRate(uint8_t, uint32_t, bool) const override { return 0.25f; }
    void ApplyDamageRatio(uint8_t, float) override {}
    void TrackHpDeficit() override {}
    bool IsBossBattleDecided() const override { return false; }
    uint32_t GetAllClearBonus(uint8_t) const override { return 0; }
    void Update(uint8_t, uint32_t) override { ++updates; }
    void PlayTopOutSound(uint8_t) override {}
    void FinishChanceFieldDisplay(uint8_t player) override { displaysFinished.push_back(player); }
    std::vector<uint8_t> displaysFinished;
};

// A pattern file holding one pattern of the given width and height under one key; codes row
// by row from the top, 0 empty.
std::vector<uint8_t> MakeChancePatternFile(uint8_t key, uint8_t width, uint8_t height, const std::vector<uint8_t>& codes) {
    const uint8_t size = static_cast<uint8_t>(2 + (width * height + 1) / 2);
    std::vector<uint8_t> file = {key, key, width, height, 8, 0, 0, 0, 1, size, 0, 0};
    std::vector<uint8_t> pattern(size, 0);
    for (size_t i = 0; i < codes.size(); ++i) {
        pattern[2 + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? codes[i] << 4 : codes[i]);
    }
    file.insert(file.end(), pattern.begin(), pattern.end());
    return file;
}

std::map<std::string, std::vector<uint8_t>>& ChancePatternFileTable() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

bool LoadChancePatternFile(const char* name, std::vector<uint8_t>* out) {
    const auto it = ChancePatternFileTable().find(name);
    if (it == ChancePatternFileTable().end()) return false;
    *out = it->second;
    return true;
}

// The match's chain-seed patterns: one known pattern file for every colour count.
struct ChancePatternFiles {
    explicit ChancePatternFiles(const std::vector<uint8_t>& file) {
        Gumo::ChainSeed::Manager::SetFileLoader(&LoadChancePatternFile);
        for (int32_t colours = 0; colours < Gumo::ChainSeed::Manager::kFilesPerSet; ++colours) {
            ChancePatternFileTable()[Gumo::ChainSeed::Manager::GetFileName(0, colours)] = file;
        }
        manager = std::make_unique<Gumo::ChainSeed::Manager>(nullptr, 0);
    }
    ~ChancePatternFiles() {
        manager.reset();
        Gumo::ChainSeed::Manager::SetFileLoader(nullptr);
        ChancePatternFileTable().clear();
    }
    ChancePatternFiles(const ChancePatternFiles&) = delete;
    ChancePatternFiles& operator=(const ChancePatternFiles&) = delete;
    std::unique_ptr<Gumo::ChainSeed::Manager> manager;
};

// The player's blob chain seed over those patterns.
struct ChancePatternSeed {
    ChancePatternSeed(Gumo::Player::GumoPlayerBase* player, const std::vector<uint8_t>& file) : files(file) {
        seed = std::make_unique<Gumo::ChainSeed::GumoChainSeedBase>(player, files.manager.get());
        player->SetChainSeed(seed.get());
    }
    ChancePatternFiles files;
    std::unique_ptr<Gumo::ChainSeed::GumoChainSeedBase> seed;
};

// The kinds standing in the field's bottom rows, top row first ('.' empty, else the kind's
// digit), for settled objects only.
std::vector<std::string> SettledRows(const Gumo::Field::GumoFieldBase& field, int32_t rows) {
    std::vector<std::string> lines;
    const auto bottom = static_cast<int32_t>(field.GetRowCount()) - 2;
    for (int32_t row = bottom - rows + 1; row <= bottom; ++row) {
        std::string line;
        for (int32_t column = 1; column + 1 < static_cast<int32_t>(field.GetColumnCount()); ++column) {
            const Gumo::Field::Cell* cell = field.GetCell(column, row);
            const bool settled = cell && cell->object && cell->object->IsSettled();
            line += settled ? static_cast<char>('0' + cell->kind) : '.';
        }
        lines.push_back(line);
    }
    return lines;
}

struct ChanceFieldFixture {
    GumoTest::Match match{1, 6, 12, GumoTest::Match::FieldKind::kRush, 6};
    AbilityChanceField<RushField>* field = nullptr;

    ChanceFieldFixture() {
        field = new AbilityChanceField<RushField>(match[0].player, 6, 12, {}, false);
        match[0].player->SetField(field);
        field->Start();
    }
};

TEST(AbilityChanceFieldTest, PatternsFollowTheChainsAndTopOutsNeverLose) {
    ChanceFieldFixture f;
    EXPECT_EQ(f.field->GetSeedLength(), 3);
    f.field->SetChainCount(4);
    f.field->OnChainEnd();
    f.field->PhaseAllClearCheck();
    EXPECT_EQ(f.field->GetSeedLength(), 5) << "a 4-chain beats a 3-pattern";
    EXPECT_EQ(f.field->GetPendingSeed(), 5);
    ASSERT_FALSE(f.match.mode.delayedVoices.empty());
    EXPECT_EQ(f.match.mode.delayedVoices.back().first, 18u) << "the success voice";
    EXPECT_EQ(f.match.mode.delayedVoices.back().second, 20u);

    f.field->Lose();
    EXPECT_EQ(f.field->GetSeedLength(), 4) << "a top-out shortens the pattern by one";
    EXPECT_EQ(f.field->GetCounts().loseCount, 2);
    EXPECT_NE(f.field->GetState(), Gumo::Field::kStateLostWaiting);
    for (int i = 0; i < 1000; ++i) f.field->Lose();
    EXPECT_EQ(f.field->GetCounts().loseCount, Ability::GameMode::kChanceLoseCountMax);
    EXPECT_EQ(f.field->GetSeedLength(), 3) << "never below the minimum";

    f.field->DropChainSeed();
    EXPECT_EQ(f.field->GetPendingSeed(), 0);
}

TEST(AbilityChanceFieldTest, RushGaugeRunsDownFromTheTableTime) {
    ChanceFieldFixture f;
    f.field->SetupRushTime(1, 2);
    EXPECT_EQ(f.field->GetRushTime(), 2000u);
    EXPECT_FLOAT_EQ(f.field->GetRushGaugeRatio(), 1.0f);
    f.field->SetRushTime(500);
    EXPECT_FLOAT_EQ(f.field->GetRushGaugeRatio(), 0.25f);
}

// Steps the match until the test holds or the limit passes; answers the ticks it took.
template <class Done>
uint32_t TickChanceMatchUntil(GumoTest::Match& match, Done done, uint32_t limit = 600) {
    uint32_t ticks = 0;
    while (!done() && ticks < limit) {
        match.Tick();
        ++ticks;
    }
    return ticks;
}

TEST(AbilityChanceFieldTest, TheRushOpensOnAnEmptySideAndDropsItsFirstPatternFromAbove) {
    ChanceFieldFixture f;
    mode_test::TutorialScriptRecorder script;
    // A 3-long pattern, relative colours: 1 and 2 stacked on the left, 3 beside them.
    ChancePatternSeed seed(f.match[0].player, MakeChancePatternFile(3, 6, 2, {1, 0, 0, 0, 0, 0,  //
                                                                                2, 3, 0, 0, 0, 0}));
    f.match.LoadRows(0, {"OOOOOO", "RGBYRG"});
    Ability::GameMode::CopyBlobFieldContents(*f.match[0].field, *f.field);
    ASSERT_EQ(f.field->GetBlobCount(), 12u) << "the player's own field shows before the turn";
    ASSERT_EQ(f.field->GetPhase(), f.field->kPhaseRushOpen);

    TickChanceMatchUntil(f.match, [&] { return f.field->GetPhase() != f.field->kPhaseRushOpen; });
    ASSERT_NE(f.field->GetPhase(), f.field->kPhaseRushOpen) << "the rush opened";
    EXPECT_TRUE(f.field->IsRushActive());
    EXPECT_FLOAT_EQ(f.field->GetSpeed(), 1.4f) << "the pattern falls at 140 percent";
    EXPECT_EQ(f.field->GetPendingSeed(), 0) << "the first pattern went to the chain seed";
    EXPECT_EQ(seed.seed->GetDropCount(), 1u);
    ASSERT_FALSE(f.match.manager.stages.empty());
    EXPECT_EQ(f.match.manager.stages.front(), 5u) << "the player's stage is the rush";
    EXPECT_EQ(script.runs, (std::vector<std::pair<uint32_t, uint8_t>>{{7, 0}})) << "the drop stage reported once";

    // Play resumes once the pattern has landed: the next piece comes under control.
    TickChanceMatchUntil(f.match, [&] { return f.field->CanAct() && !f.field->ShouldRunPhases(); });
    ASSERT_TRUE(f.field->CanAct()) << "play resumed";
    const std::vector<std::string> rows = SettledRows(*f.field, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "......") << "nothing of the player's own field is left";
    // The colours turn round by one random step, the shape stays where the pattern puts it.
    const char a = rows[1][0];
    const char b = rows[2][0];
    const char c = rows[2][1];
    EXPECT_NE(a, '.');
    EXPECT_NE(b, '.');
    EXPECT_NE(c, '.');
    EXPECT_TRUE(a != b && b != c && a != c) << rows[1] << " / " << rows[2];
    EXPECT_EQ(rows[1].substr(1), ".....");
    EXPECT_EQ(rows[2].substr(2), "....");
    EXPECT_EQ(f.field->GetBlobCount(), 3u);
}

TEST(AbilityChanceFieldTest, AnEndingFieldTurnsBackAndWaitsInItsEndedPhase) {
    ChanceFieldFixture f;
    mode_test::TutorialScriptRecorder script;
    ChanceFieldTestHost host;
    f.field->SetHost(&host);
    f.field->SetSeed(9);
    f.field->SetExtraChain(true);
    f.field->SetEndFlag(true);
    // Without a chain seed the opened rush plays on at once, and its first turn end closes it.
    const uint32_t ticks = TickChanceMatchUntil(f.match, [&] { return f.field->HasEnded(); });
    ASSERT_TRUE(f.field->HasEnded()) << ticks;
    EXPECT_GE(ticks, 90u) << "the close waits for the field's restart";
    EXPECT_FALSE(f.field->IsRushActive());
    EXPECT_FLOAT_EQ(f.field->GetSpeed(), 1.0f) << "the fall is back to normal";
    EXPECT_EQ(f.field->GetCounts().restartCount, 1);
    EXPECT_EQ(f.field->GetSeedLength(), 3) << "the rush would start over with the shortest pattern";
    EXPECT_EQ(f.field->GetPendingSeed(), 0);
    EXPECT_EQ(host.displaysFinished, std::vector<uint8_t>{0}) << "the own field is asked back once, at the turn";
    EXPECT_EQ(script.Phases(), (std::vector<uint32_t>{7, 11}));

    f.match.Ticks(120);
    EXPECT_TRUE(f.field->HasEnded()) << "the ended field stands still until it is swapped out";
    EXPECT_FALSE(f.field->CanAct());
    EXPECT_EQ(f.field->GetCounts().restartCount, 1) << "one restart per end";
    EXPECT_EQ(host.displaysFinished.size(), 1u);
}

TEST(AbilityChanceFieldTest, AChainInTheRushReportsToTheLessonScriptAsARushChain) {
    ChanceFieldFixture f;
    mode_test::TutorialScriptRecorder script;
    f.field->SetPhase(0);  // in play, past the rush open
    GumoTest::Match::LoadRows(*f.field, {"RRRR..", "GGG..."});
    TickChanceMatchUntil(f.match, [&] { return script.runs.size() >= 2; });
    EXPECT_EQ(script.Phases(), (std::vector<uint32_t>{9, 10}));
    for (const uint32_t event : f.match.manager.tutorialEvents) {
        EXPECT_TRUE(event != 5 && event != 6) << "reported once, through the tutorial bridge";
    }
}

TEST(AbilityChanceFieldTest, AFieldWonBeforeItsRushOpenedPlaysOnAsAnOrdinaryOne) {
    ChanceFieldFixture f;
    f.field->Win();
    EXPECT_EQ(f.field->GetPhase(), 10u);
    EXPECT_EQ(f.field->GetState(), Gumo::Field::kStateWon);
}

TEST(AbilityChanceFieldTest, TheNormalFieldsContentsComeOverCellByCell) {
    GumoTest::Match match{1, 6, 12, GumoTest::Match::FieldKind::kRush, 6};
    match.LoadRows(0, {"RGBYOO", "R.B..O", "..P..."});
    Gumo::Field::GumoFieldBase& normal = *match[0].field;
    auto* chance = new AbilityChanceField<RushField>(match[0].player, 6, 12, {}, false);
    chance->Start();
    Ability::GameMode::CopyBlobFieldContents(normal, *chance);
    uint32_t copied = 0;
    for (int32_t row = 0; row + 1 < static_cast<int32_t>(normal.GetRowCount()); ++row) {
        for (int32_t column = 1; column + 1 < static_cast<int32_t>(normal.GetColumnCount()); ++column) {
            const Gumo::Field::Cell* from = normal.GetCell(column, row);
            const Gumo::Field::Cell* to = chance->GetCell(column, row);
            ASSERT_NE(to, nullptr);
            EXPECT_EQ(to->object != nullptr, from->object != nullptr) << column << "," << row;
            if (from->object == nullptr) continue;
            EXPECT_EQ(to->kind, from->kind) << column << "," << row;
            ++copied;
        }
    }
    EXPECT_EQ(copied, 10u);
    EXPECT_EQ(chance->GetBlobCount(), copied) << "the chance field took stock of what it got";
    TaskBase::Kill(chance);
}

// The multicoloured block skin is loaded while it lives.
struct ChanceMulticolourSkin {
    ChanceMulticolourSkin() { Klotan::SetBlockSkin(Klotan::kMulticolourBlockSkin); }
    ~ChanceMulticolourSkin() { Klotan::SetBlockSkin(-1); }
    ChanceMulticolourSkin(const ChanceMulticolourSkin&) = delete;
    ChanceMulticolourSkin& operator=(const ChanceMulticolourSkin&) = delete;
};

TEST(AbilityChanceFieldTest, UnderTheMulticolouredSkinTheCopiedBlocksTakeItsColours) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 6;
    KlotanTest::Match match(options);
    // Every piece kind, so that a copy that kept them would show colours the skin never draws.
    match.LoadRows(0, {"0123456.X6", "3333344446", "X........."});
    auto* chance = new KlotanChanceField(match[0].player, 10, 40, {}, true);
    chance->Start();
    {
        const ChanceMulticolourSkin skin;
        Ability::GameMode::CopyKlotanFieldContents(*match[0].field, *chance);
    }
    const Klotan::KlotanPlayfield& copied = *chance->GetPlayfield();
    const char* shape[2] = {"xxxxxxx..x", "xxxxxxxxxx"};
    std::set<int32_t> colours;
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 10; ++column) {
            const int32_t value = copied.GetCell(column, row);
            if (shape[row][column] == '.') {
                EXPECT_EQ(value, -1) << column << "," << row << ": garbage and gaps stay empty";
                continue;
            }
            EXPECT_TRUE(value == 0 || value == 1 || value == 2 || value == 5) << column << "," << row << ": " << value;
            colours.insert(value);
        }
    }
    EXPECT_GT(colours.size(), 1u) << "the colours are drawn block by block";
    for (int32_t column = 0; column < 10; ++column) EXPECT_EQ(copied.GetCell(column, 2), -1) << "the garbage row closed up";
    TaskBase::Kill(chance);
}

TEST(AbilityChanceFieldTest, TurningBackShowsTheOwnFieldAgainInPlaceOfWhatTheRushLeft) {
    GumoTest::Match match{2, 6, 12, GumoTest::Match::FieldKind::kRush, 6};
    match.LoadRows(0, {"RGB...", "O....."});
    match.LoadRows(1, {"YYYYYY", "PPPPPP", "GGGGGG"});
    auto* chance = new AbilityChanceField<RushField>(match[0].player, 6, 12, {}, false);
    chance->Start();
    // What the rush left: another field's stack, higher and wider than the own one.
    Ability::GameMode::CopyBlobFieldContents(*match[1].field, *chance);
    Ability::GameMode::CopyFieldContentsAgain(*match[0].field, *chance);
    EXPECT_EQ(SettledRows(*chance, 3), SettledRows(*match[0].field, 3));
    EXPECT_EQ(chance->GetBlobCount(), 4u) << "nothing of the rush is left";
    TaskBase::Kill(chance);
}

TEST(AbilityChanceFieldTest, TurningBackShowsTheOwnFourBlockStackAgain) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 6;
    KlotanTest::Match match(options);
    match.LoadRows(0, {"0123456.56", "1.X....4.."});
    auto* chance = new KlotanChanceField(match[0].player, 10, 40, {}, true);
    chance->Start();
    const int32_t rushRow[10] = {3, 3, 3, 3, 3, 3, 3, 3, 3, -1};
    for (int i = 0; i < 5; ++i) chance->GetPlayfield()->PushRow(rushRow);
    Ability::GameMode::CopyFieldContentsAgain(*match[0].field, *chance);
    const Klotan::KlotanPlayfield& shown = *chance->GetPlayfield();
    const int32_t expected[3][10] = {{0, 1, 2, 3, 4, 5, 6, -1, 5, 6},
                                     {1, -1, -1, -1, -1, -1, -1, 4, -1, -1},
                                     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 10; ++column) {
            EXPECT_EQ(shown.GetCell(column, row), expected[row][column]) << column << "," << row;
        }
    }
    TaskBase::Kill(chance);
}

TEST(AbilityChanceFieldTest, TheSkillManagerKeepsWorkingWhileThePlayerIsOnTheChanceField) {
    ChanceFieldFixture f;
    ChanceFieldTestHost host;
    f.field->SetHost(&host);
    for (int i = 0; i < 5; ++i) f.field->Step();
    EXPECT_EQ(host.updates, 5u);
}

TEST(AbilityChanceFieldTest, TheFourBlockRushOpensOnAnEmptySideAndRaisesItsFirstPattern) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 6;
    KlotanTest::Match match(options);
    // The four-block seed raises its own patterns; the match's pattern files only arm it.
    const ChancePatternFiles files(MakeChancePatternFile(3, 6, 1, {1, 1, 1, 0, 0, 0}));
    auto* seed = new Klotan::ChainSeed::Base(match[0].player);
    match[0].player->SetChainSeed(seed);
    match.LoadRows(0, {"0123456.56", "1.2....4.."});
    auto* chance = new KlotanChanceField(match[0].player, 10, 40, {}, true);
    match[0].player->SetField(chance);
    chance->Start();
    Ability::GameMode::CopyKlotanFieldContents(*match[0].field, *chance);
    ASSERT_EQ(chance->GetPlayfield()->GetCell(0, 0), 0) << "the player's own stack shows before the turn";

    for (int i = 0; i < 200 && chance->GetPhase() == chance->kPhaseRushOpen; ++i) match.Tick();
    ASSERT_NE(chance->GetPhase(), chance->kPhaseRushOpen) << "the rush opened";
    EXPECT_FLOAT_EQ(chance->GetSpeed(), 1.4f);
    EXPECT_EQ(chance->GetPendingSeed(), 0);
    for (int i = 0; i < 400 && !(chance->CanAct() && !chance->ShouldRunPhases()); ++i) match.Tick();
    ASSERT_TRUE(chance->CanAct()) << "play resumed once the pattern was up";

    // The level's rise pattern stands in the playfield, its last row lowest, and nothing else.
    const uint8_t* pattern = seed->GetRisePattern(chance->GetRushLevel());
    ASSERT_NE(pattern, nullptr);
    const Klotan::KlotanPlayfield& playfield = *chance->GetPlayfield();
    constexpr int32_t kRows = Klotan::ChainSeed::Base::kPatternRows;
    constexpr int32_t kColumns = Klotan::ChainSeed::Base::kPatternColumns;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const uint8_t code = pattern[(kRows - 1 - row) * kColumns + column];
            const int32_t expected = code == 0 ? -1 : code - 1;
            EXPECT_EQ(playfield.GetCell(column, row), expected) << column << "," << row;
        }
    }
}

TEST(AbilityChanceFieldTest, TheFourBlockStackComesOverRowByRowWithoutGarbage) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 6;
    KlotanTest::Match match(options);
    // Bottom up: a piece row, garbage only, nothing, then a row of pieces beside garbage.
    match.LoadRows(0, {"0123456.56", "XXXXXXXXX.", "..........", "1.X....4.."});
    auto* chance = new KlotanChanceField(match[0].player, 10, 40, {}, true);
    chance->Start();
    Ability::GameMode::CopyKlotanFieldContents(*match[0].field, *chance);
    const Klotan::KlotanPlayfield& copied = *chance->GetPlayfield();
    const int32_t expected[2][10] = {{0, 1, 2, 3, 4, 5, 6, -1, 5, 6}, {1, -1, -1, -1, -1, -1, -1, 4, -1, -1}};
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 10; ++column) {
            EXPECT_EQ(copied.GetCell(column, row), expected[row][column]) << column << "," << row;
        }
    }
    for (int32_t column = 0; column < 10; ++column) EXPECT_EQ(copied.GetCell(column, 2), -1) << "nothing above";
    TaskBase::Kill(chance);
}

}  // namespace
