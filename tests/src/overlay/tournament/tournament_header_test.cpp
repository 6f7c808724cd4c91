#include "src/overlay/tournament/tournament_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/system/random.h"

namespace {

using app::ui::BracketMatch;
using app::ui::TournamentBracket;
using app::ui::TournamentHeader;
using app::ui::TournamentSideStrength;
using Block = GameState::GameSetting8P;

// The eight-player block as the set-up menus leave it: counts, third-place option and each
// entrant's setup with a name, a character and a handicap.
std::unique_ptr<Block> MenuBlock(uint8_t entrants, uint8_t coms, bool thirdPlace) {
    auto block = std::make_unique<Block>();
    std::memset(block.get(), 0, sizeof(Block));
    block->playerCount = entrants;
    block->computerCount = coms;
    block->tournamentBytes[1] = thirdPlace ? 1 : 0;  // byte 13
    for (uint8_t i = 0; i < 8; ++i) {
        GameState::PlayerSetup& setup = block->setups[i];
        setup.name[0] = static_cast<char16_t>(u'A' + i);
        setup.characterId = static_cast<uint8_t>(2 * i + 1);
        setup.control = static_cast<uint16_t>(i % 5);
        setup.klotLevel = static_cast<uint16_t>(0x0123 | (i == 3 ? app::ui::kTournamentVariantBit : 0));
        setup.teamVoice = static_cast<uint8_t>(0x80 | (10 + i));
    }
    return block;
}

TournamentBracket FreshFromBlock(const Block& block) {
    TournamentBracket bracket;
    app::ui::BeginTournamentFromBlock(block, &bracket);
    while (bracket.placedCount < bracket.entrantCount) bracket.PlaceEntrant();
    bracket.ResolveLeaves();
    return bracket;
}

TEST(TournamentHeaderTest, AFreshTournamentReadsTheMenusCountsAndLooks) {
    const auto block = MenuBlock(6, 2, true);
    TournamentBracket bracket;
    app::ui::BeginTournamentFromBlock(*block, &bracket);
    EXPECT_EQ(bracket.entrantCount, 6);
    EXPECT_EQ(bracket.comCount, 2);
    EXPECT_EQ(bracket.thirdPlaceEnabled, 1);
    EXPECT_EQ(bracket.entrants[2].character, 5);
    EXPECT_EQ(bracket.entrants[3].variant, 1);
    EXPECT_EQ(bracket.entrants[3].style, 0);
    EXPECT_EQ(bracket.entrants[4].comNumber, 1);
}

TEST(TournamentHeaderTest, SavedBracketComesBackWithResultsPositionAndThirdPlace) {
    auto block = MenuBlock(8, 8, true);
    TournamentBracket bracket = FreshFromBlock(*block);
    bracket.entrants[5].style = 1;
    // Round 1 played with alternating winners, round 2 too: the third-place match is next.
    for (uint8_t guard = 0; guard < 6; ++guard) {
        BracketMatch* m = bracket.CurrentMatch();
        ASSERT_NE(m, nullptr);
        m->winnerSide = m->index % 2;
        m->shown[m->winnerSide] = static_cast<uint8_t>(1 + m->round);
        bracket.AdvanceToNextMatch();
    }
    ASSERT_EQ(bracket.thirdPlaceActive, 1);
    bracket.sideSlots[0] = bracket.thirdPlace.children[0];
    bracket.sideSlots[1] = bracket.thirdPlace.children[1];
    app::ui::SaveTournamentBlock(bracket, block.get());

    const TournamentHeader header = app::ui::ReadTournamentHeader(*block);
    EXPECT_EQ(header.currentRound, 3);
    EXPECT_EQ(header.currentIndex, 0);
    EXPECT_EQ(header.remainingMatches, 1);
    EXPECT_EQ(header.results[5].winnerSide, 1);   // match 2.1
    EXPECT_EQ(header.results[4].shown[0], 3);     // match 2.0
    EXPECT_EQ(block->resultBytes[0], bracket.slots[bracket.thirdPlace.children[0]].entrant);
    EXPECT_EQ(block->setups[5].klotLevel & 0x3FFF, 0x0123) << "the other bits of the word stay";
    EXPECT_NE(block->setups[5].klotLevel & app::ui::kTournamentStyleBit, 0);

    TournamentBracket restored;
    ASSERT_TRUE(app::ui::RestoreTournamentBlock(*block, &restored));
    for (uint8_t round = 1; round <= 3; ++round) {
        for (uint8_t index = 0; index < 4; ++index) {
            const BracketMatch* a = bracket.FindRecord(round, index);
            const BracketMatch* b = restored.FindRecord(round, index);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a == nullptr) continue;
            EXPECT_EQ(a->winnerSide, b->winnerSide) << int(round) << "." << int(index);
            EXPECT_EQ(a->shown[0], b->shown[0]);
            EXPECT_EQ(a->shown[1], b->shown[1]);
        }
    }
    EXPECT_EQ(restored.thirdPlaceActive, 1);
    EXPECT_EQ(restored.thirdPlace.children[0], bracket.thirdPlace.children[0]);
    EXPECT_EQ(restored.thirdPlace.children[1], bracket.thirdPlace.children[1]);
    EXPECT_EQ(restored.sideSlots[0], bracket.sideSlots[0]);
    EXPECT_EQ(restored.sideSlots[1], bracket.sideSlots[1]);
    EXPECT_EQ(restored.entrants[5].style, 1);
    for (uint8_t slot = 0; slot < 8; ++slot) EXPECT_EQ(restored.slots[slot].entrant, bracket.slots[slot].entrant);
}

TEST(TournamentHeaderTest, AHeaderThatIsNoTournamentIsRefusedAndChangesNothing) {
    const struct {
        const char* what;
        void (*damage)(Block*);
    } cases[] = {
        {"one entrant", [](Block* b) { b->playerCount = 1; }},
        {"nine entrants", [](Block* b) { b->playerCount = 9; }},
        {"more computers than entrants", [](Block* b) { b->computerCount = 5; }},
        {"an entrant in two slots", [](Block* b) { b->playerBytes[3] = b->playerBytes[0]; }},
        {"an entrant beyond the count", [](Block* b) { b->playerBytes[1] = 6; }},
        {"round 0", [](Block* b) { b->byte8 = 0; }},
        {"round 4", [](Block* b) { b->byte8 = 4; }},
        {"index 4", [](Block* b) { b->byte9 = 4; }},
        {"a match that does not exist", [](Block* b) { b->byte8 = 3, b->byte9 = 1; }},
        {"a third-place slot outside", [](Block* b) { b->bytes16[0] = 8; }},
    };
    for (const auto& c : cases) {
        auto block = MenuBlock(4, 1, false);
        TournamentBracket bracket = FreshFromBlock(*block);
        app::ui::SaveTournamentBlock(bracket, block.get());
        c.damage(block.get());
        TournamentBracket target;
        target.Begin(3, 0, false);
        EXPECT_FALSE(app::ui::RestoreTournamentBlock(*block, &target)) << c.what;
        EXPECT_EQ(target.entrantCount, 3) << c.what;
    }
}

TEST(TournamentHeaderTest, MatchSetupCarriesTheEntrantIntoTheMatch) {
    auto block = MenuBlock(5, 2, false);
    TournamentBracket bracket = FreshFromBlock(*block);
    bracket.sideSlots[0] = 1;
    bracket.sideSlots[1] = 4;
    bracket.sideController[0] = 2;
    bracket.sideController[1] = 1;
    GameState::PlayerSetup current{};
    current.control = app::ui::kTournamentWinnerBit | 0x0200;  // a winner flag from the last match
    current.gamesWon = 3;
    current.teamVoice = 0x80;
    const GameState::PlayerSetup side1 = app::ui::MakeTournamentMatchSetup(bracket, *block, current, 1);
    const uint8_t entrant = bracket.slots[4].entrant;
    EXPECT_EQ(side1.name[0], u'A' + entrant);
    EXPECT_EQ(side1.characterId, 2 * entrant + 1);
    EXPECT_EQ(side1.control & app::ui::kTournamentHandicapMask, entrant % 5);
    EXPECT_EQ((side1.control >> app::ui::kTournamentComShift) & app::ui::kTournamentComMask,
              bracket.entrants[entrant].comNumber);
    EXPECT_EQ(side1.control & app::ui::kTournamentWinnerBit, 0);
    EXPECT_EQ(side1.control & 0x0200, 0x0200);
    EXPECT_EQ(side1.teamVoice, 0x80 | (10 + entrant));
    EXPECT_EQ(side1.padIndex, 1);
    EXPECT_EQ(side1.gamesWon, 0);
}

// Plays a whole tournament of eight computers the way the scenes hand it over: before every
// match the state goes into the block and a new bracket is rebuilt from it; the match writes
// its result into the two setups, or leaves the match unfinished for the bracket to decide.
TEST(TournamentHeaderTest, EightComputersPlayFromTheBracketToAChampionAcrossTheHandOvers) {
    SetGlobalRandomState(31337);
    auto block = MenuBlock(8, 8, true);
    TournamentBracket bracket = FreshFromBlock(*block);
    bracket.SetRuleCounts({1, 2});
    const TournamentSideStrength strengths[2] = {{5, 0}, {5, 0}};
    std::vector<std::string> played;
    for (int guard = 0; guard < 16 && !bracket.IsOver(); ++guard) {
        BracketMatch* m = bracket.MatchInPlay();
        ASSERT_NE(m, nullptr);
        uint8_t sides[2];
        const uint8_t found = bracket.thirdPlaceActive ? 2 : bracket.CollectMatchSides(*m, sides);
        if (found < 2) {
            bracket.AdvanceToNextMatch();
            continue;
        }
        if (bracket.thirdPlaceActive) {
            sides[0] = m->children[0];
            sides[1] = m->children[1];
        }
        bracket.sideSlots[0] = sides[0];
        bracket.sideSlots[1] = sides[1];
        app::ui::SaveTournamentBlock(bracket, block.get());

        TournamentBracket resumed;
        resumed.SetRuleCounts({1, 2});
        ASSERT_TRUE(app::ui::RestoreTournamentBlock(*block, &resumed));
        GameState::PlayerSetup result[2] = {
            app::ui::MakeTournamentMatchSetup(resumed, *block, GameState::PlayerSetup{}, 0),
            app::ui::MakeTournamentMatchSetup(resumed, *block, GameState::PlayerSetup{}, 1)};
        const bool leftUnfinished = guard % 2 == 1;
        if (!leftUnfinished) {
            const uint8_t winner = (sides[0] + guard) % 2;
            result[winner].control |= app::ui::kTournamentWinnerBit;
            result[winner].gamesWon = 2;
            result[1 - winner].gamesWon = 1;
        } else {
            result[1].gamesWon = 1;  // one game played, then the match scene was left
        }
        app::ui::ReadTournamentMatchResult(&resumed, result, strengths);
        BracketMatch* decided = resumed.MatchInPlay();
        ASSERT_LE(decided->winnerSide, 1);
        EXPECT_EQ(decided->shown[decided->winnerSide], 2) << guard;
        if (!leftUnfinished) {
            EXPECT_EQ(decided->winnerSide, (sides[0] + guard) % 2);
            EXPECT_EQ(decided->shown[1 - decided->winnerSide], 1);
        }
        played.push_back(resumed.thirdPlaceActive ? "3rd" : std::to_string(decided->round) + "." + std::to_string(decided->index));
        resumed.AdvanceToNextMatch();
        bracket = resumed;
    }
    ASSERT_TRUE(bracket.IsOver());
    const std::vector<std::string> expected = {"1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "3rd", "3.0"};
    EXPECT_EQ(played, expected);
    const uint8_t champion = bracket.ChampionSlot();
    ASSERT_LT(champion, 8);
    // The champion won every match on its way: it is the side found at the final.
    uint8_t finalists[2];
    ASSERT_EQ(bracket.CollectMatchSides(*bracket.FindRecord(3, 0), finalists), 2);
    EXPECT_EQ(finalists[bracket.FindRecord(3, 0)->winnerSide], champion);
    EXPECT_EQ(bracket.thirdPlaceDone, 1);
    // The last state saved is the final's: a scene starting after it finds the tournament whole.
    TournamentBracket last;
    EXPECT_TRUE(app::ui::RestoreTournamentBlock(*block, &last));
}

// The winner marks the match scene hands back on the two seats, with the games each won (the
// bracket counts games: one set). A match whose wins to reach were none marks both seats;
// then the games decide, and a tie takes no winner from the marks.
struct MarkCase {
    const char* name;
    bool marked[2];
    uint8_t games[2];
    uint8_t winner;  // kTournamentNone: the side restored from the header stays
};

class TournamentMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TournamentMarkTest, TheWinnerIsTheMarkedSideAndBothMarksAreSettledByTheGames) {
    const MarkCase& c = GetParam();
    auto block = MenuBlock(4, 0, false);
    TournamentBracket bracket = FreshFromBlock(*block);
    bracket.SetRuleCounts({1, 2});
    BracketMatch* m = bracket.MatchInPlay();
    ASSERT_NE(m, nullptr);
    uint8_t sides[2];
    ASSERT_EQ(bracket.CollectMatchSides(*m, sides), 2);
    bracket.sideSlots[0] = sides[0];
    bracket.sideSlots[1] = sides[1];
    app::ui::SaveTournamentBlock(bracket, block.get());
    TournamentBracket resumed;
    resumed.SetRuleCounts({1, 2});
    ASSERT_TRUE(app::ui::RestoreTournamentBlock(*block, &resumed));
    const uint8_t restored = resumed.MatchInPlay()->winnerSide;
    GameState::PlayerSetup result[2] = {
        app::ui::MakeTournamentMatchSetup(resumed, *block, GameState::PlayerSetup{}, 0),
        app::ui::MakeTournamentMatchSetup(resumed, *block, GameState::PlayerSetup{}, 1)};
    for (uint8_t side = 0; side < 2; ++side) {
        if (c.marked[side]) result[side].control |= app::ui::kTournamentWinnerBit;
        result[side].gamesWon = c.games[side];
    }
    const TournamentSideStrength strengths[2] = {{5, 0}, {5, 0}};
    app::ui::ReadTournamentMatchResult(&resumed, result, strengths);
    const BracketMatch* read = resumed.MatchInPlay();
    EXPECT_EQ(read->winnerSide, c.winner == app::ui::kTournamentNone ? restored : c.winner);
    EXPECT_EQ(read->shown[0], c.games[0]);
    EXPECT_EQ(read->shown[1], c.games[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TournamentMarkTest,
    ::testing::Values(MarkCase{"FirstMarked", {true, false}, {2, 1}, 0},
                      MarkCase{"SecondMarkedOnFewerGames", {false, true}, {2, 1}, 1},
                      MarkCase{"BothMarkedFirstWonMore", {true, true}, {2, 1}, 0},
                      MarkCase{"BothMarkedSecondWonMore", {true, true}, {0, 1}, 1},
                      MarkCase{"BothMarkedATie", {true, true}, {1, 1}, app::ui::kTournamentNone},
                      MarkCase{"NoneMarked", {false, false}, {0, 1}, app::ui::kTournamentNone}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

}  // namespace
