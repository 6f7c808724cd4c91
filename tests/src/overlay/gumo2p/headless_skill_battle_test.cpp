// Skill battles (HP, MP and skills) played on the headless match scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/ability/ability_hp_rate.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/ability_param.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr int32_t kSkillDuelKind = 5;
constexpr uint32_t kSkillFrameLimit = 60 * 60 * 12;

// The skills the teams carry: attack up, a heal and a two-row colour change.
constexpr int8_t kAttackUpSkill = 25;
constexpr int8_t kHealSkill = 22;
constexpr int8_t kRowChangeSkill = 0;
// A four-block team's own skill: the bottom four rows vanish.
constexpr int8_t kRowsVanishSkill = 9;
constexpr uint16_t kSkillFourBlockSeatBit = 0x4000;
// A four-block team's piece change: the falling piece becomes the next kind of a cycle.
constexpr int8_t kPieceChangeSkill = 19;

// What a game ended with, read before the players go.
struct SkillOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    std::array<uint32_t, 2> hp{};
    std::array<uint32_t, 2> mp{};
    uint32_t skillsUsed = 0;
    std::array<bool, 2> fourBlockField{};

    bool operator==(const SkillOutcome&) const = default;
};

// Every announcement of the battle, for the checks on what the skills did.
struct NoticeLog final : Gumo::GameMode::AbilityNoticeSink {
    std::vector<Ability::GameMode::AbilityNotice> notices;
    void Post(const Ability::GameMode::AbilityNotice& notice) override { notices.push_back(notice); }
    size_t Count(uint32_t id, uint8_t player) const {
        size_t n = 0;
        for (const auto& notice : notices) n += notice.id == id && notice.player == player ? 1 : 0;
        return n;
    }
};

class HeadlessSkillBattleTest : public ::testing::Test {
protected:
    HeadlessSkillBattleTest() {
        params->baseSkill.par_u_atk[0] = Row(kAttackUpSkill, 20, 10, 4.0f);
        params->baseSkill.par_r_hp_1[0] = Row(kHealSkill, 150, 20, 6.0f);
        params->baseSkill.gum_c_line02[0] = Row(kRowChangeSkill, 2, 20, 6.0f);
        params->baseSkill.klo_d_line04[0] = Row(kRowsVanishSkill, 4, 20, 6.0f);
        params->baseSkill.klo_c_mino[0] = Row(kPieceChangeSkill, 0, 20, 0.0f);
        modes.abilityParams = params.get();
        for (TeamData& team : teams) {
            const uint16_t stats[5] = {600, 100, 120, 100, 100};
            std::copy(std::begin(stats), std::end(stats), team.values);
        }
    }

    static app::rfl::BaseSkillData Row(int8_t id, int32_t value1, int32_t cost, float coolTime) {
        app::rfl::BaseSkillData row;
        row.element = id;
        row.value1 = value1;
        row.costMp = cost;
        row.coolTime = coolTime;
        return row;
    }

    // Both seats played by computer brains with the three skills; a four-block seat carries
    // its own style's skill in the third slot.
    void MakeSkillSeats(uint32_t level, std::array<bool, 2> fourBlock = {false, false},
                        int8_t fourBlockFirstSkill = kAttackUpSkill) {
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x7Fu) | 2u | ((p + 1) << 3));
            setup->gumoLevel = static_cast<uint16_t>((level + 0) << 2);
            setup->klotLevel = fourBlock[p] ? static_cast<uint16_t>(kSkillFourBlockSeatBit | level) : uint16_t{0};
            const int8_t skills[3] = {fourBlock[p] ? fourBlockFirstSkill : kAttackUpSkill, kHealSkill,
                                      fourBlock[p] ? kRowsVanishSkill : kRowChangeSkill};
            for (size_t k = 0; k < 3; ++k) {
                setup->members[k].characterId = static_cast<uint8_t>(k + 3 * p);
                setup->members[k].style = static_cast<uint8_t>(skills[k]);
                setup->members[k].valueA = 0;
            }
            setup->teamData = &teams[p];
        }
    }

    HeadlessMatch::Setup MatchSetup(uint32_t seed) {
        HeadlessMatch::Setup setup;
        setup.gameKind = kSkillDuelKind;
        setup.playContext = 1;
        setup.seed = seed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    // Plays the first game and reads its outcome when play ends.
    static SkillOutcome RunOneGame(HeadlessMatch* match, NoticeLog* log) {
        SkillOutcome out;
        Gumo::P2P::cGumo2P* scene = match->GetScene();
        bool sinkSet = false;
        while (!match->HasLeft() && match->GetFrames() < kSkillFrameLimit && !out.ended) {
            if (!sinkSet && log != nullptr) {
                Gumo::MatchContextScope scope(&match->GetContext());
                if (Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent()) {
                    mode->SetNoticeSink(log);
                    sinkSet = true;
                }
            }
            match->Step();
            Gumo::Manager* manager = scene->GetManager();
            if (manager == nullptr || !manager->IsFinished()) continue;
            Gumo::MatchContextScope scope(&match->GetContext());
            Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
            out.ended = true;
            out.winner = manager->GetWinner();
            out.endTick = manager->GetTickCount();
            for (uint8_t p = 0; p < 2 && mode != nullptr; ++p) {
                out.hp[p] = mode->GetMember()->GetHp(p);
                out.mp[p] = mode->GetMember()->GetMp(p);
                const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
                out.fourBlockField[p] =
                    player && dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(player->GetField()) != nullptr;
            }
            out.skillsUsed = mode != nullptr ? mode->GetSkillCount() : 0;
            manager->SetEndRequest();
        }
        return out;
    }

    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    std::unique_ptr<app::rfl::AbilityParam> params = std::make_unique<app::rfl::AbilityParam>();
    std::array<TeamData, 2> teams{};
    Gumo::ModeContext modes;
};

Gumo::Think::IBase* MakeRealBlobBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                      uint32_t seed, void*) {
    return Gumo::Think::MakeBlobBrain(player, params, seed);
}

Gumo::Think::IBase* MakeRealKlotanBrain(Gumo::Player::GumoPlayerBase* player,
                                        const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
    return Gumo::Think::MakeKlotanBrain(player, params, seed);
}

TEST_F(HeadlessSkillBattleTest, TwoComputerSeatsPlayADuelToAKnockOutTheSameWayForASeed) {
    MakeSkillSeats(7);
    modes.thinkMakers.makeBlob = &MakeRealBlobBrain;
    // The skill brains use attack up whenever they think about it.
    for (app::rfl::SkillComThinkLevelParam& level : params->skillParamOne[kAttackUpSkill].comThinkParam.comLevelParam) {
        for (app::rfl::SkillComThinkValueParam& value : level.values) value.checkRate = 1.0f;
    }
    SkillOutcome first;
    NoticeLog log;
    {
        HeadlessMatch match(MatchSetup(77));
        first = RunOneGame(&match, &log);
    }
    ASSERT_TRUE(first.ended);
    ASSERT_GE(first.winner, 0);
    const auto loser = static_cast<size_t>(1 - first.winner);
    EXPECT_EQ(first.hp[loser], 0u) << "a game is lost by HP";
    EXPECT_GT(first.hp[static_cast<size_t>(first.winner)], 0u);
    size_t garbageHits = 0;
    for (const auto& notice : log.notices) {
        garbageHits += notice.id == Ability::GameMode::kNoticeDamage && notice.values[2] == 1 ? 1 : 0;
    }
    EXPECT_GT(garbageHits, 0u) << "fallen garbage cost HP";
    EXPECT_GT(first.skillsUsed, 0u) << "the computer seats used skills";

    SkillOutcome second;
    {
        HeadlessMatch match(MatchSetup(77));
        second = RunOneGame(&match, nullptr);
    }
    EXPECT_EQ(first, second);
}

TEST_F(HeadlessSkillBattleTest, ARecordedDuelWithSkillsPlaysBackToTheSameResult) {
    MakeSkillSeats(7);
    // Seat 0 presses its first skill key now and then; seat 1 drops straight down.
    gumo2p_test::ScriptedBrains brains([](uint32_t seat) {
        return seat == 0 ? std::string("stream\n0x0C*3 0x80 0x0C*3 0x80 0x0C*6 0x90\n0x0C*6000")
                         : std::string("stream\n0x04*8000");
    });
    modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
    modes.thinkMakers.context = &brains;
    std::vector<uint8_t> image;
    SkillOutcome recorded;
    NoticeLog log;
    {
        HeadlessMatch match(MatchSetup(4242));
        Gumo::Replay::Record* replay = match.GetScene()->GetReplayRecord();
        ASSERT_NE(replay, nullptr) << "a duel is recorded";
        recorded = RunOneGame(&match, &log);
        while (!match.HasLeft() && match.GetFrames() < kSkillFrameLimit) match.Step();
        ASSERT_TRUE(replay->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(replay->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    ASSERT_TRUE(recorded.ended);
    EXPECT_GE(recorded.skillsUsed, 1u);
    EXPECT_GE(log.Count(Ability::GameMode::kNoticeBuf, 0), 1u) << "the attack-up skill took effect";
    EXPECT_GE(log.Count(Ability::GameMode::kNoticeCutin, 0), 1u);

    record = Gumo::MakeMatchRecord();
    MakeSkillSeats(7);
    brains.made.clear();
    brains.scripted = false;
    HeadlessMatch::Setup viewing = MatchSetup(1);
    viewing.replay = image;
    SkillOutcome played;
    {
        HeadlessMatch match(viewing);
        ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
        played = RunOneGame(&match, nullptr);
    }
    EXPECT_EQ(played, recorded);
}

TEST_F(HeadlessSkillBattleTest, FourBlockSeatsPlayTheirOwnRulesToAKnockOutAndReplayIt) {
    struct SeatKinds {
        std::array<bool, 2> fourBlock;
        uint32_t seed;
    };
    const SeatKinds table[] = {{{false, true}, 31}, {{true, false}, 32}, {{true, true}, 33}};
    modes.thinkMakers.makeBlob = &MakeRealBlobBrain;
    modes.thinkMakers.makeKlotan = &MakeRealKlotanBrain;
    // The skill brains use their skills whenever they think about them.
    for (const int8_t skill : {kAttackUpSkill, kRowsVanishSkill}) {
        for (app::rfl::SkillComThinkLevelParam& level : params->skillParamOne[skill].comThinkParam.comLevelParam) {
            for (app::rfl::SkillComThinkValueParam& value : level.values) value.checkRate = 1.0f;
        }
        params->skillParamOne[skill].comThinkParam.checkTiming = app::rfl::CheckTimingUseSkill::ON_GROUND;
    }
    for (const SeatKinds& seats : table) {
        SCOPED_TRACE(testing::Message() << "four-block seats " << seats.fourBlock[0] << seats.fourBlock[1]);
        record = Gumo::MakeMatchRecord();
        MakeSkillSeats(7, seats.fourBlock);
        std::vector<uint8_t> image;
        SkillOutcome recorded;
        NoticeLog log;
        {
            HeadlessMatch match(MatchSetup(seats.seed));
            Gumo::Replay::Record* replay = match.GetScene()->GetReplayRecord();
            ASSERT_NE(replay, nullptr);
            recorded = RunOneGame(&match, &log);
            while (!match.HasLeft() && match.GetFrames() < kSkillFrameLimit) match.Step();
            ASSERT_TRUE(replay->HasImage()) << "ended " << recorded.ended << " hp " << recorded.hp[0] << "/"
                                            << recorded.hp[1] << " at frame " << match.GetFrames();
            const auto* bytes = reinterpret_cast<const uint8_t*>(replay->GetImage());
            image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        }
        ASSERT_TRUE(recorded.ended);
        EXPECT_EQ(recorded.fourBlockField, seats.fourBlock) << "each seat plays the style its setup names";
        ASSERT_GE(recorded.winner, 0);
        EXPECT_EQ(recorded.hp[static_cast<size_t>(1 - recorded.winner)], 0u) << "a game is lost by HP";
        size_t garbageHits = 0;
        for (const auto& notice : log.notices) {
            garbageHits += notice.id == Ability::GameMode::kNoticeDamage && notice.values[2] == 1 ? 1 : 0;
        }
        EXPECT_GT(garbageHits, 0u) << "fallen garbage cost HP";
        for (uint8_t p = 0; p < 2; ++p) {
            if (seats.fourBlock[p]) {
                EXPECT_GE(log.Count(Ability::GameMode::kNoticeCutin, p), 1u) << "seat " << int{p} << " used a skill";
            }
        }

        record = Gumo::MakeMatchRecord();
        MakeSkillSeats(7, seats.fourBlock);
        HeadlessMatch::Setup viewing = MatchSetup(1);
        viewing.replay = image;
        SkillOutcome played;
        {
            HeadlessMatch match(viewing);
            ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
            played = RunOneGame(&match, nullptr);
        }
        EXPECT_EQ(played, recorded);
    }
}

// Hears the voices the match calls out and keeps the replay's action log.
struct SkillBattleEar final : Gumo::IMatchSoundOutput, Gumo::Replay::RecordListener {
    struct Voice {
        uint32_t player;
        uint8_t character;
        uint32_t voice;
        bool variant;
    };
    std::vector<Voice> voices;
    std::vector<Gumo::ActionRecord> actions;

    int32_t PlaySe(uint32_t, uint8_t, uint32_t, uint8_t, uint8_t) override { return 0; }
    void PlayVoice(uint32_t player, uint8_t character, uint32_t voice, bool variant) override {
        voices.push_back({player, character, voice, variant});
    }
    bool IsVoicePlaying(uint32_t) const override { return false; }
    void StopBgm(uint32_t, uint32_t) override {}
    void PauseBgm(uint32_t, bool) override {}
    bool IsBgmReady(uint32_t) const override { return true; }
    void OnActionLog(const Gumo::ActionRecord& event) override { actions.push_back(event); }
};

TEST_F(HeadlessSkillBattleTest, ASkillUseIsLoggedAndCalledOutInTheUsersOwnVoice) {
    MakeSkillSeats(7);
    // Seat 0's first member speaks with its other voice; its skill is its character's second.
    teams[0].heads[0] = {0, 10, 1};
    teams[0].extras[0] = {static_cast<uint8_t>(kAttackUpSkill), 0, 1};
    params->charaAbility.chr00.spSkill.voiceType[1] = 44;
    record->slots[0].main.selections[GameKindSelectionIndex(kSkillDuelKind)].matchSoundOn = 1;
    gumo2p_test::ScriptedBrains brains([](uint32_t seat) {
        return seat == 0 ? std::string("stream\n0x0C*3 0x80\n0x0C*6000") : std::string("stream\n0x04*8000");
    });
    modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
    modes.thinkMakers.context = &brains;
    SkillBattleEar ear;
    Gumo::SetMatchSoundOutput(&ear);
    SkillOutcome outcome;
    {
        HeadlessMatch match(MatchSetup(4243));
        Gumo::Replay::Record* replay = match.GetScene()->GetReplayRecord();
        ASSERT_NE(replay, nullptr);
        replay->SetListener(&ear);
        outcome = RunOneGame(&match, nullptr);
        replay->RemoveListener(&ear);
    }
    Gumo::SetMatchSoundOutput(nullptr);
    ASSERT_GE(outcome.skillsUsed, 1u);

    size_t logged = 0;
    for (const Gumo::ActionRecord& action : ear.actions) {
        if (action.kind != 2 || action.extra[4] != static_cast<uint8_t>(kAttackUpSkill)) continue;
        ++logged;
        EXPECT_EQ(action.playerIndex, 0);
        EXPECT_EQ(action.extra[5], 0) << "the character of the slot";
    }
    EXPECT_GE(logged, 1u) << "the skill use is in the action log";

    size_t called = 0;
    for (const SkillBattleEar::Voice& voice : ear.voices) {
        if (voice.player != 0 || voice.voice != 44) continue;
        ++called;
        EXPECT_EQ(voice.character, 0);
        EXPECT_TRUE(voice.variant);
    }
    EXPECT_GE(called, 1u) << "the user's special-skill voice";
}

TEST_F(HeadlessSkillBattleTest, AStoryDuelsMissionClearsOnItsRuleAndItsCardsCountInTheBattle) {
    MakeSkillSeats(7);
    // An erase mission of eight blobs, the only kind a blob player can get.
    auto story = std::make_unique<app::rfl::AdventureCommonParam>();
    story->missionParam.occureRate = 1.0f;
    for (app::rfl::OrderParam& order : story->missionParam.order) order.usableStyle = 1;
    story->missionParam.order[2].usableStyle = 2;
    story->missionParam.order[2].rangeParam[0] = {8, 8};
    modes.adventureParams = story.get();
    // Seat 0 holds a drawn card (no content flag) whose item skill raises its heals.
    ItemCardData& card = teams[0].itemCards[0];
    card.Clear();
    card.cardId = 5;
    card.categoryType = 2;
    card.level = 3;
    card.skills[0].value = 30.0f;
    card.skills[0].skillType = 22;
    modes.thinkMakers.makeBlob = &MakeRealBlobBrain;

    HeadlessMatch::Setup setup = MatchSetup(91);
    setup.playContext = 8;
    NoticeLog log;
    float hpSkillUp = -1.0f;
    {
        HeadlessMatch match(setup);
        while (hpSkillUp < 0.0f && match.GetFrames() < 600) {
            match.Step();
            Gumo::MatchContextScope scope(&match.GetContext());
            if (Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent()) {
                hpSkillUp = mode->GetMember()->Status(0).hpSkillUp;
            }
        }
        RunOneGame(&match, &log);
    }
    EXPECT_FLOAT_EQ(hpSkillUp, 30.0f) << "a drawn card's item skill reaches the battle";
    EXPECT_EQ(log.Count(Ability::GameMode::kNoticeMissionClear, 0), 1u) << "cleared once";
    EXPECT_GE(log.Count(Ability::GameMode::kNoticeMissionCountDown, 0), 1u) << "erases count down first";
    EXPECT_EQ(log.Count(Ability::GameMode::kNoticeMissionClear, 1), 0u) << "only the local player's field counts";
}

TEST_F(HeadlessSkillBattleTest, APieceChangeIsUsedUpWhenItsPieceLocksSoTheNextOneCostsAgain) {
    MakeSkillSeats(7, {true, false}, kPieceChangeSkill);
    modes.thinkMakers.makeBlob = &MakeRealBlobBrain;
    modes.thinkMakers.makeKlotan = &MakeRealKlotanBrain;
    HeadlessMatch match(MatchSetup(19));
    auto pieceFalling = [&match]() {
        Gumo::Manager* manager = match.GetScene()->GetManager();
        const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
        const auto* field = player != nullptr ? dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(player->GetField())
                                              : nullptr;
        return field != nullptr && field->GetCurrentPiece() != nullptr && !field->IsOperateIdle();
    };
    auto skills = []() { return Gumo::GameMode::AbilityMode::GetCurrent()->GetMember(); };
    auto stepUntil = [&match](uint32_t limit, const std::function<bool()>& done) {
        for (uint32_t i = 0; i < limit && !match.HasLeft(); ++i) {
            match.Step();
            Gumo::MatchContextScope scope(&match.GetContext());
            if (Gumo::GameMode::AbilityMode::GetCurrent() != nullptr && done()) return true;
        }
        return false;
    };
    ASSERT_TRUE(stepUntil(3000, [&]() { return pieceFalling() && skills()->CanUseSkill(0, 0); }));
    {
        Gumo::MatchContextScope scope(&match.GetContext());
        ASSERT_TRUE(skills()->RequestSkill(0, 0));
    }
    ASSERT_TRUE(stepUntil(600, [&]() { return skills()->Status(0).pieceCycle >= 0; })) << "the change was armed";
    {
        Gumo::MatchContextScope scope(&match.GetContext());
        EXPECT_EQ(skills()->Status(0).pieceCycleCount, 1u);
    }
    ASSERT_TRUE(stepUntil(1200, [&]() { return skills()->Status(0).pieceCycle < 0; }))
        << "the change is used up once its piece locks";
    ASSERT_TRUE(stepUntil(1200, [&]() { return pieceFalling() && !skills()->IsSkillBusy(0); }));
    Gumo::MatchContextScope scope(&match.GetContext());
    Ability::GameMode::AbilityManager& manager = *skills();
    EXPECT_EQ(manager.Status(0).pieceCycleCount, 1u) << "the game's count of changes stays";
    manager.MutableStatus(0).cooldown = {};
    manager.MutableStatus(0).mp = 0;
    EXPECT_FALSE(manager.CanUseSkill(0, 0)) << "the next piece's change is no free repeat";
    manager.MutableStatus(0).mp = manager.Status(0).maxMp;
    EXPECT_TRUE(manager.CanUseSkill(0, 0)) << "with MP it may be paid for again";
}

TEST_F(HeadlessSkillBattleTest, ComputerSeatsDecideOnSkillsAtTheMomentsTheirParametersName) {
    struct MomentCase {
        int32_t timing;
        bool fourBlock;
        uint32_t seed;
    };
    const MomentCase table[] = {
        {app::rfl::CheckTimingUseSkill::MOVING, true, 45},
        {app::rfl::CheckTimingUseSkill::RESERVE_OJAMA, false, 46},
        {app::rfl::CheckTimingUseSkill::RESERVE_OJAMA, true, 47},
    };
    modes.thinkMakers.makeBlob = &MakeRealBlobBrain;
    modes.thinkMakers.makeKlotan = &MakeRealKlotanBrain;
    app::rfl::SkillComThinkParam& think = params->skillParamOne[kAttackUpSkill].comThinkParam;
    for (app::rfl::SkillComThinkLevelParam& level : think.comLevelParam) {
        for (app::rfl::SkillComThinkValueParam& value : level.values) value.checkRate = 1.0f;
    }
    for (const MomentCase& moment : table) {
        SCOPED_TRACE(testing::Message() << "timing " << moment.timing << " four-block " << moment.fourBlock);
        record = Gumo::MakeMatchRecord();
        MakeSkillSeats(7, {moment.fourBlock, false});
        // Attack up is thought about only at this moment.
        think.checkTiming = moment.timing;
        NoticeLog log;
        HeadlessMatch match(MatchSetup(moment.seed));
        const SkillOutcome outcome = RunOneGame(&match, &log);
        ASSERT_TRUE(outcome.ended);
        EXPECT_GE(log.Count(Ability::GameMode::kNoticeBuf, 0), 1u) << "seat 0 used attack up";
    }
}

// The HP bars read a side's HP now and once the garbage waiting in its gauge has fallen, at the
// power each attack was sent with.
TEST_F(HeadlessSkillBattleTest, TheHpAfterPendingGarbageTakesTheQueuedDamageOffTheHpNow) {
    MakeSkillSeats(7);
    modes.thinkMakers.makeBlob = &MakeRealBlobBrain;
    HeadlessMatch match(MatchSetup(77));
    bool seenPending = false;
    while (!seenPending && !match.HasLeft() && match.GetFrames() < kSkillFrameLimit) {
        match.Step();
        Gumo::MatchContextScope scope(&match.GetContext());
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        Gumo::Manager* manager = match.GetScene()->GetManager();
        if (mode == nullptr || manager == nullptr || !manager->IsPlaying()) continue;
        const Ability::GameMode::AbilityManager& battle = *mode->GetMember();
        for (uint8_t p = 0; p < 2; ++p) {
            const int64_t pending = Ability::GetQueuedDamage(battle, p, manager->GetPlayerRaw(p), 0);
            const Ability::GameMode::AbilityPlayerStatus& status = battle.Status(p);
            if (pending <= 0 || status.hp == 0) continue;
            seenPending = true;
            const float now = static_cast<float>(status.hp) / static_cast<float>(status.maxHp);
            const float after = std::max(0.0f, static_cast<float>(static_cast<int64_t>(status.hp) - pending) /
                                                   static_cast<float>(status.maxHp));
            EXPECT_FLOAT_EQ(Ability::GetHpRate(p), now);
            EXPECT_FLOAT_EQ(Ability::GetHpRateAfterPending(p), after);
            EXPECT_LT(Ability::GetHpRateAfterPending(p), Ability::GetHpRate(p));
        }
        EXPECT_EQ(Ability::GetHpRate(2), 0.0f) << "a duel has two sides";
        EXPECT_EQ(Ability::GetHpRateAfterPending(2), 0.0f);
    }
    EXPECT_TRUE(seenPending) << "garbage waited in a gauge at some point";
}

TEST(AbilityHpRateTest, OutsideASkillBattleEveryRateIsZero) {
    for (uint32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(Ability::GetHpRate(p), 0.0f);
        EXPECT_EQ(Ability::GetHpRateAfterPending(p), 0.0f);
    }
}

}  // namespace
