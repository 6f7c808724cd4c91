#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/mode/endless_records.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/network_manager.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/overlay/internet_menu/obj_internet_rate_ranking.h"
#include "src/overlay/internet_menu/obj_internet_score_ranking.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/rich_presence.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/internet_menu/offline_user.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using Load = RankingScreen::Load;
using Popup = RankingScreen::Popup;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
constexpr uint64_t kOwnUser = 7;

// The ranking screens over a loopback hub with the game's boards, the player signed in as
// user 7; the test runs the board reader and the lists as the connection would.
class RankingScreensTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        // The endless bests and the league records live in the save, which a state reset keeps.
        *Gumo::GameMode::GetEndlessRecordBlock() = {};
        app::net::StoreLeagueBlock(app::net::LeagueBlock{});
        std::string error;
        ASSERT_TRUE(boards_.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                 "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40", "TokotonUltra",
                                 "Replay", "NewReplay"}) {
            ASSERT_TRUE(boards_.DefineBoard(name));
        }
        hub_.AttachBoards(&boards_);
        ASSERT_TRUE(hub_.SignIn(kOwnUser, "seven"));
        ownBoards_.FindAll();
        ownBoards_.Update();
    }
    void TearDown() override {
        MenuSequenceWorld::TearDown();
        *Gumo::GameMode::GetEndlessRecordBlock() = {};
        GameState::Reset();
    }

    // Another player's entry on a board, with a profile whose league records carry `rating`.
    void AddPlayer(const char* board, uint64_t user, int32_t score, char16_t initial) {
        uint8_t profile[app::net::kProfileRecordSize] = {};
        app::net::LeagueBlock block{};
        app::net::InitLeagueBlock(block);
        for (auto& record : block.records) record.SetRating(1700);
        std::memcpy(profile, &block, sizeof block);
        profile[74] = static_cast<uint8_t>(initial);
        profile[110] = 4;
        int32_t words[app::net::kProfileRecordSize / 4];
        std::memcpy(words, profile, sizeof words);
        ASSERT_TRUE(boards_.UploadScore(boards_.FindBoard(board), user, score, words));
    }
    // The own entry, as an earlier visit would have left it.
    void AddOwnEntry(uint32_t mode, int32_t score) {
        ranking_.SetLocalName(u"Me");
        ASSERT_TRUE(ranking_.UploadScore(static_cast<uint32_t>(score), mode));
        Pump(3);
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            ownBoards_.Update();
            ranking_.Update();
            lists_.Update();
        }
    }
    template <typename Screen>
    Screen* Open(bool withServices = true) {
        auto* screen = static_cast<Screen*>(Screen::Create(&heap_));
        if (withServices) screen->SetServices({&lists_, &ranking_, nullptr});
        game_->AddGameObject(screen);
        return screen;
    }
    // Frames until the screen is idle with its rows in, at most `limit`; the frames taken.
    int Settle(RankingScreen* screen, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            Pump(1);
            screen->Step(0);
            if (screen->GetLoad() == Load::kIdle && screen->AreRowsShown()) return i + 1;
        }
        return limit;
    }
    void Press(RankingScreen* screen, uint32_t slot) {
        screen->Step(Slot(slot));
        for (int i = 0; i < 3; ++i) screen->Step(0);
    }
    // The screen asked the sequence to go back: its only screen goes, and the session leaves.
    bool WentBack() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryCount() == 0;
    }
    [[nodiscard]] int32_t OwnScore(const char* board) {
        for (const platform::online::BoardEntry& entry : boards_.DownloadRange(boards_.FindBoard(board), 1, 50)) {
            if (entry.user == kOwnUser) return entry.score;
        }
        return 0;
    }

    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    platform::online::OnlineClient ownClient_{&hub_, kOwnUser};
    Platform::PlatformBoards ownBoards_{&ownClient_, ""};
    app::net::Ranking_Win ranking_{&ownBoards_};
    app::net::NetworkRankingManager lists_{&ranking_};
};

TEST_F(RankingScreensTest, TheScoreRankingUploadsTheSavedBestThenShowsBothBoards) {
    OnlineMenuState::SetScoreRankingWord(5);
    for (uint64_t user = 20; user < 30; ++user) {
        AddPlayer("TokotonNormal", user, static_cast<int32_t>(10000 - 100 * (user - 20)), static_cast<char16_t>(u'A' + user - 20));
    }
    Gumo::GameMode::GetEndlessRecordBlock()->normal[0].a = 9150;  // between the 9th and the 10th
    ranking_.SetLocalName(u"Me");
    lists_.SetLocalName(u"Me");

    auto* screen = Open<ObjInternetScoreRanking>();
    EXPECT_EQ(screen->GetPopup(), Popup::kWaiting);
    EXPECT_EQ(RichPresence::GetInstance().GetActivity(), ObjInternetScoreRanking::kPresenceRanking);
    EXPECT_STREQ(RichPresence::KeyOf(ObjInternetScoreRanking::kPresenceRanking), "PRESENCE_ranking");
    const int frames = Settle(screen);
    EXPECT_GT(frames, RankingScreen::kLeastLogoFrames) << "the waiting logo stays at least 60 frames";
    ASSERT_EQ(screen->GetLoad(), Load::kIdle);
    EXPECT_EQ(screen->GetPopup(), Popup::kNone);
    EXPECT_EQ(OwnScore("TokotonNormal"), 9150) << "the saved best went up first";

    const RateListData& data = screen->GetListData();
    EXPECT_EQ(screen->GetList().GetCount(0), 11);
    EXPECT_EQ(screen->GetShownRegisteredCount(), 11u);
    EXPECT_EQ(data.IsHighlighted(0, 9), 1) << "the own entry ranks tenth";
    EXPECT_EQ(data.GetUser(0, 9)->GetRate(), 9150u);
    // The list around the player (two either side) is shown from three above the own entry,
    // clipped to what came down.
    EXPECT_EQ(screen->GetPageOrigin(1), 0);
    EXPECT_EQ(screen->GetList().GetCount(1), 4) << "ranks 8 to 11";
    EXPECT_EQ(data.IsHighlighted(1, 2), 1);
    EXPECT_TRUE(screen->GetList().HasBoardFocus());

    // The medals of the first three ranks, the plain pose after.
    EXPECT_EQ(screen->GetMedalLook(0), "PRM_1st");
    EXPECT_EQ(screen->GetMedalLook(2), "PRM_3rd");
    EXPECT_EQ(screen->GetMedalLook(3), "PRM_4th");
    EXPECT_EQ(screen->GetWindow().name, "-") << "no entry highlighted yet";

    // Down focuses the list and the window shows the highlighted entry.
    Press(screen, action::kDown);
    EXPECT_FALSE(screen->GetList().HasBoardFocus());
    EXPECT_EQ(screen->GetWindow().name, "A");
    EXPECT_EQ(screen->GetRowLook(0), "PRM_loop_act");
    Press(screen, action::kDown);
    EXPECT_EQ(screen->GetWindow().name, "B");

    // Back twice: the selector, then the score ranking menu.
    Press(screen, action::kBack);
    EXPECT_TRUE(screen->GetList().HasBoardFocus());
    EXPECT_FALSE(screen->IsLeaving());
    screen->Step(Slot(action::kBack));
    EXPECT_TRUE(screen->IsLeaving());
    screen->Step(0);
    EXPECT_TRUE(WentBack());
}

TEST_F(RankingScreensTest, ANeverPlayedModeUploadsNothingAndItsAroundBoardIsEmpty) {
    OnlineMenuState::SetScoreRankingWord(8);
    AddPlayer("TokotonLine40", 20, static_cast<int32_t>(~uint32_t{3000}), u'Q');
    auto* screen = Open<ObjInternetScoreRanking>();
    Settle(screen);
    ASSERT_EQ(screen->GetLoad(), Load::kIdle);
    EXPECT_EQ(OwnScore("TokotonLine40"), 0) << "nothing uploaded";
    EXPECT_EQ(screen->GetList().GetCount(0), 1);
    EXPECT_EQ(screen->GetList().GetCount(1), 0);
    // The board switch works on an empty board; decide keeps the selector.
    Press(screen, action::kLeft);
    EXPECT_EQ(screen->GetList().GetBoard(), 1);
    Press(screen, action::kAdvance);
    Press(screen, action::kDown);
    EXPECT_TRUE(screen->GetList().HasBoardFocus());
}

TEST_F(RankingScreensTest, TheLineRaceUploadsItsTimeComplementedAndShowsItAsATime) {
    OnlineMenuState::SetScoreRankingWord(8);
    Gumo::GameMode::GetEndlessRecordBlock()->lineRace = {0, 3630, 40, 0, 0, 0, {}};
    auto* screen = Open<ObjInternetScoreRanking>();
    Settle(screen);
    ASSERT_EQ(screen->GetLoad(), Load::kIdle);
    EXPECT_EQ(static_cast<uint32_t>(OwnScore("TokotonLine40")), ~uint32_t{3630});
    EXPECT_EQ(ObjInternetScoreRanking::ValueText(8, ~uint32_t{3630}), "01:00.50");
    EXPECT_EQ(ObjInternetScoreRanking::ValueText(8, ~uint32_t{360000}), "99:59.99");
    EXPECT_EQ(ObjInternetScoreRanking::ValueText(5, 12345678), "12345678") << "a score is not clamped";
}

TEST_F(RankingScreensTest, WithoutARankingServiceTheErrorWindowLeavesTheScreen) {
    auto* screen = Open<ObjInternetScoreRanking>(false);
    for (int i = 0; i < 5; ++i) screen->Step(0);
    EXPECT_EQ(screen->GetPopup(), Popup::kLeaveError);
    screen->Step(Slot(action::kAdvance));
    EXPECT_EQ(screen->GetPopup(), Popup::kNone);
    EXPECT_TRUE(WentBack()) << "closing the error window leaves";
}

// Offline, both ranking screens report the lost connection each frame and do nothing else: not
// even the window that says their service is missing opens until the platform is online.
TEST_F(RankingScreensTest, AnOfflineUserReportsTheLostConnectionEachFrameAndOpensNothing) {
    struct Case {
        const char* screen;
        std::function<RankingScreen*()> open;
    };
    const Case cases[] = {{"rate", [this] { return Open<ObjInternetRateRanking>(false); }},
                          {"score", [this] { return Open<ObjInternetScoreRanking>(false); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        test::OfflineUser user;
        RankingScreen* screen = c.open();
        const Popup opened = screen->GetPopup();
        for (int frame = 0; frame < 5; ++frame) {
            screen->Step(0);
            EXPECT_TRUE(user.TakeReport()) << "frame " << frame;
        }
        EXPECT_EQ(screen->GetPopup(), opened);
        user.ComeOnline();
        for (int frame = 0; frame < 5; ++frame) screen->Step(0);
        EXPECT_FALSE(user.TakeReport());
        EXPECT_NE(screen->GetPopup(), opened) << "an error window says the service is missing";
        screen->Kill();
        game_->RemoveKilledObjects();
    }
}

TEST_F(RankingScreensTest, ABoardThatNeverAnswersTimesOut) {
    auto* screen = Open<ObjInternetRateRanking>();
    EXPECT_EQ(screen->GetWindow().name, "No Name") << "a player the platform gives no name";
    // The lists are never run: the first download stays busy.
    for (int i = 0; i <= RankingScreen::kTimeOutFrames + 2; ++i) screen->Step(0);
    EXPECT_EQ(screen->GetPopup(), Popup::kLeaveError);
}

TEST_F(RankingScreensTest, TheRateRankingShowsTheLocalPlayerFirstAndAnUnrankedPlayerGetsAnEmptyBoard) {
    OnlineMenuState::SetRatingMode(1);
    for (uint64_t user = 20; user < 27; ++user) {
        AddPlayer("LeagueGumo", user, static_cast<int32_t>(2000 - 10 * (user - 20)), static_cast<char16_t>(u'K' + user - 20));
    }
    ranking_.SetLocalName(u"Myself");
    auto* screen = Open<ObjInternetRateRanking>();
    EXPECT_TRUE(screen->GetWindow().hasSource) << "the window starts on the local player";
    EXPECT_EQ(screen->GetWindow().name, "Myself") << "the name the player's own entries carry";
    EXPECT_EQ(screen->GetWindow().worldRank, "-");
    Settle(screen);
    ASSERT_EQ(screen->GetLoad(), Load::kIdle);
    EXPECT_EQ(screen->GetList().GetCount(0), 7);
    EXPECT_EQ(screen->GetList().GetCount(1), 0);

    Press(screen, action::kLeft);
    ASSERT_EQ(screen->GetList().GetBoard(), 1);
    Press(screen, action::kAdvance);
    Press(screen, action::kDown);
    EXPECT_TRUE(screen->GetList().HasBoardFocus());
    for (int32_t row = 0; row < ObjInternetRateRanking::kRows; ++row) EXPECT_EQ(screen->GetRowLook(row), "loop_no_data") << row;

    // Board 0: down, the highlight lands on the first entry, the window follows it.
    Press(screen, action::kRight);
    Press(screen, action::kAdvance);
    EXPECT_FALSE(screen->GetList().HasBoardFocus());
    EXPECT_EQ(screen->GetWindow().name, "K");
    EXPECT_TRUE(screen->IsRowHighlighted(0));
    Press(screen, action::kDown);
    EXPECT_EQ(screen->GetWindow().name, "L");
    EXPECT_EQ(screen->GetRowLook(1), "on");
    EXPECT_EQ(screen->GetRowLook(0), "off") << "the highlight left it";
    // The profile button only counts here: there is no overlay to open.
    Press(screen, action::kHint);
    EXPECT_EQ(screen->GetProfileRequests(), 1);
    Press(screen, action::kBack);
    EXPECT_FALSE(screen->IsRowHighlighted(1)) << "the selector took the highlight away";
}

// The window's degree and popularity lines come from the player's spectators and the matches
// they played without any.
TEST_F(RankingScreensTest, TheRateRankingsWindowGivesThePlayerTheDegreeOfTheirSpectators) {
    const struct {
        uint32_t spectators;
        uint32_t quietMatches;
        const char* degreeKey;
        const char* popularity;
        uint8_t pattern;
    } cases[] = {
        {500, 0, "degree_29", "500", 3},
        {0, 10, "degree_00", "0", 0},          // the quiet degree
        {150, 3, "degree_12", "150", 1},
        {12345678, 0, "degree_29", "9999999", 3},
    };
    for (const auto& c : cases) {
        SetSpectatorCount(c.spectators);
        SetZeroSpectatorMatches(c.quietMatches);
        auto* screen = Open<ObjInternetRateRanking>();
        EXPECT_EQ(screen->GetWindow().degreeKey, c.degreeKey) << c.spectators << "/" << c.quietMatches;
        EXPECT_EQ(screen->GetWindow().popularity, c.popularity) << c.spectators;
        EXPECT_EQ(screen->GetWindow().popularityPattern, c.pattern) << c.spectators;
        screen->Kill();
        game_->RemoveKilledObjects();
    }
    SetSpectatorCount(0);
    SetZeroSpectatorMatches(0);
}

TEST_F(RankingScreensTest, TheRateRankingsAroundBoardHoldsAtMostFiveFromTwoAbove) {
    OnlineMenuState::SetRatingMode(0);
    for (uint64_t user = 20; user < 26; ++user) AddPlayer("LeaguePuzzle", user, static_cast<int32_t>(3000 - user), u'P');
    AddOwnEntry(0, 1000);
    lists_.SetLocalName(u"Me");
    auto* screen = Open<ObjInternetRateRanking>();
    Settle(screen);
    ASSERT_EQ(screen->GetLoad(), Load::kIdle);
    EXPECT_EQ(screen->GetList().GetCount(0), 7);
    EXPECT_EQ(screen->GetListData().IsHighlighted(0, 6), 1);
    EXPECT_LE(screen->GetList().GetCount(1), 5);
    EXPECT_EQ(screen->GetWindow().worldRank, "7") << "the own entry's rank reaches the window";
}

TEST(RateRankingCountTest, TheRegisteredCountHidesLeadingZerosButNeverTheUnits) {
    struct Case {
        uint32_t count;
        const char* shown;  // the digits shown, hundred-thousands first; '-' for a hidden cast
    };
    const Case cases[] = {{0, "-----0"}, {7, "-----7"}, {4020, "--4020"}, {100000, "100000"}, {1234567, "999999"}};
    for (const Case& c : cases) {
        std::string shown;
        for (const ObjInternetRateRanking::CountDigit& digit : ObjInternetRateRanking::CountDigits(c.count)) {
            shown += digit.shown ? static_cast<char>('0' + digit.digit) : '-';
        }
        EXPECT_EQ(shown, c.shown) << c.count;
    }
}

// The program's way: the screen reads the internet session's lists; a session that stops
// while the screen is open takes them with it, and the screen neither uses nor clears them
// afterwards.
TEST_F(RankingScreensTest, TheScreenReadsTheSessionsListsAndOutlivesTheSession) {
    AddPlayer("TokotonNormal", 20, 5000, u'S');
    app::net::InternetSessionFactory factory(&ownClient_, &ownBoards_);
    app::net::NetworkManager connection(&factory, nullptr);
    connection.Start(app::net::NetworkManager::kModeInternet);
    for (int i = 0; i < 10 && connection.IsBusy(); ++i) connection.Update();
    ASSERT_NE(connection.GetRankingManager(), nullptr);

    auto* screen = Open<ObjInternetScoreRanking>(false);
    for (int i = 0; i < 400 && !(screen->GetLoad() == Load::kIdle && screen->AreRowsShown()); ++i) {
        ownClient_.RunCallbacks();
        ownBoards_.Update();
        connection.Update();
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetLoad(), Load::kIdle);
    EXPECT_EQ(screen->GetPopup(), Popup::kNone);
    EXPECT_EQ(screen->GetList().GetCount(0), 1);

    connection.Stop();
    ASSERT_EQ(connection.GetRankingManager(), nullptr);
    for (int i = 0; i < 3; ++i) screen->Step(0);
    screen->Kill();
    game_->RemoveKilledObjects();
    connection.StopAndWait();
}

}  // namespace
}  // namespace app::ui
