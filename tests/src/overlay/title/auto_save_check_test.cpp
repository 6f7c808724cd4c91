// The autosave notice on a small layout of its own built through the game data tool: its
// window opens, holds and closes between two fades, once a run, and a lobby the command line
// names is handed on before the title follows.
#include "src/overlay/title/auto_save_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/system/task_manager.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/outgameobject/ui_auto_save_check_dialog.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tools/game_data/pack_sources.h"

namespace auto_save_check_test {

constexpr uint32_t kStartScene = SceneSequence::kSceneMainMenu;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char kPalette[] = "colours:\n  panel: \"#F4F1EA\"\n";
constexpr const char kTexture[] = "size: [8, 8]\ndraw:\n  - rect: {at: [0, 0], size: [8, 8], fill: panel}\n";
// The notice's window layer with its three animations: in and out of a few frames.
constexpr const char kLayout[] = R"(textures:
  - name: swatch
    size: [8, 8]
    crops:
      all: [0, 0, 8, 8]
scene:
  name: ui_savecheck
  layers:
    - name: window_popup_bg
      casts:
        - name: popup_window
          size: [100, 40]
          crop: swatch/all
          children:
            - name: sysf_popup
              size: [100, 40]
              text: title_cautions_pc
      animations:
        - name: in
          frames: 4
          tracks:
            - {cast: popup_window, value: alpha, keys: [[0, 0.0], [4, 1.0]]}
        - name: loop
          frames: 10
          loop: true
          tracks:
            - {cast: popup_window, value: alpha, keys: [[0, 1.0], [10, 1.0]]}
        - name: out
          frames: 4
          tracks:
            - {cast: popup_window, value: alpha, keys: [[0, 1.0], [4, 0.0]]}
)";

struct JoinLog {
    std::vector<uint64_t> lobbies;
};
bool RecordJoin(uint64_t lobby, uint64_t /*friendId*/, void* context) {
    static_cast<JoinLog*>(context)->lobbies.push_back(lobby);
    return true;
}

class AutoSaveCheckTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
        TaskManager::Init();
        SceneSequence::Init(kStartScene);
        GameState::Reset();
        ScreenFade::SetBrightness(0, ScreenFade::kWhite);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        world_.Destroy();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        PackFolderTest::TearDown();
    }
    void LoadLayout() {
        folder_.MakeDirectory("source");
        folder_.Write("source/palette.yaml", kPalette);
        folder_.Write("source/swatch.texture.yaml", kTexture);
        folder_.Write("source/ui_savecheck.layout.yaml", kLayout);
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/ui_savecheck.pac", folder_ / "source/palette.yaml",
                                         {folder_ / "source/swatch.texture.yaml", folder_ / "source/ui_savecheck.layout.yaml"},
                                         &error))
            << error.ToString();
        rk::fnd::ManagedResource* loaded =
            rk::fnd::LoadPackfileNow(&heap_, "ui/ui_savecheck.pac", "ui_savecheck", rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());
    }
    // One frame of the task and of its window's animations.
    void Frame(AutoSaveCheck& task) {
        task.Update();
        app::ui::UIAutoSaveCheckDialog* dialog = task.GetDialog();
        if (dialog == nullptr || dialog->GetScenePlayer() == nullptr) return;
        if (rk::ui::GOCSprite* sprite = dialog->GetScenePlayer()->GetSprite()) sprite->Step(kFrame);
    }
    // Frames until the task asks for a scene; the states it went through in order.
    std::vector<uint32_t> RunToRequest(AutoSaveCheck& task, uint32_t* frames) {
        std::vector<uint32_t> states;
        for (*frames = 1; *frames < 1000; ++*frames) {
            if (states.empty() || states.back() != task.GetState()) states.push_back(task.GetState());
            Frame(task);
            if (SceneSequence::GetRequestedScene() != kStartScene) break;
        }
        return states;
    }

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
};

TEST_F(AutoSaveCheckTest, TheNoteOpensHoldsAndClosesBetweenTwoFadesThenTheTitleFollows) {
    LoadLayout();
    AutoSaveCheck task(nullptr, world_.Game());
    EXPECT_NE(GetSessionTitleState()->word & TitleFlow::kAutoSaveNoticeShown, 0u) << "once a run";
    app::ui::UIAutoSaveCheckDialog* dialog = task.GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetScenePlayer(), nullptr);
    EXPECT_FALSE(dialog->IsActive()) << "nothing shows before the fade ends";
    uint32_t frames = 0;
    const std::vector<uint32_t> states = RunToRequest(task, &frames);
    EXPECT_EQ(states, (std::vector<uint32_t>{AutoSaveCheck::kStateFadeIn, AutoSaveCheck::kStateOpening, AutoSaveCheck::kStateHold,
                                             AutoSaveCheck::kStateClose, AutoSaveCheck::kStateClosing, AutoSaveCheck::kStateFadeOut,
                                             AutoSaveCheck::kStateLobby, AutoSaveCheck::kStateLeave}));
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTitle);
    EXPECT_GT(frames, 2 * AutoSaveCheck::kFadeFrames + AutoSaveCheck::kHoldFrames) << "both fades and the hold";
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kWhite) << "the title fades in from white";
}

TEST_F(AutoSaveCheckTest, WithoutItsLayoutTheNoticeWaits) {
    AutoSaveCheck task(nullptr, world_.Game());
    ASSERT_NE(task.GetDialog(), nullptr);
    for (int i = 0; i < 400; ++i) task.Update();
    EXPECT_EQ(task.GetState(), AutoSaveCheck::kStateFadeIn);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), kStartScene);
}

TEST_F(AutoSaveCheckTest, TheWindowGoesWithTheTask) {
    auto* task = new AutoSaveCheck(nullptr, world_.Game());
    const rk::game::GameObjectHandle dialog(task->GetDialog());
    ASSERT_NE(dialog.Get(), nullptr);
    TaskBase::Kill(task);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    world_.Game()->RemoveKilledObjects();
    EXPECT_EQ(dialog.Get(), nullptr);
}

// The lobby the command line names is handed on once the notice has gone; a malformed
// argument asks for nothing.
TEST_F(AutoSaveCheckTest, TheCommandLinesLobbyIsHandedOnBeforeTheTitle) {
    LoadLayout();
    JoinLog log;
    for (const char* line : {"fallblock +connect_lobby 123 -x", "fallblock +connect_lobby 99999999999999999999999",
                             "fallblock"}) {
        AutoSaveCheck::LobbyArgument argument{line, &RecordJoin, &log};
        SceneSequence::Shutdown();
        SceneSequence::Init(kStartScene);
        ScreenFade::SetBrightness(0, ScreenFade::kWhite);
        AutoSaveCheck task(nullptr, world_.Game(), &argument);
        uint32_t frames = 0;
        (void)RunToRequest(task, &frames);
        EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTitle) << line;
    }
    EXPECT_EQ(log.lobbies, (std::vector<uint64_t>{123}));
}

}  // namespace auto_save_check_test
