#include "src/ui/gumo2pwindialogue/win_ability_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/match/main/main_services.h"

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

}  // namespace
}  // namespace app::ui
