#include "src/overlay/tournament/tournament_bracket.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src/system/random.h"

namespace {

using app::ui::BracketMatch;
using app::ui::TournamentBracket;
using app::ui::TournamentSideStrength;

std::string NodeName(const BracketMatch& m) { return std::to_string(m.round) + "." + std::to_string(m.index); }

// A bracket of `count` entrants with every slot filled in order and the leaves resolved.
TournamentBracket PlacedBracket(uint8_t count, bool thirdPlace, uint8_t coms = 0) {
    TournamentBracket bracket;
    bracket.Begin(count, coms, thirdPlace);
    while (bracket.placedCount < bracket.entrantCount) bracket.PlaceEntrant();
    bracket.ResolveLeaves();
    return bracket;
}

std::string NamesOfKind(const TournamentBracket& b, bool (*pick)(const BracketMatch&)) {
    std::string out;
    for (uint8_t round = 1; round <= 3; ++round) {
        for (uint8_t index = 0; index < 4; ++index) {
            const BracketMatch* m = b.FindRecord(round, index);
            if (m == nullptr || !pick(*m)) continue;
            out += (out.empty() ? "" : " ") + NodeName(*m);
        }
    }
    return out;
}

TEST(TournamentBracketTest, BuildsRealMatchesByesAndEmptyMatchesForEveryEntrantCount) {
    const struct {
        uint8_t entrants;
        const char* real;
        const char* byes;
        const char* empty;
    } cases[] = {
        {2, "1.0", "2.0 3.0", "1.1 1.2 1.3 2.1"},
        {3, "1.0 2.0", "1.1 3.0", "1.2 1.3 2.1"},
        {4, "1.0 1.1 2.0", "3.0", "1.2 1.3 2.1"},
        {5, "1.0 1.1 2.0 3.0", "1.2 2.1", "1.3"},
        {6, "1.0 1.1 1.2 2.0 3.0", "2.1", "1.3"},
        {7, "1.0 1.1 1.2 2.0 2.1 3.0", "1.3", ""},
        {8, "1.0 1.1 1.2 1.3 2.0 2.1 3.0", "", ""},
    };
    for (const auto& c : cases) {
        const TournamentBracket b = PlacedBracket(c.entrants, false);
        EXPECT_EQ(b.finalRound, 3) << int(c.entrants);
        EXPECT_EQ(NamesOfKind(b, [](const BracketMatch& m) { return m.IsReal(); }), c.real) << int(c.entrants);
        EXPECT_EQ(NamesOfKind(b, [](const BracketMatch& m) { return m.kind == BracketMatch::kMatch && !m.IsReal(); }),
                  c.byes)
            << int(c.entrants);
        EXPECT_EQ(NamesOfKind(b, [](const BracketMatch& m) { return m.kind == BracketMatch::kEmpty; }), c.empty)
            << int(c.entrants);
        for (uint8_t slot = 0; slot < 8; ++slot) EXPECT_EQ(b.slots[slot].blocked, slot >= c.entrants ? 1 : 0);
    }
}

TEST(TournamentBracketTest, ComputerNumbersFollowThePeopleInEntrantOrder) {
    TournamentBracket b;
    b.Begin(6, 4, false);
    // The absent entrants carry on the count; they never play.
    const uint8_t expected[8] = {0, 0, 1, 2, 3, 4, 5, 6};
    for (uint8_t i = 0; i < 8; ++i) {
        EXPECT_EQ(b.entrants[i].comNumber, expected[i]) << int(i);
        EXPECT_EQ(b.entrants[i].absent, i >= 6 ? 1 : 0) << int(i);
    }
    EXPECT_EQ(b.PeopleCount(), 2);
}

// Plays the bracket to its end, side 0 or 1 winning every match by `pickWinner`, and lists the
// matches in the order they were played ("3rd" for the third-place match).
struct PlayedTournament {
    std::vector<std::string> order;
    std::vector<uint8_t> thirdPlaceSlots;
    uint8_t champion = app::ui::kTournamentNone;
};

PlayedTournament PlayOut(TournamentBracket& b, int (*pickWinner)(const uint8_t sides[2])) {
    PlayedTournament played;
    for (int guard = 0; guard < 32 && !b.IsOver(); ++guard) {
        BracketMatch* m = b.MatchInPlay();
        EXPECT_NE(m, nullptr);
        if (m == nullptr) break;
        uint8_t sides[2] = {255, 255};
        if (b.thirdPlaceActive) {
            played.order.emplace_back("3rd");
            played.thirdPlaceSlots = {m->children[0], m->children[1]};
            m->winnerSide = 0;
        } else {
            const uint8_t found = b.CollectMatchSides(*m, sides);
            if (found == 2) {
                played.order.push_back(NodeName(*m));
                m->winnerSide = static_cast<uint8_t>(pickWinner(sides));
            } else {
                EXPECT_EQ(found, 1) << NodeName(*m);
            }
        }
        b.AdvanceToNextMatch();
    }
    EXPECT_TRUE(b.IsOver());
    played.champion = b.ChampionSlot();
    return played;
}

int LowerSlotWins(const uint8_t sides[2]) { return sides[0] < sides[1] ? 0 : 1; }
int HigherSlotWins(const uint8_t sides[2]) { return sides[0] > sides[1] ? 0 : 1; }

TEST(TournamentBracketTest, PlaysEveryRealMatchInOrderWithTheThirdPlaceMatchWhereTwoLostToTheFinalists) {
    const struct {
        uint8_t entrants;
        const char* order;  // with the third-place match enabled
        std::vector<uint8_t> thirdPlace;
    } cases[] = {
        {2, "1.0", {}},
        {3, "1.0 2.0", {}},
        {4, "1.0 1.1 3rd 2.0", {1, 3}},
        {5, "1.0 1.1 2.0 3.0", {}},
        {6, "1.0 1.1 1.2 2.0 3.0", {}},
        {7, "1.0 1.1 1.2 2.0 2.1 3rd 3.0", {2, 6}},
        {8, "1.0 1.1 1.2 1.3 2.0 2.1 3rd 3.0", {2, 6}},
    };
    for (const auto& c : cases) {
        TournamentBracket b = PlacedBracket(c.entrants, true);
        const PlayedTournament played = PlayOut(b, &LowerSlotWins);
        std::string order;
        for (const auto& name : played.order) order += (order.empty() ? "" : " ") + name;
        EXPECT_EQ(order, c.order) << int(c.entrants);
        EXPECT_EQ(played.thirdPlaceSlots, c.thirdPlace) << int(c.entrants);
        EXPECT_EQ(played.champion, 0) << int(c.entrants);
        EXPECT_EQ(b.thirdPlaceDone, c.thirdPlace.empty() ? 0 : 1) << int(c.entrants);
    }
}

TEST(TournamentBracketTest, ChampionIsTheWinnersPathDownTheBracket) {
    for (uint8_t entrants = 2; entrants <= 8; ++entrants) {
        TournamentBracket b = PlacedBracket(entrants, false);
        const PlayedTournament played = PlayOut(b, &HigherSlotWins);
        EXPECT_EQ(played.champion, entrants - 1) << int(entrants);
        EXPECT_TRUE(played.thirdPlaceSlots.empty());
    }
}

TEST(TournamentBracketTest, PlacementFillsTheLowestFreeSlotAndUndoesInReverse) {
    TournamentBracket b;
    b.Begin(5, 0, false);
    EXPECT_FALSE(b.UndoLastPlacement());
    b.cursorSlot = 3;
    b.PlaceEntrant();
    EXPECT_EQ(b.slots[3].entrant, 0);
    EXPECT_EQ(b.cursorSlot, 0);
    b.PlaceEntrant();
    EXPECT_EQ(b.cursorSlot, 1);
    EXPECT_EQ(b.FreeSlotCount(), 3);
    // The blocked slots 5 to 7 never take an entrant.
    b.cursorSlot = 6;
    b.PlaceEntrant();
    EXPECT_EQ(b.placedCount, 2);

    ASSERT_TRUE(b.UndoLastPlacement());
    EXPECT_EQ(b.cursorSlot, 0);
    EXPECT_EQ(b.slots[0].placed, 0);
    ASSERT_TRUE(b.UndoLastPlacement());
    EXPECT_EQ(b.cursorSlot, 3);
    EXPECT_EQ(b.placedCount, 0);
    EXPECT_FALSE(b.UndoLastPlacement());
}

TEST(TournamentBracketTest, RandomPlacementUsesEveryFreeSlotOnce) {
    SetGlobalRandomState(12345);
    for (uint8_t entrants = 2; entrants <= 8; ++entrants) {
        TournamentBracket b;
        b.Begin(entrants, 0, false);
        while (b.placedCount < entrants) b.PlaceEntrantAtRandom();
        std::set<uint8_t> placedEntrants;
        for (uint8_t slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(b.slots[slot].placed, slot < entrants ? 1 : 0);
            if (b.slots[slot].placed) placedEntrants.insert(b.slots[slot].entrant);
        }
        EXPECT_EQ(placedEntrants.size(), entrants);
    }
}

TEST(TournamentBracketTest, ComputerEntrantsFillTheFreeSlotsWithDistinctSelectableCharacters) {
    SetGlobalRandomState(777);
    TournamentBracket b;
    b.Begin(8, 7, false);
    b.entrants[0].character = 3;
    b.cursorSlot = 5;
    b.PlaceEntrant();
    b.CreateComEntrants(0, nullptr);
    EXPECT_EQ(b.placedCount, 8);
    EXPECT_EQ(b.FreeSlotCount(), 0);
    std::set<uint8_t> characters;
    for (const auto& e : b.entrants) {
        characters.insert(e.character);
        EXPECT_EQ(e.style, 0);  // game kind 0 plays blobs
    }
    EXPECT_EQ(characters.size(), 8u);
    EXPECT_EQ(b.slots[0].entrant, 1);  // the first computer takes the lowest free slot
}

class FixedComTeams final : public app::ui::TournamentComTeams {
public:
    uint8_t TeamSetupOf(uint8_t entrant) const override { return setups[entrant]; }
    app::ui::TournamentEntrant ApplyTeamSetup(uint8_t entrant, uint8_t setup) override {
        setups[entrant] = setup;
        return {static_cast<uint8_t>(20 + setup), 0, 0, 1, 1};
    }
    uint8_t setups[8] = {255, 255, 255, 255, 255, 255, 255, 255};
};

TEST(TournamentBracketTest, SkillBattleComputersTakeDistinctTeamSetups) {
    SetGlobalRandomState(99);
    TournamentBracket b;
    b.Begin(8, 8, false);
    FixedComTeams teams;
    b.CreateComEntrants(TournamentBracket::kSkillBattleKind, &teams);
    std::set<uint8_t> used(std::begin(teams.setups), std::end(teams.setups));
    EXPECT_EQ(used.size(), 8u);
    EXPECT_EQ(b.entrants[4].character, 20 + teams.setups[4]);
    EXPECT_EQ(b.entrants[4].style, 1);
    EXPECT_EQ(b.entrants[4].variant, 1);
    // With all ten set-ups taken the pick falls back to set-up 0.
    for (uint8_t i = 0; i < 8; ++i) teams.setups[i] = i;
    FixedComTeams full = teams;
    full.setups[0] = 8;
    full.setups[1] = 9;
    full.setups[2] = 0;
    full.setups[3] = 1;
    full.setups[4] = 2;
    full.setups[5] = 3;
    full.setups[6] = 4;
    full.setups[7] = 5;
    EXPECT_LT(b.PickComTeamSetup(8 - 0, full), 10);
}

TEST(TournamentBracketTest, SideWeightsClampLevelAndHandicap) {
    const struct {
        TournamentSideStrength strength;
        uint16_t weight;
    } cases[] = {
        {{0, 0}, 6},   {{10, 0}, 6000}, {{15, 0}, 6000}, {{6, 3}, 50},
        {{3, 4}, 6},   {{3, 5}, 6},     {{3, 7}, 6},     {{9, 2}, 2000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::ui::TournamentSideWeight(c.strength), c.weight)
            << int(c.strength.level) << "/" << int(c.strength.handicap);
    }
}

// With equal weights w the first side wins a game with chance (w + 1) / 2w: the draw is below
// the total and the first side takes it at or below its own weight.
TEST(TournamentBracketTest, EqualWeightsGiveTheFirstSideItsEdge) {
    const TournamentSideStrength strengths[] = {{0, 0}, {1, 1}, {4, 4}, {5, 2}, {0, 4}};
    constexpr int kDraws = 20000;
    for (const auto& strength : strengths) {
        SetGlobalRandomState(2024);
        TournamentBracket b;
        b.SetRuleCounts({1, 1});
        const TournamentSideStrength sides[2] = {strength, strength};
        int firstWins = 0;
        for (int i = 0; i < kDraws; ++i) {
            BracketMatch m{};
            b.SimulateComMatch(&m, sides);
            ASSERT_LE(m.winnerSide, 1);
            if (m.winnerSide == 0) ++firstWins;
        }
        const double w = app::ui::TournamentSideWeight(strength);
        const double expected = (w + 1.0) / (2.0 * w);
        EXPECT_NEAR(static_cast<double>(firstWins) / kDraws, expected, 0.015) << "weight " << w;
    }
}

TEST(TournamentBracketTest, SimulationPlaysSetsAndGamesOnFromTheCurrentCounts) {
    SetGlobalRandomState(5);
    TournamentBracket b;
    b.SetRuleCounts({2, 3});
    const TournamentSideStrength strongFirst[2] = {{10, 0}, {0, 4}};
    BracketMatch m{};
    b.SimulateComMatch(&m, strongFirst);
    EXPECT_EQ(m.winnerSide, 0);
    EXPECT_EQ(m.sets[0], 2);
    EXPECT_EQ(m.wins[0], 3);  // the deciding set's games stay as they stood
    EXPECT_EQ(m.shown[0], 2);  // two sets to win: the plate counts sets

    // A match that already has its winner draws no game.
    BracketMatch decided{};
    decided.sets[1] = 2;
    decided.wins[1] = 1;
    const uint32_t before = GetGlobalRandomState();
    b.SimulateComMatch(&decided, strongFirst);
    EXPECT_EQ(GetGlobalRandomState(), before);
    EXPECT_EQ(decided.winnerSide, 1);
    EXPECT_EQ(decided.shown[1], 2);

    // One set: the plate counts games.
    b.SetRuleCounts({1, 2});
    BracketMatch games{};
    games.wins[1] = 1;
    b.SimulateComMatch(&games, strongFirst);
    EXPECT_EQ(games.winnerSide, 0);
    EXPECT_EQ(games.shown[0], 2);
    EXPECT_EQ(games.shown[1], 1);
}

TEST(TournamentBracketTest, WinnerSideWithoutAWinnerLeadsNowhere) {
    TournamentBracket b = PlacedBracket(8, true);
    b.FindRecord(1, 0)->winnerSide = app::ui::kTournamentNoSide;
    EXPECT_EQ(b.FindDecidedLeaf(b.FindRecord(1, 0)), nullptr);
    // A record of its own, as a restored third-place match is: nothing past its two children
    // is read.
    BracketMatch lone{};
    lone.kind = BracketMatch::kMatch;
    lone.round = 1;
    lone.winnerSide = app::ui::kTournamentNoSide;
    EXPECT_EQ(b.FindDecidedLeaf(&lone), nullptr);
    b.FindRecord(1, 1)->winnerSide = 1;
    b.FindRecord(2, 0)->winnerSide = app::ui::kTournamentNoSide;
    b.currentRound = 3;
    b.currentIndex = 0;
    uint8_t slots[8];
    EXPECT_LE(b.CollectRoundSurvivors(1, slots), 8);
    EXPECT_LE(b.CollectRoundSurvivors(0, slots), 8);
    uint8_t sides[2];
    EXPECT_EQ(b.CollectMatchSides(*b.FindRecord(2, 0), sides), 1);
    // A tournament whose final found no winner has no champion.
    b.FindRecord(3, 0)->winnerSide = app::ui::kTournamentNoSide;
    b.AdvanceToNextMatch();
    b.AdvanceToNextMatch();
    ASSERT_TRUE(b.IsOver());
    EXPECT_EQ(b.ChampionSlot(), app::ui::kTournamentNone);
}

TEST(TournamentBracketTest, RuleCountsComeFromTheGameKindsSettings) {
    const struct {
        int32_t kind;
        uint8_t sets, games;
    } cases[] = {{0, 1, 1}, {12, 1, 1}, {1, 2, 1}, {2, 2, 1}, {5, 1, 1}, {8, 1, 2}, {3, 1, 1}, {6, 1, 1}, {99, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::ui::GetSetsToWin(c.kind), c.sets) << c.kind;
        EXPECT_EQ(app::ui::GetGamesToWin(c.kind), c.games) << c.kind;
    }
}

}  // namespace
