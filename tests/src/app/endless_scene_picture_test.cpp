// The endless scene of the menus' endless games, drawn through the main pipeline with its
// endless list made through a game's UI manager, read back and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='EndlessScenePicture*'
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/orvanite/camera.h"
#include "src/app/ui_modules.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/overlay/gumo2p/gumo2p_sub_battle.h"
#include "src/overlay/gumo2p/match_field_layout.h"
#include "src/overlay/gumo2p/screen_input.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/klogumo8p/klogumo8p_displays.h"
#include "src/overlay/klotan8p/klotan8p_displays.h"
#include "src/overlay/toko/gumo2p_toko.h"
#include "src/overlay/toko/gumo8p_toko.h"
#include "src/overlay/toko/mixed/klogumo2p_toko.h"
#include "src/ui/fieldlayout/field_layout_display.h"
#include "src/ui/tokoton/tokoton_item_values.h"
#include "src/ui/tokoton/tokoton_scenes.h"
#include "src/ui/tokoton/ui_tokoton_list.h"
#include "src/ui/tokoton/ui_tokoton_up_timer.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/screen_game.h"

namespace endless_scene_picture {

using Gumo::P2P::HeadlessMatch;
using app::ui::tokoton::UITokotonListBase;

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;
constexpr uint16_t kKlotanSeat = 0x4000;
constexpr uint16_t kKlotanLevel = 9;
constexpr uint32_t kFrameLimit = 600;
constexpr float kFrame = 1.0f / 60.0f;

// The people at the screen of a test that presses the Return key once asked to.
class ReturnKey final : public Gumo::P2P::ScreenInput {
public:
    [[nodiscard]] uint32_t GetPadHold(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] bool IsPadRepeat(uint32_t /*pad*/, uint32_t /*mask*/) const override { return false; }
    [[nodiscard]] bool IsKeyPressed(uint32_t key) const override { return pressed && key == kReturnScanCode; }
    static constexpr uint32_t kReturnScanCode = 0x1C;
    bool pressed = false;
};

class EndlessScenePicture : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        if (!small_) {
            width_ = 1280;
            height_ = 720;
        }
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        Gumo::Think::RegisterBrains();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(modules_.Start(world_.Game(), "en"));
        Klotan::P8P::AddKlotanDisplays(makers_);
        app::ui::fieldlayout::AddFieldLayouts(makers_);
        app::ui::tokoton::AddEndlessScenes(makers_);
        makers_.uiGame = world_.Game();
    }

    void TearDown() override {
        match_.reset();
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        modules_.Stop();
        world_.Destroy();
        Gumo::ModeContext::Process().thinkMakers = processBrains_;
        LegacyScreenPicture::TearDown();
    }

    // A seeded endless game of computer players (or of a person who presses nothing), as the
    // menus start it.
    HeadlessMatch* Start(int32_t gameKind, int32_t playContext, uint8_t players, bool fourBlock, bool person = false,
                         Gumo::P2P::ScreenInput* people = nullptr) {
        GameState& state = GameState::Get();
        for (uint32_t p = 0; p < players; ++p) {
            GameState::PlayerSetup& setup = state.playerSetups[p];
            setup.control = person ? 0 : static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
            if (fourBlock) setup.klotLevel = static_cast<uint16_t>(kKlotanSeat | kKlotanLevel);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.playerCount = players;
        setup.seed = kSeed;
        setup.displays = true;
        setup.endless = true;
        setup.partMakers = makers_;
        setup.people = people;
        match_ = std::make_unique<HeadlessMatch>(setup);
        return match_.get();
    }

    // One match frame, then the game's objects as the game step runs them.
    void Step() {
        match_->Step();
        const rk::game::StepTiming timing{kFrame};
        modules_.GetFonts()->Update();
        rk::game::GameManager* game = world_.Game();
        const auto& objects = game->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            object->Update(timing, 1);
            for (rk::game::GOComponent* component : object->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        game->RemoveKilledObjects();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }

    void StepToPlay() {
        for (uint32_t i = 0; i < kFrameLimit && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) Step();
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    // The first live object of the game that the test takes, null when there is none.
    template <typename Takes>
    rk::game::GameObject* FindObject(Takes takes) const {
        const auto& objects = world_.Game()->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            if (!objects[i]->IsKilled() && takes(objects[i])) return objects[i];
        }
        return nullptr;
    }

    // The endless list in the game, null when there is none.
    UITokotonListBase* List() const {
        const auto& objects = world_.Game()->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            if (auto* list = dynamic_cast<UITokotonListBase*>(objects[i]); list != nullptr && !list->IsKilled()) return list;
        }
        return nullptr;
    }

    // A picture at the small size (640 x 360) rather than the full one.
    bool small_ = false;
    Gumo::P2P::MatchPartMakers makers_;
    std::unique_ptr<HeadlessMatch> match_;
    app::UiModules modules_;
    app_picture::ScreenGame world_;
    const Gumo::Think::ThinkMakers processBrains_ = Gumo::ModeContext::Process().thinkMakers;
};

// One player's endless blob game mid-play: the field on the left, the list with the mode's
// header and its running values beside it.
TEST_F(EndlessScenePicture, OnePlayerEndlessGameMidPlay) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialScene, 1, false);
    ASSERT_NE(dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene()), nullptr) << "the endless scene plays it";
    StepToPlay();
    Steps(600);
    UITokotonListBase* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetState(), UITokotonListBase::State::kRun);
    const Gumo::Manager* manager = match->GetScene()->GetManager();
    const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(0);
    ASSERT_NE(player, nullptr);
    EXPECT_LT(app::ui::tokoton::GetItemValue(Gumo::kKindNormal, app::ui::tokoton::kItemBlobTime, 0, nullptr), 120u * 60u)
        << "the time counts down";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_1p_normal"), "");
}

// The end of a game counts the bonuses into the total, waits for a key and then lets the
// match go on.
TEST_F(EndlessScenePicture, TheListsEndingCountsTheBonusesAndFinishes) {
    ReturnKey keys;
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialScene, 1, false, false, &keys);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    Steps(120);
    ASSERT_NE(List(), nullptr);
    EXPECT_FALSE(scene->IsEndDisplayDone());
    EXPECT_TRUE(scene->StartEndDisplay());
    Steps(2);
    EXPECT_EQ(List()->GetState(), UITokotonListBase::State::kBonus) << "the list comes in for the count first";
    // Its "add_in" lasts 12 frames.
    constexpr uint32_t kMostAddInFrames = 16;
    uint32_t frames = 0;
    for (; frames < kMostAddInFrames && List()->GetState() == UITokotonListBase::State::kBonus; ++frames) Step();
    EXPECT_GE(frames, 8u);
    EXPECT_EQ(List()->GetState(), UITokotonListBase::State::kCountAllClear);
    Steps(300);
    EXPECT_EQ(List()->GetState(), UITokotonListBase::State::kWaitInput) << "the counted bonuses wait for a key";
    EXPECT_FALSE(List()->IsFinished());
    EXPECT_FALSE(scene->IsEndDisplayDone());
    keys.pressed = true;
    Step();
    keys.pressed = false;
    Steps(30);
    EXPECT_TRUE(List()->IsFinished());
    EXPECT_TRUE(scene->IsEndDisplayDone());
}

// The rows pulse as their values pass their steps; in the last seconds the time row turns red
// and, with the game kind's sound on, the last seconds tick.
TEST_F(EndlessScenePicture, TheRowsPulseAndTheTimeTurnsRedInTheLastSeconds) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialScene, 1, false);
    ASSERT_NE(dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene()), nullptr);
    GetGameKindSelection()->matchSoundOn = 1;
    StepToPlay();
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->HasSound()) << "the game kind's sound is on";
    EXPECT_FALSE(List()->IsDangerShown());
    constexpr uint32_t kWholeGame = 130 * 60;
    for (uint32_t i = 0; i < kWholeGame && List() != nullptr && !List()->IsDangerShown(); ++i) Step();
    auto* list = dynamic_cast<app::ui::tokoton::UITokotonList1P*>(List());
    ASSERT_NE(list, nullptr) << "the game ended before its last seconds";
    ASSERT_TRUE(list->IsDangerShown());
    EXPECT_GT(list->GetPulseCount(), 0u) << "the time row alone pulses every 20 seconds";
    EXPECT_EQ(list->GetState(), UITokotonListBase::State::kDanger);
    EXPECT_TRUE(list->IsTimerSoundTicking());
    Steps(20);
    EXPECT_EQ(list->GetState(), UITokotonListBase::State::kRun) << "once the time row pulses red";
    EXPECT_TRUE(list->IsDangerShown()) << "the danger look stays";
}

// A computer keeps no record, however it played.
TEST_F(EndlessScenePicture, AComputerSetsNoRecord) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialScene, 1, false);
    StepToPlay();
    Steps(300);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->CheckPlayerRecord(0, false));
    EXPECT_FALSE(scene->StartNewRecord());
    EXPECT_EQ(scene->GetNewRecordBanner(), nullptr);
}

// A person's first game beats the empty records: the new-record banner comes in over the list,
// and the match goes on once its intro has played.
TEST_F(EndlessScenePicture, ANewRecordShowsItsBanner) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialScene, 1, false, true);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    Steps(300);
    EXPECT_TRUE(scene->StartNewRecord());
    ASSERT_NE(scene->GetNewRecordBanner(), nullptr);
    EXPECT_FALSE(scene->IsNewRecordDone()) << "the intro plays first";
    Steps(30);
    EXPECT_TRUE(scene->IsNewRecordDone());
    EXPECT_FALSE(scene->StartNewRecord()) << "the same result again is no new record";
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_1p_new_record"), "");
}

// One player's fever endless game: its rows, and its fever time on the clock above the list.
TEST_F(EndlessScenePicture, OnePlayerFeverGameWithItsClock) {
    HeadlessMatch* match = Start(Gumo::kKindFever, Gumo::kContextSpecialScene, 1, false);
    ASSERT_NE(dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene()), nullptr);
    StepToPlay();
    Steps(600);
    ASSERT_NE(List(), nullptr);
    const auto* timer = dynamic_cast<const app::ui::tokoton::UITokotonUpTimer*>(
        FindObject([](rk::game::GameObject* o) { return dynamic_cast<app::ui::tokoton::UITokotonUpTimer*>(o) != nullptr; }));
    ASSERT_NE(timer, nullptr) << "the fever list has its clock";
    EXPECT_EQ(timer->GetState(), app::ui::tokoton::UITokotonUpTimer::State::kRun);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_1p_fever"), "");
}

// A four-block marathon: its own rows (lines, level, time, score, high score).
TEST_F(EndlessScenePicture, OnePlayerMarathonMidPlay) {
    HeadlessMatch* match = Start(Gumo::kKindMarathon, Gumo::kContextSpecialScene, 1, true);
    ASSERT_NE(dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene()), nullptr);
    StepToPlay();
    Steps(600);
    ASSERT_NE(List(), nullptr);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_1p_marathon"), "");
}

// Two players' endless game: the list between the fields with both columns and the ranks.
TEST_F(EndlessScenePicture, TwoPlayersEndlessList) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialRules, 2, false);
    ASSERT_NE(dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene()), nullptr);
    StepToPlay();
    Steps(600);
    ASSERT_NE(List(), nullptr);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_2p_list"), "");
}

// Four players' marathon on the four-field endless scene: a panel under each field with the
// player's rank, lines and time.
TEST_F(EndlessScenePicture, FourPlayersEndlessMarathonMidPlay) {
    HeadlessMatch* match = Start(Gumo::kKindMarathon, Gumo::kContextSpecialRules, 4, true);
    ASSERT_NE(dynamic_cast<Gumo::P8P::cGumoToko8P*>(match->GetScene()), nullptr) << "the four-field endless scene plays it";
    StepToPlay();
    Steps(600);
    auto* list = dynamic_cast<app::ui::tokoton::UITokotonList4P*>(List());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetState(), UITokotonListBase::State::kRun);
    EXPECT_EQ(list->GetColumnCount(), 4u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_4p_marathon"), "");
}

// Three players' blob endless game: three panels with the ranks, the fourth left out.
TEST_F(EndlessScenePicture, ThreePlayersEndlessListLeavesTheFourthColumnOut) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextSpecialRules, 3, false);
    ASSERT_NE(dynamic_cast<Gumo::P8P::cGumoToko8P*>(match->GetScene()), nullptr);
    StepToPlay();
    Steps(120);
    auto* list = dynamic_cast<app::ui::tokoton::UITokotonList4P*>(List());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetColumnCount(), 3u);
    EXPECT_EQ(match->GetScene()->GetManager()->GetPlayerCount(), 3u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_3p_normal"), "");
}

// Four fever players: each field's fever time over it.
TEST_F(EndlessScenePicture, FourFeverPlayersEachShowTheirFeverTime) {
    HeadlessMatch* match = Start(Gumo::kKindFever, Gumo::kContextSpecialRules, 4, false);
    ASSERT_NE(dynamic_cast<Gumo::P8P::cGumoToko8P*>(match->GetScene()), nullptr);
    StepToPlay();
    Steps(300);
    const auto* timer = dynamic_cast<const app::ui::tokoton::UITokotonUpTimer*>(
        FindObject([](rk::game::GameObject* o) { return dynamic_cast<app::ui::tokoton::UITokotonUpTimer*>(o) != nullptr; }));
    ASSERT_NE(timer, nullptr) << "the four-player fever list has its timers";
    EXPECT_EQ(timer->GetState(), app::ui::tokoton::UITokotonUpTimer::State::kRun);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_4p_fever"), "");
}

// A winning streak's next opponent sliding in from the right after the first was beaten, the
// local player's field playing on.
TEST_F(EndlessScenePicture, StreakOpponentSlidesIn) {
    HeadlessMatch* match = Start(Gumo::kKindGumoVersusKlotan, Gumo::kContextTeamBattle, 2, false);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    Gumo::P2P::TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
    ASSERT_NE(loader, nullptr);
    using LoaderState = Gumo::P2P::TokoPlayerLoadAsync::State;
    const auto stepUntil = [&](LoaderState state) {
        for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != state; ++i) Step();
        return loader->GetState() == state;
    };
    ASSERT_TRUE(stepUntil(LoaderState::kBattle));
    Steps(240);
    match->GetScene()->GetManager()->GetPlayerRaw(1)->LoseField();
    ASSERT_TRUE(stepUntil(LoaderState::kChoose));
    EXPECT_EQ(scene->GetWins(), 1);
    ASSERT_TRUE(stepUntil(LoaderState::kBattle));
    Steps(8);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_streak_entry"), "");
}

// Garbage falling on the player shakes the player's cut-in: it shrinks about its own place and
// shakes from side to side while the opponent's stays as it was.
TEST_F(EndlessScenePicture, AShakenStreakCutInShrinksAboutItsPlace) {
    HeadlessMatch* match = Start(Gumo::kKindGumoVersusKlotan, Gumo::kContextTeamBattle, 2, false);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    Gumo::P2P::TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
    ASSERT_NE(loader, nullptr);
    for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != Gumo::P2P::TokoPlayerLoadAsync::State::kBattle; ++i) {
        Step();
    }
    ASSERT_EQ(loader->GetState(), Gumo::P2P::TokoPlayerLoadAsync::State::kBattle);
    // Past the opponent's entry and its start call.
    Steps(240);
    Gumo::P2P::SubBattle2P* display = scene->GetSubBattle();
    ASSERT_NE(display, nullptr);
    Gumo::P2P::SubCutIn2P_New* shaken = display->GetCutIn(0);
    ASSERT_NE(shaken, nullptr);
    ASSERT_EQ(shaken->GetPhase(), Gumo::P2P::SubCutIn2P_New::kActive);
    shaken->SetState(Gumo::P2P::SubCutIn2P_New::kShaken);
    // The face turns to the losing one first; then the pulse runs down towards a half.
    for (uint32_t i = 0; i < kFrameLimit && shaken->GetPulse() > 0.6f; ++i) Step();
    ASSERT_LE(shaken->GetPulse(), 0.6f);
    EXPECT_EQ(shaken->GetState(), Gumo::P2P::SubCutIn2P_New::kShaken);
    ASSERT_NE(display->GetCutIn(1), nullptr);
    EXPECT_FLOAT_EQ(display->GetCutIn(1)->GetPulse(), 1.0f);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_streak_cut_in_shaken"), "");
}

// A strike between the cut-ins: the flash, the sparks and the glow where it lands, the struck
// cut-in (whose player is ahead) with its mark, and the players' plates under both.
TEST_F(EndlessScenePicture, AStreakCutInsStrikeThrowsItsEffectsBetweenThem) {
    using CutIn = Gumo::P2P::SubCutIn2P_New;
    HeadlessMatch* match = Start(Gumo::kKindGumoVersusKlotan, Gumo::kContextTeamBattle, 2, false);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    Gumo::P2P::TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
    ASSERT_NE(loader, nullptr);
    for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != Gumo::P2P::TokoPlayerLoadAsync::State::kBattle; ++i) {
        Step();
    }
    ASSERT_EQ(loader->GetState(), Gumo::P2P::TokoPlayerLoadAsync::State::kBattle);
    Steps(240);
    Gumo::P2P::SubBattle2P* display = scene->GetSubBattle();
    ASSERT_NE(display, nullptr);
    CutIn* striker = display->GetCutIn(0);
    CutIn* struck = display->GetCutIn(1);
    ASSERT_NE(striker, nullptr);
    ASSERT_NE(struck, nullptr);
    ASSERT_NE(display->GetPlate(0), nullptr);
    ASSERT_NE(display->GetPlate(1), nullptr);
    struck->SetState(CutIn::kOffensive);
    // The face turns, then the mark shows after its first blink period.
    Steps(24);
    const auto* mark = dynamic_cast<const Gumo::P2P::GoodMarkTask*>(struck->GetMark());
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->IsShown());
    striker->SetState(CutIn::kAttack);
    for (uint32_t i = 0; i < kFrameLimit && striker->GetStrikes() == 0; ++i) Step();
    ASSERT_EQ(striker->GetStrikes(), 1u);
    Steps(3);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_streak_cut_in_strike"), "");
}

// The end of a streak of two wins: the wins reached come in between the fields and stay until
// the player confirms.
TEST_F(EndlessScenePicture, StreakEndShowsTheWinsReached) {
    HeadlessMatch* match = Start(Gumo::kKindGumoVersusKlotan, Gumo::kContextTeamBattle, 2, false);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    Gumo::P2P::TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
    ASSERT_NE(loader, nullptr);
    using LoaderState = Gumo::P2P::TokoPlayerLoadAsync::State;
    const auto stepUntil = [&](LoaderState state) {
        for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != state; ++i) Step();
        return loader->GetState() == state;
    };
    for (int win = 0; win < 2; ++win) {
        ASSERT_TRUE(stepUntil(LoaderState::kBattle));
        Steps(60);
        match->GetScene()->GetManager()->GetPlayerRaw(1)->LoseField();
        ASSERT_TRUE(stepUntil(LoaderState::kChoose));
    }
    match->GetScene()->GetManager()->GetPlayerRaw(0)->LoseField();
    Gumo::P2P::VsRecordDisp* record = scene->GetRecordDisplay();
    ASSERT_NE(record, nullptr);
    // The lost field's fall and the wait for the result come first.
    constexpr uint32_t kEndFrames = 3000;
    for (uint32_t i = 0; i < kEndFrames && record->GetState() != Gumo::P2P::VsRecordDisp::State::kScoreShown; ++i) Step();
    ASSERT_EQ(record->GetState(), Gumo::P2P::VsRecordDisp::State::kScoreShown) << "scene state " << scene->GetState();
    EXPECT_FALSE(scene->IsEndDisplayDone()) << "it waits for the player";
    Steps(10);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_streak_wins"), "");
}

// A mixed endless game mid-play: the mixed fields and effects of the mixed scene, the streak's
// speed raised on the local player's field only.
TEST_F(EndlessScenePicture, MixedEndlessGameMidPlay) {
    KloGumo::P8P::AddKloGumoDisplays(makers_);
    HeadlessMatch* match = Start(Gumo::kKindMixed7, Gumo::kContextTeamBattle, 2, false);
    auto* scene = dynamic_cast<KloGumo::P2P::cKloGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr) << "the mixed endless scene plays it";
    StepToPlay();
    Steps(400);
    EXPECT_EQ(List(), nullptr) << "the mixed endless scene has no list";
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_mixed_2p"), "");
}

class EndlessSmallPicture : public EndlessScenePicture {
protected:
    EndlessSmallPicture() { small_ = true; }
};

// One player's fever endless game in its danger time: the fever time red and pulsing, a gain
// the rules report popping up over it; a second gain waits for the first to go out.
TEST_F(EndlessSmallPicture, FeverDangerTimeWithAGainPoppingUp) {
    using app::ui::tokoton::UITokotonUpTimer;
    // A person who presses nothing gains no fever time of their own.
    HeadlessMatch* match = Start(Gumo::kKindFever, Gumo::kContextSpecialScene, 1, false, true);
    auto* scene = dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    StepToPlay();
    const auto findTimer = [this] {
        return dynamic_cast<UITokotonUpTimer*>(
            FindObject([](rk::game::GameObject* o) { return dynamic_cast<UITokotonUpTimer*>(o) != nullptr; }));
    };
    // The start call has gone.
    constexpr int kAfterTheStartCall = 240;
    Steps(kAfterTheStartCall);
    UITokotonUpTimer* timer = findTimer();
    ASSERT_NE(timer, nullptr);
    // Most of the fever time spent at once: the field would be full long before it ran out.
    auto* fever = dynamic_cast<Gumo::Player::FeverPlayer*>(scene->GetManager()->GetPlayerRaw(0));
    ASSERT_NE(fever, nullptr);
    ASSERT_NE(fever->GetFeverGauge(), nullptr);
    constexpr uint32_t kSpentFrames = 47 * 60;
    fever->GetFeverGauge()->SpendTime(kSpentFrames);
    constexpr uint32_t kDangerDeadline = 10 * 60;
    for (uint32_t i = 0; i < kDangerDeadline && !timer->GetNumberMarks().IsDangerDone(0); ++i) {
        Step();
        timer = findTimer();
        ASSERT_NE(timer, nullptr) << "the game ended before its danger time";
    }
    ASSERT_TRUE(timer->GetNumberMarks().IsDangerDone(0)) << "the fever time ran low";
    EXPECT_FALSE(timer->GetNumberMarks().IsHidden(0));
    constexpr uint32_t kThreeSeconds = 180;
    constexpr uint32_t kTwoSecondsAndABit = 130;
    for (const uint32_t frames : {kThreeSeconds, kTwoSecondsAndABit}) {
        Gumo::MatchMessage gain;
        gain.id = Gumo::kMsgIngameTokoAddFeverTime;
        gain.payload[0] = 0;
        gain.payload[1] = frames;
        scene->SendMessageToLayer(Gumo::P2P::kFieldLayoutMessageLayer, gain);
    }
    EXPECT_EQ(timer->GetPendingAddTimes(0), 2u);
    Steps(8);
    EXPECT_EQ(timer->GetAddTimeText(0), "+3.0");
    EXPECT_EQ(timer->GetPendingAddTimes(0), 2u) << "the second waits";
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_1p_fever_danger"), "");
    Steps(60);
    EXPECT_EQ(timer->GetAddTimeText(0), "+2.1") << "then the next gain";
}

// A story stage played in the blob endless kind: the list's own layer with what the stage
// counts and the goal still to reach ("2 more levels"), and the clear mark once the goal is
// reached.
constexpr uint32_t kStoryGoalLevel = 3;
TEST_F(EndlessSmallPicture, StoryStageListShowsItsGoal) {
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextStory, 1, false, true);
    ASSERT_NE(dynamic_cast<Gumo::P2P::cGumoToko*>(match->GetScene()), nullptr);
    StepToPlay();
    // The stage asks for level 3; the person is at level 1.
    Gumo::Player::GumoPlayerBase* player = match->GetScene()->GetManager()->GetPlayerRaw(0);
    ASSERT_NE(player, nullptr);
    Gumo::RuleBlock rules = *player->GetRuleBlock();
    rules.goalTarget = kStoryGoalLevel;
    player->SetRuleBlock(rules);
    Steps(120);
    auto* list = dynamic_cast<app::ui::tokoton::UITokotonList1P*>(List());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetState(), UITokotonListBase::State::kRun);
    EXPECT_EQ(app::ui::tokoton::GetItemValue(Gumo::kKindNormal, app::ui::tokoton::kItemGoalLevels, 0, nullptr),
              kStoryGoalLevel - player->GetField()->GetFallLevel());
    EXPECT_EQ(list->IsClearShown(), player->GetField()->IsGoalReached());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("endless_story_goal"), "");
}

// Before play a story stage's level rows show the level the stage starts at, not the one the
// field still has; once play begins they follow the field.
TEST_F(EndlessSmallPicture, StoryStageLevelRowsShowTheStartLevelUntilPlay) {
    constexpr uint8_t kStartLevel = 4;
    // The session's current stage, the first of the first chapter, starts blob players at 4.
    GameState::AdventureSession* session = GetAdventureSession();
    std::memset(session->bytes, 0, 8);
    auto params = std::make_unique<app::rfl::AdventureCommonParam>();
    app::rfl::AdventureStageParam& stage = params->chapterParam[0].stageParam[0];
    stage.stageNo = 1;
    stage.stageType = 0;
    stage.playerGumoFallSpeedLevel = kStartLevel;
    stage.playerKlotanFallSpeedLevel = kStartLevel + 1;
    const app::rfl::AdventureCommonParam* before = Gumo::ModeContext::Process().adventureParams;
    Gumo::ModeContext::Process().adventureParams = params.get();
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextStory, 1, false, true);
    Gumo::ModeContext::Process().adventureParams = before;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    const auto player = [&]() { return scene->GetManager()->GetPlayerRaw(0); };
    for (uint32_t i = 0; i < kFrameLimit && (List() == nullptr || player() == nullptr) &&
                         scene->GetState() != Gumo::Main::kStatePlay;
         ++i) {
        Step();
    }
    auto* list = dynamic_cast<app::ui::tokoton::UITokotonList1P*>(List());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(scene->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay)) << "the list is there before play";
    Gumo::Field::GumoFieldBase* field = player()->GetField();
    ASSERT_NE(field, nullptr);
    field->SetFallLevel(kStartLevel + 5u);
    EXPECT_EQ(list->GetAdventureLevel(), kStartLevel) << "the field still has the last game's level";
    StepToPlay();
    Step();
    field->SetFallLevel(kStartLevel + 7u);
    EXPECT_EQ(list->GetAdventureLevel(), static_cast<int32_t>(field->GetFallLevel()));
    // The match reads the stages while it lives.
    match_.reset();
}

// A story stage whose goal is a level, as the story mode sets it up: the rules take the
// stage's target and the field's goal test follows the stage, so once the person's level reaches the target in play the goal is
// reached and the list shows its clear mark.
TEST_F(EndlessSmallPicture, StoryStageLevelGoalReachedShowsTheClearMark) {
    constexpr uint8_t kLevelGoal = 2;
    const Gumo::ModeContext::StoryStage before = Gumo::ModeContext::Process().storyStage;
    Gumo::ModeContext::Process().storyStage = {1, 3, 0, kLevelGoal, static_cast<uint8_t>(Gumo::kKindNormal),
                                               kStoryGoalLevel};
    HeadlessMatch* match = Start(Gumo::kKindNormal, Gumo::kContextStory, 1, false, true);
    Gumo::ModeContext::Process().storyStage = before;
    StepToPlay();
    Gumo::Player::GumoPlayerBase* player = match->GetScene()->GetManager()->GetPlayerRaw(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetRuleBlock()->goalTarget, kStoryGoalLevel) << "the stage's goal reaches the rules";
    Gumo::Field::GumoFieldBase* field = player->GetField();
    ASSERT_NE(field, nullptr);
    Steps(60);
    auto* list = dynamic_cast<app::ui::tokoton::UITokotonList1P*>(List());
    ASSERT_NE(list, nullptr);
    ASSERT_LT(field->GetFallLevel(), kStoryGoalLevel);
    EXPECT_FALSE(field->IsGoalReached());
    EXPECT_FALSE(list->IsClearShown()) << "the goal is still ahead";
    // The level rises as play goes on; the goal is the third.
    field->SetFallLevel(kStoryGoalLevel);
    Steps(60);
    EXPECT_TRUE(field->IsGoalReached());
    EXPECT_TRUE(list->IsClearShown());
    Steps(30);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(Match("endless_story_clear_mark"), "") << "the mark says the stage is cleared";
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

}  // namespace endless_scene_picture
