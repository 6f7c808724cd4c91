#include "src/overlay/tournament/tournament_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/character_info.h"

namespace {

using app::ui::TournamentBracket;
using app::ui::TournamentControl;

class NotedSound final : public app::ui::TournamentControlSound {
public:
    void PlaySe(std::string_view name) override { played.emplace_back(name); }
    void PlaySeId(uint32_t id) override { played.push_back("#" + std::to_string(id)); }
    void StopAllBgm() override { ++bgmStops; }
    void RestartBgm() override { ++bgmRestarts; }

    [[nodiscard]] int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& p : played) n += p == name ? 1 : 0;
        return n;
    }

    std::vector<std::string> played;
    int bgmStops = 0;
    int bgmRestarts = 0;
};

// Eight entrants, one person, all placed in entrant order, the display built.
class TournamentControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        bracket_.Begin(8, 7, true);
        for (uint8_t e = 0; e < 8; ++e) {
            bracket_.entrants[e].character = static_cast<uint8_t>(10 + e);
            bracket_.slots[e].entrant = e;
            bracket_.slots[e].placed = 1;
        }
        Run(2);
        ASSERT_TRUE(control_.IsReady());
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) control_.Update();
    }
    int FramesUntilReady(int limit) {
        for (int i = 1; i <= limit; ++i) {
            control_.Update();
            if (control_.IsReady()) return i;
        }
        return -1;
    }

    TournamentBracket bracket_;
    NotedSound sound_;
    TournamentControl control_{&bracket_, &sound_};
};

TEST(TournamentControlLabels, PeopleByEntrantComputersByNumber) {
    struct Case {
        uint8_t entrant;
        uint8_t com;
        const char* label;
    };
    for (const Case& c : {Case{0, 0, "player_num00"}, Case{7, 0, "player_num07"}, Case{1, 1, "com_num00"},
                          Case{7, 7, "com_num06"}}) {
        EXPECT_EQ(TournamentControl::EntrantLabel(c.entrant, c.com), c.label) << int(c.entrant) << "/" << int(c.com);
    }
}

TEST(TournamentControlLabels, NodesAndRoundFrames) {
    EXPECT_EQ(TournamentControl::MatchNode(0, 7), 7);
    EXPECT_EQ(TournamentControl::MatchNode(1, 3), 11);
    EXPECT_EQ(TournamentControl::MatchNode(2, 1), 13);
    EXPECT_EQ(TournamentControl::MatchNode(3, 0), 14);
    EXPECT_EQ(TournamentControl::MatchNode(3, 2), 16);
    const float expected[] = {0.0f, 33.0f, 60.0f, 100.0f};
    for (uint8_t r = 0; r < 4; ++r) EXPECT_EQ(TournamentControl::RoundFrame(r), expected[r]) << int(r);
}

TEST(TournamentControlBuild, IsNotReadyUntilBuiltAndDrawsNothingBefore) {
    TournamentBracket bracket;
    bracket.Begin(2, 0, false);
    NotedSound sound;
    TournamentControl control(&bracket, &sound);
    EXPECT_FALSE(control.IsBuilt());
    control.Update();
    EXPECT_FALSE(control.IsBuilt());
    control.Update();
    EXPECT_TRUE(control.IsBuilt());
    EXPECT_TRUE(control.IsReady());
}

TEST_F(TournamentControlTest, VersusGrowsThenHoldsAndCanBeSkippedStepByStep) {
    const uint8_t slots[2] = {2, 3};
    control_.ShowMatch(1, 1, slots);
    Run(15);
    EXPECT_FLOAT_EQ(control_.Slot(2).lineFrame, 10.0f);  // halfway from 0 to 20
    EXPECT_FALSE(control_.VersusVisible());
    Run(15);
    EXPECT_EQ(control_.GetState(), TournamentControl::kVersusHold);
    EXPECT_TRUE(control_.VersusVisible());
    EXPECT_FLOAT_EQ(control_.Slot(3).lineFrame, 20.0f);
    EXPECT_EQ(sound_.Count("se_taikai01_up"), 1);
    EXPECT_EQ(FramesUntilReady(100), 60);

    control_.ShowMatch(1, 1, slots);
    control_.SkipAnimation();
    control_.Update();
    EXPECT_EQ(control_.GetState(), TournamentControl::kVersusHold);
    control_.SkipAnimation();
    control_.Update();
    EXPECT_TRUE(control_.IsReady());
}

TEST_F(TournamentControlTest, ResultAdvanceMovesWinnerUpAndLoserBack) {
    const uint8_t slots[2] = {4, 5};
    control_.StartResultAdvance(1, 2, slots, 5);
    EXPECT_TRUE(control_.Slot(4).lost);
    EXPECT_EQ(FramesUntilReady(100), 45);
    EXPECT_FLOAT_EQ(control_.Slot(5).lineFrame, 33.0f);
    EXPECT_FLOAT_EQ(control_.Slot(4).lineFrame, 0.0f);
    const TournamentControl::NodeView& node = control_.Node(TournamentControl::MatchNode(1, 2));
    EXPECT_TRUE(node.visible);
    EXPECT_EQ(node.character, 15);
}

TEST_F(TournamentControlTest, ByeAdvanceGrowsTheSingleLineOneRound) {
    control_.StartByeAdvance(2, 0, 1);
    control_.SkipAnimation();
    control_.Update();
    EXPECT_TRUE(control_.IsReady());
    EXPECT_FLOAT_EQ(control_.Slot(1).lineFrame, 60.0f);
    EXPECT_TRUE(control_.Node(12).visible);
}

TEST_F(TournamentControlTest, RevealShowsComputersOneByOneEveryTwentyFrames) {
    const uint8_t coms[3] = {1, 2, 3};
    control_.StartComReveal(3, coms);
    EXPECT_FALSE(control_.Slot(1).revealed);
    Run(59);
    EXPECT_EQ(sound_.Count("#109"), 0);
    Run(1);
    EXPECT_EQ(sound_.Count("#109"), 1);
    EXPECT_TRUE(control_.Slot(1).revealed);
    EXPECT_EQ(control_.Slot(1).character, 11);
    EXPECT_EQ(control_.Slot(1).label, "com_num00");
    Run(20);
    EXPECT_EQ(sound_.Count("#109"), 2);
    Run(20);
    EXPECT_EQ(sound_.Count("#109"), 3);
    EXPECT_FALSE(control_.IsReady());
    EXPECT_EQ(FramesUntilReady(100), 60);
    EXPECT_GT(sound_.Count("se_sys05_cursor"), 0);
}

TEST_F(TournamentControlTest, SkippingTheRevealShowsEveryComputerWithOneSound) {
    const uint8_t coms[3] = {5, 6, 7};
    control_.StartComReveal(3, coms);
    Run(10);
    control_.SkipAnimation();
    EXPECT_EQ(sound_.Count("#109"), 1);
    for (uint8_t slot : coms) {
        EXPECT_TRUE(control_.Slot(slot).revealed) << int(slot);
        EXPECT_EQ(control_.Slot(slot).character, 10 + slot);
    }
    EXPECT_EQ(FramesUntilReady(100), 60);
    // All revealed already: a second skip ends the wait at once.
    control_.StartComReveal(3, coms);
    control_.SkipAnimation();
    control_.Update();
    control_.SkipAnimation();
    EXPECT_TRUE(control_.IsReady());
}

// The controller screen's sides carry their entrants' looks, the second look too.
TEST_F(TournamentControlTest, TheSidesOfAnAnnouncedMatchCarryTheirEntrantsLooks) {
    bracket_.sideSlots[0] = 0;
    bracket_.sideSlots[1] = 1;
    bracket_.entrants[bracket_.slots[1].entrant].variant = 1;
    control_.AnnounceMatch(3, 0, true);
    EXPECT_EQ(control_.Side(0).variant, bracket_.entrants[bracket_.slots[0].entrant].variant);
    EXPECT_EQ(control_.Side(1).variant, 1);
    EXPECT_EQ(control_.Side(1).character, bracket_.entrants[bracket_.slots[1].entrant].character);
}

TEST_F(TournamentControlTest, AnnouncementEndsAfterItsHoldOrAtOnceWhenSkipped) {
    bracket_.sideSlots[0] = 0;
    bracket_.sideSlots[1] = 1;
    control_.AnnounceMatch(3, 0, true);
    EXPECT_EQ(control_.AnnouncementKind(), "typ_final");
    EXPECT_EQ(control_.Side(0).label, "player_num00");
    EXPECT_EQ(control_.Side(1).label, "com_num00");
    EXPECT_EQ(FramesUntilReady(100), TournamentControl::kLayerAnimFrames);
    control_.EndAnnouncement();
    EXPECT_EQ(FramesUntilReady(200), TournamentControl::kAnnounceHoldFrames + TournamentControl::kLayerAnimFrames);
    EXPECT_FALSE(control_.ControllerScreenVisible());
    control_.AnnounceMatch(2, 0, false);
    EXPECT_EQ(control_.AnnouncementKind(), "typ_semi");
    control_.EndAnnouncement();
    control_.SkipAnimation();
    control_.Update();
    EXPECT_TRUE(control_.IsReady());
}

TEST_F(TournamentControlTest, ScorePlatesShowOnlyForMatchNodesWithCounts) {
    control_.SetScorePlate(3, 2, 1, false);   // a leaf: never
    control_.SetScorePlate(9, 0, 0, false);   // no counts
    control_.SetScorePlate(14, 2, 1, true);
    control_.Update();
    EXPECT_FALSE(control_.Node(3).plateShown);
    EXPECT_FALSE(control_.Node(9).plateShown);
    EXPECT_TRUE(control_.Node(14).plateShown);
    EXPECT_TRUE(control_.Node(14).sets);
}

// The champion's icon is its character's own: picture, background and frame.
TEST_F(TournamentControlTest, TheChampionsIconIsItsCharactersOwn) {
    control_.SetChampionIcon(6);
    const CharacterInfo::PlayerIcon own = CharacterInfo::GetCharacterProfileValue(16);
    EXPECT_EQ(control_.ChampionIcon().picture, own.pictureAndBackground & 0xFF);
    EXPECT_EQ(control_.ChampionIcon().background, own.pictureAndBackground >> 8);
    EXPECT_EQ(control_.ChampionIcon().frame, own.frame);
    EXPECT_NE(own.pictureAndBackground & 0xFF, CharacterInfo::GetCharacterProfileValue(10).pictureAndBackground & 0xFF)
        << "another character would show another picture";
}

TEST_F(TournamentControlTest, ChampionFanfareCheersAtNineSecondsAndRestartsTheMusicAtTen) {
    control_.SetChampionIcon(6);
    EXPECT_EQ(sound_.bgmStops, 1);
    control_.ShowChampion(6);
    EXPECT_EQ(sound_.Count("se_taikai03_fanfare_l"), 1);
    Run(539);
    EXPECT_EQ(sound_.Count("se_taikai04_kansei"), 0);
    Run(1);
    EXPECT_EQ(sound_.Count("se_taikai04_kansei"), 1);
    Run(59);
    EXPECT_EQ(sound_.bgmRestarts, 0);
    Run(1);
    EXPECT_EQ(sound_.bgmRestarts, 1);
    Run(120);
    EXPECT_EQ(sound_.Count("se_taikai04_kansei"), 1);
    EXPECT_EQ(sound_.bgmRestarts, 1);
    control_.CloseResult();
    EXPECT_EQ(FramesUntilReady(100), TournamentControl::kLayerAnimFrames);
    EXPECT_FALSE(control_.ChampionVisible());
}

TEST_F(TournamentControlTest, PauseSelectionEndsOnlyAfterItsPressAnimation) {
    control_.OpenPauseMenu();
    control_.SetPauseSelection(1);
    control_.DecidePauseSelection();
    for (int i = 1; i < TournamentControl::kLayerAnimFrames; ++i) control_.UpdatePauseMenu();
    EXPECT_FALSE(control_.IsPauseSelectionEnded());
    control_.UpdatePauseMenu();
    EXPECT_TRUE(control_.IsPauseSelectionEnded());
    EXPECT_EQ(control_.PauseSelection(), 1);
}

}  // namespace
