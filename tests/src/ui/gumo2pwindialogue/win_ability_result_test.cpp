#include "src/ui/gumo2pwindialogue/win_ability_result.h"

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/match/main/main_services.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tools/game_data/pack_sources.h"

namespace app::ui {
namespace {

class PartySoundOn final : public Gumo::Main::Services {
public:
    bool IsMatchSoundEnabled() const override { return true; }
    void PlaySeByName(const char* cue) override { cues.emplace_back(cue); }
    std::vector<std::string> cues;
};

using Record = WinAbilityResult::Record;

// A party whose second member rose a level and gained hit points; the others gained nothing.
Record OneMemberRose() {
    Record record;
    record.members[1].changes = Record::kLevelRose;
    record.members[1].statGains[0] = 12;
    return record;
}

// The window without a layout: its animations end on the frame after they start.
class WinAbilityResultTest : public ::testing::Test {
protected:
    void SetUp() override { Gumo::Main::Services::SetCurrent(&sound_); }
    void TearDown() override { Gumo::Main::Services::SetCurrent(nullptr); }

    static void Frames(WinAbilityResult& window, int count) {
        for (int i = 0; i < count; ++i) window.Update();
    }
    [[nodiscard]] int Count(const char* cue) const {
        int n = 0;
        for (const std::string& c : sound_.cues) n += c == cue ? 1 : 0;
        return n;
    }

    PartySoundOn sound_;
};

// The maker's window holds its own copy of the record: a change to the caller's record later
// leaves the window's as it was.
TEST_F(WinAbilityResultTest, TheMadeWindowKeepsItsOwnCopyOfTheRecord) {
    Record record = OneMemberRose();
    const std::unique_ptr<WinAbilityResult> window = CreateWinAbilityResult(nullptr, record);
    ASSERT_NE(window, nullptr);
    record.members[1].statGains[0] = 0;
    record.members[1].changes = 0;
    EXPECT_EQ(window->GetRecord().members[1].statGains[0], 12u);
    EXPECT_EQ(window->GetRecord().members[1].changes, Record::kLevelRose);
    EXPECT_FALSE(window->IsNextExpShown(1)) << "made from the record as it was";
}

TEST_F(WinAbilityResultTest, AGainTurnsIntoTheNextLevelPageBeforeTheWindowCloses) {
    WinAbilityResult window(OneMemberRose());
    EXPECT_TRUE(window.IsAdded());
    EXPECT_TRUE(window.SetupTeamImages());
    EXPECT_TRUE(window.IsNextExpShown(0));
    EXPECT_FALSE(window.IsNextExpShown(1));
    window.EnterState1();
    Frames(window, 1);
    ASSERT_EQ(window.GetState(), 3u);

    EXPECT_TRUE(window.SetupStatus(false));
    EXPECT_TRUE(window.IsNextExpShown(1));
    EXPECT_EQ(window.GetState(), 6u);
    Frames(window, 1);
    EXPECT_EQ(window.GetState(), 3u) << "the turned page waits again";

    EXPECT_FALSE(window.SetupStatus(false)) << "no page left";
    window.OnDecide(false);
    EXPECT_EQ(window.GetState(), 5u);
    Frames(window, 1);
    EXPECT_EQ(window.GetState(), Gumo::P2P::ResultPartyWindow::kStateClosed);
    EXPECT_EQ(Count("se_sys02_decide"), 3) << "each page check and the closing decide";
}

// Nobody gained: the first decide finds no page and the window closes.
TEST_F(WinAbilityResultTest, WithoutGainsTheFirstDecideCloses) {
    WinAbilityResult window(Record{});
    window.SetupTeamImages();
    window.EnterState1();
    Frames(window, 1);
    for (uint32_t m = 0; m < Record::kMembers; ++m) EXPECT_TRUE(window.IsNextExpShown(m)) << m;
    EXPECT_FALSE(window.SetupStatus(true));
    window.OnDecide(true);
    Frames(window, 1);
    EXPECT_EQ(window.GetState(), Gumo::P2P::ResultPartyWindow::kStateClosed);
    EXPECT_EQ(Count("se_sys02_decide"), 0) << "an automatic advance is silent";
}

// The unlock sound joins the opening once, at its fifteenth frame, only for a party that rose.
TEST_F(WinAbilityResultTest, TheUnlockSoundPlaysOnceForAPartyThatRose) {
    WinAbilityResult rose(OneMemberRose());
    rose.SetupTeamImages();
    rose.EnterState1();
    EXPECT_TRUE(rose.IsUnlockSoundPending());
    WinAbilityResult quiet(Record{});
    EXPECT_FALSE(quiet.IsUnlockSoundPending());

    WinAbilityResult opened(OneMemberRose());
    opened.SetupTeamImages();
    opened.EnterState2();
    Frames(opened, 1);
    EXPECT_EQ(opened.GetState(), 3u) << "opened at the end of its opening, it waits at once";
    EXPECT_FALSE(opened.IsUnlockSoundPending());
    EXPECT_EQ(Count("se_adv02_map_unlock_a"), 1);
    Frames(opened, 20);
    EXPECT_EQ(Count("se_adv02_map_unlock_a"), 1);
}


// The window on its real layout, built from the tree's sources.
class WinAbilityResultLayoutTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        const std::filesystem::path data = std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "data";
        std::error_code made;
        std::filesystem::create_directories(folder_ / "root/ui", made);
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/ui_result_02.pac", (data / "palette.yaml").string(),
                                         {(data / "ui/ingame/ui_result_02.layout.yaml").string()}, &error))
            << error.ToString();
        rk::fnd::ManagedResource* loaded = rk::fnd::LoadPackfileNow(&heap_, "ui/ui_result_02.pac", "ui_result_02",
                                                                    rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());
    }

    void TearDown() override {
        world_.Destroy();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        PackFolderTest::TearDown();
    }

    // Whether the cast of the layer is drawn once the window has opened.
    static bool Shown(const rk::ui::LayerController* layer, const char* cast) {
        const Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
        return found != nullptr && rk::ui::IsCastShown(found);
    }

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
};

// What the window shows follows the record: the level-up note only when some member rose, one
// card picture per card won and the cards' panel only with a card, the full-stock note only for
// its two kinds; per member the badges of its change bits, only the stats that grew, and the
// next level's experience from the start for a member who gained nothing.
TEST_F(WinAbilityResultLayoutTest, TheShownPartsFollowTheRecord) {
    const struct {
        int32_t levelUps;
        uint8_t cards;
        uint32_t note;
    } cases[] = {{0, 0, 0}, {1, 2, 1}, {2, 3, 2}, {1, 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level-ups " << c.levelUps << " cards " << int{c.cards} << " note " << c.note);
        Record record = OneMemberRose();
        record.members[2].changes = Record::kSkillLearnt;
        record.members[2].statGains[3] = 4;
        record.levelUps = c.levelUps;
        record.cardCount = c.cards;
        record.cardNote = c.note;
        WinAbilityResult window(record, world_.Game());
        ASSERT_TRUE(window.SetupTeamImages());
        window.EnterState1();
        const rk::ui::LayerController* root = window.GetWindowLayer();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Shown(root, "sysf_announce"), c.levelUps >= 1);
        EXPECT_EQ(Shown(root, "Cast_0322"), c.levelUps >= 1);
        for (uint32_t card = 1; card <= Record::kMaxCards; ++card) {
            const std::string cast = "rpl_item_card_" + std::to_string(card);
            EXPECT_EQ(Shown(root, cast.c_str()), card <= c.cards) << cast;
        }
        EXPECT_EQ(Shown(root, "Cast_0295"), c.cards > 0);
        EXPECT_EQ(Shown(root, "sysf_get_card"), c.cards > 0);
        EXPECT_EQ(Shown(root, "sysf_announce_1"), c.note == 1 || c.note == 2);

        EXPECT_FALSE(Shown(window.GetMemberLayer(0), "level_up"));
        EXPECT_FALSE(Shown(window.GetMemberLayer(0), "hp"));
        EXPECT_TRUE(Shown(window.GetMemberLayer(0), "next_exp")) << "nothing gained: the next level at once";
        EXPECT_TRUE(Shown(window.GetMemberLayer(1), "level_up"));
        EXPECT_FALSE(Shown(window.GetMemberLayer(1), "skill_get"));
        EXPECT_TRUE(Shown(window.GetMemberLayer(1), "hp"));
        EXPECT_FALSE(Shown(window.GetMemberLayer(1), "mp"));
        EXPECT_FALSE(Shown(window.GetMemberLayer(1), "next_exp"));
        EXPECT_TRUE(Shown(window.GetMemberLayer(2), "skill_get"));
        EXPECT_FALSE(Shown(window.GetMemberLayer(2), "skill_rank_up"));
        EXPECT_TRUE(Shown(window.GetMemberLayer(2), "defence"));

        // The next page: the stats and skill badges give way to the next level's experience.
        EXPECT_TRUE(window.SetupStatus(true));
        for (uint32_t m = 0; m < Record::kMembers; ++m) {
            EXPECT_TRUE(Shown(window.GetMemberLayer(m), "next_exp")) << m;
            for (const char* gone : {"hp", "defence", "skill_get", "skill_rank_up"}) {
                EXPECT_FALSE(Shown(window.GetMemberLayer(m), gone)) << m << " " << gone;
            }
        }
        EXPECT_TRUE(Shown(window.GetMemberLayer(1), "level_up")) << "the level badge stays";
    }
}

}  // namespace
}  // namespace app::ui
