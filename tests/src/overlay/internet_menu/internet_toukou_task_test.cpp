#include "src/overlay/internet_menu/internet_toukou_task.h"
#include "src/overlay/internet_menu/gumogumo_bs_task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/network_radio_manager.h"
#include "src/network/league/ranking_win.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/network/wire.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/task_manager.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/overlay/internet_menu/offline_user.h"
#include "tests/src/overlay/gumo2p/support/recorded_match.h"

namespace app::ui {
namespace {

namespace action = menu_action;
namespace wire = app::net::wire;
using ToukouTask = InternetToukouTask;
using ToukouState = ToukouTask::State;
using app::net::NetworkRadioManager;
constexpr uint32_t ToukouSlot(uint32_t slot) { return 1u << slot; }

// A replay recorded at the minute given; byte 8 files it under the four-block league.
std::vector<uint8_t> ToukouReplay(uint8_t seed, uint8_t day, uint8_t hour) {
    std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
    std::memcpy(replay.data(), "QREP", 4);
    replay[4] = 12;
    replay[8] = 2;
    replay[24] = seed;
    wire::PutU16(replay.data() + 32, 26);
    replay[34] = 3;
    replay[35] = day;
    replay[36] = hour;
    for (size_t i = ExtSaveDataUtility::kHeaderSize; i < replay.size(); i += 97) replay[i] = seed;
    return replay;
}

// The posting screen over a save image's replay store, with a loopback hub whose replay
// boards a post reaches, and the main-menu sequence the screen leaves through.
class ToukouTaskTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
        image_.assign(ExtSaveDataUtility::kImageSize, 0);
        ExtSaveDataUtility::InitImage(image_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::SetSaveBuffer(image_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::Create();
        std::string error;
        ASSERT_TRUE(boards_.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall", "TokotonNormal",
                                 "TokotonFever", "TokotonMarathon", "TokotonLine40", "TokotonUltra", "Replay", "NewReplay"}) {
            ASSERT_TRUE(boards_.DefineBoard(name));
        }
        hub_.AttachBoards(&boards_);
        ASSERT_TRUE(hub_.SignIn(7, "seven"));
        ASSERT_TRUE(hub_.SignIn(8, "eight"));
        ownBoards_.FindAll();
        otherBoards_.FindAll();
        ownBoards_.Update();
        otherBoards_.Update();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        ExtSaveDataUtility::Destroy();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    void Save(const std::vector<uint8_t>& replay) {
        ASSERT_TRUE(Store()->RequestSaveReplay(replay.data()));
        for (int i = 0; i < 100 && Store()->IsBusy(); ++i) Store()->Update();
    }
    static ExtSaveDataUtility* Store() { return ExtSaveDataUtility::GetInstance(); }
    ToukouTask* Open(NetworkRadioManager* channel) {
        auto* task = static_cast<ToukouTask*>(ToukouTask::Create(&heap_));
        task->SetChannel(channel);
        game_->AddGameObject(task);
        return task;
    }
    // One frame: the hub, the boards and the store run, then the screen.
    void Frame(ToukouTask* task, uint32_t slots = 0) {
        ownClient_.RunCallbacks();
        ownBoards_.Update();
        ownStore_.Update();
        if (Store() != nullptr) Store()->Update();
        task->Step(slots);
    }
    void SettleInto(ToukouTask* task, ToukouState state, int frames = 200) {
        for (int i = 0; i < frames && task->GetState() != state; ++i) Frame(task);
        ASSERT_EQ(task->GetState(), state);
    }
    uint32_t RequestedScreen() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryCount() == 0 ? MainMenuSeq::kScreenBack
                                                 : sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }

    MainMenuSeq* sequence_ = nullptr;
    std::vector<uint8_t> image_;
    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    platform::online::OnlineClient ownClient_{&hub_, 7};
    platform::online::OnlineClient otherClient_{&hub_, 8};
    Platform::PlatformBoards ownBoards_{&ownClient_, ""};
    Platform::PlatformBoards otherBoards_{&otherClient_, ""};
    app::net::Ranking_Win ownRanking_{&ownBoards_};
    app::net::DataStore_Win ownStore_{&ownBoards_};
};

TEST_F(ToukouTaskTest, TheSavedReplaysAreListedNewestFirstAndBackLeavesWithThePlaceForgotten) {
    Save(ToukouReplay(1, 1, 9));
    Save(ToukouReplay(2, 2, 9));
    Save(ToukouReplay(3, 1, 10));
    OnlineMenuState::SetPostingListPosition(0, 0);
    OnlineMenuState::SetPostingListPosition(1, 2);
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    const ToukouList& list = task->GetList();
    ASSERT_EQ(list.GetCount(), 3);
    // Channel order is the slot order: 1, 2, 3; the newest recording is the second.
    EXPECT_EQ(list.At(0)->entryIndex, 1u);
    EXPECT_EQ(list.At(1)->entryIndex, 2u);
    EXPECT_EQ(list.At(2)->entryIndex, 0u);
    EXPECT_EQ(list.GetCursor(), 2) << "the place of the last visit";

    Frame(task, ToukouSlot(action::kDown));
    EXPECT_EQ(list.GetCursor(), 2) << "down at the last entry";
    EXPECT_EQ(task->GetSounds().cursor, 0u);
    Frame(task, ToukouSlot(action::kUp));
    EXPECT_EQ(list.GetCursor(), 1);
    EXPECT_EQ(task->GetSounds().cursor, 1u);

    Frame(task, ToukouSlot(action::kBack));
    EXPECT_EQ(task->GetState(), ToukouState::kLeaving);
    EXPECT_EQ(OnlineMenuState::GetPostingListPosition(0), 0);
    EXPECT_EQ(OnlineMenuState::GetPostingListPosition(1), 0);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

// Offline, each frame reports the lost connection and does nothing else: the cursor stays until
// the platform is online again.
TEST_F(ToukouTaskTest, AnOfflineUserReportsTheLostConnectionEachFrameAndMovesNothing) {
    Save(ToukouReplay(1, 1, 9));
    Save(ToukouReplay(2, 2, 9));
    OnlineMenuState::SetPostingListPosition(1, 1);
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    ASSERT_EQ(task->GetList().GetCursor(), 1);
    test::OfflineUser user;
    for (int frame = 0; frame < 3; ++frame) {
        Frame(task, ToukouSlot(action::kUp));
        EXPECT_TRUE(user.TakeReport()) << "frame " << frame;
    }
    EXPECT_EQ(task->GetList().GetCursor(), 1);
    user.ComeOnline();
    Frame(task, ToukouSlot(action::kUp));
    EXPECT_FALSE(user.TakeReport());
    EXPECT_EQ(task->GetList().GetCursor(), 0);
}

// A move holds its arrow pressed for half a second; a move that does not happen holds none.
TEST_F(ToukouTaskTest, AMovedArrowHoldsItsPressForThirtyFrames) {
    Save(ToukouReplay(1, 1, 9));
    Save(ToukouReplay(2, 2, 9));
    OnlineMenuState::SetPostingListPosition(0, 0);
    OnlineMenuState::SetPostingListPosition(1, 0);
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    Frame(task, ToukouSlot(action::kUp));
    EXPECT_FALSE(task->IsArrowBlinking()) << "up at the first entry";
    Frame(task, ToukouSlot(action::kDown));
    ASSERT_EQ(task->GetList().GetCursor(), 1);
    for (int i = 0; i < 30; ++i) Frame(task);
    EXPECT_TRUE(task->IsArrowBlinking());
    Frame(task);
    EXPECT_FALSE(task->IsArrowBlinking());
}

// A row names its replay's mode by the mode icon and the rule the header gives, as the
// broadcast list does: a tournament is an arcade match of several players.
TEST(ToukouRowModeTest, TheRowsModeComesFromTheReplaysModeIconAndRule) {
    struct Case {
        uint8_t onlineKind;
        uint8_t playContext;
        uint8_t gameKind;
        const char* key;
    };
    const Case cases[] = {
        {0, 4, 1, "BROADCAST_MODE_NAME_DARCADE_MULCH"},  // tournament
        {0, 0, 1, "BROADCAST_MODE_NAME_DARCADE_SOLO"},
        {0, 1, 3, "BROADCAST_MODE_NAME_DARCADE_MULCH"},
        {0, 0, 10, "BROADCAST_MODE_NAME_TOKOTON"},
        {0, 0, 0, "BROADCAST_MODE_NAME_TOKOTON"},     // fever endless
        {1, 1, 1, "BROADCAST_MODE_NAME_WORLD_LEAGUE"},
        {2, 1, 1, "BROADCAST_MODE_NAME_CLUB"},
        {0, 8, 5, "BROADCAST_MODE_NAME_ADV"},
        {0, 2, 1, ""},                                // a streak's mode has no name
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> header(ExtSaveDataUtility::kHeaderSize, 0);
        header[5] = c.playContext;
        header[6] = c.gameKind;
        header[8] = c.onlineKind;
        EXPECT_STREQ(ToukouTask::RowModeKey(header.data()), c.key)
            << int{c.onlineKind} << " " << int{c.playContext} << " " << int{c.gameKind};
    }
}

TEST_F(ToukouTaskTest, WithNoReplaysOrNoStoreDecideDoesNothing) {
    for (const bool withStore : {true, false}) {
        SCOPED_TRACE(withStore);
        if (!withStore) {
            ExtSaveDataUtility::Destroy();
        }
        NetworkRadioManager channel(nullptr, nullptr, nullptr);
        ToukouTask* task = Open(&channel);
        SettleInto(task, ToukouState::kBrowse);
        EXPECT_EQ(task->GetList().GetCount(), 0);
        Frame(task, ToukouSlot(action::kAdvance));
        EXPECT_EQ(task->GetState(), ToukouState::kBrowse);
        EXPECT_EQ(task->GetSounds().decide, 0u);
        task->Kill();
        game_->RemoveKilledObjects();
    }
}

TEST_F(ToukouTaskTest, APostedReplayIsListedOnAnotherPlayersChannelAndViewedThere) {
    Save(ToukouReplay(9, 1, 9));
    const int32_t detail = 0;
    ASSERT_TRUE(boards_.UploadScore(boards_.FindBoard("LeaguePuzzle"), 7, 2000, std::span(&detail, 1)));
    NetworkRadioManager channel(&ownRanking_, &ownStore_, nullptr);
    channel.SetLocalName(u"Me");
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    ASSERT_EQ(task->GetList().GetCount(), 1);

    Frame(task, ToukouSlot(action::kAdvance));
    ASSERT_EQ(task->GetState(), ToukouState::kMenu);
    EXPECT_EQ(task->GetButton(), ToukouTask::Button::kPost);
    Frame(task, ToukouSlot(action::kAdvance));
    ASSERT_EQ(task->GetState(), ToukouState::kPost);
    int frames = 0;
    while (task->GetState() == ToukouState::kPost && frames < ToukouTask::kTimeOutFrames + 10) {
        Frame(task);
        ++frames;
    }
    ASSERT_EQ(task->GetState(), ToukouState::kResult);
    EXPECT_GE(frames, ToukouTask::kLeastWaitFrames) << "the waiting logo stays a while";
    EXPECT_EQ(task->GetResult(), ToukouTask::Result::kPosted);
    Frame(task, ToukouSlot(action::kAdvance));
    EXPECT_EQ(task->GetState(), ToukouState::kBrowse);

    // Another player's channel lists the post and downloads it whole.
    uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    wire::PutU32(save + 248, 7);
    wire::PutU32(save + 252, 0);
    app::net::Ranking_Win ranking(&otherBoards_);
    app::net::DataStore_Win store(&otherBoards_);
    NetworkRadioManager viewer(&ranking, &store, nullptr);
    auto run = [&] {
        for (int i = 0; i < 40 && viewer.IsBusy(); ++i) {
            otherClient_.RunCallbacks();
            otherBoards_.Update();
            ranking.Update();
            store.Update();
            viewer.Update();
        }
    };
    ASSERT_TRUE(viewer.BuildProgram());
    run();
    const auto& merged = viewer.GetListByKind(NetworkRadioManager::kMergedKind);
    ASSERT_FALSE(merged.empty());
    EXPECT_EQ(merged[0].owner, 7u);
    std::vector<uint8_t> destination(ExtSaveDataUtility::kReplaySize);
    ASSERT_TRUE(viewer.ViewReplay(0, NetworkRadioManager::kMergedKind, destination.data()));
    run();
    ASSERT_TRUE(viewer.GetDone());
    EXPECT_EQ(wire::GetU16(destination.data() + 320), u'M');
    const std::vector<uint8_t> saved = ToukouReplay(9, 1, 9);
    EXPECT_EQ(std::memcmp(destination.data() + ExtSaveDataUtility::kHeaderSize, saved.data() + ExtSaveDataUtility::kHeaderSize,
                          saved.size() - ExtSaveDataUtility::kHeaderSize),
              0);
}

TEST_F(ToukouTaskTest, APostThatCannotReachTheBoardsSaysSoAndTheListStays) {
    Save(ToukouReplay(4, 1, 9));
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    Frame(task, ToukouSlot(action::kAdvance));
    Frame(task, ToukouSlot(action::kAdvance));
    SettleInto(task, ToukouState::kResult, ToukouTask::kTimeOutFrames + 10);
    EXPECT_NE(task->GetResult(), ToukouTask::Result::kPosted);
    Frame(task, ToukouSlot(action::kBack));
    EXPECT_EQ(task->GetState(), ToukouState::kBrowse);
    EXPECT_EQ(task->GetList().GetCount(), 1);
}

// The boards never answer (the hub's callbacks are not run): the post gives up after the
// time-out with its own message, and the return button comes back with the list.
TEST_F(ToukouTaskTest, APostTheBoardsNeverAnswerTimesOut) {
    Save(ToukouReplay(4, 1, 9));
    NetworkRadioManager channel(&ownRanking_, &ownStore_, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    task->Step(ToukouSlot(action::kAdvance));
    task->Step(ToukouSlot(action::kAdvance));
    ASSERT_EQ(task->GetState(), ToukouState::kPost);
    int frames = 0;
    for (; frames <= ToukouTask::kTimeOutFrames + 10 && task->GetState() == ToukouState::kPost; ++frames) {
        Store()->Update();
        task->Step(0);
    }
    ASSERT_EQ(task->GetState(), ToukouState::kResult);
    EXPECT_EQ(task->GetResult(), ToukouTask::Result::kTimedOut);
    EXPECT_GT(frames, ToukouTask::kTimeOutFrames);
    task->Step(ToukouSlot(action::kAdvance));
    EXPECT_EQ(task->GetState(), ToukouState::kBrowse);
}

TEST_F(ToukouTaskTest, ViewingAnUnseenReplayLoadsItAndMarksItSeenInTheStore) {
    Save(ToukouReplay(5, 1, 9));
    Save(ToukouReplay(6, 2, 9));
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    ASSERT_TRUE(task->GetList().At(0)->unseen);
    Frame(task, ToukouSlot(action::kAdvance));
    Frame(task, ToukouSlot(action::kRight));
    EXPECT_EQ(task->GetButton(), ToukouTask::Button::kView);
    Frame(task, ToukouSlot(action::kLeft));
    EXPECT_EQ(task->GetButton(), ToukouTask::Button::kPost) << "the two buttons take turns";
    Frame(task, ToukouSlot(action::kRight));
    Frame(task, ToukouSlot(action::kAdvance));
    ASSERT_EQ(task->GetState(), ToukouState::kViewLoad);
    SettleInto(task, ToukouState::kBrowse);
    EXPECT_TRUE(task->IsViewReady());
    EXPECT_FALSE(task->GetList().At(0)->unseen);
    const std::vector<uint8_t> viewed = ToukouReplay(6, 2, 9);
    ASSERT_NE(Store()->GetLoadedReplay(), nullptr);
    EXPECT_EQ(Store()->GetLoadedReplay()[24], 6) << "the newest recording, under the cursor";
    for (int i = 0; i < 100 && (Store()->IsBusy() || channel.IsBusy()); ++i) Frame(task);

    // A fresh count reads the seen bit back from the store: no "new" mark any more.
    NetworkRadioManager recount(nullptr, nullptr, nullptr);
    ASSERT_TRUE(recount.CountLocalReplays());
    for (int i = 0; i < 60 && recount.IsBusy(); ++i) {
        Store()->Update();
        recount.Update();
    }
    ASSERT_EQ(recount.GetLocalCount(), 2u);
    EXPECT_NE(recount.GetEntryFlags(1) & app::net::kRadioEntryNew, 0u);
    EXPECT_EQ(recount.GetEntryFlags(0) & app::net::kRadioEntryNew, 0u);
    EXPECT_EQ(OnlineMenuState::GetPostingListPosition(1), 0);
}

// Player 7 posts through the posting screen; player 8's broadcast list shows the post, marks
// nothing as 8's own, and downloads it whole for viewing; the hint button leads to posting.
TEST_F(ToukouTaskTest, APostedReplayIsListedOnTheBroadcastListAndViewedFromIt) {
    Save(ToukouReplay(9, 1, 9));
    const int32_t detail = 0;
    ASSERT_TRUE(boards_.UploadScore(boards_.FindBoard("LeaguePuzzle"), 7, 2000, std::span(&detail, 1)));
    NetworkRadioManager poster(&ownRanking_, &ownStore_, nullptr);
    poster.SetLocalName(u"Me");
    ToukouTask* posting = Open(&poster);
    SettleInto(posting, ToukouState::kBrowse);
    Frame(posting, ToukouSlot(action::kAdvance));
    Frame(posting, ToukouSlot(action::kAdvance));
    SettleInto(posting, ToukouState::kResult, ToukouTask::kTimeOutFrames);
    ASSERT_EQ(posting->GetResult(), ToukouTask::Result::kPosted);
    posting->Kill();
    game_->RemoveKilledObjects();

    uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    wire::PutU32(save + 248, 7);
    wire::PutU32(save + 252, 0);
    app::net::Ranking_Win ranking(&otherBoards_);
    app::net::DataStore_Win store(&otherBoards_);
    NetworkRadioManager viewer(&ranking, &store, nullptr);
    auto* list = static_cast<GumogumoBSTask*>(GumogumoBSTask::Create(&heap_));
    list->SetChannel(&viewer);
    list->SetLocalUser(8);
    game_->AddGameObject(list);
    auto frame = [&](uint32_t slots = 0) {
        otherClient_.RunCallbacks();
        otherBoards_.Update();
        ranking.Update();
        store.Update();
        list->Step(slots);
    };
    for (int i = 0; i < 400 && list->GetState() != GumogumoBSTask::State::kBrowse; ++i) frame();
    ASSERT_EQ(list->GetState(), GumogumoBSTask::State::kBrowse);
    // Left twice from the ranking list: the tagged list, where every post is merged in.
    frame(ToukouSlot(action::kLeft));
    frame(ToukouSlot(action::kLeft));
    ASSERT_EQ(list->GetList().GetMode(), 2);
    ASSERT_EQ(list->GetList().GetCount(), 1);
    EXPECT_EQ(list->GetList().At(0)->owner, 7u);
    EXPECT_FALSE(list->GetList().GetRow(0).marked);
    frame(ToukouSlot(action::kAdvance));
    ASSERT_EQ(list->GetState(), GumogumoBSTask::State::kDownload);
    for (int i = 0; i < 100 && list->GetState() == GumogumoBSTask::State::kDownload; ++i) frame();
    ASSERT_EQ(list->GetState(), GumogumoBSTask::State::kBrowse);
    ASSERT_TRUE(list->IsViewReady());
    const std::vector<uint8_t> saved = ToukouReplay(9, 1, 9);
    EXPECT_EQ(std::memcmp(list->GetReplayBuffer().data() + ExtSaveDataUtility::kHeaderSize,
                          saved.data() + ExtSaveDataUtility::kHeaderSize, saved.size() - ExtSaveDataUtility::kHeaderSize),
              0);
    frame(ToukouSlot(action::kHint));
    EXPECT_EQ(list->GetState(), GumogumoBSTask::State::kLeaving);
    EXPECT_EQ(RequestedScreen(), GumogumoBSTask::kPostingMenuId);
}

TEST_F(ToukouTaskTest, ABroadcastListThatCannotLoadSaysSoAndLeaves) {
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    auto* list = static_cast<GumogumoBSTask*>(GumogumoBSTask::Create(&heap_));
    list->SetChannel(&channel);
    game_->AddGameObject(list);
    for (int i = 0; i < GumogumoBSTask::kTimeOutFrames + 10 && list->GetState() != GumogumoBSTask::State::kError; ++i) {
        list->Step(0);
    }
    ASSERT_EQ(list->GetState(), GumogumoBSTask::State::kError);
    EXPECT_EQ(list->GetList().GetCount(), 0);
    list->Step(ToukouSlot(action::kAdvance));
    EXPECT_EQ(list->GetState(), GumogumoBSTask::State::kLeaving);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

// The online layer may let every reference on the shared manager go at once. A screen that took
// its own reference lost it with that manager: it reaches that manager no more, and going later
// gives back no reference of the manager's next user (which would free a manager in use).
TEST_F(ToukouTaskTest, AScreenOnAManagerLetGoReachesItNoMoreAndTakesNoReferenceOfALaterOne) {
    struct Screen {
        const char* name;
        rk::game::GameObject* (*create)(qel::fnd::IAllocator*);
        void (*step)(rk::game::GameObject*);
    };
    const Screen screens[] = {
        {"replay posting", &ToukouTask::Create, [](rk::game::GameObject* task) { static_cast<ToukouTask*>(task)->Step(0); }},
        {"broadcast list", &GumogumoBSTask::Create,
         [](rk::game::GameObject* task) { static_cast<GumogumoBSTask*>(task)->Step(0); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        rk::game::GameObject* task = screen.create(&heap_);
        game_->AddGameObject(task);
        screen.step(task);
        ASSERT_EQ(NetworkRadioManager::GetShareCount(), 1u) << "the screen holds the shared manager";

        NetworkRadioManager::ReleaseAll();
        for (int i = 0; i < 5; ++i) screen.step(task);

        NetworkRadioManager* later = NetworkRadioManager::Acquire();
        screen.step(task);
        task->Kill();
        game_->RemoveKilledObjects();
        EXPECT_EQ(NetworkRadioManager::GetShared(), later);
        EXPECT_EQ(NetworkRadioManager::GetShareCount(), 1u);
        NetworkRadioManager::ReleaseAll();
    }
}

// A player of the menus' matches that lends nothing: the screens hand it the replay to watch.
class IdleMatchHost final : public Gumo::P2P::MenuMatchHost {
public:
    std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override { return nullptr; }
    Gumo::P2P::MatchPartMakers GetPartMakers() override { return {}; }
    MatchRecorder* OpenMatchRecords() override { return nullptr; }
    void StepReplayStore() override {}
    void OnReplaySaved() override {}
    void SaveResults(bool /*retryFailed*/) override {}
    void RunOutReplayStore() override {}
    void CloseMatchRecords() override {}
};

// The scene a watched normal blob game of two plays on: the endless scene.
constexpr uint32_t kWatchedReplayScene = 7;

// A replay of a seeded match, watched from the posting screen: the screen hands it to the
// menus' match player, marks it seen, fades out and changes to its scene, the posting screen's
// own scene to come back to, on the same row.
TEST_F(ToukouTaskTest, AReplayThatPlaysBackIsWatchedOnItsSceneAndThePostingScreenComesAfter) {
    const gumo2p_test::RecordedMatch recorded = gumo2p_test::RecordSeededMatch(4242);
    ASSERT_FALSE(recorded.image.empty());
    Save(recorded.image);
    IdleMatchHost host;
    Gumo::P2P::MenuMatchPlayer player(host, 1);
    NetworkRadioManager channel(nullptr, nullptr, nullptr);
    ToukouTask* task = Open(&channel);
    SettleInto(task, ToukouState::kBrowse);
    ASSERT_EQ(task->GetList().GetCount(), 1);
    Frame(task, ToukouSlot(action::kAdvance));
    Frame(task, ToukouSlot(action::kRight));
    Frame(task, ToukouSlot(action::kAdvance));
    SettleInto(task, ToukouState::kLeavingToReplay);
    EXPECT_TRUE(player.HasViewedReplay());
    EXPECT_EQ(GameState::Get().matchSettings.link, Gumo::kLinkReplayViewing);
    EXPECT_EQ(GameState::Get().matchSettings.replayFromList, 1);
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRequested) << "the screen fades out first";
    SettleInto(task, ToukouState::kIdle, 40);
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRequested);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), kWatchedReplayScene);
    EXPECT_EQ(SceneSequence::GetParam(0), ToukouTask::kReturnScene);
    EXPECT_FALSE(task->GetList().At(0)->unseen);
    EXPECT_EQ(OnlineMenuState::GetPostingListPosition(1), 0);
}

// Player 7 posts the replay; player 8's broadcast list downloads it to be watched, a player
// of the menus' matches installed.
class BroadcastViewingTest : public ToukouTaskTest {
protected:
    // The broadcast list's state once the download is done, and what it said meanwhile.
    GumogumoBSTask* PostAndWatch(const std::vector<uint8_t>& image, std::string* said) {
        Save(image);
        const int32_t detail = 0;
        EXPECT_TRUE(boards_.UploadScore(boards_.FindBoard("LeaguePuzzle"), 7, 2000, std::span(&detail, 1)));
        NetworkRadioManager poster(&ownRanking_, &ownStore_, nullptr);
        poster.SetLocalName(u"Me");
        ToukouTask* posting = Open(&poster);
        for (int i = 0; i < 200 && posting->GetState() != ToukouState::kBrowse; ++i) Frame(posting);
        Frame(posting, ToukouSlot(action::kAdvance));
        Frame(posting, ToukouSlot(action::kAdvance));
        for (int i = 0; i < ToukouTask::kTimeOutFrames && posting->GetState() != ToukouState::kResult; ++i) Frame(posting);
        EXPECT_EQ(posting->GetResult(), ToukouTask::Result::kPosted);
        posting->Kill();
        game_->RemoveKilledObjects();

        uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
        wire::PutU32(save + 248, 7);
        wire::PutU32(save + 252, 0);
        list_ = static_cast<GumogumoBSTask*>(GumogumoBSTask::Create(&heap_));
        list_->SetChannel(&viewer_);
        list_->SetLocalUser(8);
        game_->AddGameObject(list_);
        for (int i = 0; i < 400 && list_->GetState() != GumogumoBSTask::State::kBrowse; ++i) ListFrame();
        EXPECT_EQ(list_->GetState(), GumogumoBSTask::State::kBrowse);
        // The tagged list, where every post is merged in.
        ListFrame(ToukouSlot(action::kLeft));
        ListFrame(ToukouSlot(action::kLeft));
        EXPECT_EQ(list_->GetList().GetCount(), 1);
        ListFrame(ToukouSlot(action::kAdvance));
        testing::internal::CaptureStderr();
        for (int i = 0; i < 100 && list_->GetState() == GumogumoBSTask::State::kDownload; ++i) ListFrame();
        *said = testing::internal::GetCapturedStderr();
        return list_;
    }
    void ListFrame(uint32_t slots = 0) {
        otherClient_.RunCallbacks();
        otherBoards_.Update();
        ranking_.Update();
        store_.Update();
        list_->Step(slots);
    }

    app::net::Ranking_Win ranking_{&otherBoards_};
    app::net::DataStore_Win store_{&otherBoards_};
    NetworkRadioManager viewer_{&ranking_, &store_, nullptr};
    IdleMatchHost host_;
    Gumo::P2P::MenuMatchPlayer player_{host_, 1};
    GumogumoBSTask* list_ = nullptr;
};

// The broadcast list checks the connection while the player browses: offline, its lists still
// load, then each frame of browsing reports the lost connection and changes no sort.
TEST_F(BroadcastViewingTest, AnOfflineUserBrowsingReportsTheLostConnectionEachFrameAndSortsNothing) {
    test::OfflineUser user;
    list_ = static_cast<GumogumoBSTask*>(GumogumoBSTask::Create(&heap_));
    list_->SetChannel(&viewer_);
    game_->AddGameObject(list_);
    for (int i = 0; i < 400 && list_->GetState() != GumogumoBSTask::State::kBrowse; ++i) ListFrame();
    ASSERT_EQ(list_->GetState(), GumogumoBSTask::State::kBrowse);
    EXPECT_FALSE(user.TakeReport()) << "loading reports nothing";
    const int32_t mode = list_->GetList().GetMode();
    for (int frame = 0; frame < 3; ++frame) {
        ListFrame(ToukouSlot(action::kLeft));
        EXPECT_TRUE(user.TakeReport()) << "frame " << frame;
    }
    EXPECT_EQ(list_->GetList().GetMode(), mode);
    user.ComeOnline();
    ListFrame(ToukouSlot(action::kLeft));
    EXPECT_FALSE(user.TakeReport());
    EXPECT_NE(list_->GetList().GetMode(), mode);
}

// Watched from the broadcast list, the replay leaves for its scene after the screen whitens,
// the broadcast list's own scene to come back to.
TEST_F(BroadcastViewingTest, AReplayWatchedFromTheBroadcastListLeavesForItsScene) {
    const gumo2p_test::RecordedMatch recorded = gumo2p_test::RecordSeededMatch(4242);
    ASSERT_FALSE(recorded.image.empty());
    std::string said;
    GumogumoBSTask* list = PostAndWatch(recorded.image, &said);
    ASSERT_EQ(list->GetState(), GumogumoBSTask::State::kLeavingToReplay) << said;
    EXPECT_TRUE(player_.HasViewedReplay());
    EXPECT_EQ(GameState::Get().matchSettings.link, Gumo::kLinkReplayViewing);
    EXPECT_EQ(GameState::Get().matchSettings.replayFromList, 0);
    for (int i = 0; i < 40 && list->GetState() != GumogumoBSTask::State::kIdle; ++i) ListFrame();
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRequested);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), kWatchedReplayScene);
    EXPECT_EQ(SceneSequence::GetParam(0), GumogumoBSTask::kReturnScene);
}

// A download that does not play back is told as a failed one, and nothing is watched.
TEST_F(BroadcastViewingTest, ADamagedReplayIsToldAsAFailedDownload) {
    gumo2p_test::RecordedMatch recorded = gumo2p_test::RecordSeededMatch(4242);
    ASSERT_FALSE(recorded.image.empty());
    reinterpret_cast<Gumo::Replay::Image*>(recorded.image.data())->header.gameCount.Set(0xFFFF);
    std::string said;
    GumogumoBSTask* list = PostAndWatch(recorded.image, &said);
    EXPECT_EQ(list->GetState(), GumogumoBSTask::State::kError);
    EXPECT_NE(said.find("broadcast replays: the replay cannot be watched"), std::string::npos) << said;
    EXPECT_FALSE(player_.HasViewedReplay());
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRequested);
}

}  // namespace
}  // namespace app::ui
