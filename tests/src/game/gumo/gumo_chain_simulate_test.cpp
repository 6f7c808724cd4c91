#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/blob_rules/gumo_chain_simulate_entertainment.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using Gumo::ChainSimulate::Entertainment;
using Gumo::ChainSimulate::GumoChainSimulateBase;
using Gumo::ChainSimulate::TriggerRecord;
using GumoTest::Match;

// Sums the garbage every attack of the match sends.
struct AttackTotal : Gumo::Fire::IManager {
    AttackTotal() { SetCurrent(this); }
    ~AttackTotal() override { SetCurrent(nullptr); }
    void FireAttack(Gumo::Player::GumoPlayerBase*, uint32_t, const Gumo::ChainAttackRecord& r, uint32_t,
                    uint32_t) override {
        units += r.units;
    }
    void FireAtTarget(Gumo::Player::GumoPlayerBase*, const Gumo::ChainAttackRecord& r, uint32_t, uint32_t) override {
        units += r.units;
    }
    uint32_t units = 0;
};

// Notes the field's prediction when the resolution of a landing begins.
struct PredictionProbe : Gumo::Field::GumoFieldListener {
    explicit PredictionProbe(Gumo::Field::GumoFieldBase* f) : field(f) { field->AddListener(this); }
    ~PredictionProbe() override { field->RemoveListener(this); }
    void OnResolveBegin(uint32_t) override {
        chain = field->GetSimulatedChain();
        attack = field->GetSimulatedValue();
        ++landings;
    }
    Gumo::Field::GumoFieldBase* field;
    uint32_t chain = 0;
    uint32_t attack = 0;
    int landings = 0;
};

struct FieldSnapshot {
    std::vector<uint32_t> kinds;
    std::vector<const void*> objects;
    std::vector<uint8_t> links;
    uint32_t score = 0;
    uint32_t pool = 0;
    bool operator==(const FieldSnapshot& o) const {
        return kinds == o.kinds && objects == o.objects && links == o.links && score == o.score && pool == o.pool;
    }
};

FieldSnapshot Snapshot(Match& match) {
    FieldSnapshot s;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    for (uint32_t i = 0; i < field->GetColumnCount() * field->GetRowCount(); ++i) {
        const Gumo::Field::Cell* cell = field->GetCellByIndex(static_cast<int32_t>(i));
        s.kinds.push_back(cell->kind);
        s.objects.push_back(cell->object);
        s.links.push_back(cell->object ? cell->object->GetLinkFlags() : 0);
    }
    s.score = match[0].score->GetScore();
    s.pool = match[0].score->GetAttackPool();
    return s;
}

class ChainSimulateTest : public ::testing::Test {
protected:
    void Attach(Match& m) {
        simulator = new GumoChainSimulateBase(m[0].player);
        m[0].player->SetChainSimulate(simulator);
    }
    GumoChainSimulateBase* simulator = nullptr;
};

// A landing pair (red under green) in column 1 sets off three steps: the reds, then the
// greens the green falls into, then the blues the blue falls into.
const std::vector<std::string> kThreeStepField = {"RGB...", "RGB...", "RGB...", ".B...."};

TEST_F(ChainSimulateTest, ALandingIsPredictedExactlyAsTheFieldResolvesIt) {
    AttackTotal attacks;
    Match match;
    Attach(match);
    match.manager.rules.targetPoints = 70;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    match.LoadRows(0, kThreeStepField);
    PredictionProbe probe(match[0].field);
    // The pair has come down onto the reds of column 1.
    Gumo::Field::GumoFieldBase* field = match[0].field;
    const float onTheReds = static_cast<float>(field->GetLastVisibleRow() - 3 - field->GetFirstVisibleRow());
    match[0].operate->QueueAt(1, 0, 1, 2, onTheReds);
    match.RunUntilTurnEnd(0);
    match.RunUntilTurnEnd(0);
    ASSERT_EQ(probe.landings, 1);
    EXPECT_EQ(probe.chain, 3u);
    EXPECT_EQ(match[0].field->GetLastChainLength(), 3u);
    EXPECT_GT(attacks.units, 0u);
    EXPECT_EQ(probe.attack, attacks.units);
}

struct FixtureCase {
    const char* name;
    std::vector<std::string> rows;
};
class ChainSimulateFixtureTest : public ChainSimulateTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(ChainSimulateFixtureTest, PredictionMatchesTheResolution) {
    AttackTotal attacks;
    Match match;
    Attach(match);
    match.manager.rules.targetPoints = 30;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    match[0].score->SetAttackPool(17);  // a remainder from an earlier chain counts too
    match.LoadRows(0, GetParam().rows);
    simulator->LoadFromField(match[0].field);
    uint32_t attack = 0;
    const uint8_t chain = simulator->Simulate(0, &attack, nullptr);
    match.RunUntilTurnEnd(0);
    EXPECT_EQ(chain, match[0].field->GetLastChainLength());
    EXPECT_EQ(attack, attacks.units);
}
INSTANTIATE_TEST_SUITE_P(
    Fields, ChainSimulateFixtureTest,
    ::testing::Values(FixtureCase{"Single", {"RRRRR."}},
                      FixtureCase{"TwoColoursAtOnce", {"RRRRGG", "BBBBGG"}},
                      FixtureCase{"Stairs", {"RGB...", "RGB...", "RGB...", "RB....", "G....."}},
                      FixtureCase{"GarbageBesideTheGroup", {"RRRRO.", "GGGO..", "G....."}},
                      FixtureCase{"HardGarbageBetweenTwoGroups", {"RRRRHG", "....YG", "....YG", "....YG"}},
                      FixtureCase{"Nothing", {"RGBYRG", "GBYRGB"}}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) { return std::string(info.param.name); });

TEST_F(ChainSimulateTest, ASimulationLeavesTheFieldAndTheScoreAlone) {
    Match match;
    Attach(match);
    match.LoadRows(0, {"RGB...", "RGB...", "RGB...", "RB....", "G....."});
    match[0].score->SetAttackPool(33);
    const FieldSnapshot before = Snapshot(match);
    simulator->LoadFromField(match[0].field);
    uint32_t attack = 0;
    int32_t penalty = 0;
    EXPECT_EQ(simulator->Simulate(0, &attack, &penalty), 3u);
    EXPECT_LT(penalty, 0);
    EXPECT_TRUE(Snapshot(match) == before);
    // The copy ends empty except for what was never part of a chain.
    EXPECT_TRUE(simulator->WasAllClear());
}

TEST_F(ChainSimulateTest, HardGarbageBesideOneGroupTurnsIntoGarbage) {
    Match match;
    Attach(match);
    match.LoadRows(0, {"RRRRH."});
    simulator->LoadFromField(match[0].field);
    EXPECT_EQ(simulator->Simulate(0, nullptr, nullptr), 1u);
    const int32_t rows = simulator->GetRowCount();
    const CompactCell* cell = simulator->GetCellPtr(simulator->GetCellIndex(5, rows - 2));
    EXPECT_EQ(cell->kind, Gumo::kKindOjama);
    EXPECT_NE(cell->flags & GumoChainSimulateBase::kWasHard, 0);
}

TEST_F(ChainSimulateTest, HardGarbageBesideTwoGroupsOfAStepIsErased) {
    Match match;
    Attach(match);
    match.LoadRows(0, {"RRRRHG", "....YG", "....YG", "....YG"});
    simulator->LoadFromField(match[0].field);
    EXPECT_EQ(simulator->Simulate(0, nullptr, nullptr), 1u);
    const int32_t rows = simulator->GetRowCount();
    // The yellow that stood on it has fallen into its cell.
    EXPECT_EQ(simulator->GetCellPtr(simulator->GetCellIndex(5, rows - 2))->kind, 4u);
}

// Stacks kinds into a simulator copy from the bottom of a column.
void Stack(GumoChainSimulateBase* sim, int32_t column, std::initializer_list<uint8_t> kinds) {
    for (uint8_t kind : kinds) sim->DropKind(column, 0, kind);
}

TEST_F(ChainSimulateTest, IceBesideAnErasedGroupThawsAndJoinsTheNextStep) {
    Match match;
    Attach(match);
    simulator->CopyField(match[0].field);
    Stack(simulator, 1, {2});
    Stack(simulator, 2, {2});
    Stack(simulator, 3, {2});
    Stack(simulator, 4, {15, 1, 1, 1, 1});  // green in ice under four reds
    simulator->ListAllColourCells();
    EXPECT_EQ(simulator->Simulate(0, nullptr, nullptr), 2u);
}

TEST_F(ChainSimulateTest, DropKindStacksOnTheColumnAndRefusesAnOccupiedStart) {
    Match match;
    Attach(match);
    simulator->CopyField(match[0].field);
    const int32_t bottom = simulator->GetRowCount() - 2;
    EXPECT_EQ(simulator->DropKind(2, 0, 1), bottom);
    EXPECT_EQ(simulator->DropKind(2, 0, 1), bottom - 1);
    EXPECT_EQ(simulator->DropKind(2, bottom, 3), -1);
    EXPECT_EQ(simulator->DropKind(0, 0, 3), -1);
}

// An owner of owed cells whose write drops a blob of its colour in column 1.
struct OwedBlob final : Gumo::ChainSimulate::IOwedCells {
    explicit OwedBlob(GumoChainSimulateBase* s) : simulator(s) {}
    void WriteOwedCells() override {
        ++writes;
        (void)simulator->DropKind(1, 0, 3);
    }
    GumoChainSimulateBase* simulator;
    int writes = 0;
};

TEST_F(ChainSimulateTest, OwedCellsAreWrittenOnceBeforeAReadAndForgottenByAWholeLoad) {
    Match match;
    Attach(match);
    simulator->CopyField(match[0].field);
    const int32_t bottomOfColumnOne = simulator->GetCellIndex(1, simulator->GetRowCount() - 2);
    const std::vector<CompactCell> emptyField(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    struct Case {
        const char* name;
        void (*touch)(GumoChainSimulateBase*, Gumo::Field::GumoFieldBase*, const std::vector<CompactCell>&);
        int writes;
        bool keepsCells;  // the cells read afterwards are those the touch found
    };
    const Case cases[] = {
        {"cells read", [](GumoChainSimulateBase* s, Gumo::Field::GumoFieldBase*, const std::vector<CompactCell>&) { (void)s->GetCells(); }, 1, true},
        {"a cell read", [](GumoChainSimulateBase* s, Gumo::Field::GumoFieldBase*, const std::vector<CompactCell>&) { (void)s->GetCellPtr(0); }, 1, true},
        {"simulated", [](GumoChainSimulateBase* s, Gumo::Field::GumoFieldBase*, const std::vector<CompactCell>&) { (void)s->Simulate(0, nullptr, nullptr); }, 1, true},
        {"searched",
         [](GumoChainSimulateBase* s, Gumo::Field::GumoFieldBase*, const std::vector<CompactCell>&) {
             TriggerRecord record{};
             (void)s->FindBestTriggerHere(&record);
         },
         1, false},
        {"loaded from cells", [](GumoChainSimulateBase* s, Gumo::Field::GumoFieldBase*, const std::vector<CompactCell>& cells) { s->LoadCells(cells.data()); }, 0, true},
        {"loaded from the field", [](GumoChainSimulateBase* s, Gumo::Field::GumoFieldBase* field, const std::vector<CompactCell>&) { s->LoadFromField(field); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->LoadCells(emptyField.data());
        OwedBlob owner(simulator);
        simulator->OweCells(&owner);
        c.touch(simulator, match[0].field, emptyField);
        EXPECT_EQ(owner.writes, c.writes);
        // The cells read afterwards hold the owed blob exactly when it was written, and no
        // later read asks again.
        if (c.keepsCells) EXPECT_EQ(simulator->GetCells()[bottomOfColumnOne].kind, c.writes == 1 ? 3 : 0);
        EXPECT_EQ(owner.writes, c.writes);
        EXPECT_FALSE(simulator->OwesCellsOf(&owner));
    }
}

TEST_F(ChainSimulateTest, AGroupOfThreeWithOneWayToGrowIsCompletedBeforeTheTrigger) {
    Match match;
    Attach(match);
    simulator->CopyField(match[0].field);
    // Three greens against the left wall, hard garbage to their right: only the cell above
    // them is free.
    Stack(simulator, 1, {2, 2, 2});
    Stack(simulator, 2, {7, 7, 7, 7, 7});
    TriggerRecord record{};
    EXPECT_EQ(simulator->FindBestTriggerHere(&record), 1u);
    EXPECT_EQ(record.groupSize, 4u);
    // With a second way to grow the group is tried as it is.
    simulator->CopyField(match[0].field);
    Stack(simulator, 1, {2, 2, 2});
    Stack(simulator, 2, {7});
    EXPECT_EQ(simulator->FindBestTriggerHere(&record), 1u);
    EXPECT_EQ(record.groupSize, 3u);
}

TEST_F(ChainSimulateTest, TheTriggerSearchFindsTheLongestChain) {
    Match match;
    Attach(match);
    // The reds of column 2 lie under a green: taking them sets off the stairs of three steps.
    match.LoadRows(0, {".RGB..", ".RGB..", ".RGB..", ".GB..."});
    TriggerRecord record{};
    EXPECT_EQ(simulator->FindBestTriggerFromField(match[0].field, &record), 3u);
    EXPECT_EQ(record.chain, 3u);
    EXPECT_EQ(record.groupSize, 3u);
    EXPECT_EQ(record.startIndex % simulator->GetColumnCount(), 2);
    EXPECT_GT(record.attack, 0u);
}

TEST_F(ChainSimulateTest, TheWatcherFitsATenByEighteenField) {
    Match match(1, 10, 18);
    auto* watcher = new Entertainment(match[0].player);
    ASSERT_EQ(watcher->GetCellCount(), 12u * 22u);
    match.LoadRows(0, {"........RG", "........RG", "........RG", "........G."});
    watcher->ResetResult();
    watcher->StartEvaluation(match[0].field);
    EXPECT_FALSE(watcher->IsFinished());
    int ticks = 0;
    while (!watcher->IsFinished() && ticks < 200) {
        watcher->Step();
        ++ticks;
    }
    ASSERT_TRUE(watcher->IsFinished());
    const Gumo::ChainSimulate::WatchResult& result = watcher->GetResult();
    EXPECT_EQ(result.triggerMap.size(), 12u * 22u);
    EXPECT_EQ(result.bestChain, 2u);
    // The marked cells lie far beyond the first 128 cells of the grid.
    const int32_t redBottom = 9 + (match[0].field->GetRowCount() - 2) * 12;
    EXPECT_EQ(result.triggerMap[static_cast<size_t>(redBottom)], 1u);
    EXPECT_GT(redBottom, 127);
}

TEST_F(ChainSimulateTest, TheWatcherSpendsAtMostTwoSimulationsATick) {
    Match match;
    auto* watcher = new Entertainment(match[0].player);
    // Six single blobs with free space above: six simulations, two a tick; the fourth
    // tick finds the rest of the scan empty.
    match.LoadRows(0, {"RGBYRG"});
    watcher->StartEvaluation(match[0].field);
    int ticks = 0;
    while (!watcher->IsFinished() && ticks < 50) {
        watcher->Step();
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(watcher->GetResult().bestChain, 1u);
}

// A trigger's chain as a search answers it: the groups its chain erased after its own.
Gumo::ChainSimulate::TriggerSearchCache::Answer ChainAnswer(bool endsWithReset) {
    Gumo::ChainSimulate::TriggerSearchCache::Answer answer;
    answer.groupSize = 4;
    answer.startIndex = 20;
    answer.chain = 3;
    answer.endsWithReset = endsWithReset ? 1 : 0;
    answer.eraseCount = 3;
    answer.erases[0] = {1, 1, 5};
    answer.erases[1] = {2, 0, 4};
    answer.erases[2] = {3, 1, 6};
    return answer;
}

// A trigger that erases its own group alone.
Gumo::ChainSimulate::TriggerSearchCache::Answer LoneAnswer(bool endsWithReset) {
    Gumo::ChainSimulate::TriggerSearchCache::Answer answer;
    answer.groupSize = 4;
    answer.startIndex = 21;
    answer.chain = 1;
    answer.endsWithReset = endsWithReset ? 1 : 0;
    return answer;
}

// What a simulator's score holds after a count, the blob score's step bonus and erase term too.
std::vector<uint32_t> ScoreTraces(const GumoChainSimulateBase& simulator) {
    const auto* score = static_cast<const Gumo::Score::Base*>(simulator.GetSource());
    std::vector<uint32_t> traces = {score->GetScore(),      score->GetAttackPool(),   score->GetStepErased(), score->GetMaxGroup(),
                                    score->GetTotalErased(), score->GetColourCount(),  score->GetMaxColours(), score->GetStepColours(),
                                    score->GetGameColours(), score->GetLastStepScore(), score->GetStepBonus(),  score->GetEraseTerm()};
    for (uint32_t colour = 0; colour < 5; ++colour) traces.push_back(score->GetColourErased(colour));
    return traces;
}

// Steps a letter each: a trigger answered whose chain ends on a step that erases nothing (A)
// or on one that lets nothing fall (B), a lone trigger of either kind (R, L), each of these
// left on the score by a caller that reads no record (a, b, r, l), nothing erased (Q), a chain
// counted (C), one counted for a caller that reads no penalty (c), a simulation (S).
struct OwedCase {
    const char* steps;
};
class OwedCountTest : public ::testing::TestWithParam<OwedCase> {};

TEST_P(OwedCountTest, LeavesTheScoreAsCountingEachTriggerAtOnce) {
    Match match;
    match.LoadRows(0, kThreeStepField);
    match[0].score->SetAttackPool(333);
    // Works of the player: one counts every answer, the other owes what it may.
    auto* counting = new GumoChainSimulateBase(match[0].player);
    auto* owing = new GumoChainSimulateBase(match[0].player);
    for (const char* step = GetParam().steps; *step != 0; ++step) {
        TriggerRecord counted{};
        TriggerRecord answered{};
        uint32_t attacks[2] = {0, 0};
        int32_t penalties[2] = {0, 0};
        switch (*step) {
            case 'A':
            case 'B':
            case 'R':
            case 'L': {
                const auto answer = *step == 'A' || *step == 'B' ? ChainAnswer(*step == 'A') : LoneAnswer(*step == 'R');
                counting->AnswerTrigger(answer, &counted);
                owing->AnswerTriggerUncounted(answer, &answered);
                EXPECT_EQ(answered.penalty, counted.penalty) << *step;
                EXPECT_EQ(answered.chain, counted.chain) << *step;
                EXPECT_EQ(answered.attack, 0u) << *step;
                break;
            }
            case 'a':
            case 'b':
            case 'r':
            case 'l': {
                const auto answer = *step == 'a' || *step == 'b' ? ChainAnswer(*step == 'a') : LoneAnswer(*step == 'r');
                counting->AnswerTrigger(answer, &counted);
                owing->LeaveTriggerUncounted(answer);
                break;
            }
            case 'Q':
                counting->SimulateNothingErased();
                owing->SimulateNothingErased();
                break;
            case 'C':
                EXPECT_EQ(owing->CountChain(ChainAnswer(false), &attacks[1], &penalties[1]),
                          counting->CountChain(ChainAnswer(false), &attacks[0], &penalties[0]));
                EXPECT_EQ(attacks[1], attacks[0]);
                break;
            case 'c':
                EXPECT_EQ(owing->CountChain(ChainAnswer(*(step + 1) == 0), &attacks[1], nullptr),
                          counting->CountChain(ChainAnswer(*(step + 1) == 0), &attacks[0], &penalties[0]));
                EXPECT_EQ(attacks[1], attacks[0]);
                EXPECT_GT(attacks[0], 0u) << "the chain sends";
                break;
            case 'S':
                counting->LoadFromField(match[0].field);
                owing->LoadFromField(match[0].field);
                EXPECT_EQ(owing->Simulate(0, &attacks[1], &penalties[1]), counting->Simulate(0, &attacks[0], &penalties[0]));
                EXPECT_EQ(attacks[1], attacks[0]);
                break;
            default:
                FAIL() << "unknown step " << *step;
        }
    }
    EXPECT_EQ(ScoreTraces(*owing), ScoreTraces(*counting));
    EXPECT_EQ(owing->WasAllClear(), counting->WasAllClear());
}

INSTANTIATE_TEST_SUITE_P(Steps, OwedCountTest,
                         ::testing::Values(OwedCase{"A"}, OwedCase{"B"}, OwedCase{"AB"}, OwedCase{"BA"}, OwedCase{"BL"},
                                           OwedCase{"BR"}, OwedCase{"BQL"}, OwedCase{"BRL"}, OwedCase{"LB"}, OwedCase{"QB"},
                                           OwedCase{"BC"}, OwedCase{"BS"}, OwedCase{"BQS"}, OwedCase{"ABLQAC"}, OwedCase{"Ab"},
                                           OwedCase{"Ba"}, OwedCase{"Bl"}, OwedCase{"Br"}, OwedCase{"Qb"}, OwedCase{"bS"},
                                           OwedCase{"AbC"}, OwedCase{"LbQa"}, OwedCase{"Bc"}, OwedCase{"bc"},
                                           OwedCase{"cS"}, OwedCase{"Qc"}));

}  // namespace
