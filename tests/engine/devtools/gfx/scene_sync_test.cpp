// The scene-sync window's camera plugin (its life as a game manager listener) and log panel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/devtools/gfx/scene_sync_camera_plugin.h"
#include "engine/devtools/gfx/scene_sync_log_view.h"
#include "engine/devtools/gfx/scene_sync_window.h"
#include "engine/framework/game/game_service.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using rk::gfx::SceneSyncCameraPlugin;
using rk::gfx::SceneSyncLogView;
using rk::gfx::SceneSyncWindow;

class SceneSyncPluginWorld : public rk::game::test::GameWorldTest {
protected:
    // A service joins and leaves the manager, as a game mode's services do.
    void AddAndRemoveService() {
        auto* service = new (&heap) rk::game::GameService(&heap);
        manager->AddService(service);
        manager->RemoveService(service);
    }
};

TEST_F(SceneSyncPluginWorld, ListensToTheGameManagerForItsWholeLife) {
    SceneSyncWindow window(&heap);
    ASSERT_TRUE(window.CreatePlugins());
    SceneSyncCameraPlugin* camera = window.GetCameraPlugin();
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(camera->GetName(), "Camera");
    EXPECT_EQ(camera->GetOwner(), &window);
    EXPECT_EQ(camera->GetListenedManager(), manager);
    EXPECT_FALSE(camera->IsSyncing());

    EXPECT_TRUE(camera->HandleCommand("NotifySyncBeginEnd", true));
    EXPECT_TRUE(camera->IsSyncing());
    AddAndRemoveService();
    EXPECT_FALSE(camera->IsSyncing()) << "a removed service ends the synchronisation";

    EXPECT_TRUE(camera->HandleCommand("NotifySyncBeginEnd", true));
    EXPECT_TRUE(camera->HandleCommand("NotifyPropertyChanged", false));
    EXPECT_FALSE(camera->HandleCommand("SomethingElse", false));
    EXPECT_TRUE(camera->IsSyncing()) << "other commands leave the flag";
    EXPECT_TRUE(camera->HandleCommand("NotifySyncBeginEnd", false));
    EXPECT_FALSE(camera->IsSyncing());
}

TEST_F(SceneSyncPluginWorld, APluginThatWentIsNoLongerTold) {
    {
        SceneSyncWindow window(&heap);
        ASSERT_TRUE(window.CreatePlugins());
        EXPECT_EQ(window.GetPluginCount(), 1u);
    }
    // The plugin left the manager's listeners as it went: telling them reaches no freed one
    // (the sanitizer reports a use after free otherwise).
    AddAndRemoveService();
}

TEST_F(SceneSyncPluginWorld, APluginOutlivingItsManagerDoesNotLeaveIt) {
    SceneSyncWindow window(&heap);
    ASSERT_TRUE(window.CreatePlugins());
    manager->Release();
    manager = nullptr;
    EXPECT_EQ(window.GetCameraPlugin()->GetListenedManager(), nullptr);
}

TEST(SceneSyncCameraPlugin, WithoutAGameManagerItListensToNone) {
    ASSERT_EQ(rk::game::GameManager::GetInstance(), nullptr);
    test_support::CountingAllocator heap;
    {
        SceneSyncWindow window(&heap);
        ASSERT_TRUE(window.CreatePlugins());
        EXPECT_EQ(window.GetCameraPlugin()->GetListenedManager(), nullptr);
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(SceneSyncLogView, EntriesAreRowsOfLevelSourceAndMessage) {
    SceneSyncLogView panel;
    panel.AddEntry(1, "SceneSync", "without names");
    const std::array<const char*, 4> levels = {"Debug", "Info", nullptr, "Error"};
    panel.SetLevelNames(levels);
    panel.AddEntry(3, "SceneSync", "Session error! Invalid tool version!");
    panel.AddEntry(2, "Camera", "no name for the level");
    panel.AddEntry(7, "Camera", "a level past the table");
    panel.AddEntry(-1, nullptr, nullptr);
    panekol::ListView& list = panel.GetEntryList();
    struct Row {
        const char* level;
        const char* source;
        const char* message;
    };
    const Row expected[] = {{"", "SceneSync", "without names"},
                            {"Error", "SceneSync", "Session error! Invalid tool version!"},
                            {"", "Camera", "no name for the level"},
                            {"", "Camera", "a level past the table"},
                            {"", "", ""}};
    ASSERT_EQ(list.GetItemCount(), std::size(expected));
    for (uint64_t i = 0; i < std::size(expected); ++i) {
        const panekol::ListViewItem& row = *list.GetItem(i);
        EXPECT_EQ(row.GetCellCount(), 3u);
        EXPECT_EQ(row.GetText(0), expected[i].level) << i;
        EXPECT_EQ(row.GetText(1), expected[i].source) << i;
        EXPECT_EQ(row.GetText(2), expected[i].message) << i;
    }
}

TEST(SceneSyncLogView, TheListKeepsTheNewest1001EntriesScrolledIntoView) {
    SceneSyncWindow window(nullptr);
    SceneSyncLogView& panel = window.GetLogView();
    panekol::ListView& list = panel.GetEntryList();
    list.SetVisibleRowCount(20);
    for (int i = 0; i < 1001; ++i) window.Log(1, "SceneSync", std::to_string(i).c_str());
    ASSERT_EQ(list.GetItemCount(), 1001u);
    EXPECT_EQ(list.GetItem(0)->GetText(2), "0");
    EXPECT_EQ(list.GetTopIndex(), 1001u - 20u);

    window.Log(1, "SceneSync", "1001");
    ASSERT_EQ(list.GetItemCount(), 1001u);
    EXPECT_EQ(list.GetItem(0)->GetText(2), "1") << "the oldest went first";
    EXPECT_EQ(list.GetItem(1000)->GetText(2), "1001");
    EXPECT_EQ(list.GetTopIndex(), 1001u - 20u) << "the newest is the last shown row";
}

}  // namespace
