#include "src/overlay/internet_menu/obj_internet_puzzle_league.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/league_registration.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/rich_presence.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using League = ObjInternetPuzzleLeague;
using LeagueState = League::State;
constexpr uint32_t LeagueSlot(uint32_t slot) { return 1u << slot; }

// A data store whose league upload the test finishes by hand.
class LeagueFakeStore final : public app::net::BaseDataStore {
public:
    bool IsBusy() const override { return busy; }
    uint8_t GetStatusFlag() const override { return succeeded; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
    bool CheckRegistration() override { return true; }
    bool UploadAllLeagueScores() override { return true; }
    bool UploadCurrentLeagueScore() override {
        ++uploads;
        uploadedRating = app::net::ReadSavedLeagueBlock().records[app::net::GetMatchLeagueRuleIndex()].Rating();
        busy = true;
        return true;
    }
    uint32_t UploadLeagueScores(uint32_t mask) override { return mask; }
    bool UploadReplay(const uint8_t*, uint32_t, const app::net::ReplayItem&) override { return false; }
    bool DownloadOwnRanks() override { return false; }
    bool DownloadBestReplays(app::net::ReplayList*) override { return false; }
    bool DownloadNewReplays(app::net::ReplayList*) override { return false; }
    bool IsRegistered() const override { return true; }
    bool GetSecondFlag() const override { return false; }
    bool DownloadReplay(uint8_t*, const app::net::ReplayListEntry&) override { return false; }
    bool DownloadFriendReplays(app::net::ReplayList*) override { return false; }
    int32_t GetOwnRank(uint32_t) const override { return -1; }

    bool busy = false;
    uint8_t succeeded = 0;
    int uploads = 0;
    uint16_t uploadedRating = 0;
};

// The data store, and with `withRanking` the ranking object that holds the signed-in name.
class LeagueFakeStoreFactory final : public app::net::INetworkObjectFactory {
public:
    std::unique_ptr<app::net::NetworkObject> Create(app::net::NetworkRole role) override {
        if (role == app::net::NetworkRole::kRanking && withRanking) {
            auto ranking = std::make_unique<app::net::Ranking_Win>(nullptr);
            ranking->SetLocalName(u"Signed In");
            return ranking;
        }
        if (role != app::net::NetworkRole::kDataStore) return nullptr;
        auto store = std::make_unique<LeagueFakeStore>();
        made = store.get();
        return store;
    }
    LeagueFakeStore* made = nullptr;
    bool withRanking = false;
};

class PuzzleLeagueTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        // The save outlives a state reset: the league records and the options start clear.
        app::net::StoreLeagueBlock(app::net::LeagueBlock{});
        std::memset(GetSaveOptionsBlock(), 0, 16);
        RegisterLeagueScreens();
        app::net::RegisterNetworkSaveWriter(&writer_);
    }
    void TearDown() override {
        app::net::RegisterNetworkSaveWriter(nullptr);
        for (uint32_t id : {League::kMenuId, 24u, League::kMatchingMenuId, League::kRankingMenuId}) {
            (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        }
        // The screens go before the connection they may still ask.
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (network_) network_->StopAndWait();
        network_.reset();
        MenuSequenceWorld::TearDown();
    }
    static bool CountNetworkWrite(void* context) {
        ++static_cast<PuzzleLeagueTest*>(context)->networkWrites_;
        return true;
    }
    // Starts a connection whose only object is the fake data store.
    LeagueFakeStore* StartStore() {
        network_ = std::make_unique<app::net::NetworkManager>(&factory_, nullptr);
        network_->Start(app::net::NetworkManager::kModeInternet);
        for (int i = 0; i < 10 && network_->IsBusy(); ++i) network_->Update();
        return factory_.made;
    }
    static void MarkRated(uint32_t league, bool rated) {
        app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
        block.records[league].bytes[app::net::league::kValid] = rated ? 1 : 0;
        app::net::StoreLeagueBlock(block);
    }
    League* Open(int32_t league) {
        OnlineMenuState::SetRatingMode(league);
        GetGameState()->leagueKind = league;
        auto* screen = static_cast<League*>(League::Create(&heap_));
        game_->AddGameObject(screen);
        screen->Step(0);
        return screen;
    }
    // Runs frames until the screen reaches `state` (no layout: every animation ends at once).
    static void RunTo(League* screen, LeagueState state) {
        for (int frame = 0; frame < 8 && screen->GetState() != state; ++frame) screen->Step(0);
    }

    LeagueFakeStoreFactory factory_;
    std::unique_ptr<app::net::NetworkManager> network_;
    int networkWrites_ = 0;
    const app::net::NetworkSaveWriter writer_{&CountNetworkWrite, nullptr, this};
};

TEST(PuzzleLeagueRulesTest, EachLeagueSearchesWithItsOwnRoomFlags) {
    struct Case {
        uint32_t league;
        uint32_t toggles;
        std::initializer_list<uint32_t> set;
    };
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 13}},
        {0, 0b10110, {0, 3, 13}},  // rules 1, 2 and 4 switched off
        {1, 0b11111, {0, 14}},     // the toggles belong to the puzzle league only
        {2, 0, {0, 15}},
        {3, 0, {5, 16}},
        {4, {}, {}},
        {UINT32_MAX, 0, {}},
    };
    for (const Case& c : cases) {
        League::RoomFlags expected{};
        for (uint32_t flag : c.set) expected[flag] = 1;
        EXPECT_EQ(League::BuildRoomFlags(c.league, c.toggles), expected) << "league " << c.league;
    }
}

TEST(PuzzleLeagueRulesTest, AnUnknownLeagueShowsThePuzzleLeague) {
    const uint32_t leagues[] = {0, 1, 2, 3, 4, UINT32_MAX};
    const uint32_t headers[] = {27, 28, 29, 30, 27, 27};
    const char* messages[] = {"league_note04", "league_note05", "league_note06", "league_note07", "league_note04",
                              "league_note04"};
    for (size_t i = 0; i < std::size(leagues); ++i) {
        EXPECT_EQ(League::HeaderIndex(leagues[i]), headers[i]);
        EXPECT_EQ(League::PresenceActivity(leagues[i]), headers[i]) << "the activities follow the headers";
        EXPECT_STREQ(League::MessageKey(leagues[i]), messages[i]);
    }
    EXPECT_EQ(League::InitialRating(0), 1000);
    EXPECT_EQ(League::InitialRating(1), 1500);
    EXPECT_EQ(League::InitialRating(2), 2000);
}

TEST_F(PuzzleLeagueTest, SettingUpStoresTheRoomFlagsFromTheSavedRuleToggles) {
    uint8_t* options = GetSaveOptionsBlock();
    const uint32_t word = 0b00011u << League::kRuleToggleShift;  // rules 0 and 1 off
    std::memcpy(options + 4 * League::kRuleToggleWord, &word, sizeof(word));
    League* screen = Open(0);
    EXPECT_EQ(screen->GetLeagueKind(), 0u);
    const uint8_t expected[OnlineMenuRecord::kRoomFlagCount] = {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (uint32_t i = 0; i < OnlineMenuRecord::kRoomFlagCount; ++i) {
        EXPECT_EQ(OnlineMenuState::GetRoomFlag(i), expected[i]) << "flag " << i;
    }
    EXPECT_EQ(RichPresence::GetInstance().GetActivity(), 27u);
}

TEST_F(PuzzleLeagueTest, SettingUpPutsTheSavedDistanceFilterIntoTheMenuState) {
    const uint32_t word = 3u << 21;  // the close filter's stored value
    std::memcpy(GetSaveOptionsBlock(), &word, sizeof(word));
    OnlineMenuState::SetLeagueLatency(0);
    (void)Open(2);
    EXPECT_EQ(OnlineMenuState::GetLeagueLatency(), 3);
}

TEST_F(PuzzleLeagueTest, TheButtonsFollowTheirNeighboursAndTheSpectateButtonIsNeverReached) {
    struct Case {
        std::initializer_list<uint32_t> path;
        int32_t to;
    };
    const Case cases[] = {
        {{action::kUp}, 3},   {{action::kDown}, 2}, {{action::kLeft}, 0}, {{action::kRight}, 0},
        {{action::kDown, action::kRight}, 3}, {{action::kDown, action::kLeft}, 3},
        {{action::kDown, action::kUp}, 0}, {{action::kUp, action::kRight}, 2},
    };
    for (const Case& c : cases) {
        League* screen = Open(1);
        ASSERT_EQ(screen->GetState(), LeagueState::kSelection) << "a rated league asks nothing";
        for (uint32_t slot : c.path) {
            screen->Step(LeagueSlot(slot));
            screen->Step(0);
        }
        EXPECT_EQ(screen->GetCursor(), c.to);
        EXPECT_FALSE(screen->IsItemVisible(League::kWatchItem));
        EXPECT_STREQ(screen->GetItemAnimation(League::kWatchItem), "");
        screen->Kill();
        game_->RemoveKilledObjects();
    }
}

TEST_F(PuzzleLeagueTest, SearchAndRankingLeaveForTheirScreensAndBackGoesBack) {
    struct Case {
        std::initializer_list<uint32_t> moves;
        uint32_t next;
    };
    const Case cases[] = {{{}, League::kMatchingMenuId}, {{action::kDown}, League::kRankingMenuId}};
    auto createNothing = [](TaskBase*, rk::game::GameManager*, uint32_t, const MenuScreenSetup&) -> CommonMenuTask* {
        return nullptr;
    };
    (void)MainMenuSeq::SetScreenCreator(League::kMatchingMenuId, createNothing);
    (void)MainMenuSeq::SetScreenCreator(League::kRankingMenuId, createNothing);
    for (const Case& c : cases) {
        League* screen = Open(2);
        for (uint32_t slot : c.moves) screen->Step(LeagueSlot(slot));
        screen->Step(LeagueSlot(action::kAdvance));
        EXPECT_EQ(screen->GetState(), LeagueState::kPressing);
        EXPECT_STREQ(screen->GetItemAnimation(screen->GetCursor()), "press");
        EXPECT_EQ(screen->GetSounds().decide, 1u);
        RunTo(screen, LeagueState::kIdle);
        EXPECT_EQ(screen->GetNextMenuId(), c.next);
        EXPECT_EQ(RequestedScreen(), c.next);
        screen->Kill();
        game_->RemoveKilledObjects();
        MainMenuSeq::PopHistory();
    }
    League* screen = Open(2);
    screen->Step(LeagueSlot(action::kBack));
    EXPECT_EQ(screen->GetChosenItem(), League::kNoItem);
    EXPECT_EQ(screen->GetSounds().cancel, 1u);
    RunTo(screen, LeagueState::kIdle);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

TEST_F(PuzzleLeagueTest, AButtonWhoseScreenIsNotBuiltShowsTheNoticeAndComesBack) {
    League* screen = Open(0);
    screen->Step(LeagueSlot(action::kDown));
    screen->Step(LeagueSlot(action::kAdvance));
    RunTo(screen, LeagueState::kNotice);
    ASSERT_NE(screen->GetNotice(), nullptr) << "no rate ranking in this fixture";
    screen->GetNotice()->Kill();
    game_->RemoveKilledObjects();
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
    EXPECT_EQ(screen->GetCursor(), League::kRankingItem);
}

TEST_F(PuzzleLeagueTest, TheSettingsStoreTheRulesAndTheFilterOnOkOnly) {
    League* screen = Open(0);
    screen->Step(LeagueSlot(action::kUp));
    screen->Step(LeagueSlot(action::kAdvance));
    RunTo(screen, LeagueState::kSettings);
    ASSERT_EQ(screen->GetState(), LeagueState::kSettings);
    EXPECT_EQ(screen->GetSettingsRow(), 0);
    screen->Step(LeagueSlot(action::kLeft));  // versus off
    screen->Step(LeagueSlot(action::kUp));    // round to OK
    EXPECT_EQ(screen->GetSettingsRow(), LeagueRuleSelection::kOkRow);
    screen->Step(LeagueSlot(action::kUp));    // the filter
    screen->Step(LeagueSlot(action::kRight));
    EXPECT_EQ(screen->GetSettings().GetSelector(), 1);
    screen->Step(LeagueSlot(action::kBack));
    EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(0), 1) << "back stores nothing";
    EXPECT_EQ(OnlineMenuState::GetLeagueLatency(), 0);

    screen->Step(LeagueSlot(action::kAdvance));
    RunTo(screen, LeagueState::kSettings);
    EXPECT_TRUE(screen->GetSettings().IsRuleOn(0)) << "each opening starts from the saved values";
    screen->Step(LeagueSlot(action::kLeft));
    screen->Step(LeagueSlot(action::kUp));
    screen->Step(LeagueSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(0), 0) << "OK stores the rules";
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(13), 1);
}

TEST_F(PuzzleLeagueTest, WithEveryRuleOffTheSettingsCannotBeTaken) {
    League* screen = Open(0);
    screen->Step(LeagueSlot(action::kUp));
    screen->Step(LeagueSlot(action::kAdvance));
    RunTo(screen, LeagueState::kSettings);
    for (int32_t rule = 0; rule < LeagueRuleSelection::kRuleCount; ++rule) {
        screen->Step(LeagueSlot(action::kLeft));
        screen->Step(LeagueSlot(action::kDown));
    }
    EXPECT_EQ(screen->GetSettingsRow(), LeagueRuleSelection::kFilterRow);
    screen->Step(LeagueSlot(action::kDown));
    EXPECT_EQ(screen->GetSettingsRow(), 0) << "OK is passed over";
    screen->Step(LeagueSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), LeagueState::kSettings);
}

TEST_F(PuzzleLeagueTest, OtherLeaguesSetOnlyTheFilter) {
    League* screen = Open(2);
    screen->Step(LeagueSlot(action::kUp));
    screen->Step(LeagueSlot(action::kAdvance));
    RunTo(screen, LeagueState::kSettings);
    EXPECT_EQ(screen->GetSettingsRow(), LeagueRuleSelection::kFilterRow);
    screen->Step(LeagueSlot(action::kLeft));  // round to close by
    screen->Step(LeagueSlot(action::kDown));
    EXPECT_EQ(screen->GetSettingsRow(), LeagueRuleSelection::kOkRow);
    screen->Step(LeagueSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
    EXPECT_EQ(OnlineMenuState::GetLeagueLatency(), 4);
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(15), 1) << "the league's own flags stay";
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(13), 0);
}

TEST_F(PuzzleLeagueTest, ALeagueWithoutARatingAsksTheSkillLevelOnEveryEntryUntilOneIsChosen) {
    ASSERT_NE(StartStore(), nullptr);
    MarkRated(1, true);
    League* rated = Open(1);
    EXPECT_EQ(rated->GetState(), LeagueState::kSelection);
    rated->Kill();
    game_->RemoveKilledObjects();

    for (int visit = 0; visit < 2; ++visit) {
        League* screen = Open(2);
        ASSERT_EQ(screen->GetState(), LeagueState::kSkillLevel) << "visit " << visit;
        RunTo(screen, LeagueState::kSkillLevel);
        screen->Step(0);
        ASSERT_EQ(screen->GetChoiceStep(), League::ChoiceStep::kChoosing);
        screen->Step(LeagueSlot(action::kBack));
        RunTo(screen, LeagueState::kIdle);
        EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack) << "no choice leaves the league";
        EXPECT_EQ(app::net::ReadSavedLeagueBlock().records[2].bytes[app::net::league::kValid], 0);
        screen->Kill();
        game_->RemoveKilledObjects();
    }
}

TEST_F(PuzzleLeagueTest, WithoutADataStoreNoSkillLevelIsAsked) {
    League* screen = Open(3);
    EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
    EXPECT_EQ(screen->GetChoiceStep(), League::ChoiceStep::kClosed);
}

TEST_F(PuzzleLeagueTest, ChoosingALevelSeedsThatLeaguesRatingAndSavesOnlyAfterTheUpload) {
    struct Case {
        uint32_t rightPresses;
        uint16_t rating;
        const char* explanation;
    };
    const Case cases[] = {{0, 1000, "league_popup_begginer_note"},
                          {1, 1500, "league_popup_middle_note"},
                          {5, 2000, "league_popup_advanced_note"}};  // round the ring and on
    for (const Case& c : cases) {
        app::net::StoreLeagueBlock(app::net::LeagueBlock{});
        networkWrites_ = 0;
        LeagueFakeStore* store = StartStore();
        ASSERT_NE(store, nullptr);
        League* screen = Open(1);
        screen->Step(0);
        ASSERT_EQ(screen->GetChoiceStep(), League::ChoiceStep::kChoosing);
        for (uint32_t i = 0; i < c.rightPresses; ++i) screen->Step(LeagueSlot(action::kRight));
        EXPECT_EQ(screen->GetShownExplanation(), c.explanation);
        screen->Step(LeagueSlot(action::kAdvance));
        RunTo(screen, LeagueState::kSeeding);
        ASSERT_EQ(screen->GetState(), LeagueState::kSeeding);
        const app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
        EXPECT_EQ(block.records[1].Rating(), c.rating);
        EXPECT_EQ(block.records[1].bytes[app::net::league::kValid], 1);
        for (uint32_t other : {0u, 2u, 3u}) EXPECT_EQ(block.records[other].Rating(), 0) << "league " << other;
        EXPECT_EQ(store->uploads, 1);
        EXPECT_EQ(store->uploadedRating, c.rating) << "the upload sends the seeded rating";
        EXPECT_EQ(screen->GetShownRate(), std::to_string(c.rating));

        screen->Step(0);
        EXPECT_EQ(screen->GetState(), LeagueState::kSeeding) << "waits while the store is busy";
        EXPECT_EQ(networkWrites_, 0);
        store->busy = false;
        store->succeeded = 1;
        screen->Step(0);
        EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
        EXPECT_EQ(networkWrites_, 1) << "the league records are written once the upload succeeded";
        screen->Kill();
        game_->RemoveKilledObjects();
        network_->StopAndWait();
        network_.reset();
    }
}

TEST_F(PuzzleLeagueTest, ThePlayerWindowNamesThePlayerAsSignedInAndBySavedNameWithoutASession) {
    factory_.withRanking = true;
    ASSERT_NE(StartStore(), nullptr);
    MarkRated(0, true);
    League* signedIn = Open(0);
    EXPECT_EQ(signedIn->GetShownName(), "Signed In");
    signedIn->Kill();
    game_->RemoveKilledObjects();
    network_->StopAndWait();
    network_.reset();

    League* offline = Open(0);
    EXPECT_EQ(offline->GetShownName(), "1P") << "the save's own name";
}

TEST_F(PuzzleLeagueTest, AFailedUploadWritesNothingAndGivesTheButtonsBack) {
    LeagueFakeStore* store = StartStore();
    ASSERT_NE(store, nullptr);
    League* screen = Open(0);
    screen->Step(0);
    screen->Step(LeagueSlot(action::kAdvance));
    RunTo(screen, LeagueState::kSeeding);
    store->busy = false;
    store->succeeded = 0;
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), LeagueState::kSelection);
    EXPECT_EQ(networkWrites_, 0);
}

}  // namespace
}  // namespace app::ui
