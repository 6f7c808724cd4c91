#include "src/ui/abilityduel/ui_ability_duel.h"
#include "src/ui/abilityduel/ui_ability_duel_cutin.h"
#include "src/ui/abilityduel/ui_ability_duel_boss_hp.h"
#include "src/ui/abilityduel/ui_ability_duel_mission.h"
#include "src/ui/abilityduel/ui_ability_duel_skill_name_balloon.h"
#include "src/ui/abilityduel/ui_ability_duel_revival_count.h"
#include "src/ui/abilityduel/ui_ability_duel_chance_timer.h"
#include "src/ui/abilityduel/ui_ability_duel_chance_banners.h"
#include "src/ui/abilityduel/ui_ability_duel_mission_chance.h"
#include "src/game/param/adventure_common_param.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/system/win/input_win.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_directory.h"
#include "tools/game_data/pack_sources.h"

namespace {

using app::ui::AbilityDuelHpGauge;
using app::ui::UIAbilityDuel;
using BuffIconState = UIAbilityDuel::BuffIconState;
using Notice = Ability::GameMode::AbilityNotice;

constexpr float kHudFrame = 1.0f / 60.0f;

TEST(UIAbilityDuelBuffIconState, FreshRecordHasEmptySlotsAndRoomForThreeLists) {
    test_support::CountingAllocator counting;
    qel::fnd::IAllocator* allocator = &counting;
    BuffIconState state(allocator);
    EXPECT_EQ(state.step, 0u);
    for (const auto& slot : state.slots) {
        EXPECT_EQ(slot.kind, 255);
        EXPECT_EQ(slot.direction, 255);
        EXPECT_EQ(slot.iconLayer, nullptr);
        EXPECT_EQ(slot.isNew, 0);
    }
    EXPECT_EQ(state.queued.Count(), 0u);
    EXPECT_EQ(state.merged.Count(), 0u);
    EXPECT_EQ(state.queued.Capacity(), 3u);
    const auto* buffer = state.queued.Data();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(state.queued.PushBack(qel::ut::Array<BuffIconState::Update>(allocator)));
    }
    EXPECT_EQ(state.queued.Data(), buffer);
    ASSERT_TRUE(state.queued[1].PushBack({2, 0}));
    EXPECT_EQ(counting.LiveBlocks(), 2u);
}

std::vector<std::pair<int, int>> SlotContents(const BuffIconState& state) {
    std::vector<std::pair<int, int>> contents;
    for (const auto& slot : state.slots) contents.emplace_back(slot.kind, slot.direction);
    return contents;
}

// Changes queued in one frame are merged by kind (the later wins); removals empty their
// slots first; the strip then holds its icons in ascending order of kind, empty slots last.
TEST(UIAbilityDuelBuffIconState, QueuedChangesMergeByKindAndTheStripSortsByKind) {
    test_support::CountingAllocator counting;
    BuffIconState state(&counting);
    const BuffIconState::Update first[3] = {{2, 0}, {255, 255}, {255, 255}};
    const BuffIconState::Update second[3] = {{0, 1}, {2, 1}, {255, 255}};
    state.Queue(first, 3);
    state.Queue(second, 3);
    EXPECT_EQ(state.Advance(), 2u);
    using Contents = std::vector<std::pair<int, int>>;
    EXPECT_EQ(SlotContents(state), (Contents{{0, 1}, {2, 1}, {255, 255}})) << "kind 2 lowered by the later list";
    EXPECT_EQ(state.Advance(), 0u) << "nothing queued, nothing changes";

    const BuffIconState::Update third[3] = {{1, 0}, {0, 255}, {255, 255}};
    state.Queue(third, 3);
    EXPECT_EQ(state.Advance(), 2u);
    EXPECT_EQ(SlotContents(state), (Contents{{1, 0}, {2, 1}, {255, 255}}));
    for (const auto& slot : state.slots) EXPECT_EQ(slot.isNew, 0) << "presented once";
    EXPECT_EQ(state.step, 0u);
}

// A table of per-player values in place of the running skill battle.
class TableStatus final : public app::ui::AbilityDuelStatusSource {
public:
    bool Read(uint8_t player, app::ui::AbilityDuelPlayerStatus* out) const override {
        if (player >= 2) return false;
        *out = players[player];
        return true;
    }
    [[nodiscard]] uint32_t PlayerCount() const override { return playerCount; }
    [[nodiscard]] bool IsPlayEnded() const override { return ended; }
    [[nodiscard]] float GetReplaySpeed() const override { return replaySpeed; }
    bool ReadSkillKeys(uint8_t player, app::ui::AbilityDuelSkillKeys* out) const override {
        if (player >= 2 || !person[player]) return false;
        *out = keys[player];
        return true;
    }

    app::ui::AbilityDuelPlayerStatus players[2];
    bool person[2] = {false, false};
    app::ui::AbilityDuelSkillKeys keys[2];
    uint32_t playerCount = 2;
    bool ended = false;
    float replaySpeed = 0.0f;
};

class CueLog final : public app::ui::AbilityDuelCues {
public:
    void Play(const char* cue) override { played.emplace_back(cue); }
    [[nodiscard]] size_t Count(const std::string& cue) const {
        return static_cast<size_t>(std::count(played.begin(), played.end(), cue));
    }
    std::vector<std::string> played;
};

class AlertLog final : public app::ui::AbilityDuelAlertSink {
public:
    void OnAlertLevel(uint8_t player, int32_t level) override { sent.emplace_back(player, level); }
    std::vector<std::pair<int, int>> sent;
};

// The HUD on its real layout, built from the tree's sources.
class UIAbilityDuelTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        const std::filesystem::path data = std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "data";
        std::vector<std::string> sources;
        for (const auto& entry : std::filesystem::directory_iterator(data / "ui/ui_ability_duel")) {
            sources.push_back(entry.path().string());
        }
        // The boss countdown's layers stand in the match's timer project beside the endless clock.
        sources.push_back((data / "ui/ingame/tokoton_uptimer.layout.yaml").string());
        std::error_code made;
        std::filesystem::create_directories(folder_ / "root/ui", made);
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/ui_ability_duel.pac",
                                         (data / "palette.yaml").string(), sources, &error))
            << error.ToString();
        rk::fnd::ManagedResource* loaded = rk::fnd::LoadPackfileNow(&heap_, "ui/ui_ability_duel.pac", "ui_ability_duel",
                                                                    rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());

        for (auto& player : status_.players) {
            player.maxHp = 1000;
            player.hp = 1000;
            player.maxMp = 100;
            player.mp = 100;
        }
        for (int i = 0; i < 3; ++i) {
            param_.alertParams[i].hpRateBoarder = kBorders[i];
            param_.alertParams[i].animationName.Set(&names_, kAlertNames[i], -1);
            param_.alertParams[i].playSeIntervalSec = 1.0f;
            param_.alertParams[i].seName.Set(&names_, "se_alert", -1);
        }
        param_.damageHitSePlaySec = 0.5f;
        param_.damageSeName.Set(&names_, "se_damage", -1);
        param_.damageHitSeName.Set(&names_, "se_hit", -1);
    }

    void TearDown() override {
        world_.Destroy();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        PackFolderTest::TearDown();
    }

    UIAbilityDuel* AddHud(const UIAbilityDuel::Setup& setup) {
        auto* hud = static_cast<UIAbilityDuel*>(UIAbilityDuel::Create(world_.Game()->GetAllocator()));
        hud->SetSetup(setup);
        hud->SetStatusSource(&status_);
        hud->SetAlertSink(&alerts_);
        hud->SetCues(&cues_);
        world_.Game()->AddGameObject(hud);
        return hud;
    }
    UIAbilityDuel* AddHud() {
        UIAbilityDuel::Setup setup;
        setup.param = &param_;
        return AddHud(setup);
    }

    // The skill battle's state after a hit, and its announcement.
    void Hit(UIAbilityDuel* hud, uint8_t player, int32_t hp, float afterPending) {
        status_.players[player].hp = hp;
        status_.players[player].hpRate = static_cast<float>(hp) / 1000.0f;
        status_.players[player].hpRateAfterPending = afterPending;
        hud->OnNotice(Notice{Ability::GameMode::kNoticeHpChange, player, {1000, hp, 0, 0, 0, 0}});
    }

    static constexpr float kBorders[3] = {0.1f, 0.25f, 0.5f};
    static constexpr const char* kAlertNames[3] = {"hp_alert_danger", "hp_alert_warning", "hp_alert_caution"};

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
    TableStatus status_;
    AlertLog alerts_;
    CueLog cues_;
    test_support::CountingAllocator names_;
    app::rfl::UIAbilityDuelParam param_;
};

TEST_F(UIAbilityDuelTest, EveryGaugeAndOverlayFindsItsLayer) {
    UIAbilityDuel* hud = AddHud();
    for (uint8_t player = 0; player < 2; ++player) {
        SCOPED_TRACE(static_cast<int>(player));
        const UIAbilityDuel::PlayerState* state = hud->GetPlayer(player);
        ASSERT_NE(state, nullptr);
        for (const auto& bar : state->hpGauge.bars) EXPECT_NE(bar.Primary(), nullptr);
        EXPECT_NE(state->mpGauge.Primary(), nullptr);
        for (const auto* overlay : state->coolDown) EXPECT_NE(overlay, nullptr);
        for (const auto& slot : state->buffs.slots) EXPECT_NE(slot.iconLayer, nullptr);
        EXPECT_NE(state->balloon, nullptr);
        EXPECT_FLOAT_EQ(state->hpGauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 1.0f);
    }
    EXPECT_EQ(hud->GetPlayer(2), nullptr);
}

// With a damage balloon on screen the trail waits for 30 frames of it; once the trail has
// arrived, the HP bar drops further to the HP after the pending damage and the notice bar
// starts its loop.
TEST_F(UIAbilityDuelTest, TheTrailWaitsForTheBalloonThenTheHpBarTakesThePendingDamage) {
    UIAbilityDuel* hud = AddHud();
    Hit(hud, 0, 400, 0.3f);
    hud->OnNotice(Notice{Ability::GameMode::kNoticeDamage, 0, {600, 0, 0, 0, 0, 0}});
    const UIAbilityDuel::PlayerState* state = hud->GetPlayer(0);
    const auto& trail = state->hpGauge.bars[AbilityDuelHpGauge::kTrail];
    for (int frame = 0; frame < 29; ++frame) hud->StepFrame(kHudFrame);
    EXPECT_FLOAT_EQ(trail.Shown(), 1.0f) << "the balloon has not played 30 frames yet";
    for (int frame = 0; frame < 3; ++frame) hud->StepFrame(kHudFrame);
    EXPECT_LT(trail.Shown(), 1.0f);
    for (int frame = 0; frame < 200; ++frame) hud->StepFrame(kHudFrame);
    EXPECT_FLOAT_EQ(trail.Shown(), 0.4f);
    EXPECT_FLOAT_EQ(state->hpGauge.bars[AbilityDuelHpGauge::kHp].Shown(), 0.3f);
    EXPECT_FLOAT_EQ(state->hpGauge.bars[AbilityDuelHpGauge::kNotice].Shown(), 0.4f);
    EXPECT_TRUE(state->hpGauge.bars[AbilityDuelHpGauge::kNotice].Primary()->IsCurrentAnimation("loop"));
    EXPECT_FALSE(state->balloonActive) << "the hit cue's time has passed";
    ASSERT_GE(cues_.played.size(), 2u);
    EXPECT_EQ(cues_.played[0], "se_damage") << "as the balloon comes";
    EXPECT_EQ(cues_.Count("se_damage"), 1u);
    EXPECT_EQ(cues_.Count("se_hit"), 1u);
    EXPECT_FLOAT_EQ(hud->GetPlayer(1)->hpGauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 1.0f) << "the other side";
}

// Entering a level restarts its animation on the HP layer and reports it; the same level
// again reports nothing; a recovery suspends the alert.
TEST_F(UIAbilityDuelTest, AlertLevelsFollowTheHpAndARecoverySuspendsThem) {
    UIAbilityDuel* hud = AddHud();
    alerts_.sent.clear();
    Hit(hud, 1, 300, 0.3f);
    Hit(hud, 1, 200, 0.2f);
    Hit(hud, 1, 180, 0.18f);
    Hit(hud, 1, 50, 0.05f);
    using Sent = std::vector<std::pair<int, int>>;
    EXPECT_EQ(alerts_.sent, (Sent{{1, 2}, {1, 1}, {1, 0}}));
    EXPECT_EQ(hud->GetPlayer(1)->alertLevel, 0);
    EXPECT_EQ(hud->GetPlayer(0)->alertLevel, -1);

    for (int frame = 0; frame < 160; ++frame) hud->StepFrame(kHudFrame);
    EXPECT_EQ(cues_.Count("se_alert"), 3u) << "the first cue half an interval in, then one a second";

    alerts_.sent.clear();
    status_.players[1].hp = 900;
    status_.players[1].hpRate = 0.9f;
    status_.players[1].hpRateAfterPending = 0.9f;
    hud->OnNotice(Notice{Ability::GameMode::kNoticeHpChange, 1, {1000, 900, 1, 850, 0, 0}});
    EXPECT_EQ(alerts_.sent, (Sent{{1, -1}}));
    EXPECT_EQ(hud->GetPlayer(1)->alertLevel, -1);

    status_.players[1].hp = 0;
    hud->StepFrame(kHudFrame);
    EXPECT_EQ(hud->GetPlayer(1)->alertLevel, -1);
}

// The HUD keeps state for players 0 and 1: announcements and ratios for any other index are
// dropped without touching either player.
TEST_F(UIAbilityDuelTest, PlayersOfIndexTwoOrMoreAreIgnored) {
    UIAbilityDuel* hud = AddHud();
    const Ability::GameMode::AbilityNoticeId ids[] = {
        Ability::GameMode::kNoticeHpChange, Ability::GameMode::kNoticeMpRecovered, Ability::GameMode::kNoticeDamage,
        Ability::GameMode::kNoticeBuf, Ability::GameMode::kNoticePlayAbilityAnim};
    for (const uint8_t player : {uint8_t{2}, uint8_t{3}, uint8_t{255}}) {
        for (const auto id : ids) hud->OnNotice(Notice{id, player, {1000, 10, 0, 5, 0, 0}});
        hud->SetHpRatio(player, 0.1f, false, true);
    }
    status_.playerCount = 4;
    hud->StepFrame(kHudFrame);
    for (uint8_t player = 0; player < 2; ++player) {
        const UIAbilityDuel::PlayerState* state = hud->GetPlayer(player);
        EXPECT_FLOAT_EQ(state->hpGauge.bars[AbilityDuelHpGauge::kHp].Shown(), 1.0f);
        EXPECT_FALSE(state->balloonActive);
        EXPECT_EQ(state->buffs.queued.Count(), 0u);
    }
}

// While a replay is viewed the HUD steps as often as the playback speed adds up to a frame.
TEST_F(UIAbilityDuelTest, AViewedReplayStepsTheHudAtItsPlaybackSpeed) {
    const auto trailAfter = [&](float speed, int frames) {
        status_.players[0].hp = 1000;  // each HUD starts from a full gauge
        status_.replaySpeed = 0.0f;
        UIAbilityDuel* hud = AddHud();
        status_.replaySpeed = speed;
        Hit(hud, 0, 500, 0.5f);
        for (int frame = 0; frame < frames; ++frame) hud->StepFrame(kHudFrame);
        const float shown = hud->GetPlayer(0)->hpGauge.bars[AbilityDuelHpGauge::kTrail].Shown();
        hud->Kill();
        return shown;
    };
    const float quarterBarPerSecond = 0.25f * kHudFrame;
    EXPECT_NEAR(trailAfter(0.0f, 40), 1.0f - 40 * quarterBarPerSecond, 1e-4f);
    EXPECT_NEAR(trailAfter(2.0f, 40), 1.0f - 80 * quarterBarPerSecond, 1e-4f);
    EXPECT_NEAR(trailAfter(0.5f, 40), 1.0f - 20 * quarterBarPerSecond, 1e-4f);
    EXPECT_NEAR(trailAfter(0.25f, 41), 1.0f - 10 * quarterBarPerSecond, 1e-4f) << "the fraction carries over";
}

// The numbers are spelt in the casts of the player's number; in a boss battle the right-hand
// player is number 8 and the casts of number 2 go.
TEST_F(UIAbilityDuelTest, NumbersGoToTheCastsOfThePlayersNumber) {
    constexpr uint32_t kRightHpLayer = 9;
    const auto digitsOf = [](const rk::ui::LayerController* layer, const char* cast) {
        std::string shown;
        const Orvanite::Cast* found = layer->FindCastDeep(cast);
        if (found == nullptr || found->IsHidden()) return std::string("hidden");
        for (const Orvanite::Cast* child : found->GetChildren()) {
            if (!child->IsHidden()) shown += static_cast<char>('0' + child->GetCropIndex(0));
        }
        return shown;
    };
    struct Case {
        int32_t gameKind;
        const char* used;
        const char* other;
    };
    for (const Case c : {Case{Gumo::kKindSkillBattle, "count_2p", "count_8p"},
                         Case{Gumo::kKindSkillBattleBoss, "count_8p", "count_2p"}}) {
        SCOPED_TRACE(c.gameKind);
        GameState::Reset();
        GameState::Get().matchSettings.gameKind = c.gameKind;
        status_.players[1].hp = 1000;
        UIAbilityDuel* hud = AddHud();
        Hit(hud, 1, 730, 0.73f);
        for (int frame = 0; frame < 400; ++frame) hud->StepFrame(kHudFrame);
        const rk::ui::LayerController* hp = hud->GetFixedLayer(kRightHpLayer);
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(digitsOf(hp, c.used), "730");
        EXPECT_EQ(digitsOf(hp, c.other), "hidden");
        EXPECT_EQ(digitsOf(hud->GetFixedLayer(8), "count_1p"), "1000") << "the left side";
        hud->Kill();
    }
    GameState::Reset();
}

TEST_F(UIAbilityDuelTest, CoolDownOverlaysFollowTheCostAndTheRemainingTime) {
    status_.players[0].cost[0] = 30;
    status_.players[0].cost[1] = 30;
    status_.players[0].cost[2] = 30;
    UIAbilityDuel* hud = AddHud();
    const UIAbilityDuel::PlayerState* state = hud->GetPlayer(0);
    rk::ui::LayerController* shortOfMp = state->coolDown[0];
    rk::ui::LayerController* cooling = state->coolDown[1];
    ASSERT_NE(shortOfMp, nullptr);
    ASSERT_NE(cooling, nullptr);

    status_.players[0].mp = 20;
    hud->StepFrame(kHudFrame);
    EXPECT_TRUE(shortOfMp->IsCurrentAnimation("blank")) << "not enough MP";

    status_.players[0].mp = 80;
    status_.players[0].coolDown[1] = 0.2f;
    hud->StepFrame(kHudFrame);
    EXPECT_TRUE(cooling->IsCurrentAnimation("in"));

    status_.players[0].coolDown[1] = 0.0f;
    hud->StepFrame(kHudFrame);
    EXPECT_TRUE(cooling->IsCurrentAnimation("out"));
}

TEST_F(UIAbilityDuelTest, ASkillLessSideKeepsItsOverlaysHidden) {
    UIAbilityDuel::Setup setup;
    setup.param = &param_;
    setup.sides[1].skillLess = 1;
    status_.players[1].cost[0] = 50;
    status_.players[1].mp = 0;
    UIAbilityDuel* hud = AddHud(setup);
    hud->StepFrame(kHudFrame);
    EXPECT_FALSE(hud->GetPlayer(1)->coolDown[0]->IsCurrentAnimation("blank"));
}


using app::ui::UIAbilityDuelCutin;

struct CutinPictureCase {
    std::array<uint8_t, 3> members;
    uint32_t slot;
    uint8_t character;
    const char* pattern;
};

// The slot's user is shown in its group's colour (group 0, no group, is red); an empty slot,
// or one past the three, shows the first member's picture; with no first member there is none.
TEST(UIAbilityDuelCutinPicture, TheSlotsUserInItsGroupsColour) {
    const CutinPictureCase cases[] = {
        {{9, 2, 1}, 0, 9, "typ_green"},   {{9, 2, 1}, 1, 2, "typ_blue"},   {{9, 2, 1}, 2, 1, "typ_yellow"},
        {{4, 255, 0}, 1, 4, "typ_purple"}, {{0, 2, 1}, 0, 0, "typ_red"},    {{3, 2, 1}, 7, 3, "typ_red"},
        {{255, 2, 1}, 0, 255, nullptr},    {{255, 255, 255}, 2, 255, nullptr},
    };
    for (const CutinPictureCase& c : cases) {
        UIAbilityDuelCutin::Deck deck;
        deck.characters = c.members;
        const UIAbilityDuelCutin::Picture picture = UIAbilityDuelCutin::SelectPicture(deck, c.slot);
        EXPECT_EQ(picture.character, c.character) << "slot " << c.slot;
        if (c.pattern == nullptr) {
            EXPECT_EQ(picture.pattern, nullptr);
        } else {
            EXPECT_STREQ(picture.pattern, c.pattern) << "slot " << c.slot;
        }
    }
    EXPECT_STREQ(UIAbilityDuelCutin::GroupPattern(99), "typ_red");
}

class UIAbilityDuelCutinTest : public UIAbilityDuelTest {
protected:
    UIAbilityDuelCutin* AddCutin(uint8_t rightPlayer) {
        auto* cutin = static_cast<UIAbilityDuelCutin*>(UIAbilityDuelCutin::Create(world_.Game()->GetAllocator()));
        UIAbilityDuelCutin::Deck first;
        first.characters = {9, 2, 255};
        UIAbilityDuelCutin::Deck second;
        second.characters = {4, 17, 1};
        cutin->SetDeck(0, first);
        cutin->SetDeck(1, second);
        cutin->SetSide(rightPlayer, 1);
        cutin->SetSide(static_cast<uint8_t>(rightPlayer ^ 1), 0);
        world_.Game()->AddGameObject(cutin);
        return cutin;
    }
};

// Both sides' four layers are made hidden; a cut-in announcement shows the user's side only,
// with the user's picture in the picture cast and every layer playing "in".
TEST_F(UIAbilityDuelCutinTest, ASkillsCutInPlaysOnItsUsersSide) {
    UIAbilityDuelCutin* cutin = AddCutin(0);
    for (uint32_t side = 0; side < UIAbilityDuelCutin::kSides; ++side) {
        for (uint32_t layer = 0; layer < UIAbilityDuelCutin::kLayers; ++layer) {
            ASSERT_NE(cutin->GetLayer(side, layer), nullptr) << side << "/" << layer;
            EXPECT_FALSE(cutin->GetLayer(side, layer)->IsVisible());
        }
    }
    // Player 1 sits on the left here: its second skill's user is character 17.
    cutin->OnNotice(Notice{Ability::GameMode::kNoticeCutin, 1, {1, 0, 0, 0, 0, 0}});
    EXPECT_EQ(cutin->GetShown(0).character, 17);
    EXPECT_STREQ(cutin->GetShown(0).pattern, "typ_purple");
    EXPECT_EQ(cutin->GetShown(1).character, UIAbilityDuelCutin::kNoCharacter);
    for (uint32_t layer = 0; layer < UIAbilityDuelCutin::kLayers; ++layer) {
        EXPECT_TRUE(cutin->GetLayer(0, layer)->IsVisible()) << layer;
        EXPECT_TRUE(cutin->GetLayer(0, layer)->IsCurrentAnimation("in")) << layer;
        EXPECT_FALSE(cutin->GetLayer(1, layer)->IsVisible()) << layer;
    }
    const Orvanite::Cast* picture = cutin->GetLayer(0, 1)->FindCastDeep("chara");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetCropIndex(0), 17);
}

// Only the cut-in announcement of players 0 and 1 plays; an empty slot shows the first user.
TEST_F(UIAbilityDuelCutinTest, OtherAnnouncementsAndPlayersAreIgnored) {
    UIAbilityDuelCutin* cutin = AddCutin(1);
    cutin->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 0, {0, 1, 3, 0, 0, 0}});
    cutin->OnNotice(Notice{Ability::GameMode::kNoticeCutin, 2, {0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(cutin->GetPlayCount(), 0u);
    cutin->OnNotice(Notice{Ability::GameMode::kNoticeCutin, 0, {2, 0, 0, 0, 0, 0}});
    EXPECT_EQ(cutin->GetPlayCount(), 1u);
    EXPECT_EQ(cutin->GetShown(0).character, 9) << "player 0 on the left, its empty slot's cut-in";
    EXPECT_EQ(cutin->GetShown(1).character, UIAbilityDuelCutin::kNoCharacter);
}

// A boss skill shows the caster's first member on the caster's side, whatever skill it is.
TEST_F(UIAbilityDuelCutinTest, ABossSkillShowsTheCastersFirstMember) {
    UIAbilityDuelCutin* cutin = AddCutin(1);
    cutin->OnNotice(Notice{Ability::GameMode::kNoticePlayBossAbilityAnim, 1, {3, 0, 0, 0, 0, 0}});
    EXPECT_EQ(cutin->GetPlayCount(), 1u);
    EXPECT_EQ(cutin->GetShown(1).character, 4);
    EXPECT_EQ(cutin->GetShown(0).character, UIAbilityDuelCutin::kNoCharacter);
    for (uint32_t layer = 0; layer < UIAbilityDuelCutin::kLayers; ++layer) {
        EXPECT_TRUE(cutin->GetLayer(1, layer)->IsCurrentAnimation("in")) << layer;
    }
}


using app::ui::UIAbilityDuelBossBattleHP;

struct GaugeFrameCase {
    uint32_t value;
    uint32_t maximum;
    int32_t frame;
};

// Frame 0 is full and 100 empty, truncated towards zero; a maximum of 0 gives an empty gauge
// instead of a division by zero, and a value past the maximum a full one.
TEST(UIAbilityDuelBossBattleHPGauge, FramesFromFullToEmpty) {
    const GaugeFrameCase cases[] = {
        {1000, 1000, 0}, {500, 1000, 50}, {333, 1000, 66}, {1, 1000, 99}, {0, 1000, 100},
        {0, 0, 100},     {50, 0, 100},    {1200, 1000, 0},
    };
    for (const GaugeFrameCase& c : cases) {
        EXPECT_EQ(UIAbilityDuelBossBattleHP::GaugeFrame(c.value, c.maximum), c.frame) << c.value << " of " << c.maximum;
    }
}

class UIAbilityDuelBossBattleHPTest : public UIAbilityDuelTest {
protected:
    // Players 1 and 3 are the local player 0's team mates; player 3 has no maximum MP.
    UIAbilityDuelBossBattleHP* AddPanels() {
        auto* boss = static_cast<UIAbilityDuelBossBattleHP*>(UIAbilityDuelBossBattleHP::Create(world_.Game()->GetAllocator()));
        UIAbilityDuelBossBattleHP::Setup setup;
        setup.members = {1, 3, UIAbilityDuelBossBattleHP::kNoMember, UIAbilityDuelBossBattleHP::kNoMember};
        setup.maxHp = {900, 800, 0, 700};
        setup.maxMp = {100, 100, 0, 0};
        setup.hp = {900, 400, 0, 700};
        setup.mp = {100, 25, 0, 60};
        setup.names[1] = "Ally";
        setup.names[3] = "Friend";
        boss->SetSetup(setup);
        boss->SetLocalPlayer(0);
        world_.Game()->AddGameObject(boss);
        return boss;
    }
};

// A team of three shows two member panels, the third slot's cast hidden; each panel starts
// from the member's HP and MP, and a member without a maximum shows empty gauges and 0.
TEST_F(UIAbilityDuelBossBattleHPTest, APanelPerTeamMateAndNoDivisionByAZeroMaximum) {
    UIAbilityDuelBossBattleHP* boss = AddPanels();
    EXPECT_EQ(boss->MemberCount(), 2u);
    ASSERT_NE(boss->GetMemberLayer(0), nullptr);
    ASSERT_NE(boss->GetMemberLayer(1), nullptr);
    EXPECT_EQ(boss->GetMemberLayer(2), nullptr);
    const Orvanite::Cast* third = boss->GetTeamLayer()->FindCastDeep("ref_team_member_3");
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsHidden());
    EXPECT_EQ(boss->GetShown(0).hpFrame, 50);
    EXPECT_EQ(boss->GetShown(0).mpFrame, 75);
    EXPECT_EQ(boss->GetShown(1).hpFrame, 100) << "no maximum MP: both gauges empty";
    EXPECT_EQ(boss->GetShown(1).mpFrame, 100);
    EXPECT_EQ(boss->GetShown(1).hp, 0u);
    boss->OnChangeStatus(1, 200, 50);
    EXPECT_EQ(boss->GetShown(0).hpFrame, 75);
    EXPECT_EQ(boss->GetShown(0).hp, 200u);
    boss->OnChangeStatus(3, 350, 10);
    EXPECT_EQ(boss->GetShown(1).hpFrame, 100);
    EXPECT_EQ(boss->GetShown(1).hp, 0u);
}

// Announcements about players who are no members change no panel (not the first one's), and
// the local player's countdown is its own display's.
TEST_F(UIAbilityDuelBossBattleHPTest, OtherPlayersChangeNoPanel) {
    UIAbilityDuelBossBattleHP* boss = AddPanels();
    boss->OnChangeStatus(2, 0, 0);
    boss->OnChangeStatus(0, 0, 0);
    EXPECT_EQ(boss->GetShown(0).hpFrame, 50);
    EXPECT_EQ(boss->GetShown(0).hp, 400u);
    boss->OnRevivalTime(0, 5);
    boss->OnRevivalTime(2, 5);
    EXPECT_FALSE(boss->GetShown(0).countShown);
    EXPECT_FALSE(boss->GetShown(1).countShown);
}

// A member's countdown comes in with its first second count and goes out at 0.
TEST_F(UIAbilityDuelBossBattleHPTest, ARevivalCountdownComesInAndGoesOutAtZero) {
    UIAbilityDuelBossBattleHP* boss = AddPanels();
    boss->OnRevivalTime(3, 3);
    EXPECT_TRUE(boss->GetShown(1).countShown);
    EXPECT_EQ(boss->GetShown(1).seconds, 3);
    boss->OnRevivalTime(3, 0);
    EXPECT_FALSE(boss->GetShown(1).countShown);
    EXPECT_FALSE(boss->GetShown(0).countShown);
}


using app::ui::UIAbilityDuelMission;

struct MissionKindCase {
    uint32_t orderKind;
    uint32_t rewardKind;
    bool countDown;
    const char* shortKey;
    const char* countVariable;
    const char* rewardVariable;
};

// The text data describes seven order kinds and three reward kinds: a kind past them reads
// none of their entries (no count-down wording, no variable) instead of past their end.
TEST(UIAbilityDuelMissionTexts, KindsPastTheTextDataReadNoneOfIt) {
    test_support::CountingAllocator names;
    app::rfl::MissionParam missions;
    missions.order[1].isCoundDown = true;
    missions.order[1].replaceTagStr.Set(&names, "chain_count", -1);
    missions.reward[2].replaceTagStr.Set(&names, "points", -1);
    const MissionKindCase cases[] = {
        {1, 2, true, "skill_mission1_1", "chain_count", "points"},
        {6, 0, false, "skill_mission6", "mission_count", "mission_reward"},
        {7, 3, false, "skill_mission7", "", ""},
        {200, 99, false, "skill_mission200", "", ""},
    };
    for (const MissionKindCase& c : cases) {
        UIAbilityDuelMission mission(&names);
        UIAbilityDuelMission::Setup setup;
        setup.orderKind = c.orderKind;
        setup.rewardKind = c.rewardKind;
        setup.missions = &missions;
        mission.SetSetup(setup);
        EXPECT_EQ(mission.IsCountDown(), c.countDown) << c.orderKind;
        EXPECT_EQ(mission.ShortTextKey(), c.shortKey) << c.orderKind;
        EXPECT_EQ(mission.CountVariable(), c.countVariable) << c.orderKind;
        EXPECT_EQ(mission.RewardVariable(), c.rewardVariable) << c.rewardKind;
    }
}

// The order comes in large, waits its seconds, then shrinks; counts follow the announcements.
TEST_F(UIAbilityDuelTest, TheMissionOrderShrinksAfterItsSecondsAndFollowsTheCount) {
    param_.missionOrderDispSec = 0.5f;
    auto* mission = static_cast<UIAbilityDuelMission*>(UIAbilityDuelMission::Create(world_.Game()->GetAllocator()));
    UIAbilityDuelMission::Setup setup;
    setup.orderKind = 2;
    setup.target = 40;
    setup.param = &param_;
    mission->SetSetup(setup);
    world_.Game()->AddGameObject(mission);
    ASSERT_NE(mission->GetLayer(), nullptr);
    EXPECT_EQ(mission->GetCount(), 40u);
    mission->PlayIn();
    EXPECT_EQ(mission->GetPhase(), UIAbilityDuelMission::kOrderShown);
    EXPECT_FALSE(mission->IsAnimationFinished());
    mission->StepFrame(kHudFrame);
    EXPECT_EQ(mission->GetPhase(), UIAbilityDuelMission::kOrderShown) << "\"in\" still runs";
    mission->GetLayer()->SetFrame(20.0f);  // the end of "in"
    mission->StepFrame(kHudFrame);
    ASSERT_EQ(mission->GetPhase(), UIAbilityDuelMission::kOrderWaiting);
    for (int frame = 0; frame < 29; ++frame) mission->StepFrame(kHudFrame);
    EXPECT_EQ(mission->GetPhase(), UIAbilityDuelMission::kOrderWaiting);
    for (int frame = 0; frame < 3; ++frame) mission->StepFrame(kHudFrame);
    EXPECT_EQ(mission->GetPhase(), UIAbilityDuelMission::kIdle);
    EXPECT_TRUE(mission->GetLayer()->IsCurrentAnimation("mini_in"));
    mission->OnNotice(Notice{Ability::GameMode::kNoticeMissionCountDown, 0, {12, 0, 0, 0, 0, 0}});
    EXPECT_EQ(mission->GetCount(), 12u);
    EXPECT_TRUE(mission->GetLayer()->IsCurrentAnimation("mini_countdown"));
    mission->OnNotice(Notice{Ability::GameMode::kNoticeMissionClear, 0, {0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(mission->GetCount(), 0u);
    EXPECT_TRUE(mission->GetLayer()->IsCurrentAnimation("mini_clear"));
}


using app::ui::UIAbilityDuelSkillNameBalloon;

struct BalloonCastCase {
    uint32_t posType;
    uint8_t side;
    bool ownBlob;
    bool opponentBlob;
    const char* cast;
};

// Each place type's reference cast by side and piece kinds: above the own field is 7 for a
// right-side blob player and 11 for a left-side four-block player; the opponent's places mirror
// the side and follow the opponent's pieces; 0 and 12 have no place of their own.
TEST(UIAbilityDuelSkillNameBalloonPlaces, ReferenceCastsBySideAndPieces) {
    const BalloonCastCase cases[] = {
        {3, 1, true, true, "ref_skill_7"},    {3, 0, false, true, "ref_skill_11"},  {1, 0, true, true, "ref_skill_1"},
        {4, 1, false, true, "ref_skill_16"},  {5, 0, true, true, "ref_skill_7"},    {5, 1, true, false, "ref_skill_11"},
        {6, 0, true, true, "ref_skill_17"},   {7, 1, false, false, "ref_skill_17"}, {8, 0, true, true, "ref_balloon_1"},
        {9, 1, false, true, "ref_balloon_4"}, {10, 0, true, true, "ref_balloon_2"}, {11, 1, true, false, "ref_balloon_3"},
        {0, 0, true, true, ""},               {12, 0, true, true, ""},              {13, 1, true, true, ""},
    };
    for (const BalloonCastCase& c : cases) {
        EXPECT_EQ(UIAbilityDuelSkillNameBalloon::ReferenceCast(c.posType, c.side, c.ownBlob, c.opponentBlob), c.cast)
            << "type " << c.posType << " side " << static_cast<int>(c.side);
    }
    EXPECT_EQ(UIAbilityDuelSkillNameBalloon::ControllerOf(7), 6u);
    EXPECT_EQ(UIAbilityDuelSkillNameBalloon::ControllerOf(11), 8u);
    EXPECT_EQ(UIAbilityDuelSkillNameBalloon::ControllerOf(12), UIAbilityDuelSkillNameBalloon::kControllers);
}

class UIAbilityDuelSkillNameBalloonTest : public UIAbilityDuelTest {
protected:
    UIAbilityDuelSkillNameBalloon* AddBalloon() {
        param_.skillNameDrawPosParams[3].posType = 3;
        param_.skillNameDrawPosParams[34].posType = 12;
        param_.skillNameDrawPosParams[6].posType = 6;
        auto* balloon =
            static_cast<UIAbilityDuelSkillNameBalloon*>(UIAbilityDuelSkillNameBalloon::Create(world_.Game()->GetAllocator()));
        UIAbilityDuelSkillNameBalloon::Setup setup;
        setup.param = &param_;
        setup.player = 1;
        setup.side = 1;
        balloon->SetSetup(setup);
        world_.Game()->AddGameObject(balloon);
        return balloon;
    }
};

// A fired skill of the balloon's player shows its name at its place; skill 34 shows the names
// of skills 25 and 29 at the own and the opponent's buff places at once; a name on the falling
// piece, which the balloon cannot follow, goes at once; other players, other phases and skills
// past the 38 show nothing.
TEST_F(UIAbilityDuelSkillNameBalloonTest, AFiredSkillsNameShowsAtItsPlace) {
    UIAbilityDuelSkillNameBalloon* balloon = AddBalloon();
    for (uint32_t id = 1; id < UIAbilityDuelSkillNameBalloon::kControllers; ++id) {
        ASSERT_NE(balloon->GetController(id), nullptr) << id;
        EXPECT_FALSE(balloon->GetController(id)->IsVisible()) << id;
    }
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 0, {0, 1, 3, 0, 0, 0}});
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 1, {0, 0, 3, 0, 0, 0}});
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 1, {0, 1, 38, 0, 0, 0}});
    for (uint32_t id = 1; id < UIAbilityDuelSkillNameBalloon::kControllers; ++id) EXPECT_EQ(balloon->GetShownSkill(id), -1);
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 1, {0, 1, 3, 0, 0, 0}});
    EXPECT_EQ(balloon->GetShownSkill(3), 3);
    EXPECT_TRUE(balloon->GetController(3)->IsVisible());
    EXPECT_TRUE(balloon->GetController(3)->IsCurrentAnimation("in"));
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 1, {0, 1, 34, 0, 0, 0}});
    EXPECT_EQ(balloon->GetShownSkill(7), 25);
    EXPECT_EQ(balloon->GetShownSkill(8), 29);
    EXPECT_TRUE(balloon->GetController(7)->IsVisible());
    EXPECT_TRUE(balloon->GetController(8)->IsVisible());
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayAbilityAnim, 1, {0, 1, 6, 0, 0, 0}});
    EXPECT_EQ(balloon->GetShownSkill(6), 6);
    EXPECT_FALSE(balloon->GetController(6)->IsVisible());
}

// A boss skill of the balloon's player shows its name (the text after the skills' names) at
// the boss skills' own place; other players and ids past the four show nothing.
TEST_F(UIAbilityDuelSkillNameBalloonTest, ABossSkillsNameShowsAtTheBossSkillsPlace) {
    param_.bossSkillNameDrawPosParams[2].posType = 5;
    UIAbilityDuelSkillNameBalloon* balloon = AddBalloon();
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayBossAbilityAnim, 0, {2, 0, 0, 0, 0, 0}});
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayBossAbilityAnim, 1, {4, 0, 0, 0, 0, 0}});
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayBossAbilityAnim, 1, {-1, 0, 0, 0, 0, 0}});
    for (uint32_t id = 1; id < UIAbilityDuelSkillNameBalloon::kControllers; ++id) EXPECT_EQ(balloon->GetShownSkill(id), -1);
    balloon->OnNotice(Notice{Ability::GameMode::kNoticePlayBossAbilityAnim, 1, {2, 0, 0, 0, 0, 0}});
    EXPECT_EQ(balloon->GetShownSkill(5), UIAbilityDuelSkillNameBalloon::kShownBossSkillBase + 2);
    EXPECT_TRUE(balloon->GetController(5)->IsVisible());
    EXPECT_TRUE(balloon->GetController(5)->IsCurrentAnimation("in"));
}


using app::ui::UIAbilityDuelRevivalCountClient;
using RevivalState = UIAbilityDuelRevivalCountClient::State;

uint32_t NoChanceField() { return 0; }
uint32_t AChanceFieldRuns() { return 12; }

UIAbilityDuelRevivalCountClient* AddRevivalCount(app_picture::ScreenGame& world, UIAbilityDuelRevivalCountClient::ChanceFrameSource chance) {
    auto* count = static_cast<UIAbilityDuelRevivalCountClient*>(UIAbilityDuelRevivalCountClient::Create(world.Game()->GetAllocator()));
    count->SetLocalPlayer(0, false);
    count->SetChanceFrameSource(chance);
    world.Game()->AddGameObject(count);
    return count;
}

// The own countdown comes in with seconds left and waits in its loop; other players' countdowns
// change nothing; at 0 it goes out and, once "out" has played, hides.
TEST_F(UIAbilityDuelTest, TheOwnRevivalCountdownComesAndGoes) {
    UIAbilityDuelRevivalCountClient* count = AddRevivalCount(world_, &NoChanceField);
    ASSERT_NE(count->GetCountLayer(), nullptr);
    count->OnNotice(Notice{Ability::GameMode::kNoticeRevivalTime, 1, {5, 0, 0, 0, 0, 0}});
    count->StepState();
    EXPECT_EQ(count->GetState(), RevivalState::kHidden);
    count->OnNotice(Notice{Ability::GameMode::kNoticeRevivalTime, 0, {5, 0, 0, 0, 0, 0}});
    count->StepState();
    EXPECT_EQ(count->GetState(), RevivalState::kShown);
    EXPECT_TRUE(count->GetCountLayer()->IsVisible());
    count->GetCountLayer()->SetFrame(12.0f);  // "in" over, "loop" next
    for (int frame = 0; frame < 3 && count->GetState() == RevivalState::kShown; ++frame) {
        count->GetCountLayer()->UpdateQueue();
        count->StepState();
    }
    EXPECT_EQ(count->GetState(), RevivalState::kWaiting);
    count->OnNotice(Notice{Ability::GameMode::kNoticeRevivalTime, 0, {0, 0, 0, 0, 0, 0}});
    count->StepState();
    EXPECT_EQ(count->GetState(), RevivalState::kHiding);
    EXPECT_TRUE(count->GetCountLayer()->IsCurrentAnimation("out"));
    count->GetCountLayer()->SetFrame(10.0f);
    count->StepState();
    EXPECT_EQ(count->GetState(), RevivalState::kHidden);
    EXPECT_FALSE(count->GetCountLayer()->IsVisible());
}

// While a chance field runs, the countdown is taken down though seconds remain.
TEST_F(UIAbilityDuelTest, AChanceFieldTakesTheOwnCountdownDown) {
    UIAbilityDuelRevivalCountClient* count = AddRevivalCount(world_, &AChanceFieldRuns);
    count->OnNotice(Notice{Ability::GameMode::kNoticeRevivalTime, 0, {8, 0, 0, 0, 0, 0}});
    count->StepState();
    count->GetCountLayer()->SetFrame(12.0f);
    for (int frame = 0; frame < 3 && count->GetState() == RevivalState::kShown; ++frame) {
        count->GetCountLayer()->UpdateQueue();
        count->StepState();
    }
    ASSERT_EQ(count->GetState(), RevivalState::kWaiting);
    count->StepState();
    EXPECT_EQ(count->GetState(), RevivalState::kHiding);
    EXPECT_FALSE(count->IsCounting());
}


using app::ui::UIAbilityDuelChanceTimer;

// Counting 11, 10, 9 ... 0: the digits turn red at 9 and stay red; 9 to 1 tick with entry 20,
// 0 with entry 21; a count that did not change does nothing.
TEST(UIAbilityDuelChanceTimerCount, TurnsRedAndTicksUnderTenSeconds) {
    int32_t shown = UIAbilityDuelChanceTimer::kNoCount;
    bool red = false;
    std::vector<int32_t> sounds;
    int32_t redAt = -1;
    for (int32_t count = 11; count >= 0; --count) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            const UIAbilityDuelChanceTimer::CountStep step = UIAbilityDuelChanceTimer::StepCount(shown, count, red);
            if (repeat == 1) {
                EXPECT_FALSE(step.changed) << count;
                continue;
            }
            ASSERT_TRUE(step.changed) << count;
            if (step.turnsRed) redAt = count;
            red = red || step.turnsRed;
            sounds.push_back(step.sound);
            shown = count;
        }
    }
    EXPECT_EQ(redAt, 9);
    const std::vector<int32_t> expected = {-1, -1, 20, 20, 20, 20, 20, 20, 20, 20, 20, 21};
    EXPECT_EQ(sounds, expected);
}

// The countdown follows the boss battle's record: in at a start, its seconds, out at an end.
TEST_F(UIAbilityDuelTest, TheChanceTimerFollowsTheBossBattlesRecord) {
    auto* timer = static_cast<UIAbilityDuelChanceTimer*>(UIAbilityDuelChanceTimer::Create(world_.Game()->GetAllocator()));
    world_.Game()->AddGameObject(timer);
    ASSERT_NE(timer->GetTimerLayer(), nullptr);
    ASSERT_NE(timer->GetDigitsLayer(), nullptr);
    EXPECT_FALSE(timer->GetTimerLayer()->IsVisible());
    timer->Follow({1, 0, 12});
    EXPECT_TRUE(timer->GetTimerLayer()->IsVisible());
    EXPECT_TRUE(timer->GetTimerLayer()->IsCurrentAnimation("in"));
    EXPECT_EQ(timer->GetShownCount(), 12);
    timer->Follow({1, 0, 9});
    EXPECT_EQ(timer->GetShownCount(), 9);
    EXPECT_TRUE(timer->IsRed());
    EXPECT_TRUE(timer->GetDigitsLayer()->IsCurrentAnimation("danger_loop"));
    timer->Follow({1, 1, 0});
    EXPECT_TRUE(timer->GetTimerLayer()->IsCurrentAnimation("out"));
    EXPECT_EQ(timer->GetShownCount(), 9) << "no count once chance time is over";
}


// As chance time starts the balloon of player 0's pieces comes in and the banner in the look of
// the opponent's pieces; the banner goes when chance time ends, or when the players lose.
TEST_F(UIAbilityDuelTest, TheChanceBannersComeWithChanceTime) {
    auto* balloon = static_cast<app::ui::UIAbilityDuelChanceBalloon*>(
        app::ui::UIAbilityDuelChanceBalloon::Create(world_.Game()->GetAllocator()));
    balloon->SetKlotan(true);
    world_.Game()->AddGameObject(balloon);
    auto* chain = static_cast<app::ui::UIAbilityDuelChain*>(app::ui::UIAbilityDuelChain::Create(world_.Game()->GetAllocator()));
    world_.Game()->AddGameObject(chain);
    ASSERT_NE(balloon->GetBalloon(1), nullptr);
    ASSERT_NE(chain->GetBanner(), nullptr);
    balloon->Follow({0, 0, false});
    chain->Follow({0, 0, false});
    EXPECT_EQ(balloon->GetShowings(), 0u);
    EXPECT_FALSE(chain->IsShown());
    balloon->Follow({1, 0, false});
    chain->Follow({1, 0, false});
    EXPECT_EQ(balloon->GetShowings(), 1u);
    EXPECT_TRUE(balloon->GetBalloon(1)->IsVisible()) << "the four-block balloon";
    EXPECT_FALSE(balloon->GetBalloon(0)->IsVisible());
    EXPECT_TRUE(chain->IsShown());
    EXPECT_TRUE(chain->GetBanner()->IsCurrentAnimation("in"));
    chain->Follow({1, 1, false});
    EXPECT_FALSE(chain->IsShown());
    EXPECT_TRUE(chain->GetBanner()->IsCurrentAnimation("out"));
    chain->Follow({2, 1, false});
    EXPECT_TRUE(chain->IsShown());
    chain->Follow({2, 1, true});
    EXPECT_FALSE(chain->IsShown()) << "the players lost";
}

using app::ui::UIAbilityDuelMissionChance;
using MissionChanceState = UIAbilityDuelMissionChance::State;

// The chance-time task window on its layout, with the large form shown for half a second.
class UIAbilityDuelMissionChanceTest : public UIAbilityDuelTest {
protected:
    static constexpr float kMissionChanceFrame = 1.0f / 60.0f;

    UIAbilityDuelMissionChance* AddWindow(uint8_t kind, int32_t count) {
        param_.missionOrderDispSec = 0.5f;
        auto* window = static_cast<UIAbilityDuelMissionChance*>(UIAbilityDuelMissionChance::Create(world_.Game()->GetAllocator()));
        window->SetParam(&param_);
        window->SetSetup(kind, count);
        world_.Game()->AddGameObject(window);
        return window;
    }
    // A frame of the window's layers, then of its state machine.
    static void StepWindow(UIAbilityDuelMissionChance* window) {
        for (rk::game::GOComponent* component : window->GetComponentList()) {
            if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kMissionChanceFrame);
        }
        window->StepState(kMissionChanceFrame);
    }
    static bool StepWindowUntil(UIAbilityDuelMissionChance* window, MissionChanceState state, int limit = 200) {
        for (int frame = 0; frame < limit && window->GetState() != state; ++frame) StepWindow(window);
        return window->GetState() == state;
    }
    static bool CastShown(const UIAbilityDuelMissionChance* window, const char* cast) {
        const Orvanite::Cast* found = window->GetWindow() != nullptr ? window->GetWindow()->FindCastDeep(cast) : nullptr;
        return found != nullptr && !found->IsHidden();
    }
};

// Asked to show, the window comes in large, shrinks to the field's top after the large form's
// time and waits there; chance time's start takes it out, and the request ends with it, so it
// does not open again by itself. Its next showing comes in small at once.
TEST_F(UIAbilityDuelMissionChanceTest, TheWindowComesInLargeShrinksAndGoesWhenChanceTimeStarts) {
    UIAbilityDuelMissionChance* window = AddWindow(1, 3000);
    ASSERT_NE(window->GetWindow(), nullptr);
    EXPECT_FALSE(window->GetWindow()->IsVisible());
    window->StepState(kMissionChanceFrame);
    EXPECT_EQ(window->GetState(), MissionChanceState::kIdle) << "nothing asked for it yet";
    window->SetFlagBit1();
    window->StepState(kMissionChanceFrame);
    EXPECT_EQ(window->GetState(), MissionChanceState::kShow);
    EXPECT_TRUE(window->GetWindow()->IsVisible());
    EXPECT_TRUE(window->GetWindow()->IsCurrentAnimation("in"));
    ASSERT_TRUE(StepWindowUntil(window, MissionChanceState::kShown));
    EXPECT_TRUE(window->GetWindow()->IsCurrentAnimation("mini_loop"));
    EXPECT_NE(window->GetFlags() & UIAbilityDuelMissionChance::kSmallForm, 0);
    StepWindow(window);
    EXPECT_EQ(window->GetState(), MissionChanceState::kShown);

    window->OnChanceTimeStarted();
    StepWindow(window);
    EXPECT_EQ(window->GetState(), MissionChanceState::kHide);
    EXPECT_TRUE(window->GetWindow()->IsCurrentAnimation("out"));
    ASSERT_TRUE(StepWindowUntil(window, MissionChanceState::kIdle));
    EXPECT_EQ(window->GetFlags() & UIAbilityDuelMissionChance::kShowRequested, 0);
    for (int frame = 0; frame < 5; ++frame) StepWindow(window);
    EXPECT_EQ(window->GetState(), MissionChanceState::kIdle) << "it does not reopen by itself";

    window->SetMissionValues(3, 12);
    window->SetFlagBit1();
    StepWindow(window);
    EXPECT_EQ(window->GetState(), MissionChanceState::kShow);
    EXPECT_TRUE(window->GetWindow()->IsCurrentAnimation("in_mini")) << "small at once after the first showing";
    EXPECT_EQ(window->GetFlags() & UIAbilityDuelMissionChance::kChanceRunning, 0) << "showing forgets the last start";
    window->OnGameInitialized();
    EXPECT_EQ(window->GetFlags() & (UIAbilityDuelMissionChance::kSmallForm | UIAbilityDuelMissionChance::kShowRequested), 0);
}

// Each kind takes its task's text and variable; the amount left shows for the damage total
// and the survival but not for the one big hit; a request withdrawn while the window comes in
// takes it out at once.
TEST_F(UIAbilityDuelMissionChanceTest, EachKindTakesItsTaskAndTheOneHitHidesTheAmountLeft) {
    const struct {
        uint8_t kind;
        const char* key;
        const char* variable;
        bool remainder;
    } cases[] = {{1, "boss_chance_time_mission1", "boss_ct_damage", true},
                 {2, "boss_chance_time_mission2", "boss_ct_damage1", false},
                 {3, "boss_chance_time_mission3", "boss_ct_time", true}};
    for (const auto& c : cases) {
        EXPECT_STREQ(UIAbilityDuelMissionChance::MessageKey(c.kind), c.key);
        EXPECT_STREQ(UIAbilityDuelMissionChance::MessageVariable(c.kind), c.variable);
        UIAbilityDuelMissionChance* window = AddWindow(c.kind, 500);
        window->SetFlagBit1();
        window->StepState(kMissionChanceFrame);
        EXPECT_EQ(CastShown(window, "sysf_remainder"), c.remainder) << int{c.kind};
        EXPECT_EQ(CastShown(window, "sysf_num_remainder"), c.remainder) << int{c.kind};
        EXPECT_TRUE(CastShown(window, "sysf_message")) << int{c.kind};
        window->Kill();
    }
    EXPECT_STREQ(UIAbilityDuelMissionChance::MessageKey(4), "");

    UIAbilityDuelMissionChance* none = AddWindow(0, 0);
    none->SetFlagBit1();
    none->StepState(kMissionChanceFrame);
    EXPECT_EQ(none->GetState(), MissionChanceState::kIdle) << "no task, no window";
    none->Kill();

    UIAbilityDuelMissionChance* withdrawn = AddWindow(1, 100);
    withdrawn->SetFlagBit1();
    withdrawn->StepState(kMissionChanceFrame);
    withdrawn->ClearFlagBit1();
    withdrawn->StepState(kMissionChanceFrame);
    EXPECT_EQ(withdrawn->GetState(), MissionChanceState::kHide);
    EXPECT_TRUE(withdrawn->GetWindow()->IsCurrentAnimation("out"));
    EXPECT_FLOAT_EQ(withdrawn->GetWindow()->GetFrame(), withdrawn->GetWindow()->GetLayer()->GetEndFrame())
        << "out jumps to its end";
}

// The battle's log drives the window: a new condition shown sets the task and asks for the
// window, a start of chance time is passed on; the condition the window was made with shows
// nothing by itself.
TEST_F(UIAbilityDuelMissionChanceTest, TheBattlesShownConditionsOpenTheWindow) {
    UIAbilityDuelMissionChance* window = AddWindow(0, 0);
    app::ui::ChanceMissionSource source;
    source.shown = 4;
    source.kind = 2;
    source.count = 700;
    window->TakeSource(source);
    window->Follow(source);
    EXPECT_EQ(window->GetFlags() & UIAbilityDuelMissionChance::kShowRequested, 0);
    EXPECT_EQ(window->GetKind(), 2);
    source.shown = 5;
    source.kind = 3;
    source.count = 15;
    window->Follow(source);
    EXPECT_NE(window->GetFlags() & UIAbilityDuelMissionChance::kShowRequested, 0);
    EXPECT_EQ(window->GetKind(), 3);
    source.chanceTimes = 1;
    window->Follow(source);
    EXPECT_NE(window->GetFlags() & UIAbilityDuelMissionChance::kChanceRunning, 0);
}

// A person's skill plates show the pad button of each skill, by the key configuration, while a
// pad is in use; on the keyboard, beside a computer and on a side set to show no keys, none.
struct SkillKeyCase {
    const char* name;
    bool person;
    bool keyIcons;
    bool keyboard;
    int32_t configuration;
    bool storyPlay;
    const char* devicePattern;  // null: the skill set plays no device pattern
    int32_t crops[3];           // -1 for a hidden key
};

class UIAbilityDuelSkillKeys : public UIAbilityDuelTest, public ::testing::WithParamInterface<SkillKeyCase> {
protected:
    // The key cast of each skill on the first player's plates: its crop, or -1 when hidden.
    static std::vector<int32_t> ShownKeys(const UIAbilityDuel* hud) { return ShownKeysOf(hud, 0); }
    static std::vector<int32_t> ShownKeysOfSecondPlayer(const UIAbilityDuel* hud) { return ShownKeysOf(hud, 1); }
    static std::vector<int32_t> ShownKeysOf(const UIAbilityDuel* hud, uint8_t player) {
        std::vector<int32_t> crops;
        for (uint32_t slot = 0; slot < 3; ++slot) {
            const rk::ui::LayerController* plate = hud->GetPlayer(player)->skillPlates[slot];
            const std::string name = "key0" + std::to_string(slot + 1);
            const Orvanite::Cast* cast = plate != nullptr ? plate->FindCastDeep(name) : nullptr;
            crops.push_back(cast == nullptr ? -100 : cast->IsHidden() ? -1 : cast->GetCropIndex(0));
        }
        return crops;
    }
};

TEST_P(UIAbilityDuelSkillKeys, APersonsPlatesShowTheButtonOfEachSkillOnAPad) {
    const SkillKeyCase& c = GetParam();
    status_.person[0] = c.person;
    status_.keys[0].keyboard = c.keyboard;
    status_.keys[0].configuration = c.configuration;
    status_.keys[0].storyPlay = c.storyPlay;
    status_.keys[0].padType = 7;  // a dedicated pad's pictures, unless the story keeps the default ones
    UIAbilityDuel::Setup setup;
    setup.param = &param_;
    setup.sides[0].keyIcons = c.keyIcons ? 1 : 0;
    UIAbilityDuel* hud = AddHud(setup);
    EXPECT_EQ(ShownKeys(hud), std::vector<int32_t>(std::begin(c.crops), std::end(c.crops)));
    const rk::ui::LayerController* skills = hud->GetFixedLayer(2);
    ASSERT_NE(skills, nullptr);
    if (c.devicePattern != nullptr) EXPECT_TRUE(skills->IsCurrentAnimation(c.devicePattern));
    EXPECT_EQ(ShownKeysOfSecondPlayer(hud), (std::vector<int32_t>{-1, -1, -1})) << "the computer's side";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UIAbilityDuelSkillKeys,
    ::testing::Values(SkillKeyCase{"DedicatedPad", true, true, false, 0, false, "PRM_gamepad", {18, 21, 13}},
                      SkillKeyCase{"StoryKeepsTheDefaults", true, true, false, 2, true, "PRM_gamepad", {4, 11, 10}},
                      SkillKeyCase{"UnknownConfiguration", true, true, false, 9, false, "PRM_gamepad", {14, 14, 14}},
                      SkillKeyCase{"Keyboard", true, true, true, 0, false, "PRM_keyboard", {-1, -1, -1}},
                      SkillKeyCase{"Computer", false, true, false, 0, false, nullptr, {-1, -1, -1}},
                      SkillKeyCase{"NoKeysAsked", true, false, false, 0, false, nullptr, {-1, -1, -1}}),
    [](const ::testing::TestParamInfo<SkillKeyCase>& info) { return std::string(info.param.name); });

// Switching to the keyboard takes the pictures off; back on the pad they return.
TEST_F(UIAbilityDuelTest, ADeviceChangeSwitchesThePersonsKeys) {
    status_.person[0] = true;
    UIAbilityDuel* hud = AddHud();
    const auto keyShown = [&] {
        const Orvanite::Cast* cast = hud->GetPlayer(0)->skillPlates[0]->FindCastDeep("key01");
        return cast != nullptr && !cast->IsHidden();
    };
    ASSERT_TRUE(keyShown());
    app::input::MsgChangeLastInputDevice keyboard(1);
    EXPECT_TRUE(hud->DispatchMessage(keyboard));
    EXPECT_FALSE(keyShown());
    EXPECT_TRUE(hud->GetFixedLayer(2)->IsCurrentAnimation("PRM_keyboard"));
    app::input::MsgChangeLastInputDevice pad(0);
    EXPECT_TRUE(hud->DispatchMessage(pad));
    EXPECT_TRUE(keyShown());
    EXPECT_EQ(hud->GetPlayer(0)->skillPlates[0]->FindCastDeep("key01")->GetCropIndex(0), 6);
}

}  // namespace
