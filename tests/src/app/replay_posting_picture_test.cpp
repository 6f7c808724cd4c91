// The replay posting screen drawn with the game's layout over a save image's replay store.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='ReplayPostingPicture*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/network_radio_manager.h"
#include "src/network/league/ranking_win.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/network/wire.h"
#include "src/overlay/internet_menu/gumogumo_bs_task.h"
#include "src/overlay/internet_menu/internet_toukou_task.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/app_time.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using Task = app::ui::InternetToukouTask;
constexpr uint32_t PostingSlot(uint32_t slot) { return 1u << slot; }
// Frames for the broadcast list to load its first page, and for it to take one turn.
constexpr int kBroadcastLoadFrames = 120;
constexpr int kTurnFrames = 10;

class ReplayPostingPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        image_.assign(ExtSaveDataUtility::kImageSize, 0);
        ExtSaveDataUtility::InitImage(image_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::SetSaveBuffer(image_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::Create();
        std::string error;
        ASSERT_TRUE(boards_.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                 "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40", "TokotonUltra",
                                 "Replay", "NewReplay"}) {
            ASSERT_TRUE(boards_.DefineBoard(name));
        }
        hub_.AttachBoards(&boards_);
        ASSERT_TRUE(hub_.SignIn(7, "seven"));
        ASSERT_TRUE(hub_.SignIn(8, "eight"));
        ownBoards_.FindAll();
        otherBoards_.FindAll();
        ownBoards_.Update();
        otherBoards_.Update();
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        ExtSaveDataUtility::Destroy();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }
    // Nine replays of the puzzle league and the clubs, a day apart, the oldest saved first;
    // the fourth was watched already. A count of 0 leaves the players' layout to the default.
    void SaveReplays(uint8_t players = 0) {
        for (uint8_t i = 0; i < 9; ++i) {
            std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
            std::memcpy(replay.data(), "QREP", 4);
            replay[4] = 12;
            // Online versus matches of a blob league: the online kind names the league or the club.
            replay[5] = 1;
            replay[6] = 1;
            replay[7] = players;
            replay[8] = i % 2 == 0 ? 1 : 2;
            replay[24] = i;
            app::net::wire::PutU16(replay.data() + 32, 26);
            replay[34] = 5;
            replay[35] = static_cast<uint8_t>(1 + i);
            replay[36] = static_cast<uint8_t>(9 + i);
            replay[37] = static_cast<uint8_t>(5 * i);
            if (i == 5) replay[12] = app::net::kRadioEntryNew;
            ASSERT_TRUE(ExtSaveDataUtility::GetInstance()->RequestSaveReplay(replay.data()));
            for (int f = 0; f < 100 && ExtSaveDataUtility::GetInstance()->IsBusy(); ++f) ExtSaveDataUtility::GetInstance()->Update();
        }
    }
    Task* OpenScreen() {
        Add(new (&heap_) app::ui::MenuBg(&heap_));
        auto* task = static_cast<Task*>(Task::Create(&heap_));
        task->SetChannel(&channel_);
        Add(task);
        RunFrames(60);
        EXPECT_EQ(task->GetState(), Task::State::kBrowse);
        return task;
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ExtSaveDataUtility::GetInstance()->Update();
            Frames(1);
        }
    }
    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    // One four-player replay of two teams with its sides swapped: two named people, a person
    // without a name and a computer without one, each of its own character.
    struct SavedPlayer {
        const char16_t* name;
        uint16_t character;
        uint8_t computer;
        uint8_t team;
    };
    static constexpr SavedPlayer kFourPlayers[4] = {
        {u"Ann", 3, 0, 1}, {u"", 7, 0, 2}, {u"Cy", 12, 0, 1}, {u"", 25, 2, 2}};
    static constexpr uint8_t kTopTierVersion = 16;
    static void WriteSummaries(uint8_t* header, std::span<const SavedPlayer> players) {
        for (uint32_t i = 0; i < players.size(); ++i) {
            uint8_t* summary = header + 40 + 64 * i;
            const SavedPlayer& player = players[i];
            for (uint32_t c = 0; player.name[c] != 0; ++c) app::net::wire::PutU16(summary + 2 * c, player.name[c]);
            app::net::wire::PutU16(summary + 36, player.character);
            summary[47] = player.computer;
            summary[56] = player.team;
            summary[63] = static_cast<uint8_t>(i);
        }
    }
    void SaveFourPlayerReplay() {
        std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
        std::memcpy(replay.data(), "QREP", 4);
        replay[4] = kTopTierVersion;
        replay[5] = 1;
        replay[6] = 1;
        replay[7] = 4;
        replay[8] = 1;
        app::net::wire::PutU16(replay.data() + 32, 26);
        replay[34] = 6;
        replay[35] = 2;
        replay[36] = 22;
        replay[37] = 20;
        replay[308] = 1;
        WriteSummaries(replay.data(), kFourPlayers);
        ASSERT_TRUE(ExtSaveDataUtility::GetInstance()->RequestSaveReplay(replay.data()));
        for (int f = 0; f < 100 && ExtSaveDataUtility::GetInstance()->IsBusy(); ++f) ExtSaveDataUtility::GetInstance()->Update();
    }

    // Player 7 posts a replay to the replay board as the channel does, but stamped with a
    // fixed posting time so that the picture does not change with the clock.
    // The players given fill the replay's summaries, as SaveFourPlayerReplay writes them.
    void PostFixed(uint8_t seed, std::span<const SavedPlayer> players = {}) {
        std::vector<uint8_t> file(app::net::kReplayFileSize, 0);
        std::memcpy(file.data(), "QREP", 4);
        file[4] = 12;
        file[5] = 2;
        file[7] = static_cast<uint8_t>(players.size());
        file[24] = seed;
        WriteSummaries(file.data(), players);
        uint8_t packed[app::net::kPackedReplayHeaderSize];
        app::net::PackReplayHeader(file.data(), PackDateTime({2026, 6, 14, 18, 30, 0}), packed);
        ASSERT_TRUE(ownBoards_.GetReplayBoard(0)->UploadReplay(file.data(), static_cast<uint32_t>(file.size()), packed,
                                                               sizeof packed, 0, 1));
        for (int i = 0; i < 60; ++i) {
            ownClient_.RunCallbacks();
            ownBoards_.Update();
        }
    }

    // The channel player 8 watches the broadcasts through, over the other client's boards.
    struct BroadcastViewer {
        explicit BroadcastViewer(Platform::PlatformBoards* boards)
            : ranking(boards), store(boards), channel(&ranking, &store, nullptr) {}
        app::net::Ranking_Win ranking;
        app::net::DataStore_Win store;
        app::net::NetworkRadioManager channel;
    };
    // Player 8's broadcast list through `viewer`, on the menu background.
    app::ui::GumogumoBSTask* OpenBroadcastList(BroadcastViewer& viewer) {
        Add(new (&heap_) app::ui::MenuBg(&heap_));
        auto* list = static_cast<app::ui::GumogumoBSTask*>(app::ui::GumogumoBSTask::Create(&heap_));
        list->SetChannel(&viewer.channel);
        list->SetLocalUser(8);
        Add(list);
        return list;
    }
    // `frames` frames of the list and of the other client's boards, the list taking `slots`
    // in the first.
    void RunBroadcastList(BroadcastViewer& viewer, app::ui::GumogumoBSTask* list, int frames, uint32_t slots) {
        for (int i = 0; i < frames; ++i) {
            otherClient_.RunCallbacks();
            otherBoards_.Update();
            viewer.ranking.Update();
            viewer.store.Update();
            if (i == 0 && slots != 0) list->Step(slots);
            Frames(1);
        }
    }
    // The list run until it browses, then turned twice to the right: to the tagged list.
    void BrowseToTheTaggedList(BroadcastViewer& viewer, app::ui::GumogumoBSTask* list) {
        RunBroadcastList(viewer, list, kBroadcastLoadFrames, 0);
        ASSERT_EQ(list->GetState(), app::ui::GumogumoBSTask::State::kBrowse);
        for (int turn = 0; turn < 2; ++turn) RunBroadcastList(viewer, list, kTurnFrames, PostingSlot(action::kRight));
    }

    std::vector<uint8_t> image_;
    app::net::NetworkRadioManager channel_{nullptr, nullptr, nullptr};
    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    platform::online::OnlineClient ownClient_{&hub_, 7};
    platform::online::OnlineClient otherClient_{&hub_, 8};
    Platform::PlatformBoards ownBoards_{&ownClient_, ""};
    Platform::PlatformBoards otherBoards_{&otherClient_, ""};
};

// The list scrolled one row down to the third-newest replay, the down arrow showing more.
TEST_F(ReplayPostingPicture, TheListOfSavedReplays) {
    SaveReplays();
    Task* task = OpenScreen();
    for (int i = 0; i < 2; ++i) {
        task->Step(PostingSlot(action::kDown));
        RunFrames(10);
    }
    ASSERT_EQ(task->GetList().GetCursor(), 2);
    EXPECT_EQ(DrawAndMatch("replay_posting_list"), "");
}

// The post-or-watch window over the list, the watch button chosen.
TEST_F(ReplayPostingPicture, ThePostOrWatchWindow) {
    SaveReplays();
    Task* task = OpenScreen();
    task->Step(PostingSlot(action::kAdvance));
    RunFrames(5);
    task->Step(PostingSlot(action::kRight));
    RunFrames(40);
    ASSERT_EQ(task->GetState(), Task::State::kMenu);
    ASSERT_EQ(task->GetButton(), Task::Button::kView);
    EXPECT_EQ(DrawAndMatch("replay_posting_window"), "");
}

// A two-player replay's panel shows both thumbnails side by side at the two-player places and
// both names, and hides the other two slots, however often the panel's layer is evaluated after it was set up.
TEST_F(ReplayPostingPicture, ATwoPlayerReplayShowsTwoThumbnails) {
    SaveReplays(2);
    Task* task = OpenScreen();
    RunFrames(30);
    ASSERT_EQ(task->GetList().GetCursor(), 0);
    DrawFrame();
    const auto* sprite = static_cast<const rk::ui::GOCSprite*>(task->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    ASSERT_NE(sprite, nullptr);
    auto layerNamed = [&](std::string_view name) -> rk::ui::LayerController* {
        for (rk::ui::LayerController* controller : sprite->GetControllers()) {
            if (controller->GetLayer() != nullptr && controller->GetLayerHandle().GetLayerName() == name) return controller;
        }
        return nullptr;
    };
    rk::ui::LayerController* panel = layerNamed("thumbnail_panel");
    ASSERT_NE(panel, nullptr);
    constexpr float kPanelCentre = 1010.0f, kHalfGap = 80.0f, kSceneWidth = 1280.0f;
    const float expectedCentres[2] = {(kPanelCentre - kHalfGap) / kSceneWidth, (kPanelCentre + kHalfGap) / kSceneWidth};
    for (int slot = 0; slot < 4; ++slot) {
        const std::string name = "ref_thumbnail_" + std::to_string(slot + 1) + "p";
        Orvanite::Cast* reference = panel->FindCastDeep(name);
        ASSERT_NE(reference, nullptr) << name;
        const bool shown = slot < 2;
        EXPECT_EQ(reference->GetTransform().color == 0xFFFFFFFFu, shown) << name;
        if (!shown) continue;
        rk::ui::LayerController* thumbnail = layerNamed(name);
        ASSERT_NE(thumbnail, nullptr) << name;
        Orvanite::Cast* frame = thumbnail->FindCastDeep("thumbnail_frame");
        ASSERT_NE(frame, nullptr) << name;
        const app_picture::DrawnBox box = app_picture::BoxOf(*frame);
        EXPECT_NEAR((box.left + box.right) / 2.0f, expectedCentres[slot], 0.004f) << name;
    }
    // Both players' names stand above their thumbnails, the other two hidden.
    rk::ui::LayerController* players = layerNamed("playerinfo");
    ASSERT_NE(players, nullptr);
    for (int slot = 0; slot < 4; ++slot) {
        const std::string name = "ref_username_" + std::to_string(slot + 1) + "p";
        Orvanite::Cast* reference = players->FindCastDeep(name);
        ASSERT_NE(reference, nullptr) << name;
        EXPECT_EQ(reference->GetTransform().color == 0xFFFFFFFFu, slot < 2) << name;
    }
}

// A four-player replay of two teams with its sides swapped: each thumbnail shows its player's
// character in the picture its placeholder gave way to (the first two trading places, the
// right-hand two facing the other way) and its team's mark; the names read the players' own,
// or their characters' where they have none; the version reads the top tier's first level.
TEST_F(ReplayPostingPicture, AFourPlayerTeamReplayShowsEachPlayersCharacterTeamAndVersion) {
    SaveFourPlayerReplay();
    Task* task = OpenScreen();
    RunFrames(30);
    ASSERT_EQ(task->GetList().GetCount(), 1);
    EXPECT_EQ(DrawAndMatch("replay_posting_four_players"), "");
    const auto* sprite = static_cast<const rk::ui::GOCSprite*>(task->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    ASSERT_NE(sprite, nullptr);
    const rk::ui::ProjectInstance* instance = sprite->GetProjectInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_FALSE(instance->tables.empty());
    const Orvanite::TextureList& list = instance->project->GetTextureLists().front();
    const auto* pack = static_cast<const rk::fnd::Packfile*>(
        rk::fnd::ResourceManager::GetInstance()->GetResource("tv", rk::fnd::Packfile::GetTypeInfo()));
    ASSERT_NE(pack, nullptr);
    const uint32_t entryOfSlot[4] = {1, 0, 2, 3};
    for (uint32_t slot = 0; slot < 4; ++slot) {
        char placeholder[48];
        char picture[32];
        std::snprintf(placeholder, sizeof placeholder, "uiMIRVEK_dummy_kansyou_chr_img%02u", slot + 1);
        std::snprintf(picture, sizeof picture, "uiMIRVEK_chr_img%02u", kFourPlayers[entryOfSlot[slot]].character + 1u);
        const auto* texture =
            static_cast<const rk::gfnd::ResTexture*>(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), picture));
        ASSERT_NE(texture, nullptr) << picture;
        int32_t index = -1;
        for (uint32_t t = 0; t < list.GetCount(); ++t) {
            if (list.GetTextureName(t).starts_with(placeholder)) index = static_cast<int32_t>(t);
        }
        ASSERT_GE(index, 0) << placeholder;
        EXPECT_EQ(instance->tables.front()->GetTexture(static_cast<uint32_t>(index)), rk::ui::GetTextureView(texture))
            << placeholder << " shows " << picture;
    }
}

// A replay saved at a time whose digits stand nowhere else on the screen, at no size: the
// row's date (its year set with its text, the rest after it) reads in full, no digit drawn as
// a box or borrowed from another size.
TEST_F(ReplayPostingPicture, ADateOfDigitsShownNowhereElseReadsInFull) {
    std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
    std::memcpy(replay.data(), "QREP", 4);
    replay[4] = 12;
    replay[5] = 1;
    replay[6] = 1;
    replay[7] = 2;
    replay[8] = 1;
    app::net::wire::PutU16(replay.data() + 32, 26);
    replay[34] = 5;
    replay[35] = 3;
    replay[36] = 17;
    replay[37] = 48;
    ASSERT_TRUE(ExtSaveDataUtility::GetInstance()->RequestSaveReplay(replay.data()));
    for (int f = 0; f < 100 && ExtSaveDataUtility::GetInstance()->IsBusy(); ++f) ExtSaveDataUtility::GetInstance()->Update();
    OpenScreen();
    EXPECT_EQ(DrawAndMatch("replay_posting_date_digits"), "");
}

// No saved replays: every row shows its empty look and the numbers read 0.
TEST_F(ReplayPostingPicture, AnEmptyList) {
    OpenScreen();
    EXPECT_EQ(DrawAndMatch("replay_posting_empty"), "");
}

// Player 8's broadcast list of the posts of player 7, the tagged list shown.
TEST_F(ReplayPostingPicture, TheBroadcastList) {
    SaveReplays();
    const int32_t detail = 0;
    ASSERT_TRUE(boards_.UploadScore(boards_.FindBoard("LeaguePuzzle"), 7, 2000, std::span(&detail, 1)));
    PostFixed(3);
    BroadcastViewer viewer(&otherBoards_);
    app::ui::GumogumoBSTask* list = OpenBroadcastList(viewer);
    ASSERT_NO_FATAL_FAILURE(BrowseToTheTaggedList(viewer, list));
    ASSERT_EQ(list->GetList().GetMode(), 2);
    ASSERT_GE(list->GetList().GetCount(), 1);
    EXPECT_EQ(DrawAndMatch("broadcast_replay_list"), "");
    // The highlighted replay's panel stands in the information; a list without entries has
    // no replay to show, and its panel goes.
    const auto* sprite = static_cast<const rk::ui::GOCSprite*>(list->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    ASSERT_NE(sprite, nullptr);
    auto shown = [&](std::string_view name) {
        for (rk::ui::LayerController* controller : sprite->GetControllers()) {
            if (controller->GetLayer() != nullptr && controller->GetLayerHandle().GetLayerName() == name) return controller->IsVisible();
        }
        ADD_FAILURE() << "no controller of " << name;
        return false;
    };
    for (const char* layer : {"replay", "playerinfo", "replay_ver"}) EXPECT_TRUE(shown(layer)) << layer;
    RunBroadcastList(viewer, list, kTurnFrames, PostingSlot(action::kRight));
    ASSERT_EQ(list->GetList().GetMode(), 3);
    ASSERT_EQ(list->GetList().GetCount(), 0) << "player 8 has no friends who posted";
    for (const char* layer : {"replay", "playerinfo", "replay_ver"}) EXPECT_FALSE(shown(layer)) << layer;
}

// A posted replay of a person and a computer in two teams: the broadcast list's panel shows
// both pictures side by side with their teams' marks, the person's name and the computer's
// character's name, and the replay's version.
TEST_F(ReplayPostingPicture, TheBroadcastListShowsAPostedReplaysPlayers) {
    const int32_t detail = 0;
    ASSERT_TRUE(boards_.UploadScore(boards_.FindBoard("LeaguePuzzle"), 7, 2000, std::span(&detail, 1)));
    const SavedPlayer players[2] = {{u"Ann", 5, 0, 1}, {u"", 9, 3, 2}};
    PostFixed(4, players);
    BroadcastViewer viewer(&otherBoards_);
    app::ui::GumogumoBSTask* list = OpenBroadcastList(viewer);
    ASSERT_NO_FATAL_FAILURE(BrowseToTheTaggedList(viewer, list));
    ASSERT_EQ(list->GetList().GetCount(), 1);
    EXPECT_EQ(DrawAndMatch("broadcast_replay_two_players"), "");
}

}  // namespace
