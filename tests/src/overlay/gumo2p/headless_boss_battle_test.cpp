// Boss battles (the player against a computer boss with its own timed actions) played on the
// headless match scene.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr int32_t kBossBattleKind = 6;
constexpr uint32_t kBossFrameLimit = 60 * 60 * 30;
constexpr int8_t kBossTestHealSkill = 22;

// What a boss game ended with, read before the players go.
struct BossOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t battleState = 0;
    std::array<uint32_t, 2> hp{};
    int32_t bossActions = 0;
    uint32_t uniqueSkills = 0;
    uint32_t chanceTimes = 0;
    uint32_t chanceTimesEnded = 0;
    uint32_t chanceFieldsPlaced = 0;

    bool operator==(const BossOutcome&) const = default;
};

Gumo::Think::IBase* MakeBossTestBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                      uint32_t seed, void*) {
    return Gumo::Think::MakeBlobBrain(player, params, seed);
}

Gumo::Think::IBase* MakeBossTestKlotanBrain(Gumo::Player::GumoPlayerBase* player,
                                            const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
    return Gumo::Think::MakeKlotanBrain(player, params, seed);
}

class HeadlessBossBattleTest : public ::testing::Test {
protected:
    HeadlessBossBattleTest() {
        modes.abilityParams = params.get();
        modes.abilityBossParams = bossParams.get();
        modes.itemCardParams = cardParams.get();
        modes.thinkMakers.makeBlob = &MakeBossTestBrain;
        app::rfl::BossData& boss = bossParams->boss.bossTest;
        boss.charaId = 5;
        boss.style = 0;
        boss.difficulty = 0;
        boss.hp = 400;
        boss.mp = 100;
        boss.atk = 100;
        boss.def = 100;
        boss.rec = 100;
        boss.weakAttack = {3.0f, 4, 1, 1.0f};
        boss.strongAttack = {1.0f, 12, 3, 2.0f};
        boss.skill.activateCondition = 1;  // every third action is a unique skill
        boss.skill.value = 3;
        boss.skill.activateTime = 2.0f;
        boss.skill.bossSkills[1].useRate = 1.0f;
        boss.skill.bossSkills[2].useRate = 1.0f;
        boss.skill.bossSkills[3].useRate = 1.0f;
        boss.actionDecideTime = 3.0f;
        boss.damageTime = 1.0f;
        boss.resultParamId = 2;
        // Reward cards of level 4 (the boss's set one level up).
        bossParams->resultParams[2].levelParam[0] = {1.0f, 4};
        bossParams->difficultyParams[0].comLevel[0] = 4;
        // A survival chance of twenty seconds, then half-minute breaks.
        app::rfl::ChanceTimeParam& chance = bossParams->chanceTime;
        for (app::rfl::ChanceTimeData* data : {&chance.data.totalDamage1, &chance.data.oneBigDamag1, &chance.data.survival1}) {
            data->condition = 3;
            for (auto& range : data->ranges) range = {20, 20};
        }
        chance.duration.durationOnePlayer = 4.0f;
        chance.coolTime = 30.0f;
        team.values[0] = 900;
        for (size_t k = 1; k < 5; ++k) team.values[k] = 100;
        params->baseSkill.par_r_hp_1[0].element = kBossTestHealSkill;
    }

    // The player seat played by a real brain; the boss seat set up from the boss record.
    void MakeSeats(uint32_t level, bool fourBlockPlayer = false) {
        record->matchSettings.bossIds[0] = app::ability::kBossTestId;
        record->matchSettings.gameIndex = 0;
        GameState::PlayerSetup* player = &record->playerSetups[0];
        player->control = static_cast<uint16_t>((player->control & ~0x7Fu) | 2u | (1u << 3));
        player->gumoLevel = static_cast<uint16_t>(level << 2);
        player->klotLevel = fourBlockPlayer ? static_cast<uint16_t>(0x4000u | level) : uint16_t{0};
        player->teamVoice = static_cast<uint8_t>(player->teamVoice | 0x80u);
        for (size_t k = 0; k < 3; ++k) {
            player->members[k].characterId = static_cast<uint8_t>(k);
            player->members[k].style = 0xFF;
        }
        player->teamData = &team;
        app::ability::SetupBossPlayer(bossParams.get(), record->matchSettings, record->specialSetup);
    }

    HeadlessMatch::Setup MatchSetup(uint32_t seed) {
        HeadlessMatch::Setup setup;
        setup.gameKind = kBossBattleKind;
        setup.playContext = 1;
        setup.seed = seed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    static BossOutcome RunOneGame(HeadlessMatch* match) {
        BossOutcome out;
        Gumo::P2P::cGumo2P* scene = match->GetScene();
        while (!match->HasLeft() && match->GetFrames() < kBossFrameLimit && !out.ended) {
            match->Step();
            Gumo::Manager* manager = scene->GetManager();
            if (manager == nullptr || !manager->IsFinished()) continue;
            Gumo::MatchContextScope scope(&match->GetContext());
            Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
            out.ended = true;
            out.winner = manager->GetWinner();
            out.endTick = manager->GetTickCount();
            if (mode != nullptr) {
                for (uint8_t p = 0; p < 2; ++p) out.hp[p] = mode->GetMember()->GetHp(p);
                out.battleState = mode->GetBossBattleState();
                if (const Gumo::GameMode::AbilityBossBattle* boss = mode->GetBossBattle()) {
                    out.bossActions = boss->Behavior() ? boss->Behavior()->ActionCount() : -1;
                    out.uniqueSkills = boss->Displays().uniqueSkillsStarted;
                    out.chanceTimes = boss->Displays().chanceTimesStarted;
                    out.chanceTimesEnded = boss->Displays().chanceTimesFinished;
                    out.chanceFieldsPlaced = boss->Displays().chanceFieldsPlaced;
                }
            }
            manager->SetEndRequest();
        }
        return out;
    }

    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    std::unique_ptr<app::rfl::AbilityParam> params = std::make_unique<app::rfl::AbilityParam>();
    std::unique_ptr<app::rfl::AbilityBossParam> bossParams = std::make_unique<app::rfl::AbilityBossParam>();
    std::unique_ptr<app::rfl::ItemCardParam> cardParams = std::make_unique<app::rfl::ItemCardParam>();
    TeamData team{};
    Gumo::ModeContext modes;
};

TEST_F(HeadlessBossBattleTest, APlayerBrainFightsTheBossToADecisionTheSameWayForASeed) {
    MakeSeats(8);
    BossOutcome first;
    {
        HeadlessMatch match(MatchSetup(31));
        first = RunOneGame(&match);
    }
    ASSERT_TRUE(first.ended);
    ASSERT_NE(first.battleState, 0u) << "the relay decided the battle";
    if (first.battleState == 1) {
        EXPECT_EQ(first.winner, 0) << "the players beat the boss";
        EXPECT_EQ(first.hp[1], 0u);
    } else {
        EXPECT_EQ(first.winner, 1);
        EXPECT_EQ(first.hp[0], 0u);
    }
    EXPECT_GE(first.bossActions, 3) << "the boss acted on its own timer";
    EXPECT_GE(first.uniqueSkills, 1u) << "every third action cast a unique skill";
    EXPECT_GE(first.chanceTimes, 1u) << "surviving twenty seconds started a chance time";
    EXPECT_GE(first.chanceTimesEnded, 1u);
    EXPECT_GE(first.chanceFieldsPlaced, first.chanceTimesEnded) << "the player played each chance time on a chance field";

    BossOutcome second;
    {
        HeadlessMatch match(MatchSetup(31));
        second = RunOneGame(&match);
    }
    EXPECT_EQ(first, second) << "a boss battle plays the same way again from its seed";
}

TEST_F(HeadlessBossBattleTest, TheBossSeatTakesItsRecordsCharacterStatsAndLevel) {
    MakeSeats(8);
    const GameState::PlayerSetup& boss = record->specialSetup;
    EXPECT_EQ(boss.characterId, 5);
    EXPECT_EQ(boss.control & 0x7u, 2u) << "handicap 2";
    EXPECT_EQ((boss.control >> 3) & 0xFu, 1u) << "computer id 1";
    EXPECT_EQ(boss.gumoLevel >> 2, 4u);
    HeadlessMatch match(MatchSetup(5));
    for (int i = 0; i < 5 && !match.HasLeft(); ++i) match.Step();
    Gumo::MatchContextScope scope(&match.GetContext());
    Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->GetBossBattle(), nullptr);
    EXPECT_EQ(mode->GetMember()->Status(1).maxHp, 400u);
    EXPECT_EQ(mode->GetMember()->Status(0).maxHp, 900u);
}

TEST_F(HeadlessBossBattleTest, UniqueSkillsLockThePlayerUntilTheirTimeRunsOutOrTheBossTimersReset) {
    MakeSeats(8);
    HeadlessMatch match(MatchSetup(9));
    Gumo::Manager* manager = nullptr;
    auto bossBattle = [&]() {
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        return mode != nullptr ? mode->GetBossBattle() : nullptr;
    };
    for (int i = 0; i < 600 && !match.HasLeft(); ++i) {
        match.Step();
        manager = match.GetScene()->GetManager();
        Gumo::MatchContextScope scope(&match.GetContext());
        if (manager != nullptr && manager->GetPlayerRaw(0) != nullptr && bossBattle() != nullptr &&
            bossBattle()->GetBossPlayerState() != 0) {
            break;
        }
    }
    Gumo::GameMode::AbilityBossBattle* boss = nullptr;
    Gumo::Operate::GumoOperateBase* operate = nullptr;
    {
        Gumo::MatchContextScope scope(&match.GetContext());
        boss = bossBattle();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(manager, nullptr);
        operate = dynamic_cast<Gumo::Operate::GumoOperateBase*>(manager->GetPlayerRaw(0)->GetOperate());
        ASSERT_NE(operate, nullptr);
        Ability::GameMode::AbilityManager& skills = *Gumo::GameMode::AbilityMode::GetCurrent()->GetMember();
        const uint32_t before = boss->Displays().uniqueSkillsStarted;
        struct BossSkillShown final : Gumo::GameMode::AbilityNoticeSink {
            std::vector<int32_t> skills;
            void Post(const Ability::GameMode::AbilityNotice& notice) override {
                if (notice.id == Ability::GameMode::kNoticePlayBossAbilityAnim && notice.player == 1) {
                    skills.push_back(notice.values[0]);
                }
            }
        } shown;
        Gumo::GameMode::AbilityMode::GetCurrent()->SetNoticeSink(&shown);

        boss->SetBossSkillTimer(1, 120);
        EXPECT_TRUE(operate->IsRotationLocked()) << "rotation lock";
        boss->SetBossSkillTimer(3, 120);
        EXPECT_TRUE(boss->Displays().skillLockOn);
        EXPECT_EQ(skills.Status(1).bossTimers[3], 120u);
        EXPECT_FALSE(skills.CanUseSkill(0, 0)) << "no skills while the lock runs";
        boss->SetBossSkillTimer(255, 120);
        EXPECT_EQ(boss->Displays().uniqueSkillsStarted, before + 2) << "an empty draw casts nothing";
        EXPECT_EQ(shown.skills, (std::vector<int32_t>{1, 3})) << "each boss skill cast is shown";
        Gumo::GameMode::AbilityMode::GetCurrent()->SetNoticeSink(nullptr);

        skills.ResetBossTimers(1);
        EXPECT_FALSE(operate->IsRotationLocked());
        EXPECT_FALSE(boss->Displays().skillLockOn);

        boss->SetBossSkillTimer(1, 30);
        EXPECT_TRUE(operate->IsRotationLocked());
    }
    for (int i = 0; i < 90 && !match.HasLeft(); ++i) match.Step();
    EXPECT_FALSE(operate->IsRotationLocked()) << "the lock ends with its timer";
}

TEST_F(HeadlessBossBattleTest, TheFirstGameDrawsThreeRewardCardsPerSideFromTheBosssResultRecord) {
    MakeSeats(8);
    std::array<Ability::AbilityRewardCardSet, 2> first{};
    for (int run = 0; run < 2; ++run) {
        HeadlessMatch match(MatchSetup(12));
        for (int i = 0; i < 30 && !match.HasLeft(); ++i) match.Step();
        Gumo::MatchContextScope scope(&match.GetContext());
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        ASSERT_NE(mode, nullptr);
        const Gumo::GameMode::AbilityBossBattle* boss = mode->GetBossBattle();
        ASSERT_NE(boss, nullptr);
        for (int side = 0; side < 2; ++side) {
            const Ability::AbilityRewardCardSet& set = boss->GetRewardCardSet(side == 1);
            for (const Ability::ItemCardRecord& card : set.cards) {
                EXPECT_GE(card.category, 1) << "a card was drawn";
                EXPECT_EQ(card.level, 4 + side) << "the result record's level, one up for the second set";
            }
            if (run == 0) {
                first[static_cast<size_t>(side)] = set;
            } else {
                EXPECT_EQ(std::memcmp(&first[static_cast<size_t>(side)], &set, sizeof set), 0) << "the same match, the same cards";
            }
        }
    }
}

TEST_F(HeadlessBossBattleTest, AFourBlockPlayerPlaysChanceTimeOnAFourBlockChanceFieldAndComesBack) {
    MakeSeats(8, true);
    modes.thinkMakers.makeKlotan = &MakeBossTestKlotanBrain;
    HeadlessMatch match(MatchSetup(31));
    Gumo::P2P::cGumo2P* scene = match.GetScene();
    const Gumo::Field::GumoFieldBase* normal = nullptr;
    bool sawChanceField = false;
    bool cooldownRan = false;
    bool cameBack = false;
    bool rushOpened = false;
    uint32_t framesOnChance = 0;
    while (!match.HasLeft() && match.GetFrames() < kBossFrameLimit && !cameBack) {
        match.Step();
        Gumo::Manager* manager = scene->GetManager();
        if (manager == nullptr || manager->IsFinished()) continue;
        Gumo::MatchContextScope scope(&match.GetContext());
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        Gumo::GameMode::AbilityBossBattle* boss = mode != nullptr ? mode->GetBossBattle() : nullptr;
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(0);
        if (boss == nullptr || player == nullptr) continue;
        const auto* chance = boss->GetKlotanChanceField(0);
        if (chance == nullptr) {
            if (!sawChanceField) normal = player->GetField();
            cameBack = sawChanceField && player->GetField() == normal;
            continue;
        }
        ASSERT_EQ(boss->GetChanceField(0), nullptr) << "a four-block player gets no blob chance field";
        EXPECT_EQ(player->GetField(), chance) << "the player plays on its chance field";
        Ability::GameMode::AbilityManager& skills = *mode->GetMember();
        if (!sawChanceField) {
            skills.MutableStatus(0).cooldown[0] = 100.0f;
            EXPECT_EQ(chance->GetRushTime(), 2000u) << "the rush time of handicap 2 against one opponent";
        }
        sawChanceField = true;
        rushOpened = rushOpened || chance->IsRushActive();
        ++framesOnChance;
        cooldownRan = cooldownRan || skills.Status(0).cooldown[0] < 100.0f;
    }
    ASSERT_TRUE(sawChanceField) << "surviving twenty seconds started a chance time";
    EXPECT_NE(normal, nullptr);
    EXPECT_NE(dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(normal), nullptr);
    EXPECT_GT(framesOnChance, 60u) << "chance time lasted its four seconds";
    EXPECT_TRUE(rushOpened) << "the chance field turned over to its rush";
    EXPECT_TRUE(cooldownRan) << "the skill manager kept working while the player was on its chance field";
    EXPECT_TRUE(cameBack) << "the player's own four-block field came back when chance time ended";
}

}  // namespace
