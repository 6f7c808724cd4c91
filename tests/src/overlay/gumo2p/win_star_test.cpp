#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/hud/win_star_2p.h"
#include "src/overlay/gumo2p/hud/win_star_4p.h"

namespace Gumo::P2P {
namespace {

// Every animation played or queued on a layer, in order, and the layers' shown state and
// cast texts as a person would see them.
class RecordingView final : public WinStarView {
public:
    void Play(uint32_t layer, std::string_view animation) override { log[layer].push_back(std::string(animation)); }
    void ClearQueue(uint32_t layer) override { log[layer].push_back("|"); }
    void Queue(uint32_t layer, std::string_view animation) override { log[layer].push_back("+" + std::string(animation)); }
    void ApplyPattern(uint32_t layer, std::string_view animation) override {
        log[layer].push_back("=" + std::string(animation));
    }
    void SetVisible(uint32_t layer, bool visible) override {
        if (visible) {
            shown.insert(layer);
        } else {
            shown.erase(layer);
        }
    }
    bool IsVisible(uint32_t layer) const override { return shown.count(layer) != 0; }
    void SetCastText(uint32_t layer, std::string_view cast, std::string_view text) override {
        texts[std::to_string(layer) + "/" + std::string(cast)] = std::string(text);
    }
    void SetCastCrop(uint32_t layer, std::string_view cast, int32_t crop) override {
        crops[std::to_string(layer) + "/" + std::string(cast)] = crop;
    }
    void ClearLog() { log.clear(); }

    std::map<uint32_t, std::vector<std::string>> log;
    std::set<uint32_t> shown;
    std::map<std::string, std::string> texts;
    std::map<std::string, int32_t> crops;
};

using Strings = std::vector<std::string>;

TEST(WinStar2pTest, EachWinLightsItsStarAndAWinPastTheStarsChangesNothing) {
    RecordingView view;
    WinStar2p stars(&view, 1, 2);
    stars.Setup(0, 1, 0, 0);
    EXPECT_FALSE(view.IsVisible(WinStar2p::kSet)) << "one set to win: no set counter";
    EXPECT_TRUE(view.texts.empty());
    const uint32_t right = stars.GetStarLayer(1);
    EXPECT_EQ(right, WinStar2p::kStarsTwoLeft + 1u);
    view.ClearLog();
    for (int i = 0; i < 3; ++i) stars.AddWin(1);
    EXPECT_EQ(view.log[right], (Strings{"in01", "in02"}));
    EXPECT_TRUE(view.log[stars.GetStarLayer(0)].empty());
}

TEST(WinStar2pTest, ManyGamesASetCountTheWinsOnOneStar) {
    RecordingView view;
    WinStar2p stars(&view, 1, 5);
    stars.Setup(0, 1, 0, 0);
    const uint32_t left = stars.GetStarLayer(0);
    EXPECT_EQ(view.texts[std::to_string(left) + "/count_win"], "0");
    view.ClearLog();
    for (int i = 0; i < 4; ++i) stars.AddWin(0);
    EXPECT_EQ(view.log[left], (Strings{"in01", "in01", "in01", "in01"}));
    EXPECT_EQ(view.texts[std::to_string(left) + "/count_win"], "4");
    stars.Reset();
    EXPECT_EQ(stars.GetGamesWon(0), 0u);
    EXPECT_EQ(view.texts[std::to_string(left) + "/count_win"], "0");
}

TEST(WinStar2pTest, SetsAreCountedInTwoDigitsAndNeverPastTheSetsToWin) {
    RecordingView view;
    WinStar2p stars(&view, 2, 1);
    stars.Setup(4, 1, 1, 0);
    EXPECT_EQ(view.log[WinStar2p::kSetLeft], (Strings{"loop", "=PRM_5p"}));
    EXPECT_EQ(view.texts["2/set_l"], "01");
    uint32_t wins = 1;
    stars.UpdateCountText(0, &wins);
    stars.UpdateCountText(0, &wins);
    EXPECT_EQ(wins, 2u);
    EXPECT_EQ(view.texts["2/set_l"], "02");
    stars.ResetForRound();
    EXPECT_EQ(view.texts["2/set_l"], "00");
    EXPECT_EQ(view.texts["2/set_r"], "00");
}

TEST(WinStar2pTest, TheMatchPointBannerShowsOnceAndMarksTheStarsAtStake) {
    RecordingView view;
    WinStar2p stars(&view, 1, 2);
    stars.Setup(0, 1, 0, 0);
    stars.AddWin(0);
    view.ClearLog();
    EXPECT_TRUE(stars.ShowMatchPoint());
    EXPECT_EQ(view.log[WinStar2p::kMatch], (Strings{"|", "+in", "+loop"}));
    EXPECT_EQ(view.log[stars.GetStarLayer(0)], (Strings{"match_point02"}));
    EXPECT_EQ(view.log[stars.GetStarLayer(1)], (Strings{"match_point01"}));
    view.ClearLog();
    EXPECT_TRUE(stars.ShowMatchPoint());
    EXPECT_TRUE(view.log.empty());
    stars.Reset();
    EXPECT_FALSE(view.IsVisible(WinStar2p::kMatch));
    EXPECT_FALSE(view.IsVisible(WinStar2p::kMatchBase));
}

TEST(WinStar2pTest, BoostIconsTellBlobFromFourBlock) {
    RecordingView view;
    WinStar2p stars(&view, 1, 1);
    stars.SetIconPattern(0, true);
    stars.SetIconPattern(1, false);
    stars.SetIconVisible(1, true);
    EXPECT_EQ(view.crops["3/icon01"], 0);
    EXPECT_EQ(view.crops["4/icon02"], 1);
    EXPECT_TRUE(view.IsVisible(WinStar2p::kBoostRight));
    WinStar2p blind(nullptr, 2, 2);
    blind.AddWin(0);
    EXPECT_EQ(blind.GetGamesWon(0), 1u);
}

TEST(WinStar4pTest, AThirdWinInATwoGameSetChangesNothing) {
    RecordingView view;
    WinStar4p stars(&view, 1, 2);
    stars.Setup(3, kKindNormal);
    const uint32_t layer = WinStar4p::LayerOf(2, WinStar4p::kStarsTwo);
    EXPECT_TRUE(view.IsVisible(layer));
    EXPECT_FALSE(view.IsVisible(WinStar4p::LayerOf(2, WinStar4p::kStarsOne)));
    EXPECT_FALSE(view.IsVisible(WinStar4p::LayerOf(3, WinStar4p::kPlayer))) << "no fourth player";
    view.ClearLog();
    stars.AddWin(2);
    stars.AddWin(2);
    const Strings twoWins{"|", "+in01", "+loop02", "|", "in02"};
    EXPECT_EQ(view.log[layer], twoWins);
    stars.AddWin(2);
    EXPECT_EQ(view.log[layer], twoWins);
    EXPECT_EQ(stars.GetGamesWon(2), 3u);
}

TEST(WinStar4pTest, TheBannerGoesToPlayersOneGameShortOfTheMatch) {
    RecordingView view;
    WinStar4p stars(&view, 2, 2);
    stars.SetPlayerValue(0, 1);
    stars.SetPlayerValue(1, 0);
    stars.Setup(4, kKindNormal);
    stars.AddWin(0);
    stars.AddWin(1);
    view.ClearLog();
    stars.ShowMatchPoint();
    EXPECT_EQ(view.log[WinStar4p::LayerOf(0, WinStar4p::kMatch)], (Strings{"|", "+in", "+loop"}));
    EXPECT_TRUE(view.log[WinStar4p::LayerOf(1, WinStar4p::kMatch)].empty()) << "a set short";
    view.ClearLog();
    stars.ShowMatchPoint();
    EXPECT_TRUE(view.log.empty()) << "already shown";
    uint32_t sets = 2;
    stars.UpdateCountText(0, &sets);
    EXPECT_EQ(sets, 2u);
    EXPECT_EQ(view.texts["0/sysf_set"], "02");
}

// Each player's layer takes the set pattern of the match's kind; the kinds without one keep
// the layer as authored.
TEST(WinStar4pTest, EachKindGivesThePlayersItsSetPattern) {
    const struct {
        int32_t kind;
        const char* pattern;
    } cases[] = {{kKindGumoVersusKlotan, "=PRM_classic"}, {kKindSwap, "=PRM_swap"}, {kKindMixed7, "=PRM_mix"},
                 {kKindMixed8, "=PRM_mix"},              {kKindMixedActive, "=PRM_mix"}, {kKindNormal, nullptr},
                 {kKindSkillBattle, nullptr}};
    for (const auto& c : cases) {
        RecordingView view;
        WinStar4p stars(&view, 1, 1);
        stars.Setup(3, c.kind);
        for (uint32_t p = 0; p < WinStar4p::kPositions; ++p) {
            const Strings& log = view.log[WinStar4p::LayerOf(p, WinStar4p::kPlayer)];
            if (c.pattern == nullptr) {
                EXPECT_TRUE(log.empty()) << c.kind;
            } else {
                EXPECT_EQ(log, Strings{c.pattern}) << c.kind << " " << p;
            }
        }
    }
}

TEST(WinStar4pTest, BoostIconsTellBlobFromFourBlockPerPosition) {
    RecordingView view;
    WinStar4p stars(&view, 1, 1);
    stars.Setup(4, kKindNormal);
    const uint32_t boost = WinStar4p::LayerOf(3, WinStar4p::kBoostBase);
    EXPECT_FALSE(view.IsVisible(boost));
    stars.SetIconPattern(3, false);
    stars.SetIconVisible(3, true);
    EXPECT_EQ(view.crops[std::to_string(boost) + "/icon01"], 1);
    EXPECT_EQ(view.crops[std::to_string(boost) + "/icon02"], 1);
    EXPECT_TRUE(view.IsVisible(boost));
    stars.SetIconPattern(3, true);
    EXPECT_EQ(view.crops[std::to_string(boost) + "/icon01"], 0);
    stars.SetIconVisible(4, true);
    EXPECT_EQ(view.shown.count(WinStar4p::LayerOf(4, WinStar4p::kBoostBase)), 0u) << "past the positions";
}

// The scene counts wins for the versus, swap, skill-battle and mixed kinds it draws with two
// players; with three or four, for every kind but big bang and party. A won game lights the
// stars of the winner's side (its display position).
TEST(WinStarSceneTest, TheSceneKeepsStarsOnlyForDrawnSetKinds) {
    enum Stars { kNone, kTwo, kFour };
    struct Case {
        int32_t kind;
        uint8_t players;
        bool displays;
        Stars stars;
    };
    const Case cases[] = {{kKindGumoVersusKlotan, 2, true, kTwo},  {kKindNormal, 2, true, kNone},
                          {kKindGumoVersusKlotan, 2, false, kNone}, {kKindGumoVersusKlotan, 4, true, kFour},
                          {kKindGumoVersusKlotan, 3, false, kNone}, {kKindBigBang, 4, true, kNone},
                          {kKindParty, 4, true, kNone},             {kKindMixed7, 4, true, kFour}};
    for (const Case& c : cases) {
        GameState::Reset();
        HeadlessMatch::Setup setup;
        setup.gameKind = c.kind;
        setup.playerCount = c.players;
        setup.displays = c.displays;
        HeadlessMatch match(setup);
        cGumo2P* scene = match.GetScene();
        for (int i = 0; i < 400 && scene->GetState() != Main::kStatePlay; ++i) match.Step();
        const std::string name = std::to_string(c.kind) + " " + std::to_string(c.players) + " " + std::to_string(c.displays);
        ASSERT_EQ(scene->GetWinStars() != nullptr, c.stars == kTwo) << name;
        ASSERT_EQ(scene->GetWinStars4p() != nullptr, c.stars == kFour) << name;
        scene->AddWinStar(1);
        if (c.stars == kTwo) {
            EXPECT_EQ(scene->GetWinStars()->GetGamesWon(1), 1u) << name;
        }
        if (c.stars == kFour) {
            EXPECT_EQ(scene->GetWinStars4p()->GetGamesWon(1), 1u) << name;
            EXPECT_EQ(scene->GetWinStars4p()->GetGamesWon(0), 0u) << name;
        }
    }
}

}  // namespace
}  // namespace Gumo::P2P
