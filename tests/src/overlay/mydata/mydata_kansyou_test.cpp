// The gallery under the pointer: the tab plate, the sound test's and the story's rows and the
// arrows beside the cursor's row, and what takes the pointer on each page.
#include "src/overlay/mydata/mydata_kansyou.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using Message = rk::ui::UIPointerMessage;
using Obj = MydataKansyouObject;
using Tab = MydataKansyou_BGM_ADV_Tab;

class QuietSound final : public GallerySound {
public:
    void PlayMusic(uint32_t cue) override { music.push_back(cue); }
    void PlayEffect(uint32_t id) override { effects.push_back(id); }
    void PlayVoice(uint32_t, uint32_t, bool) override {}
    void FadeOutMusic() override {}
    void RestoreMenuMusic() override {}
    bool IsMusicIndexUnlocked(uint32_t) override { return true; }
    bool IsCharacterSelectable(int32_t) override { return true; }
    std::vector<uint32_t> music;
    std::vector<uint32_t> effects;
};

// A replay store with nothing in it, answering at once.
class EmptyReplayStore final : public GalleryReplayStore {
public:
    bool IsBusy() const override { return false; }
    bool LastSucceeded() const override { return true; }
    bool StartListing() override { return true; }
    uint32_t GetEntryCount() const override { return 0; }
    const uint8_t* GetEntry(uint32_t) const override { return nullptr; }
    void SetEntryFlags(uint32_t, uint32_t) override {}
    void ClearEntryFlags(uint32_t, uint32_t) override {}
    void WriteHeaderTable() override {}
    bool DeleteEntries(std::span<const uint32_t>) override { return true; }
    bool LoadEntryForViewing(uint32_t) override { return false; }
    void Update() override {}
};

// Three of the player's own replays, answered at once.
class OwnReplayStore final : public GalleryReplayStore {
public:
    OwnReplayStore() {
        for (uint8_t minute : {10, 20, 30}) Add(minute);
    }
    bool IsBusy() const override { return false; }
    bool LastSucceeded() const override { return true; }
    bool StartListing() override { return true; }
    uint32_t GetEntryCount() const override { return static_cast<uint32_t>(headers_.size()); }
    const uint8_t* GetEntry(uint32_t index) const override { return headers_[index].data(); }
    void SetEntryFlags(uint32_t, uint32_t) override {}
    void ClearEntryFlags(uint32_t, uint32_t) override {}
    void WriteHeaderTable() override {}
    bool DeleteEntries(std::span<const uint32_t>) override { return true; }
    bool LoadEntryForViewing(uint32_t) override { return false; }
    void Update() override {}

private:
    // A slot header as the store keeps it: its magic, one player, the play time and the date.
    void Add(uint8_t minute) {
        std::array<uint8_t, 436> h{};
        const char magic[4] = {'Q', 'R', 'E', 'P'};
        std::copy(magic, magic + 4, h.begin());
        h[4] = 19;
        h[7] = 2;
        h[18] = 1;
        h[19] = 0xFF;
        h[22] = 60;
        h[32] = 26;
        h[34] = 12;
        h[35] = 1;
        h[36] = 20;
        h[37] = minute;
        h[97] = 1;
        headers_.push_back(h);
    }
    std::vector<std::array<uint8_t, 436>> headers_;
};

class GalleryPointerTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
        Obj::ResetRememberedState();
        screen_ = static_cast<Obj*>(Obj::Create(&heap_));
        screen_->SetSound(&sound_);
        screen_->SetReplayStore(replayStore_ != nullptr ? replayStore_ : &replays_);
        game_->AddGameObject(screen_);
        screen_->Step(0);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    [[nodiscard]] uint32_t Item(int32_t kind, int32_t index, int32_t row = -1) const {
        const int32_t id = screen_->FindPointerItem(kind, index, row);
        EXPECT_GE(id, 0) << "no pointer item " << kind << "/" << index;
        return static_cast<uint32_t>(id);
    }
    [[nodiscard]] bool Enabled(int32_t kind, int32_t index, int32_t row = -1) const {
        return screen_->IsPointerItemEnabled(screen_->GetPointerItems()[Item(kind, index, row)]);
    }
    void Enter(uint32_t item) { screen_->HandlePointer(Message::kEntered, item); }
    void Tap(uint32_t item) {
        screen_->HandlePointer(Message::kEntered, item);
        screen_->HandlePointer(Message::kTapped, item);
    }

    MainMenuSeq* sequence_ = nullptr;
    QuietSound sound_;
    EmptyReplayStore replays_;
    GalleryReplayStore* replayStore_ = nullptr;
    Obj* screen_ = nullptr;
};

class GalleryReplayPointerTest : public GalleryPointerTest {
protected:
    void SetUp() override {
        replayStore_ = &own_;
        GalleryPointerTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            screen_->Step(1u << menu_action::kRight);
            screen_->Step(0);
        }
    }
    OwnReplayStore own_;
};

// Moving onto a sound-test row from the tab row enters the rows with the cursor on it, not on
// the first row; a tap decides the cursor's row; moving onto the plate goes back.
TEST_F(GalleryPointerTest, TheSoundTestsRowsTakeThePointer) {
    ASSERT_TRUE(screen_->GetState().tabRow);
    Enter(Item(Obj::kPointerSoundRow, Tab::kEffectRow));
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetState().cursor, Tab::kEffectRow);
    Tap(Item(Obj::kPointerSoundRow, Tab::kEffectRow));
    EXPECT_EQ(sound_.effects.size(), 1u);
    Tap(Item(Obj::kPointerSoundRow, Tab::kMusicRow));
    EXPECT_EQ(screen_->GetState().cursor, Tab::kMusicRow);
    EXPECT_EQ(sound_.music.size(), 1u);
    Enter(Item(Obj::kPointerHeader, 0));
    EXPECT_TRUE(screen_->GetState().tabRow);
}

// The tab plate's arrows switch the page with a tap, round from the first to the last; in a
// list they take no pointer.
TEST_F(GalleryPointerTest, TheTabPlatesArrowsSwitchThePage) {
    Tap(Item(Obj::kPointerTabArrow, 1));
    EXPECT_EQ(screen_->GetState().tab, Tab::kStoryTab);
    Tap(Item(Obj::kPointerTabArrow, 0));
    Tap(Item(Obj::kPointerTabArrow, 0));
    EXPECT_EQ(screen_->GetState().tab, MydataKansyou_Replay_Tab::kReceivedTab);
    Tap(Item(Obj::kPointerTabArrow, 1));
    ASSERT_EQ(screen_->GetState().tab, Tab::kSoundTab);
    Enter(Item(Obj::kPointerSoundRow, Tab::kMusicRow));
    EXPECT_FALSE(Enabled(Obj::kPointerTabArrow, 1));
}

// The arrows take the pointer only beside the cursor's row, and a tap steps its value.
TEST_F(GalleryPointerTest, TheArrowsBesideTheCursorsRowStepIt) {
    EXPECT_FALSE(Enabled(Obj::kPointerArrow, 1, Tab::kMusicRow)) << "not on the tab row";
    Enter(Item(Obj::kPointerSoundRow, Tab::kCharacterRow));
    EXPECT_TRUE(Enabled(Obj::kPointerArrow, 1, Tab::kCharacterRow));
    EXPECT_FALSE(Enabled(Obj::kPointerArrow, 1, Tab::kMusicRow));
    Tap(Item(Obj::kPointerArrow, 1, Tab::kCharacterRow));
    EXPECT_EQ(screen_->GetTab().GetValue(Tab::kCharacterRow), 1);
    screen_->Step(0);
    Tap(Item(Obj::kPointerArrow, 0, Tab::kCharacterRow));
    EXPECT_EQ(screen_->GetTab().GetValue(Tab::kCharacterRow), 0);
}

// On the story's page its rows take the pointer and the sound test's do not; the staff roll
// has no arrows.
TEST_F(GalleryPointerTest, TheStorysRowsTakeThePointerOnItsPage) {
    EXPECT_TRUE(Enabled(Obj::kPointerSoundRow, Tab::kMusicRow));
    EXPECT_FALSE(Enabled(Obj::kPointerStoryRow, Tab::kChapterRow));
    screen_->Step(1u << menu_action::kRight);
    screen_->Step(0);
    ASSERT_EQ(screen_->GetState().tab, Tab::kStoryTab);
    EXPECT_FALSE(Enabled(Obj::kPointerSoundRow, Tab::kMusicRow));
    Enter(Item(Obj::kPointerStoryRow, Tab::kSceneRow));
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetState().cursor, Tab::kSceneRow);
    EXPECT_TRUE(Enabled(Obj::kPointerArrow, 0, Tab::kSceneRow));
    Enter(Item(Obj::kPointerStoryRow, Tab::kStaffRollRow));
    EXPECT_EQ(screen_->GetState().cursor, Tab::kStaffRollRow);
    EXPECT_FALSE(Enabled(Obj::kPointerArrow, 0, Tab::kStaffRollRow));
    Enter(Item(Obj::kPointerHeader, 0));
    EXPECT_TRUE(screen_->GetState().tabRow);
}


// The shown replays of the player's own list take the pointer: moving onto one enters the list
// with the cursor there, a tap on the cursor's replay opens its menu; rows without a replay
// take none.
TEST_F(GalleryReplayPointerTest, TheListsShownReplaysTakeThePointer) {
    ASSERT_EQ(screen_->GetState().tab, MydataKansyou_Replay_Tab::kOwnTab);
    ASSERT_EQ(screen_->GetReplayTab().GetOwnCount(), 3);
    EXPECT_TRUE(Enabled(Obj::kPointerOwnReplayRow, 2));
    EXPECT_FALSE(Enabled(Obj::kPointerOwnReplayRow, 3));
    EXPECT_FALSE(Enabled(Obj::kPointerReceivedReplayRow, 0));
    EXPECT_FALSE(Enabled(Obj::kPointerSoundRow, 0));
    Enter(Item(Obj::kPointerOwnReplayRow, 2));
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetReplayTab().GetCursor(), 2);
    Tap(Item(Obj::kPointerOwnReplayRow, 2));
    screen_->Step(0);
    EXPECT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_FALSE(Enabled(Obj::kPointerOwnReplayRow, 0)) << "the replay menu takes the pointer from the rows";
}


// With the replay menu open only its items take the pointer: the buttons it offers (moving onto
// one puts its cursor there, a tap answers with it) and the backdrop, whose tap cancels it.
TEST_F(GalleryReplayPointerTest, TheReplayMenusButtonsAndBackdropTakeThePointer) {
    using Popup = MydataKansyou_Popup;
    Tap(Item(Obj::kPointerOwnReplayRow, 0));
    screen_->Step(0);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    ASSERT_EQ(screen_->GetPopup().GetKind(), Popup::kMenu);
    EXPECT_TRUE(Enabled(Obj::kPointerPopupButton, Popup::kBack));
    EXPECT_FALSE(Enabled(Obj::kPointerPopupButton, Popup::kYes)) << "the menu offers no yes";
    EXPECT_TRUE(Enabled(Obj::kPointerPopupWindow, Popup::kMenu));
    EXPECT_FALSE(Enabled(Obj::kPointerPopupWindow, Popup::kDeleting));
    EXPECT_FALSE(Enabled(Obj::kPointerHeader, 0));
    Enter(Item(Obj::kPointerPopupButton, Popup::kBack));
    EXPECT_EQ(screen_->GetPopup().GetCursor(), Popup::kBack);
    Tap(Item(Obj::kPointerPopupWindow, Popup::kMenu));
    EXPECT_TRUE(screen_->GetPopup().TakesAnswers()) << "the window itself answers nothing";
    Tap(Item(Obj::kPointerPopupBackdrop, 0));
    EXPECT_FALSE(screen_->GetPopup().TakesAnswers());
    for (int i = 0; i < 60 && screen_->GetPopup().IsOpen(); ++i) screen_->Step(0);
    EXPECT_FALSE(screen_->GetPopup().IsOpen());
    EXPECT_TRUE(Enabled(Obj::kPointerOwnReplayRow, 0)) << "the rows take the pointer again";
}

}  // namespace
}  // namespace app::ui
