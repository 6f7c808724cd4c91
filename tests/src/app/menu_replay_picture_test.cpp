// A replay watched as the menus hand it over: a seeded versus of two computers is recorded,
// handed to the menus' match player as the replay screens hand it, and played back on the
// match scene the menus leave for, with the program's displays and the replay's overlays. The
// picture is taken well into play and compared with its golden image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='MenuReplayPicture*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/app/match_parts.h"
#include "src/app/ui_modules.h"
#include "src/game/match/input/pad_reader.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/match_setup_presets.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "src/overlay/gumo8p/menu_match_scene.h"
#include "src/overlay/replay/obj_replay_playback_speed.h"
#include "src/overlay/replay/replay_viewing_settings.h"
#include "src/system/task_manager.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/screen_game.h"
#include "tests/src/overlay/gumo2p/support/recorded_match.h"

namespace menu_replay_picture {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;
constexpr uint32_t kRecordLimit = 20000;
constexpr uint32_t kSceneLimit = 600;
constexpr uint32_t kWellIntoPlay = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The scene a replay of a one-player endless game is watched on, and how long the marathon
// is watched.
constexpr uint32_t kEndlessViewingScene = 7;
constexpr uint32_t kMarathonWatched = 120;
// The seats of the title's quick game: the person's in use, playing four-block pieces, the
// second standing by.
constexpr uint16_t kTitleSeatClear = 0x5;
constexpr uint16_t kTitleSeatInUse = 0x2;
constexpr uint16_t kFourBlockSeat = 1u << 14;
constexpr uint16_t kTitleStandbyKeep = 0xFD0A;
constexpr uint16_t kTitleStandbySet = 0x10A;

// The program's part makers lent to the menus' matches; nobody sits at the screen.
class PictureMatchHost final : public Gumo::P2P::MenuMatchHost {
public:
    explicit PictureMatchHost(const Gumo::P2P::MatchPartMakers* makers) : makers_(makers) {}
    std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override { return nullptr; }
    Gumo::P2P::MatchPartMakers GetPartMakers() override { return *makers_; }
    MatchRecorder* OpenMatchRecords() override { return nullptr; }
    void StepReplayStore() override {}
    void OnReplaySaved() override {}
    void SaveResults(bool /*retryFailed*/) override {}
    void RunOutReplayStore() override {}
    void CloseMatchRecords() override {}

private:
    const Gumo::P2P::MatchPartMakers* makers_;
};

// A person's hard drop, pressed and let go every few frames, as the pad reader gives it to the
// person's seat.
class DroppingPad final : public Gumo::Input::IPadReader {
public:
    static constexpr uint32_t kPressFrames = 8;
    [[nodiscard]] uint32_t GetHold(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] uint32_t GetDirectionBits(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] uint8_t GetInjectedByte(uint32_t /*pad*/) const override { return down ? Gumo::Operate::kOpUp : 0; }
    void Step(uint32_t frame) { down = (frame / kPressFrames) % 2 == 0; }
    bool down = false;
};

class MenuReplayPicture : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        processBrains_ = Gumo::ModeContext::Process().thinkMakers;
        Gumo::Think::RegisterBrains();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(modules_.Start(world_.Game(), "en"));
        makers_ = app::MatchPartMakers();
        makers_.uiGame = world_.Game();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        Gumo::P2P::RegisterMenuMatchScenes();
        Gumo::P2P::RegisterMenuEndlessScenes();
    }

    void TearDown() override {
        player_.reset();
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) (void)SceneSequence::SetSceneTaskCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        modules_.Stop();
        world_.Destroy();
        Gumo::ModeContext::Process().thinkMakers = processBrains_;
        GameState::Reset();
        LegacyScreenPicture::TearDown();
    }

    // A seeded versus of two computers, each with its own character, ended with its first game.
    std::vector<uint8_t> RecordVersus() {
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup& setup = GameState::Get().playerSetups[p];
            setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindGumoVersusKlotan;
        setup.playContext = Gumo::kContextVersus;
        setup.seed = kSeed;
        HeadlessMatch match(setup);
        for (uint32_t i = 0; i < kRecordLimit && !match.HasLeft(); ++i) {
            match.Step();
            Gumo::Manager* manager = match.GetScene()->GetManager();
            if (manager != nullptr && manager->IsFinished()) manager->SetEndRequest();
        }
        const Gumo::Replay::Record* record = match.GetScene()->GetReplayRecord();
        if (!match.HasLeft() || record == nullptr || !record->HasImage()) return {};
        const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
        return std::vector<uint8_t>(bytes, bytes + sizeof(Gumo::Replay::Image));
    }

    // A person's one-player marathon on the menus' endless scene, set up as the title's quick
    // game sets it up (the second seat standing by), the person dropping every piece at once
    // until the field is over, then left.
    gumo2p_test::RecordedMatch RecordPersonsMarathon() {
        MatchSetupPresets::SetMatchSetupKind5(Gumo::kKindMarathon, 1, 0);
        GameState::PlayerSetup& person = GameState::Get().playerSetups[0];
        person.control = static_cast<uint16_t>((person.control & ~kTitleSeatClear) | kTitleSeatInUse);
        person.klotLevel |= kFourBlockSeat;
        GameState::PlayerSetup& standby = GameState::Get().playerSetups[1];
        standby.control = static_cast<uint16_t>((standby.control & kTitleStandbyKeep) | kTitleStandbySet);
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindMarathon;
        setup.playContext = Gumo::kContextSpecialScene;
        setup.playerCount = 1;
        setup.seed = kSeed;
        setup.endless = true;
        setup.partMakers = makers_;
        DroppingPad pad;
        Gumo::Input::IPadReader* previous = Gumo::Input::GetPadReader();
        Gumo::Input::SetPadReader(&pad);
        HeadlessMatch match(setup);
        gumo2p_test::RecordedMatch recorded;
        gumo2p_test::GameEndWatch watch;
        for (uint32_t i = 0; i < kRecordLimit && !match.HasLeft(); ++i) {
            pad.Step(i);
            (void)watch.Step(&match, [&match] {
                match.Step();
                Gumo::Manager* manager = match.GetScene()->GetManager();
                if (manager != nullptr && manager->IsFinished()) manager->SetEndRequest();
            }, &recorded.end);
        }
        Gumo::Input::SetPadReader(previous);
        const Gumo::Replay::Record* record = match.GetScene()->GetReplayRecord();
        if (!match.HasLeft() || record == nullptr || !record->HasImage()) return recorded;
        const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
        recorded.image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        return recorded;
    }

    // One program frame: the scene sequence and the task frame, then the game's objects as
    // the game step runs them.
    void Frame() {
        SceneSequence::Update(nullptr);
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        const rk::game::StepTiming timing{kFrameSeconds};
        modules_.GetFonts()->Update();
        rk::game::GameManager* game = world_.Game();
        const auto& objects = game->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            object->Update(timing, 1);
            for (rk::game::GOComponent* component : object->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrameSeconds);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        game->RemoveKilledObjects();
    }

    app::UiModules modules_;
    app_picture::ScreenGame world_;
    Gumo::P2P::MatchPartMakers makers_;
    Gumo::Think::ThinkMakers processBrains_;
    PictureMatchHost host_{&makers_};
    std::unique_ptr<Gumo::P2P::MenuMatchPlayer> player_;
};

// The versus watched on the menus' match scene: both fields in the classic layout, mid-game,
// with the replay's play time and version over them.
TEST_F(MenuReplayPicture, AReplayHandedOverByTheMenusPlaysOnTheirMatchScene) {
    const std::vector<uint8_t> image = RecordVersus();
    ASSERT_FALSE(image.empty()) << "the seeded versus recorded nothing";
    GameState::Reset();
    player_ = std::make_unique<Gumo::P2P::MenuMatchPlayer>(host_, 1);
    std::string error;
    const uint32_t scene = Gumo::Replay::StartMenuReplayViewing(image, {1, 1}, &error);
    ASSERT_EQ(scene, SceneSequence::kSceneMatch) << error;
    ASSERT_TRUE(SceneSequence::RequestScene(scene));
    for (uint32_t i = 0; i < kSceneLimit && !player_->IsInPlay(); ++i) Frame();
    ASSERT_TRUE(player_->IsInPlay());
    const Gumo::P2P::cGumo2P* match = player_->GetMatch()->GetScene();
    ASSERT_NE(match->GetReplayPlayer(), nullptr);
    ASSERT_NE(dynamic_cast<const Gumo::P2P::ObjReplayPlaybackSpeed*>(match->GetPlaybackSpeed()), nullptr)
        << "the replay's controls are over the match";
    for (uint32_t i = 0; i < kWellIntoPlay; ++i) Frame();
    ASSERT_TRUE(player_->IsInPlay());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("menu_replay_watched"), "");
}

// A person's four-block marathon, watched as the gallery's replay tab hands it over: the
// person's field plays on the endless scene, drawn beside its list, and the game comes to the
// end it came to when it was played (the field that falls away as the person loses is that
// end, not a field left undrawn).
TEST_F(MenuReplayPicture, APersonsMarathonWatchedShowsItsFieldAndPlaysToItsEnd) {
    const gumo2p_test::RecordedMatch recorded = RecordPersonsMarathon();
    ASSERT_FALSE(recorded.image.empty()) << "the marathon recorded nothing";
    ASSERT_TRUE(recorded.end.fieldOver[0]) << "the person's dropped pieces topped out";
    GameState::Reset();
    player_ = std::make_unique<Gumo::P2P::MenuMatchPlayer>(host_, 1);
    std::string error;
    const uint32_t scene = Gumo::Replay::StartMenuReplayViewing(recorded.image, {1, 1}, &error);
    ASSERT_EQ(scene, kEndlessViewingScene) << error;
    ASSERT_TRUE(SceneSequence::RequestScene(scene));
    for (uint32_t i = 0; i < kSceneLimit && !player_->IsInPlay(); ++i) Frame();
    ASSERT_TRUE(player_->IsInPlay());
    for (uint32_t i = 0; i < kMarathonWatched; ++i) Frame();
    ASSERT_TRUE(player_->IsInPlay());
    Gumo::P2P::HeadlessMatch* match = player_->GetMatch();
    ASSERT_NE(match->GetScene()->GetReplayPlayer(), nullptr);
    const Gumo::P2P::Field2PBase* field = match->GetScene()->GetField(0);
    ASSERT_NE(field, nullptr) << "the person's field has its display";
    EXPECT_TRUE(field->IsFieldShown());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("menu_replay_persons_marathon"), "");
    gumo2p_test::GameEnd watched;
    gumo2p_test::GameEndWatch watch;
    for (uint32_t i = 0; i < kRecordLimit && player_->IsRunning() && !watch.Step(match, [this] { Frame(); }, &watched); ++i) {
    }
    EXPECT_EQ(watched, recorded.end) << "the replay played to another end than its game";
}

}  // namespace menu_replay_picture
