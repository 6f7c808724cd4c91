#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/field/gumo_field_fever.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/field/marathon_field.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/com_operate.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/mode/big_bang_rush_field.h"
#include "src/game/mode/party_gumo_field.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_scene_display.h"
#include "src/game/mode/rule_exchange_receiver.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_klo_marathon_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/think_factory.h"

namespace {

using namespace Gumo::GameMode;

constexpr uint16_t kKlotanBit = 0x4000;

// A headless match: a scene task, the manager and the mode of a kind, torn down in order.
class ModeMatch : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        NormalMode::ResetRuleSettings();
        SmallMode::ResetRuleSettings();
        FeverMode::ResetRuleSettings();
        Gumo2KlotanMode::ResetRuleSettings();
    }
    void TearDown() override {
        Gumo::Think::SetThinkMakers({});
        if (scene) TaskBase::Kill(scene);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void Start(int32_t kind, uint8_t players, int32_t context = 0) {
        GetGameState()->gameKind = kind;
        GetGameState()->playerCount = players;
        GetGameState()->playContext = context;
        scene = new TaskBase(2, nullptr);
        manager = new Gumo::Manager(scene, static_cast<uint32_t>(kind), players, 0);
        mode = CreateGameMode(scene, kind);
        ASSERT_NE(mode, nullptr);
    }
    void SetKlotan(uint32_t index, bool on) {
        GameState::PlayerSetup* setup = ::GetPlayerSetup(&index);
        setup->klotLevel = static_cast<uint16_t>(on ? (setup->klotLevel | kKlotanBit) : (setup->klotLevel & ~kKlotanBit));
    }
    Gumo::RuleBlock Rules() {
        Gumo::RuleBlock block{};
        mode->SetupRuleBlock(&block, true);
        return block;
    }

    TaskBase* scene = nullptr;
    Gumo::Manager* manager = nullptr;
    Base* mode = nullptr;
};

TEST_F(ModeMatch, TheModeIsCurrentUntilItDiesEvenWhenAnotherReplacedIt) {
    Start(11, 2);
    EXPECT_EQ(Base::GetCurrent(), mode);
    EXPECT_EQ(Gumo::GameMode::IMatchMode::GetCurrent(), mode);
    EXPECT_EQ(Gumo::GameMode::IMode::GetCurrent(), mode);
    Base* second = CreateGameMode(scene, 10);
    EXPECT_EQ(Base::GetCurrent(), second);
    TaskBase::Kill(mode);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(Base::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::GameMode::IMatchMode::GetCurrent(), nullptr);
}

TEST_F(ModeMatch, FactoryMakesTheModesOfTheBuiltKindsOnly) {
    for (int32_t kind : {15, -1}) EXPECT_FALSE(HasGameMode(kind)) << kind;
    for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) EXPECT_TRUE(HasGameMode(kind)) << kind;
    EXPECT_EQ(CreateGameMode(nullptr, 15), nullptr);
}

struct PlayerCase {
    int32_t kind;
    bool klotanSecond;
    const std::type_info& secondField;
};

TEST_F(ModeMatch, EachKindGivesItsPlayersTheirRuleSetsFields) {
    struct Case {
        int32_t kind;
        uint8_t players;
        bool secondKlotan;
    };
    for (const Case& c : {Case{11, 2, false}, Case{10, 2, false}, Case{0, 2, false}, Case{1, 2, true}, Case{12, 1, false},
                          Case{1, 4, false}}) {
        SetUp();
        SetKlotan(1, c.secondKlotan);
        if (c.kind == 12) SetKlotan(0, true);
        Start(c.kind, c.players);
        manager->SetSeed(1234);
        manager->InitGame();
        manager->ResetGame();
        for (uint32_t i = 0; i < c.players; ++i) {
            Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(i);
            ASSERT_NE(player, nullptr) << c.kind << " player " << i;
            ASSERT_NE(player->GetField(), nullptr);
            ASSERT_NE(player->GetOperate(), nullptr);
            ASSERT_NE(player->GetInput(), nullptr);
            ASSERT_NE(player->GetNext(), nullptr);
            ASSERT_NE(player->GetScore(), nullptr);
            const bool klotan = c.kind == 12 || (i == 1 && c.secondKlotan);
            EXPECT_EQ(player->IsGumoPlayer(), !klotan) << c.kind << " player " << i;
            Gumo::Field::GumoFieldBase* field = player->GetField();
            switch (c.kind) {
                case 0: EXPECT_NE(dynamic_cast<Gumo::Field::FeverField*>(field), nullptr); break;
                case 10: EXPECT_NE(dynamic_cast<SmallField*>(field), nullptr); break;
                case 12: EXPECT_NE(dynamic_cast<Klotan::Field::MarathonField*>(field), nullptr); break;
                case 3:
                    if (klotan) EXPECT_NE(dynamic_cast<Gumo::GameMode::BigBang::BigBangKlotanField*>(field), nullptr);
                    else EXPECT_NE(dynamic_cast<Gumo::GameMode::BigBang::BigBangBlobField*>(field), nullptr);
                    break;
                case 1:
                    if (klotan) EXPECT_NE(dynamic_cast<Klotan::Field::KlotanFieldClassic*>(field), nullptr);
                    else EXPECT_NE(dynamic_cast<Gumo::Field::GumoFieldClassic*>(field), nullptr);
                    break;
                default: EXPECT_EQ(field->GetColumnCount(), 8u); break;
            }
        }
        manager->EndGame();
        TearDown();
        scene = nullptr;
    }
}

// The modes' per-drop setting decides what the blob fields' garbage drops are made of; a
// value that names no garbage kind keeps plain garbage.
TEST_F(ModeMatch, TheDropSettingChoosesTheGarbageKindOfEveryBlobField) {
    struct Case {
        int32_t kind;
        uint32_t setting;
        uint32_t garbageKind;
    };
    for (const Case& c : {Case{11, 6, 6}, Case{11, 7, 7}, Case{10, 7, 7}, Case{1, 7, 7}, Case{1, 0xFFFFFFFEu, 6},
                          Case{11, 3, 6}, Case{10, 20, 6}}) {
        SetUp();
        NormalMode::GetRuleSettings()->dropLimit = c.setting;
        SmallMode::GetRuleSettings()->dropLimit = c.setting;
        Gumo2KlotanMode::GetRuleSettings()->dropLimit = c.setting;
        Start(c.kind, 2);
        manager->InitGame();
        manager->ResetGame();
        for (uint32_t i = 0; i < 2; ++i) {
            const Gumo::Field::GumoFieldBase* field = manager->GetPlayerRaw(i)->GetField();
            EXPECT_EQ(field->GetOjamaKind(), c.garbageKind) << "kind " << c.kind << ", setting " << c.setting;
        }
        manager->EndGame();
        TearDown();
        scene = nullptr;
    }
}

TEST_F(ModeMatch, SmallFieldIsTenWideEntersInColumnFiveAndToppsOutInFiveAndSix) {
    Start(10, 2);
    manager->InitGame();
    manager->ResetGame();
    auto* field = dynamic_cast<SmallField*>(manager->GetPlayerRaw(0)->GetField());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetColumnCount(), 12u);
    EXPECT_EQ(field->GetSpawnColumn(), 5u);
    for (int32_t column = 0; column < 12; ++column) EXPECT_EQ(field->IsDeathColumn(column), column == 5 || column == 6) << column;
    EXPECT_EQ(field->GetSpeedUpInterval(), 5) << "kind 10 is an endless kind";
    manager->EndGame();
}

TEST_F(ModeMatch, ComputerSeatsGetComputerOperateAndABrainFromTheMaker) {
    static int made = 0;
    made = 0;
    Gumo::Think::ThinkMakers makers;
    makers.makeBlob = [](Gumo::Player::GumoPlayerBase*, const Gumo::Think::ThinkParams&, uint32_t, void*) -> Gumo::Think::IBase* {
        ++made;
        return nullptr;
    };
    Gumo::Think::SetThinkMakers(makers);
    uint32_t one = 1;
    ::GetPlayerSetup(&one)->control = static_cast<uint16_t>(3 << 3);  // computer id 3
    Start(11, 2);
    manager->InitGame();
    manager->ResetGame();
    EXPECT_EQ(dynamic_cast<Gumo::Operate::Com*>(manager->GetPlayerRaw(0)->GetOperate()), nullptr);
    EXPECT_NE(dynamic_cast<Gumo::Operate::Com*>(manager->GetPlayerRaw(1)->GetOperate()), nullptr);
    EXPECT_EQ(made, 1);
    manager->EndGame();
}

// --- Computer level ------------------------------------------------------------------------------

struct LevelCase {
    uint16_t gumoLevel;
    uint16_t klotLevel;
    uint16_t handicap;
    int32_t context;
    uint32_t expected;
};

class ComputerLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ComputerLevelTest, StoredLevelPlusHandicapOffsetClampedToNine) {
    const LevelCase& c = GetParam();
    GameState::Reset();
    GetGameState()->playContext = c.context;
    GameState::PlayerSetup setup{};
    setup.gumoLevel = c.gumoLevel;
    setup.klotLevel = c.klotLevel;
    setup.control = c.handicap;
    EXPECT_EQ(GetComputerLevel(setup), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ComputerLevelTest,
                         ::testing::Values(LevelCase{5 << 2, 0, 2, 0, 5}, LevelCase{5 << 2, 0, 0, 0, 3},
                                           LevelCase{5 << 2, 0, 4, 0, 7}, LevelCase{5 << 2, 0, 6, 0, 5},
                                           LevelCase{0, kKlotanBit | 20, 4, 0, 9}, LevelCase{0, 0, 0, 0, 0},
                                           LevelCase{(2 << 2) | 1, 0, 2, 1, 9}, LevelCase{(2 << 2) | 1, 0, 2, 3, 2},
                                           LevelCase{0, kKlotanBit | 4, 1, 3, 3}));

// --- Rule blocks -----------------------------------------------------------------------------------

TEST_F(ModeMatch, NormalTimeLimitOfNoneMakesTheGameEndlessWithoutTheSmallFieldsFlag) {
    Start(11, 2);
    NormalMode::GetRuleSettings()->timeLimit = kNoTimeLimit;
    Gumo::RuleBlock block = Rules();
    EXPECT_EQ(block.flags & kRuleEndless, kRuleEndless);
    EXPECT_EQ(block.noTimeLimit, 0);
    EXPECT_TRUE(block.flags & kRuleQuickDrop) << "quick drop is on by default";
    NormalMode::GetRuleSettings()->timeLimit = 120;
    NormalMode::GetRuleSettings()->quickDrop = 0;
    block = Rules();
    EXPECT_EQ(block.flags, 0x00020C93u);
    EXPECT_EQ(block.timeLimit, 120);
}

TEST_F(ModeMatch, SmallFieldMarksNoTimeLimitAndClearsQuickDropExplicitly) {
    Start(10, 2);
    SmallMode::GetRuleSettings()->timeLimit = kNoTimeLimit;
    SmallMode::GetRuleSettings()->quickDrop = 0;
    const Gumo::RuleBlock block = Rules();
    EXPECT_EQ(block.noTimeLimit, 1);
    EXPECT_EQ(block.flags & kRuleEndless, kRuleEndless);
    EXPECT_EQ(block.flags & kRuleQuickDrop, 0u);
    EXPECT_EQ(block.marginTime, 128);
}

TEST_F(ModeMatch, RuleBlockWithoutSettingsResetsTheSettings) {
    Start(11, 2);
    NormalMode::GetRuleSettings()->eraseCount = 3;
    Gumo::RuleBlock block{};
    mode->SetupRuleBlock(&block, false);
    EXPECT_EQ(block.eraseCount, 4);
    EXPECT_EQ(NormalMode::GetRuleSettings()->eraseCount, 4);
}

TEST_F(ModeMatch, NormalGuestTakesOnlyTimeLimitAndQuickDrop) {
    Start(11, 2);
    NormalMode::GetRuleSettings()->timeLimit = 240;
    NormalMode::GetRuleSettings()->quickDrop = 0;
    NormalMode::GetRuleSettings()->eraseCount = 5;
    RuleExchangeRecord record{};
    ASSERT_TRUE(mode->ExportRuleSettings(&record));
    EXPECT_EQ(record.GetU16(12), 240);
    EXPECT_EQ(record.GetU8(2), 0);
    NormalMode::GetRuleSettings()->marginTime = 10;
    ASSERT_TRUE(mode->ImportRuleSettings(record));
    const BlobRuleSettings* s = NormalMode::GetRuleSettings();
    EXPECT_EQ(s->timeLimit, 240);
    EXPECT_EQ(s->quickDrop, 0);
    EXPECT_EQ(s->eraseCount, 4);
    EXPECT_EQ(s->marginTime, 192);
}

TEST_F(ModeMatch, FeverExchangeResetsTheSettingsOnBothMachines) {
    Start(0, 2);
    FeverMode::GetRuleSettings()->targetPoints = 30;
    RuleExchangeRecord record{};
    EXPECT_TRUE(mode->ExportRuleSettings(&record));
    EXPECT_EQ(FeverMode::GetRuleSettings()->targetPoints, 120);
    FeverMode::GetRuleSettings()->targetPoints = 30;
    EXPECT_TRUE(mode->ImportRuleSettings(record));
    EXPECT_EQ(FeverMode::GetRuleSettings()->targetPoints, 120);
}

TEST_F(ModeMatch, FeverConstructorHandsSetsAndPointsToTheManager) {
    FeverMode::GetRuleSettings()->setsToWin = 3;
    FeverMode::GetRuleSettings()->pointsToWin = 2;
    Start(0, 2, 1);
    EXPECT_EQ(manager->GetSetsForMatch(), 3);
    EXPECT_EQ(manager->GetWinsPerSet(), 2);
    EXPECT_EQ(Rules().flags, 0x00028C93u);
}

// A fever mode with displays of its own, as the match scenes make it.
class ShownFeverMode final : public FeverMode {
public:
    explicit ShownFeverMode(TaskBase* parent) : FeverMode(parent) {}
    void ShowFeverBonusTime(uint32_t, uint32_t, float) override {}
    void OnFeverTimeAdded(uint32_t, uint32_t) override {}
    void ShowFeverStart(uint32_t, float) override {}
};

// A tournament plays the fever kind as an endless game: its manager starts with no wins to
// reach, so every mode of it, the shown ones too, takes the endless match's counts, and a
// match is won by winning them.
TEST_F(ModeMatch, ATournamentsFeverMatchTakesTheEndlessCountsInEveryFeverMode) {
    constexpr uint8_t kEndlessWins = 2;
    constexpr uint8_t kEndlessSets = 3;
    NormalMode::GetEndlessMatchSettings()->pointsToWin = kEndlessWins;
    NormalMode::GetEndlessMatchSettings()->setsToWin = kEndlessSets;
    for (bool shown : {false, true}) {
        Start(0, 2, Gumo::kContextTournament);
        if (shown) {
            // As the manager starts: nothing to reach until the shown mode hands it the counts.
            manager->SetWinsPerSet(0);
            manager->SetSetsForMatch(1);
            new ShownFeverMode(scene);
        }
        EXPECT_EQ(manager->GetWinsPerSet(), kEndlessWins) << (shown ? "shown" : "headless");
        EXPECT_EQ(manager->GetSetsForMatch(), kEndlessSets) << (shown ? "shown" : "headless");
        TearDown();
        scene = nullptr;
    }
    NormalMode::GetEndlessMatchSettings()->pointsToWin = kEndlessMatchDefaults.pointsToWin;
    NormalMode::GetEndlessMatchSettings()->setsToWin = kEndlessMatchDefaults.setsToWin;
}

// The mixed kinds' matches are decided by the mixed rule record's sets and game wins in the
// versus, demonstration and tournament contexts; the other contexts keep the manager's own.
TEST_F(ModeMatch, MixedKindsHandTheRecordsSetsAndWinsToTheManagerWhereTheyDecideTheMatch) {
    struct CountCase {
        int32_t context;
        uint16_t sets;
        uint16_t wins;
    };
    constexpr uint8_t kRecordSets = 3;
    constexpr uint8_t kRecordWins = 4;
    const CountCase cases[] = {{Gumo::kContextLocalVersus, kRecordSets, kRecordWins},
                               {Gumo::kContextVersus, kRecordSets, kRecordWins},
                               {Gumo::kContextTeamBattle, 1, 0},
                               {Gumo::kContextDemo, kRecordSets, kRecordWins},
                               {Gumo::kContextTournament, kRecordSets, kRecordWins},
                               {Gumo::kContextSpecialScene, 1, 0},
                               {Gumo::kContextSpecialRules, 1, 1},
                               {Gumo::kContextLesson, 1, 1},
                               {Gumo::kContextStory, 1, 1}};
    for (int32_t kind : {Gumo::kKindMixed7, Gumo::kKindMixed8, Gumo::kKindMixedActive}) {
        for (const CountCase& c : cases) {
            KloGumo::ResetActiveRuleSettings();
            KloGumo::GetActiveRuleSettings()->setsToWin = kRecordSets;
            KloGumo::GetActiveRuleSettings()->winsPerSet = kRecordWins;
            Start(kind, 2, c.context);
            EXPECT_EQ(manager->GetSetsForMatch(), c.sets) << "kind " << kind << " context " << c.context;
            EXPECT_EQ(manager->GetWinsPerSet(), c.wins) << "kind " << kind << " context " << c.context;
            TearDown();
            scene = nullptr;
        }
    }
    KloGumo::ResetActiveRuleSettings();
}

struct MakeUpCase {
    bool first, second;
    int32_t context;
    uint32_t expectedDropBits;
};

TEST_F(ModeMatch, BlobVersusFourBlockDropRulesFollowTheTeamsMakeUp) {
    // Quick drop for all-blob teams, hard drop off for all-four-block teams, the mixed option
    // (0: hard drop off) as soon as the rule sets differ, and always mixed in context 6.
    for (const MakeUpCase& c : {MakeUpCase{false, false, 0, kRuleQuickDrop}, MakeUpCase{true, true, 0, kRuleNoKlotanHardDrop},
                                MakeUpCase{false, true, 0, kRuleNoKlotanHardDrop}, MakeUpCase{true, false, 0, kRuleNoKlotanHardDrop},
                                MakeUpCase{false, false, 6, kRuleNoKlotanHardDrop}}) {
        SetUp();
        SetKlotan(0, c.first);
        SetKlotan(1, c.second);
        Gumo2KlotanRuleSettings* s = Gumo2KlotanMode::GetRuleSettings();
        s->gumoQuickDrop = 1;
        s->klotanHardDrop = 0;
        s->mixedDropOption = 0;
        Start(1, 2, c.context);
        const Gumo::RuleBlock block = Rules();
        EXPECT_EQ(block.flags & (kRuleQuickDrop | kRuleNoKlotanHardDrop), c.expectedDropBits)
            << c.first << c.second << " context " << c.context;
        EXPECT_EQ(block.flags & 0x01200002u, 0x01200002u);
        EXPECT_EQ(GetMarathonLevelLines(block), 10);
        TearDown();
        scene = nullptr;
    }
}

TEST_F(ModeMatch, BlobVersusFourBlockHandicapFourPreloadsGarbage) {
    Start(1, 2);
    const Gumo::HandicapEntry* weakest = mode->GetHandicapEntry(4u);
    EXPECT_EQ(weakest->fallLevel, 19);
    EXPECT_EQ(weakest->startingOjama, 12u);
    EXPECT_EQ(mode->GetHandicapEntry(2u)->attackPercent, 100);
    EXPECT_EQ(mode->GetHandicapEntry(7u), mode->GetHandicapEntry(2u)) << "handicaps beyond the table read the default";
    EXPECT_EQ(mode->GetChainPowerTable(nullptr)[23], 672);
    EXPECT_EQ(mode->GetNextShapeTable(nullptr)[0], 0x201u) << "pairs of variant 1";
}

TEST_F(ModeMatch, BlobVersusFourBlockExchangeRoundTripsItsFields) {
    Start(1, 2);
    Gumo2KlotanRuleSettings* s = Gumo2KlotanMode::GetRuleSettings();
    s->chainThreshold = 2;
    s->dropLimit = 250;
    s->mixedDropOption = -2;
    s->holdAllowed = 0;
    s->gumoQuickDrop = 1;
    s->targetPoints = 90;
    s->klotanAttackFactor = 3;
    RuleExchangeRecord record{};
    ASSERT_TRUE(mode->ExportRuleSettings(&record));
    Gumo2KlotanMode::ResetRuleSettings();
    ASSERT_TRUE(mode->ImportRuleSettings(record));
    EXPECT_EQ(s->chainThreshold, 2);
    EXPECT_EQ(s->dropLimit, 0xFFFFFFFAu) << "the low byte comes back sign-extended";
    EXPECT_EQ(s->mixedDropOption, -2);
    EXPECT_EQ(s->holdAllowed, 0);
    EXPECT_EQ(s->klotanHardDrop, 1);
    EXPECT_EQ(s->gumoQuickDrop, 1);
    EXPECT_EQ(s->targetPoints, 90);
    EXPECT_EQ(s->klotanAttackFactor, 1) << "not exchanged";
}

TEST_F(ModeMatch, MarathonGuestAlwaysPlaysToTheGoal) {
    GetGameState()->playContext = 5;
    Start(12, 1, 5);
    Gumo2KlotanMode::GetRuleSettings()->marathonStartLevel = 7;
    RuleExchangeRecord record{};
    ASSERT_TRUE(mode->ExportRuleSettings(&record));
    Gumo2KlotanMode::GetRuleSettings()->marathonEndless = 1;
    ASSERT_TRUE(mode->ImportRuleSettings(record));
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->marathonStartLevel, 7);
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->marathonEndless, 0);
    const Gumo::RuleBlock block = Rules();
    EXPECT_EQ(block.flags & kRuleNoLineGoal, 0u);
    EXPECT_EQ(block.kindGoalValue, KloMarathonMode::kMarathonGoal);
    EXPECT_EQ(GetMarathonStartLevel(block), 7);
}

TEST_F(ModeMatch, MarathonFamilyGoals) {
    struct Case {
        int32_t kind;
        uint16_t goal;
        uint16_t seconds;
    };
    for (const Case& c : {Case{13, 40, 0}, Case{14, 0, 180}}) {
        SetUp();
        Start(c.kind, 1, 4);
        const Gumo::RuleBlock block = Rules();
        EXPECT_EQ(block.kindGoalValue, c.goal) << c.kind;
        EXPECT_EQ(block.secondTimeLimit, c.seconds) << c.kind;
        EXPECT_EQ(block.flags & kRuleLevelUpByLines, 0u) << c.kind;
        EXPECT_EQ(GetMarathonStartLevel(block), 1);
        TearDown();
        scene = nullptr;
    }
}

TEST_F(ModeMatch, ChainPowerAndShapeTablesByKind) {
    Start(11, 2);
    EXPECT_EQ(mode->GetChainPowerTable(nullptr)[2], 17);
    EXPECT_EQ(mode->GetChainPowerTable(nullptr)[23], 699);
    EXPECT_EQ(mode->GetNextShapeTable(nullptr)[15], 0x200u);
    EXPECT_EQ(mode->GetHandicapEntry(0u)->colourCount, 3);
    EXPECT_EQ(mode->GetHandicapEntry(4u)->attackPercent, 50);
}

}  // namespace

namespace {

using Gumo::GameMode::BigBang::BigBangFieldOf;
using Gumo::GameMode::BigBangMode;

constexpr uint32_t kBigBangHandicaps[2] = {0, 4};

class BigBangModeMatch : public ModeMatch {
protected:
    void StartBigBang() {
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = ::GetPlayerSetup(&p);
            setup->control = static_cast<uint16_t>((setup->control & ~7u) | kBigBangHandicaps[p]);
        }
        Start(3, 2);
        manager->SetSeed(99);
        manager->InitGame();
        manager->ResetGame();
        manager->ApplyHandicaps();
        big = BigBangMode::GetCurrent();
    }
    void EndBigBang() { manager->EndGame(); }

    BigBangMode* big = nullptr;
};

TEST_F(BigBangModeMatch, FieldsTakeTheirHitPointsFromTheTableByHandicapAndScoresBecomeAttacks) {
    StartBigBang();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetState(), BigBangMode::kStatePlay);
    EXPECT_EQ(big->GetTimeLimit(), 3600u);
    // One opponent: the table's first row.
    EXPECT_EQ(BigBangFieldOf(manager->GetPlayerRaw(0))->GetHp(), 2800);
    EXPECT_EQ(BigBangFieldOf(manager->GetPlayerRaw(1))->GetHp(), 1200);
    EXPECT_EQ(BigBangFieldOf(manager->GetPlayerRaw(0))->GetSeedLength(), 6) << "start index 3 plays 6-patterns";
    // Nobody is behind before the first sequence.
    EXPECT_FALSE(big->IsBehindOnHp(0));
    EXPECT_FALSE(big->IsBehindOnHp(1));
    EXPECT_FALSE(big->IsOutOfHp(1));
    struct AttackCase {
        uint32_t score;
        uint32_t attacks;
    };
    for (const AttackCase& c : {AttackCase{4999, 1}, AttackCase{5000, 2}, AttackCase{600000, 200}, AttackCase{0, 0}}) {
        manager->GetPlayerRaw(0)->GetScore()->SetScore(c.score);
        EXPECT_EQ(big->GetAttackCount(0), c.attacks) << c.score;
    }
    EXPECT_EQ(big->GetAttackCount(7), 0u) << "a player index past the table";
    big->AddScoreTotal(1, 300);
    big->AddScoreTotal(1, 200);
    EXPECT_EQ(big->GetBestOtherValue(0), 500u);
    EXPECT_EQ(big->GetBestOtherValue(1), 0u);
    EndBigBang();
}

// What the online relay hands the mode: the host's start record and the peers' notices.
TEST_F(BigBangModeMatch, TheRelayReceiverCarriesTheSettingsBothWaysAndClearsAPeersFlag) {
    StartBigBang();
    ASSERT_NE(big, nullptr);
    Gumo::GameMode::BigBang::GetRuleSettings()->timeLimitIndex = 2;
    Gumo::GameMode::BigBangRelayReceiver receiver(big);
    uint8_t record[Gumo::NetPlayModeReceiver::kRecordSize] = {};
    ASSERT_TRUE(receiver.FillStartRecord(record));
    EXPECT_EQ(record[0], Gumo::GameMode::RuleExchangeRecord::kType);
    EXPECT_EQ(record[5], 2) << "the round length travels at its place";

    record[5] = 0;  // the host's 40-second rounds
    receiver.ApplyStartRecord(record);
    EXPECT_EQ(big->GetTimeLimit(), 2400u);

    ASSERT_EQ(big->GetPlayerMask(), 0b11u);
    receiver.ClearPlayerFlag(1);
    EXPECT_EQ(big->GetPlayerMask(), 0b01u);
    receiver.ClearPlayerFlag(9);
    EXPECT_EQ(big->GetPlayerMask(), 0b01u) << "a slot past the players changes nothing";
    EndBigBang();
}

}  // namespace

namespace {

using Gumo::GameMode::PartyMode;

TEST_F(ModeMatch, APartyGameKeepsTheTimeItWasBuiltWithAndGivesNoBonusOutsidePlay) {
    Gumo::GameMode::Party::ResetRuleSettings();
    Gumo::GameMode::Party::GetRuleSettings()->timeIndex = 2;
    Start(4, 2);
    PartyMode* party = PartyMode::GetCurrent();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->GetEndState(), PartyMode::kEndNone);
    Gumo::GameMode::Party::GetRuleSettings()->timeIndex = 0;
    EXPECT_EQ(party->GetTimeLimit(), 18000u) << "a later change of the settings keeps the match's time";
    manager->SetSeed(5);
    manager->InitGame();
    manager->ResetGame();
    EXPECT_EQ(party->GetEndState(), PartyMode::kEndPlay);
    EXPECT_EQ(party->GetRemaining(), 18000);
    EXPECT_EQ(party->GetTeamCount(), 2u);
    EXPECT_EQ(party->GetRank(0), 1u);
    EXPECT_EQ(party->GetRank(1), 1u) << "equal scores share the top";
    EXPECT_TRUE(party->IsTopTied());
    EXPECT_FALSE(party->IsTrailingBy(1, 3000)) << "nobody trails before the snapshot";
    // Before play starts no knock-out counts and no bonus is paid.
    party->AwardKnockoutBonus(1, 1);
    EXPECT_EQ(party->GetKnockouts(1), 0u);
    EXPECT_EQ(manager->GetPlayerRaw(0)->GetScore()->GetScore(), 0u);
    party->AwardKnockoutBonus(9, 1);
    manager->EndGame();
    Gumo::GameMode::Party::ResetRuleSettings();
}

// What the party mode asks of the scene's party display.
class PartyDisplayRecorder final : public Gumo::GameMode::Party::PartySceneDisplay {
public:
    struct Effect {
        uint32_t player;
        bool good;
        bool operator==(const Effect&) const = default;
    };
    bool ShowItemName(uint32_t player, uint32_t item) override {
        shown.emplace_back(player, item);
        return true;
    }
    void HideItemName(uint32_t player) override { hidden.push_back(player); }
    void ShowNextGood(uint32_t player) override { effects.push_back({player, true}); }
    void ShowNextBad(uint32_t player) override { effects.push_back({player, false}); }

    std::vector<std::pair<uint32_t, uint32_t>> shown;
    std::vector<uint32_t> hidden;
    std::vector<Effect> effects;
};

TEST_F(ModeMatch, PartyItemNamesBelongToThePlayerAtADisplaySlotAndEndWithTheGame) {
    GetGameState()->localPlayerIndex = 1;  // the local player is shown at slot 0
    Start(4, 2);
    PartyMode* party = PartyMode::GetCurrent();
    ASSERT_NE(party, nullptr);
    PartyDisplayRecorder display;
    party->SetSceneDisplay(&display);
    EXPECT_EQ(party->GetSceneDisplay(), &display);

    party->NotifyItem(1, 4);
    party->CreateItemNameDisplay(0);
    party->CreateItemNameDisplay(0);
    party->CreateItemNameDisplay(5);
    ASSERT_NE(party->GetItemNameBanner(1), nullptr);
    EXPECT_EQ(party->GetItemNameBanner(0), nullptr) << "nobody's banner but the player's at slot 0";
    EXPECT_EQ(party->GetItemNameBanner(1)->GetWaitingCount(), 0u) << "an item before the banner is not kept";

    party->NotifyItem(1, 6);
    party->NotifyItem(1, 11);
    party->NotifyItem(0, 2);  // player 0 has no banner yet
    party->Update();
    EXPECT_EQ(display.shown, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 6}}));
    party->HideItemNameDisplay(1);
    party->HideItemNameDisplay(0);
    EXPECT_EQ(display.hidden, std::vector<uint32_t>{1});
    party->Update();
    EXPECT_EQ(display.shown.size(), 1u) << "hiding forgets the names still waiting";

    // A game start hides every player's banner.
    party->CreateItemNameDisplay(1);
    party->NotifyItem(0, 3);
    display.hidden.clear();
    manager->SetSeed(5);
    manager->InitGame();
    manager->ResetGame();
    EXPECT_EQ(display.hidden, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(party->GetItemNameBanner(0)->GetWaitingCount(), 0u);
    manager->EndGame();
    party->SetSceneDisplay(nullptr);
}

TEST_F(ModeMatch, PartyNextEffectsGoToThePlayersNextDisplay) {
    using Effect = PartyDisplayRecorder::Effect;
    SetKlotan(1, true);
    Start(4, 2);
    PartyMode* party = PartyMode::GetCurrent();
    ASSERT_NE(party, nullptr);
    manager->SetSeed(5);
    manager->InitGame();
    manager->ResetGame();
    ASSERT_NE(manager->GetPlayerRaw(0), nullptr);
    party->UpdateNextDisplay(0);  // no scene: nothing to draw, nothing breaks

    PartyDisplayRecorder display;
    party->SetSceneDisplay(&display);
    auto* blobField = dynamic_cast<Gumo::GameMode::Party::PartyGumoField*>(manager->GetPlayerRaw(0)->GetField());
    ASSERT_NE(blobField, nullptr);
    blobField->StartSingleColorPieces();
    EXPECT_EQ(display.effects, (std::vector<Effect>{{0, true}})) << "the single-colour item";

    display.effects.clear();
    party->UpdateNextDisplay2(1);
    EXPECT_EQ(display.effects, (std::vector<Effect>{{1, false}}));

    display.effects.clear();
    party->UpdateNextDisplay2(3);
    EXPECT_TRUE(display.effects.empty()) << "a missing player";
    manager->EndGame();
    party->SetSceneDisplay(nullptr);
}

// Online, the host's record replaces a guest's settings before the first game, the time the
// mode was built with included; indices out of their ranges play the nearest entry.
TEST_F(ModeMatch, APartyGuestPlaysTheHostsSettingsAndClampsItsIndices) {
    Gumo::GameMode::Party::ResetRuleSettings();
    Gumo::PartyRuleSettings* rules = Gumo::GameMode::Party::GetRuleSettings();
    *rules = {2, 100, 96, 0, 0, 1, 1};
    Start(4, 2);
    PartyMode* party = PartyMode::GetCurrent();
    ASSERT_NE(party, nullptr);
    RuleExchangeReceiver receiver(party);
    uint8_t record[Gumo::NetPlayModeReceiver::kRecordSize] = {};
    ASSERT_TRUE(receiver.FillStartRecord(record));
    EXPECT_EQ(record[0], RuleExchangeRecord::kType);

    // The guest built its mode with its own choices.
    *rules = Gumo::kPartyRuleDefaults;
    rules->timeIndex = 2;
    rules->teamPlay = 1;
    Base* guest = CreateGameMode(scene, 4);
    ASSERT_EQ(PartyMode::GetCurrent(), guest);
    RuleExchangeReceiver guestReceiver(guest);
    EXPECT_EQ(PartyMode::GetCurrent()->GetTimeLimit(), 18000u);
    guestReceiver.ApplyStartRecord(record);
    EXPECT_EQ(PartyMode::GetCurrent()->GetTimeLimit(), 7200u) << "the host's two minutes";
    EXPECT_EQ(rules->chainThreshold, 2);
    EXPECT_EQ(rules->targetPoints, 100);
    EXPECT_EQ(rules->marginTime, 96);
    EXPECT_EQ(rules->dropOption, 0);
    EXPECT_EQ(rules->itemCount, 1);
    EXPECT_EQ(rules->teamPlay, 1) << "team play is the room's, not the record's";

    struct Case {
        uint8_t timeIndex;
        uint8_t itemCount;
        uint32_t frames;
        int8_t storedItemCount;
    };
    for (const Case& c : {Case{3, 2, 18000, 1}, Case{0x7F, 0x7F, 18000, 1}, Case{0xFF, 0x80, 7200, 0}}) {
        record[3] = c.timeIndex;
        record[5] = c.itemCount;
        guestReceiver.ApplyStartRecord(record);
        EXPECT_EQ(PartyMode::GetCurrent()->GetTimeLimit(), c.frames) << int(c.timeIndex);
        EXPECT_GE(rules->timeIndex, 0);
        EXPECT_LE(rules->timeIndex, 2);
        EXPECT_EQ(rules->itemCount, c.storedItemCount) << int(c.itemCount);
        EXPECT_EQ(PartyMode::GetCurrent()->GetItemsPerGrant(), static_cast<uint32_t>(c.storedItemCount) + 1);
    }
    Gumo::GameMode::Party::ResetRuleSettings();
}

}  // namespace
