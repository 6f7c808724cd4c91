// The player-data screens from the game image, drawn by the UI manager in the main pipeline's
// HUD group at 640 x 360 with their texts, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='PlayerDataPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/mydata/menu_bg_texture_set.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/mydata/mydata_kansyou.h"
#include "src/overlay/mydata/mydata_option_audio_tab.h"
#include "src/overlay/mydata/mydata_option_graphic_tab.h"
#include "src/overlay/mydata/mydata_option_input_device_tab.h"
#include "src/overlay/mydata/mydata_option_obj.h"
#include "src/overlay/mydata/mydata_player_decorate_tab.h"
#include "src/overlay/mydata/mydata_player.h"
#include "src/overlay/mydata/mydata_seiseki.h"
#include "src/overlay/mydata/mydata_shop.h"
#include "src/game/state/save_blocks.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/overlay/mydata/profile_test_store.h"
#include "tests/src/overlay/mydata/records_test_view.h"

namespace player_data_picture {

namespace action = app::ui::menu_action;

class PlayerDataPicture : public app_picture::LayoutScreenPicture {
protected:
    void Press(app::ui::MydataPlayerObject* screen, uint32_t slot) {
        screen->Step(1u << slot);
        Frames(1);
        screen->Step(0);
        Frames(1);
    }
    app::ui::profile_test::FakeProfileStore store_;
};

// The profile's character tab with the cursor on the home region, stepped once: the tab plate,
// the character's and the region's names in their plates, the arrows beside the region and its
// help text in the bar.
TEST_F(PlayerDataPicture, TheProfileWithTheRegionBeingChosen) {
    store_.main.options[0] = 4;
    store_.network.region[0] = 12;
    auto* screen = static_cast<app::ui::MydataPlayerObject*>(app::ui::MydataPlayerObject::Create(&heap_));
    screen->SetStore(&store_);
    Add(screen);
    Frames(20);
    Press(screen, action::kRight);
    Press(screen, action::kAdvance);
    Press(screen, action::kDown);
    Press(screen, action::kRight);
    Frames(20);
    ASSERT_EQ(screen->GetCurrentTab().GetRow(1).value, 13);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_profile"), "");
}

// The profile's icon tab with the last picture chosen: the icon composed of the record's
// background and frame and that picture, under the rows. Every part's picture is in the game.
TEST_F(PlayerDataPicture, TheProfilesIconWithItsPreview) {
    store_.main.options[3] = 224;  // the picture
    store_.main.options[4] = 11;   // the background
    store_.main.options[5] = 28;   // the frame
    auto* screen = static_cast<app::ui::MydataPlayerObject*>(app::ui::MydataPlayerObject::Create(&heap_));
    screen->SetStore(&store_);
    Add(screen);
    Frames(20);
    Press(screen, action::kAdvance);
    Press(screen, action::kDown);
    Press(screen, action::kRight);
    Frames(20);
    ASSERT_EQ(screen->GetCurrentTab().GetRow(1).value, 225);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_profile_icon"), "");
}

// The profile's decorations: a stage, a blob look and a block look chosen, their pictures in
// the preview under the rows.
TEST_F(PlayerDataPicture, TheProfilesDecorationsWithTheirPreview) {
    using Deco = app::ui::MydataPlayerTab::MydataPlayer_DecorateTab;
    store_.main.options[2] |= 0x02;  // the records were put to their defaults before
    for (uint32_t i = 0; i < SaveMainBlock::kSelectionCount; ++i) InitGameKindSelection(&store_.main.selections[i], 1);
    store_.main.selections[Deco::kShownRecord].defaultStage = 9;
    store_.main.selections[Deco::kShownRecord].reserved4 = 3;
    store_.main.selections[Deco::kShownRecord].reserved8 = 5;
    auto* screen = static_cast<app::ui::MydataPlayerObject*>(app::ui::MydataPlayerObject::Create(&heap_));
    screen->SetStore(&store_);
    Add(screen);
    Frames(20);
    Press(screen, action::kLeft);
    Frames(20);
    ASSERT_EQ(screen->GetCurrentTab().GetIndex(), app::ui::MydataPlayerTab::kTabDecorate);
    ASSERT_EQ(screen->GetCurrentTab().GetRow(Deco::kBlobSkinRow).value, 3);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_profile_decorations"), "");
}

// Back on the tab row: the heading, the tab plate, the help bar, OK, the tab's rows and the
// icon go out, and the screen is left only once the plate has gone; half-way they are fading.
TEST_F(PlayerDataPicture, TheProfileGoesOutBeforeItIsLeft) {
    auto* screen = static_cast<app::ui::MydataPlayerObject*>(app::ui::MydataPlayerObject::Create(&heap_));
    screen->SetStore(&store_);
    Add(screen);
    Frames(20);
    screen->Step(1u << action::kBack);
    ASSERT_TRUE(screen->IsLeaving());
    EXPECT_FALSE(screen->HasLeft());
    for (const char* layer :
         {"player_back", "setteing_panel", "message_window", "ok_panel", "tab_Icon", "playericon_thumbnail"}) {
        ASSERT_NE(screen->GetLayer(layer), nullptr) << layer;
        EXPECT_TRUE(screen->GetLayer(layer)->IsCurrentAnimation("out")) << layer;
    }
    Frames(4);
    EXPECT_FALSE(screen->HasLeft()) << "the plates are still going";
    DrawFrame();
    EXPECT_EQ(Match("player_data_profile_leaving"), "");
    int frames = 4;
    while (!screen->HasLeft() && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(screen->HasLeft());
    EXPECT_GE(frames, 8) << "left before the plate's going out had ended";
    EXPECT_TRUE(screen->GetLayer("setteing_panel")->IsAnimationEnd());
}

// Switching tabs: the tab plate comes in lit for the new tab and then stays lit for the tab
// row, and the new tab's rows come in.
TEST_F(PlayerDataPicture, TheProfilesTabPlateComesInForEachTab) {
    auto* screen = static_cast<app::ui::MydataPlayerObject*>(app::ui::MydataPlayerObject::Create(&heap_));
    screen->SetStore(&store_);
    Add(screen);
    Frames(2);
    EXPECT_TRUE(screen->GetLayer("setteing_panel")->IsCurrentAnimation("in")) << "the screen's own coming in";
    Frames(20);
    EXPECT_TRUE(screen->GetLayer("setteing_panel")->IsCurrentAnimation("on0"));
    screen->Step(1u << action::kRight);
    EXPECT_TRUE(screen->GetLayer("setteing_panel")->IsCurrentAnimation("next_on1"));
    EXPECT_TRUE(screen->GetLayer("tab_Chara")->IsCurrentAnimation("in"));
    Frames(20);
    EXPECT_TRUE(screen->GetLayer("setteing_panel")->IsCurrentAnimation("on1"));
    Press(screen, action::kAdvance);
    EXPECT_TRUE(screen->GetLayer("setteing_panel")->IsCurrentAnimation("off1")) << "the rows take the cursor";
}

// The options' settings kept in memory for the picture.
class PictureAudio final : public app::ui::MydataOptionTab::AudioSettings {
public:
    [[nodiscard]] Platform::AudioConfig Read() const override { return {}; }
    bool Write(const Platform::AudioConfig&) override { return true; }
    void Apply(uint32_t, float) override {}
};
class PictureMouse final : public app::ui::MydataOptionTab::MouseSettings {
public:
    bool Read(Platform::InputConfig* record) const override {
        *record = {};
        return true;
    }
    bool Write(const Platform::InputConfig&) override { return true; }
};
class PictureDisplay final : public app::ui::MydataOptionTab::DisplaySettings {
public:
    [[nodiscard]] Platform::GraphicsConfig Read() const override { return {}; }
    bool Write(const Platform::GraphicsConfig&) override { return true; }
    bool WriteDefaults() override { return true; }
    void Apply(const Platform::GraphicsConfig&) override {}
    bool ReadWindow(app::ui::MydataOptionTab::DisplayWindowState*) const override { return false; }
};

// The colour tab with the filter off, its rows entered: the switch's label framed under the
// cursor, the three rows that do not apply darkened by their label panels.
TEST_F(PlayerDataPicture, TheColourTabDarkensTheRowsThatDoNotApply) {
    SaveMainBlock record{};
    PictureAudio audio;
    PictureMouse mouse;
    PictureDisplay display;
    auto* options = static_cast<app::ui::MydataOptionObj*>(app::ui::MydataOptionObj::Create(&heap_));
    options->SetSaveRecord(&record);
    options->SetAudioSettings(&audio);
    options->SetMouseSettings(&mouse);
    options->SetDisplaySettings(&display);
    Add(options);
    Frames(20);
    auto press = [&](uint32_t slot) {
        options->Step(1u << slot, 0);
        Frames(1);
        options->Step(0, 0);
        Frames(1);
    };
    for (int i = 0; i < 6; ++i) press(action::kRight);
    ASSERT_EQ(options->GetCurrentTab().GetKind(), app::ui::MydataOptionTab::kTabColor);
    press(action::kAdvance);
    Frames(20);
    ASSERT_FALSE(options->GetState().tabRow);
    for (int row = 0; row < 4; ++row) {
        const std::string name = "label_panel_Color_" + std::to_string(row);
        const rk::ui::LayerController* panel = options->GetLayer(name.c_str());
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_TRUE(panel->IsVisible()) << name;
        EXPECT_TRUE(panel->IsCurrentAnimation(row == 0 ? "on" : "black")) << name;
    }
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_options_colour"), "");
    press(action::kBack);
    press(action::kRight);
    EXPECT_FALSE(options->GetLayer("label_panel_Color_0")->IsVisible()) << "the next tab hides them";
}

// The records: the blob league's level bars, rating, class and grade, then the blob trophies with
// two of them won, the cursor on the one won first and its date in the info panel.
TEST_F(PlayerDataPicture, TheRecordsAndTheBlobTrophies) {
    app::ui::records_test::FakeRecordsSource records;
    app::ui::records_test::FakeTrophySource trophies;
    records.Put16(&records.network[90 + 18], 1780);
    records.Put16(&records.network[90 + 18 + 2], 25);
    records.network[90 + 18 + 6] = 8;
    records.Put16(&records.network[166], 12);
    records.Put16(&records.network[168], 30);
    const uint32_t first = app::ui::MydataSeiseki_TrophyTab::TrophyIndex(1, 0);
    trophies.flags[first] = 1;
    trophies.flags[first + 6] = 1;
    trophies.dates[first] = {2026, 11, 3, 18, 42};
    auto* screen = static_cast<app::ui::MydataSeisekiObj*>(app::ui::MydataSeisekiObj::Create(&heap_));
    screen->SetSources(&records, &trophies);
    Add(screen);
    Frames(20);
    auto press = [&](uint32_t slot) {
        screen->Step(1u << slot);
        Frames(1);
        screen->Step(0);
        Frames(1);
    };
    press(action::kAdvance);
    press(action::kDown);
    Frames(10);
    ASSERT_EQ(screen->GetState().cursor, 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_records"), "");
    press(action::kBack);
    press(action::kRight);
    press(action::kRight);
    press(action::kAdvance);
    Frames(10);
    ASSERT_EQ(screen->GetCurrentTabIndex(), 2u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_trophies"), "");
}

// The records' endless blobs: the three handicaps' runs, each with its holder's picture beside
// its name, the first in the second look of character 25.
TEST_F(PlayerDataPicture, TheEndlessRecordsWithTheirHoldersPictures) {
    app::ui::records_test::FakeRecordsSource records;
    app::ui::records_test::FakeTrophySource trophies;
    constexpr size_t kBlobEndless = 144;
    constexpr size_t kEntrySize = 24;
    const uint8_t characters[3] = {25, 6, 13};
    for (size_t slot = 0; slot < 3; ++slot) {
        uint8_t* entry = &records.endless[kBlobEndless + kEntrySize * 2 * slot];
        records.Put32(entry, 12000 * static_cast<uint32_t>(slot + 1));
        records.Put32(entry + 4, static_cast<uint32_t>(slot + 3));
        records.Put32(entry + 8, 150);
        records.Put32(entry + 12, 3600 * static_cast<uint32_t>(slot + 2));
        entry[16] = characters[slot];
    }
    records.Put16(&records.endless[kBlobEndless + 18], 1);
    auto* screen = static_cast<app::ui::MydataSeisekiObj*>(app::ui::MydataSeisekiObj::Create(&heap_));
    screen->SetSources(&records, &trophies);
    Add(screen);
    Frames(20);
    auto press = [&](uint32_t slot) {
        screen->Step(1u << slot);
        Frames(1);
        screen->Step(0);
        Frames(1);
    };
    press(action::kAdvance);
    for (int step = 0; step < 6 && screen->GetState().cursor != 3; ++step) press(action::kDown);
    Frames(10);
    ASSERT_EQ(screen->GetState().cursor, 3);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_endless_records"), "");
}

// The set holds a reference on each of the menu background's projects of the game image
// until it is deleted.
TEST_F(PlayerDataPicture, TheMenuBackgroundSetHoldsItsProjectsUntilDeleted) {
    rk::ui::ResOrvaniteProject* first = rk::ui::GetProjectResource(app::ui::MenuBg::GetBackgroundProject(0));
    ASSERT_NE(first, nullptr);
    const uint32_t before = first->GetReferenceCount();
    auto set = std::make_unique<app::ui::MenuBgTextureSet>();
    for (rk::ui::ResOrvaniteProject* project : set->GetProjects()) EXPECT_NE(project, nullptr);
    // The first and the last background are the same project: it is held twice.
    EXPECT_EQ(first->GetReferenceCount(), before + 2);
    set.reset();
    EXPECT_EQ(first->GetReferenceCount(), before);
}

bool KeepShopRecord(SaveMainBlock*) { return true; }

// The shop's blob looks with 1,250 points: two looks bought and marked sold, the cursor on the
// second and its name, help and price in the info panel.
TEST_F(PlayerDataPicture, TheShopWithTwoLooksSold) {
    SaveMainBlock record{};
    record.unlockFlags[0] = 1250 & 0xFF;
    record.unlockFlags[1] = 1250 >> 8;
    record.unlockFlags[2] = 0x05;
    auto* shop = static_cast<app::ui::MydataShopObject*>(app::ui::MydataShopObject::Create(&heap_));
    shop->SetRecord(&record, &KeepShopRecord);
    Add(shop);
    Frames(20);
    auto press = [&](uint32_t slot) {
        shop->Step(1u << slot);
        Frames(1);
        shop->Step(0);
        Frames(1);
    };
    press(action::kAdvance);
    press(action::kRight);
    Frames(10);
    ASSERT_EQ(shop->GetState().cursor, 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_shop"), "");
}

// The shop's goods in their own pictures: the voices' tab, each voice its character's
// portrait and the one under the cursor (the eighth) in the info panel; then the second page
// of player icons, each its picture, the cursor's in the info panel.
TEST_F(PlayerDataPicture, TheShopsVoicesAndPlayerIconsInTheirOwnPictures) {
    SaveMainBlock record{};
    auto* shop = static_cast<app::ui::MydataShopObject*>(app::ui::MydataShopObject::Create(&heap_));
    shop->SetRecord(&record, &KeepShopRecord);
    Add(shop);
    Frames(20);
    auto press = [&](uint32_t slot) {
        shop->Step(1u << slot);
        Frames(1);
        shop->Step(0);
        Frames(1);
    };
    for (const uint32_t slot : {action::kRight, action::kRight, action::kAdvance, action::kDown, action::kRight}) press(slot);
    Frames(10);
    ASSERT_EQ(shop->GetState().cursor, 7);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_shop_voices"), "");
    for (const uint32_t slot : {action::kBack, action::kLeft, action::kLeft, action::kLeft, action::kAdvance, action::kRight}) {
        press(slot);
    }
    Frames(10);
    ASSERT_EQ(shop->GetState().cursor, 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_shop_icons"), "");
}

// A sound test that plays nothing, for the picture.
class SilentGallerySound final : public app::ui::GallerySound {
public:
    void PlayMusic(uint32_t) override {}
    void PlayEffect(uint32_t) override {}
    void PlayVoice(uint32_t, uint32_t, bool) override {}
    void FadeOutMusic() override {}
    void RestoreMenuMusic() override {}
    bool IsMusicIndexUnlocked(uint32_t) override { return true; }
    bool IsCharacterSelectable(int32_t) override { return true; }
};

// The gallery's sound test with the cursor on the character row, stepped to a character's
// second voices: its name, the mark of the second voices and the row's help.
TEST_F(PlayerDataPicture, TheGallerysSoundTestOnASecondVoice) {
    SilentGallerySound sound;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    Add(gallery);
    Frames(20);
    auto press = [&](uint32_t slot) {
        gallery->Step(1u << slot);
        Frames(1);
        gallery->Step(0);
        Frames(1);
    };
    press(action::kAdvance);
    press(action::kDown);
    press(action::kDown);
    press(action::kLeft);
    Frames(10);
    ASSERT_EQ(gallery->GetTab().GetValue(app::ui::MydataKansyou_BGM_ADV_Tab::kCharacterRow), 79);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_gallery"), "");
}

// The gallery's story page, reached with right from the sound test, its rows entered with
// decide: the chapter, its scene (the opening) and the staff roll, the cursor on the chapter
// and its help. Back returns to the tab row, left to the sound test, and back leaves.
TEST_F(PlayerDataPicture, TheGallerysStoryScenes) {
    using Tab = app::ui::MydataKansyou_BGM_ADV_Tab;
    SilentGallerySound sound;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    Add(gallery);
    Frames(20);
    auto press = [&](uint32_t slot) {
        gallery->Step(1u << slot);
        Frames(1);
        gallery->Step(0);
        Frames(1);
    };
    press(action::kRight);
    ASSERT_EQ(gallery->GetState().tab, Tab::kStoryTab);
    ASSERT_EQ(gallery->GetTab().GetTabIndex(), Tab::kStoryTab);
    press(action::kAdvance);
    Frames(10);
    ASSERT_FALSE(gallery->GetState().tabRow);
    ASSERT_EQ(gallery->GetState().cursor, Tab::kChapterRow);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_gallery_story"), "");

    press(action::kBack);
    EXPECT_TRUE(gallery->GetState().tabRow);
    press(action::kLeft);
    EXPECT_EQ(gallery->GetState().tab, Tab::kSoundTab);
    EXPECT_EQ(gallery->GetTab().GetTabIndex(), Tab::kSoundTab);
    press(action::kBack);
    EXPECT_TRUE(gallery->IsLeaving());
}

// Back on the tab row: the common panel (the heading, the tab plate, the help bar, the page's
// rows and the emblems) goes out, and the gallery is left only once the plate has gone.
TEST_F(PlayerDataPicture, TheGalleryGoesOutBeforeItIsLeft) {
    SilentGallerySound sound;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    Add(gallery);
    Frames(20);
    gallery->Step(1u << action::kBack);
    ASSERT_TRUE(gallery->IsLeaving());
    EXPECT_FALSE(gallery->HasLeft());
    for (const char* layer : {"kansyou_back", "setting_panel", "message_window", "tab_Sound"}) {
        ASSERT_NE(gallery->GetLayer(layer), nullptr) << layer;
        EXPECT_TRUE(gallery->GetLayer(layer)->IsCurrentAnimation("out")) << layer;
    }
    EXPECT_FALSE(gallery->GetLayer("tab_Story")->IsCurrentAnimation("out")) << "a hidden page stays as it was";
    int frames = 0;
    while (!gallery->HasLeft() && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(gallery->HasLeft());
    EXPECT_GE(frames, 8) << "left before the plate's going out had ended";
    EXPECT_FALSE(gallery->GetLayer("tab_Sound")->IsVisible()) << "the page lets go once it has gone";
}

// Without the staff roll's scene, decide on its row shows the notice for what comes later,
// and the gallery stays on its row (the gallery playing the roll: StaffRollPicture).
TEST_F(PlayerDataPicture, TheGallerysStaffRollIsNotReady) {
    using Tab = app::ui::MydataKansyou_BGM_ADV_Tab;
    constexpr uint32_t kStaffRollScene = 20;
    // Another test of this program may have made the story's scenes.
    (void)SceneSequence::SetSceneTaskCreator(kStaffRollScene, nullptr);
    SilentGallerySound sound;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    Add(gallery);
    Frames(20);
    auto press = [&](uint32_t slot) {
        gallery->Step(1u << slot);
        Frames(1);
        gallery->Step(0);
        Frames(1);
    };
    press(action::kRight);
    press(action::kAdvance);
    press(action::kDown);
    press(action::kDown);
    ASSERT_EQ(gallery->GetState().cursor, Tab::kStaffRollRow);
    press(action::kAdvance);
    EXPECT_NE(gallery->GetNotice(), nullptr);
    EXPECT_FALSE(gallery->IsLeavingToStory());
    EXPECT_EQ(gallery->GetTab().GetStoryLeave(), Tab::StoryLeave::kNone);
    EXPECT_EQ(gallery->GetState().cursor, Tab::kStaffRollRow);
}

// Three of the player's replays and one received, answered at once.
class PictureReplayStore final : public app::ui::GalleryReplayStore {
public:
    PictureReplayStore() {
        Add(10, 41, 0, 0x0, 95, 0);
        Add(9, 12, 0, 0x2, 240, 2);
        Add(8, 5, 0, 0x1, 61, 7);
        Add(8, 4, 1, 0x1, 75, 3);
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
    bool LoadEntryForViewing(uint32_t) override { return true; }
    void Update() override {}

private:
    void Add(uint8_t day, uint8_t minute, uint8_t source, uint8_t flags, uint16_t seconds, uint8_t mode) {
        std::array<uint8_t, 436> h{};
        const char magic[4] = {'Q', 'R', 'E', 'P'};
        std::copy(magic, magic + 4, h.begin());
        h[4] = 19;
        h[7] = 2;
        h[12] = flags;
        h[16] = source;
        h[18] = 1;
        h[19] = 0xFF;
        h[22] = static_cast<uint8_t>(seconds);
        h[23] = static_cast<uint8_t>(seconds >> 8);
        h[32] = 26;
        h[34] = 12;
        h[35] = day;
        h[36] = 20;
        h[37] = minute;
        h[97] = 1;
        h[296] = mode;
        // A received replay names the player who sent it (UTF-16, little end first).
        if (source == 1) {
            const char16_t sender[] = u"Rowan";
            for (size_t i = 0; sender[i] != 0; ++i) {
                h[320 + 2 * i] = static_cast<uint8_t>(sender[i]);
                h[321 + 2 * i] = static_cast<uint8_t>(sender[i] >> 8);
            }
        }
        headers_.push_back(h);
    }
    std::vector<std::array<uint8_t, 436>> headers_;
};

// The gallery's list of the player's own replays with the cursor on the second row: the dates
// and modes, the favourite star and new marks, the count and the info of the cursor's replay;
// then the replay menu over it.
TEST_F(PlayerDataPicture, TheGallerysReplayListAndItsPopup) {
    SilentGallerySound sound;
    PictureReplayStore replays;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    gallery->SetReplayStore(&replays);
    Add(gallery);
    Frames(20);
    auto press = [&](uint32_t slot) {
        gallery->Step(1u << slot);
        Frames(1);
        gallery->Step(0);
        Frames(1);
    };
    press(action::kRight);
    press(action::kRight);
    press(action::kDown);
    press(action::kDown);
    Frames(10);
    ASSERT_EQ(gallery->GetReplayTab().GetOwnCount(), 3);
    ASSERT_EQ(gallery->GetReplayTab().GetCursor(), 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_gallery_replays"), "");

    press(action::kAdvance);
    Frames(10);
    ASSERT_TRUE(gallery->GetPopup().IsOpen());
    DrawFrame();
    EXPECT_EQ(Match("player_data_gallery_replay_popup"), "");
}

// The gallery's list of replays received, entered: its row with the date, the mode and the
// contributor's name, the cursor on it, and its info.
TEST_F(PlayerDataPicture, TheGallerysReceivedReplays) {
    SilentGallerySound sound;
    PictureReplayStore replays;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    gallery->SetReplayStore(&replays);
    Add(gallery);
    Frames(20);
    auto press = [&](uint32_t slot) {
        gallery->Step(1u << slot);
        Frames(1);
        gallery->Step(0);
        Frames(1);
    };
    press(action::kLeft);
    press(action::kAdvance);
    Frames(10);
    ASSERT_EQ(gallery->GetState().tab, app::ui::MydataKansyou_Replay_Tab::kReceivedTab);
    ASSERT_EQ(gallery->GetReplayTab().GetReceivedCount(), 1);
    ASSERT_TRUE(gallery->GetReplayTab().IsInList());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_gallery_received"), "");
}

}  // namespace player_data_picture
