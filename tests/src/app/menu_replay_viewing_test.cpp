// A replay saved from a seeded match, watched from the gallery as a player reaches it through
// the menus: the gallery hands the replay to the menus' match player and leaves for its scene,
// the match scene plays it back to the result the recorded match came to, and the main menu
// that follows opens the gallery again on the same list and row, the menus' selection as it
// was before.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "src/game/match/replay/replay_header.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/mode/mode_context.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_radio_manager.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "src/overlay/gumo8p/menu_match_scene.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_kansyou.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/outgame_object.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "src/ui/topmenu/top_menus.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/overlay/gumo2p/support/recorded_match.h"

namespace app {
namespace menu_replay_viewing_test {

namespace action = ui::menu_action;

constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
constexpr uint32_t kMainMenu = 1;
constexpr uint32_t kPlayerData = 7;
constexpr uint32_t kGallery = 13;
constexpr int kSettleFrames = 40;
constexpr uint32_t kEndlessScene = 7;
constexpr uint32_t kFrameLimit = 12000;
// The menus' selection before the replay: the together menu's, with nothing to reopen.
constexpr uint32_t kModeBefore = 3;

// People who watch and press nothing.
class QuietPeople final : public Gumo::P2P::ScreenInput {
public:
    uint32_t GetPadHold(uint32_t /*pad*/) const override { return 0; }
    bool IsPadRepeat(uint32_t /*pad*/, uint32_t /*mask*/) const override { return false; }
    bool IsKeyPressed(uint32_t /*key*/) const override { return false; }
    void SetInputMode(uint32_t /*mode*/) override {}
};

class QuietHost final : public Gumo::P2P::MenuMatchHost {
public:
    std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override { return std::make_unique<QuietPeople>(); }
    Gumo::P2P::MatchPartMakers GetPartMakers() override { return {}; }
    MatchRecorder* OpenMatchRecords() override { return nullptr; }
    void StepReplayStore() override {}
    void OnReplaySaved() override {}
    void SaveResults(bool /*retryFailed*/) override {}
    void RunOutReplayStore() override {}
    void CloseMatchRecords() override {}
};

// The recorded replay with its recording minute set, so that the gallery's newest-first order
// is known.
std::vector<uint8_t> StampedAt(std::vector<uint8_t> image, uint8_t minute) {
    image[offsetof(Gumo::Replay::Header, createdMinute)] = minute;
    return image;
}

class MenuReplayViewingTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        ui::OutgameObject::ResetSharedPointer();
        ui::RegisterTopMenus();
        ui::RegisterPlayerDataScreens();
        Gumo::P2P::RegisterMenuMatchScenes();
        Gumo::P2P::RegisterMenuEndlessScenes();
        // The replays are recorded with scripted seats: watched, only their recorded
        // operations drive them, whatever brains another test registered for the process.
        processBrains_ = Gumo::ModeContext::Process().thinkMakers;
        Gumo::ModeContext::Process().thinkMakers = {};
        storeImage_.assign(ExtSaveDataUtility::kImageSize, 0);
        ExtSaveDataUtility::InitImage(storeImage_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::SetSaveBuffer(storeImage_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::Create();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (sequence_ != nullptr) TaskBase::Kill(sequence_);
        for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        ui::OutgameContext::Current().unbuiltMenuScreen = nullptr;
        ui::OutgameContext::Current().galleryKeep.reset();
        ui::MydataKansyouObject::ResetRememberedState();
        ui::MydataMenuTask::ResetRememberedCursor();
        ui::MydataMenuTask::FirstEntry() = 1;
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) (void)SceneSequence::SetSceneTaskCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        net::NetworkRadioManager::ReleaseAll();
        ExtSaveDataUtility::Destroy();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        MenuSelectionState::Reset();
        GameState::Reset();
        Gumo::ModeContext::Process().thinkMakers = processBrains_;
        UiGameWorld::TearDown();
    }

    void Save(const std::vector<uint8_t>& image) {
        ExtSaveDataUtility* saves = ExtSaveDataUtility::GetInstance();
        ASSERT_TRUE(saves->RequestSaveReplay(image.data()));
        for (int i = 0; i < 100 && saves->IsBusy(); ++i) saves->Update();
        ASSERT_EQ(saves->GetResult(), ExtSaveDataUtility::Result::kWritten);
    }

    [[nodiscard]] ui::MydataKansyouObject* Gallery() const {
        const auto* holder = dynamic_cast<const ui::ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
        return holder != nullptr ? dynamic_cast<ui::MydataKansyouObject*>(holder->GetObject()) : nullptr;
    }
    // The sequence runs a request: the old screen closes, the next one is made.
    void RunSequence() {
        sequence_->Update();
        sequence_->Update();
        game_->RemoveKilledObjects();
    }
    // One frame of the menus: the gallery with the keys pressed in it, the replay store's work.
    static void MenuFrame(ui::MydataKansyouObject* gallery, uint32_t slots) {
        gallery->Step(slots);
        ExtSaveDataUtility::GetInstance()->Update();
    }
    static void Settle(ui::MydataKansyouObject* gallery) {
        for (int i = 0; i < kSettleFrames; ++i) MenuFrame(gallery, 0);
    }
    static void Press(ui::MydataKansyouObject* gallery, uint32_t slot) {
        MenuFrame(gallery, Slot(slot));
        Settle(gallery);
    }
    // One frame of the program once the menus are left: the scene sequence, then the tasks.
    static void SceneFrame() {
        SceneSequence::Update(nullptr);
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void EndMenuSession() {
        TaskBase::Kill(sequence_);
        sequence_ = nullptr;
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // Through the main menu and the player-data menu to the gallery's own replays, the cursor
    // on the second row (the older replay).
    void OpenGalleryOnTheSecondReplay(ui::MydataKansyouObject** out) {
        sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
        sequence_->Update();
        for (const uint32_t screen : {kPlayerData, kGallery}) {
            MainMenuSeq::RequestScreen(screen);
            RunSequence();
        }
        ui::MydataKansyouObject* gallery = Gallery();
        ASSERT_NE(gallery, nullptr);
        Settle(gallery);
        // Past the story's page to the player's own replays.
        Press(gallery, action::kRight);
        Press(gallery, action::kRight);
        ASSERT_EQ(gallery->GetReplayTab().GetOwnCount(), 2);
        Press(gallery, action::kDown);
        Press(gallery, action::kDown);
        ASSERT_EQ(gallery->GetReplayTab().GetCursor(), 1);
        *out = gallery;
    }
    // Decide opens the replay menu on its watch button; decide again watches: the gallery
    // leaves for the replay's scene.
    void Watch(ui::MydataKansyouObject* gallery) {
        Press(gallery, action::kAdvance);
        ASSERT_TRUE(gallery->GetPopup().IsOpen());
        Press(gallery, action::kAdvance);
        for (int i = 0; i < kSettleFrames && SceneSequence::GetState() != SceneSequence::kStateRequested; ++i) MenuFrame(gallery, 0);
        ASSERT_TRUE(gallery->IsLeavingToReplay());
    }
    void WatchTheSecondReplay() {
        ui::MydataKansyouObject* gallery = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenGalleryOnTheSecondReplay(&gallery));
        ASSERT_NO_FATAL_FAILURE(Watch(gallery));
        EndMenuSession();
    }

    std::vector<uint8_t> storeImage_;
    Gumo::Think::ThinkMakers processBrains_;
    MainMenuSeq* sequence_ = nullptr;
    QuietHost host_;
};

TEST_F(MenuReplayViewingTest, AReplayWatchedFromTheGalleryPlaysToItsResultAndTheGalleryComesBackOnItsRow) {
    const gumo2p_test::RecordedMatch watched = gumo2p_test::RecordSeededMatch(4242);
    const gumo2p_test::RecordedMatch newer = gumo2p_test::RecordSeededMatch(99);
    ASSERT_FALSE(watched.image.empty());
    ASSERT_FALSE(newer.image.empty());
    ASSERT_TRUE(watched.end.fieldOver[1]) << "the recorded game was decided";
    Save(StampedAt(watched.image, 10));
    Save(StampedAt(newer.image, 20));
    Gumo::P2P::MenuMatchPlayer player(host_, 1);
    MenuSelectionState::SetMode(kModeBefore);

    ui::MydataKansyouObject* gallery = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenGalleryOnTheSecondReplay(&gallery));
    ASSERT_TRUE(gallery->GetReplayTab().List()[1].isNew);
    ASSERT_NO_FATAL_FAILURE(Watch(gallery));
    // The recorded game (the normal kind, outside the versus of sets) is an endless one: it is
    // watched on the endless scene.
    ASSERT_EQ(SceneSequence::GetRequestedScene(), kEndlessScene);
    EXPECT_EQ(SceneSequence::GetParam(0), SceneSequence::kSceneMainMenu) << "the menus come after the replay";
    EXPECT_EQ(MenuSelectionState::GetMode(), 7u) << "the main menu opens the gallery";
    EXPECT_EQ(MenuSelectionState::GetOptionA(), 1);
    EXPECT_TRUE(player.HasViewedReplay());
    EndMenuSession();

    // The match scene plays the replay back.
    for (uint32_t i = 0; i < kSettleFrames && !player.IsRunning(); ++i) SceneFrame();
    ASSERT_TRUE(player.IsRunning());
    Gumo::P2P::HeadlessMatch* match = player.GetMatch();
    ASSERT_NE(match->GetScene()->GetReplayPlayer(), nullptr);
    gumo2p_test::GameEnd played;
    gumo2p_test::GameEndWatch watch;
    for (uint32_t i = 0; i < kFrameLimit && !watch.Step(match, &SceneFrame, &played); ++i) {
    }
    EXPECT_EQ(played, watched.end) << "the replay played to another end than its match";
    ASSERT_TRUE(SceneSequence::RequestScene(SceneSequence::kSceneMainMenu));
    for (int i = 0; i < kSettleFrames && player.IsRunning(); ++i) SceneFrame();
    ASSERT_FALSE(player.IsRunning());

    // The main menu's session opens on the gallery, on the row the replay was chosen on.
    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    ASSERT_GE(sequence_->GetHistoryCount(), 2u);
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), kGallery);
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 2), kPlayerData);
    gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetState().tab, ui::MydataKansyou_Replay_Tab::kOwnTab);
    EXPECT_FALSE(gallery->GetState().tabRow);
    EXPECT_TRUE(gallery->GetReplayTab().IsInList());
    EXPECT_EQ(gallery->GetReplayTab().GetCursor(), 1);
    EXPECT_EQ(gallery->GetReplayTab().GetTop(), 0);
    EXPECT_FALSE(gallery->GetReplayTab().List()[1].isNew) << "the watched replay counts as seen";
    EXPECT_EQ(MenuSelectionState::GetMode(), kModeBefore);
    EXPECT_EQ(MenuSelectionState::GetOptionA(), 0);
    EXPECT_EQ(ui::OutgameContext::Current().galleryKeep, nullptr);
    // It takes keys again: up moves the cursor to the first row.
    Settle(gallery);
    Press(gallery, action::kUp);
    EXPECT_EQ(gallery->GetReplayTab().GetCursor(), 0);
}

// A story scene chosen on the gallery's story page: the gallery fades out and asks for the
// dialogue scene, the menus' selection set so that the main menu built after it opens the
// gallery again, on the story page with the cursor on the scene's row.
// The player-data area holds the broadcast manager while the player is in it; a replay left
// for ends that hold, the lists kept for the way back keeping theirs.
TEST_F(MenuReplayViewingTest, LeavingForAReplayEndsTheAreasHoldAndTheKeptListsKeepTheirs) {
    const gumo2p_test::RecordedMatch first = gumo2p_test::RecordSeededMatch(4242);
    const gumo2p_test::RecordedMatch second = gumo2p_test::RecordSeededMatch(99);
    ASSERT_FALSE(first.image.empty());
    ASSERT_FALSE(second.image.empty());
    Save(StampedAt(first.image, 10));
    Save(StampedAt(second.image, 20));
    Gumo::P2P::MenuMatchPlayer player(host_, 1);
    MenuSelectionState::SetMode(kModeBefore);
    ui::MydataKansyouObject* gallery = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenGalleryOnTheSecondReplay(&gallery));
    EXPECT_TRUE(ui::MydataMenuTask::IsBroadcastManagerHeld());
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 2u) << "the area's hold and the gallery's lists";
    ASSERT_NO_FATAL_FAILURE(Watch(gallery));
    EXPECT_FALSE(ui::MydataMenuTask::IsBroadcastManagerHeld());
    EXPECT_NE(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);
    EndMenuSession();
}

TEST_F(MenuReplayViewingTest, AStorySceneChosenInTheGalleryLeavesForItsSceneAndComesBackOnItsRow) {
    constexpr uint32_t kStoryScene = 19;
    using Tab = ui::MydataKansyou_BGM_ADV_Tab;
    ASSERT_TRUE(SceneSequence::SetScenePlayed(kStoryScene, true));
    MenuSelectionState::SetMode(kModeBefore);
    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    sequence_->Update();
    for (const uint32_t screen : {kPlayerData, kGallery}) {
        MainMenuSeq::RequestScreen(screen);
        RunSequence();
    }
    ui::MydataKansyouObject* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    Settle(gallery);
    Press(gallery, action::kRight);
    ASSERT_EQ(gallery->GetState().tab, Tab::kStoryTab);
    Press(gallery, action::kAdvance);
    Press(gallery, action::kDown);
    ASSERT_EQ(gallery->GetState().cursor, Tab::kSceneRow);
    Press(gallery, action::kAdvance);
    ASSERT_TRUE(gallery->IsLeavingToStory());
    EXPECT_EQ(SceneSequence::GetRequestedScene(), kStoryScene);
    EXPECT_EQ(MenuSelectionState::GetMode(), 7u) << "the main menu opens the gallery";
    EXPECT_EQ(MenuSelectionState::GetOptionA(), 1);
    EndMenuSession();

    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetState().tab, Tab::kStoryTab);
    EXPECT_EQ(gallery->GetTab().GetTabIndex(), Tab::kStoryTab);
    EXPECT_FALSE(gallery->GetState().tabRow);
    EXPECT_EQ(gallery->GetState().cursor, Tab::kSceneRow);
    EXPECT_EQ(MenuSelectionState::GetMode(), kModeBefore);
    EXPECT_EQ(ui::OutgameContext::Current().galleryKeep, nullptr);
    // It takes keys again: up goes to the chapter.
    Settle(gallery);
    Press(gallery, action::kUp);
    EXPECT_EQ(gallery->GetState().cursor, Tab::kChapterRow);
    (void)SceneSequence::SetScenePlayed(kStoryScene, false);
}

// The gallery remembers the tab it was left on, but the player-data menu's gallery panel
// opens it on the first tab again; a tab the gallery has not counts as the first, and the
// reset puts the first back.
TEST_F(MenuReplayViewingTest, TheGalleryPanelOpensTheGalleryOnItsFirstTab) {
    constexpr int32_t kGalleryPanel = 3;
    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    sequence_->Update();
    for (const uint32_t screen : {kPlayerData, kGallery}) {
        MainMenuSeq::RequestScreen(screen);
        RunSequence();
    }
    ui::MydataKansyouObject* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    Settle(gallery);
    EXPECT_EQ(gallery->GetState().tab, ui::MydataKansyou_BGM_ADV_Tab::kSoundTab);
    Press(gallery, action::kRight);
    Press(gallery, action::kRight);
    ASSERT_EQ(gallery->GetState().tab, ui::MydataKansyou_Replay_Tab::kOwnTab);
    EXPECT_EQ(ui::MydataKansyouObject::GetTabIndex(), ui::MydataKansyou_Replay_Tab::kOwnTab);
    // The gallery was asked for without the player-data panel's decide: the menu it goes
    // back to is a return to the gallery's panel, as after that decide.
    ui::MydataMenuTask::FirstEntry() = 0;
    ui::MydataMenuTask::RememberedCursor() = kGalleryPanel;
    Press(gallery, action::kBack);
    RunSequence();
    ASSERT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), kPlayerData);
    EXPECT_EQ(ui::MydataKansyouObject::GetTabIndex(), ui::MydataKansyou_Replay_Tab::kOwnTab) << "kept while away";

    const auto* holder = dynamic_cast<const ui::ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
    auto* menu = holder != nullptr ? dynamic_cast<ui::MydataMenuTask*>(holder->GetObject()) : nullptr;
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < kSettleFrames && menu->GetState() != ui::MydataMenuTask::State::kSelection; ++i) menu->Step(0);
    ASSERT_EQ(menu->GetCursor(), kGalleryPanel);
    menu->Step(Slot(action::kAdvance));
    for (int i = 0; i < kSettleFrames && menu->GetState() != ui::MydataMenuTask::State::kIdle; ++i) menu->Step(0);
    RunSequence();
    gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetState().tab, ui::MydataKansyou_BGM_ADV_Tab::kSoundTab) << "the panel opens the first tab";

    ui::OutgameContext::Current().galleryTabIndex = 9;
    EXPECT_EQ(ui::MydataKansyouObject::GetTabIndex(), ui::MydataKansyou_BGM_ADV_Tab::kSoundTab) << "no such tab";
    ui::OutgameContext::Current().galleryTabIndex = ui::MydataKansyou_Replay_Tab::kOwnTab;
    ui::MydataKansyouObject::ResetRememberedState();
    EXPECT_EQ(ui::OutgameContext::Current().galleryTabIndex, 0);
}

// A replay whose body the store gives back damaged is not watched: the gallery stays on its
// row and says why, and no scene change is asked for.
TEST_F(MenuReplayViewingTest, ADamagedReplayKeepsTheGalleryOnItsRowWithAMessage) {
    gumo2p_test::RecordedMatch recorded = gumo2p_test::RecordSeededMatch(4242);
    ASSERT_FALSE(recorded.image.empty());
    auto* image = reinterpret_cast<Gumo::Replay::Image*>(recorded.image.data());
    image->header.gameCount.Set(0xFFFF);
    Save(recorded.image);
    Gumo::P2P::MenuMatchPlayer player(host_, 1);
    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    sequence_->Update();
    for (const uint32_t screen : {kPlayerData, kGallery}) {
        MainMenuSeq::RequestScreen(screen);
        RunSequence();
    }
    ui::MydataKansyouObject* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    Settle(gallery);
    Press(gallery, action::kRight);
    Press(gallery, action::kRight);
    ASSERT_EQ(gallery->GetReplayTab().GetOwnCount(), 1);
    Press(gallery, action::kDown);
    testing::internal::CaptureStderr();
    Press(gallery, action::kAdvance);
    Press(gallery, action::kAdvance);
    Settle(gallery);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("gallery: the replay cannot be watched"), std::string::npos) << said;
    EXPECT_FALSE(gallery->IsLeavingToReplay());
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRequested);
    EXPECT_FALSE(player.HasViewedReplay());
    EXPECT_FALSE(gallery->GetReplayTab().IsViewingRequested());
    EXPECT_EQ(gallery->GetReplayTab().GetCursor(), 0);
    // The list takes keys again.
    Press(gallery, action::kAdvance);
    EXPECT_TRUE(gallery->GetPopup().IsOpen());
}

// The online layer lets the shared broadcast manager go while the replay is watched: the lists
// the gallery kept name the manager's entries, so the gallery comes back on the same list
// listed afresh, its cursor on the first row, and takes keys.
TEST_F(MenuReplayViewingTest, TheGalleryListsAfreshWhenTheBroadcastManagerWentMeanwhile) {
    const gumo2p_test::RecordedMatch first = gumo2p_test::RecordSeededMatch(4242);
    const gumo2p_test::RecordedMatch second = gumo2p_test::RecordSeededMatch(99);
    ASSERT_FALSE(first.image.empty());
    ASSERT_FALSE(second.image.empty());
    Save(StampedAt(first.image, 10));
    Save(StampedAt(second.image, 20));
    Gumo::P2P::MenuMatchPlayer player(host_, 1);
    MenuSelectionState::SetMode(kModeBefore);
    WatchTheSecondReplay();
    if (HasFatalFailure()) return;
    net::NetworkRadioManager::ReleaseAll();
    ASSERT_TRUE(SceneSequence::RequestScene(SceneSequence::kSceneMainMenu));
    for (int i = 0; i < kSettleFrames; ++i) SceneFrame();

    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    ui::MydataKansyouObject* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(MenuSelectionState::GetMode(), kModeBefore);
    Settle(gallery);
    EXPECT_EQ(gallery->GetState().tab, ui::MydataKansyou_Replay_Tab::kOwnTab);
    EXPECT_TRUE(gallery->GetState().tabRow);
    ASSERT_EQ(gallery->GetReplayTab().GetOwnCount(), 2);
    EXPECT_EQ(gallery->GetReplayTab().GetCursor(), 0);
    Press(gallery, action::kAdvance);
    EXPECT_TRUE(gallery->GetReplayTab().IsInList());
}

// The lists kept while a replay is watched hold a reference on the manager; the online layer
// lets every reference go meanwhile and the replay-posting screen makes the next manager. When
// the kept lists are forgotten (the player-data menu's first entry), the posting screen's
// manager must stay.
TEST_F(MenuReplayViewingTest, KeptListsOfAManagerLetGoGiveBackNoReferenceOfTheNextOne) {
    const gumo2p_test::RecordedMatch first = gumo2p_test::RecordSeededMatch(4242);
    const gumo2p_test::RecordedMatch second = gumo2p_test::RecordSeededMatch(99);
    ASSERT_FALSE(first.image.empty());
    ASSERT_FALSE(second.image.empty());
    Save(StampedAt(first.image, 10));
    Save(StampedAt(second.image, 20));
    Gumo::P2P::MenuMatchPlayer player(host_, 1);
    MenuSelectionState::SetMode(kModeBefore);
    WatchTheSecondReplay();
    if (HasFatalFailure()) return;
    ASSERT_NE(ui::OutgameContext::Current().galleryKeep, nullptr);
    net::NetworkRadioManager::ReleaseAll();
    net::NetworkRadioManager* posting = net::NetworkRadioManager::Acquire();
    ui::MydataKansyouObject::ResetRememberedState();
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), posting);
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);
}

// The gallery's replay page marks the manager's lists shown, though the player-data menu
// cleared that mark as it left for the gallery; the mark goes with the gallery.
TEST_F(MenuReplayViewingTest, TheGallerysReplayPageMarksTheManagersListsShown) {
    sequence_ = new MainMenuSeq(nullptr, game_, kMainMenu);
    sequence_->Update();
    MainMenuSeq::RequestScreen(kPlayerData);
    RunSequence();
    net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared();
    ASSERT_NE(manager, nullptr);
    manager->SetMenuOpen(false);  // as the menu does once its panels have left
    MainMenuSeq::RequestScreen(kGallery);
    RunSequence();
    ASSERT_NE(Gallery(), nullptr);
    EXPECT_TRUE(manager->IsMenuOpen());
    EndMenuSession();
    EXPECT_FALSE(manager->IsMenuOpen());
}

}  // namespace menu_replay_viewing_test
}  // namespace app
