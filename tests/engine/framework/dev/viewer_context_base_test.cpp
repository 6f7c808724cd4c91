#include "engine/framework/dev/viewer_context_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game {
namespace {

class PlainService final : public GameService {
public:
    using GameService::GameService;
};

GameService* MakePlain(qel::fnd::IAllocator* allocator) { return new (allocator) PlainService(allocator); }

const GameServiceClass kCameraClass{"CameraManager", &MakePlain};
const GameServiceClass kDebugCameraClass{"DebugCameraManager", &MakePlain, &kCameraClass};
const GameServiceClass kInputClass{"InputManager", &MakePlain};

class RecordingWatcher final : public GameServiceWatcher {
public:
    using GameServiceWatcher::GameServiceWatcher;
    void OnServiceFound(GameService* service) override { events.push_back(std::string("found ") + service->GetClassRecord()->GetName()); }
    void OnServiceLost(GameService* service) override { events.push_back(std::string("lost ") + service->GetClassRecord()->GetName()); }
    std::vector<std::string> events;
};

class RecordingViewer final : public ViewerContextBase {
public:
    void OnGameManagerSelected(GameManager*) override { events.push_back("selected"); }
    void OnGameManagerDeselected(GameManager*) override { events.push_back("deselected"); }
    void OnGameManagerNotification(GameManager*, GameManagerNotification n, void*) override {
        events.push_back("note " + std::to_string(static_cast<int>(n)));
    }
    std::vector<std::string> events;
};

class ViewerWatchTest : public test::GameWorldTest {
protected:
    GameService* AddService(const GameServiceClass* record) {
        GameService* service = GameServiceClass::Instantiate(record, &heap);
        manager->AddService(service);
        return service;
    }

    GameViewerContext games;
    ObjectViewerContext objects;
};

TEST_F(ViewerWatchTest, WatcherReportsServicesOfTheClassAndItsDerivedClasses) {
    RecordingWatcher watcher(&kCameraClass);
    dev::ViewerContext* contexts[] = {&objects, &games};
    watcher.Attach(contexts, 2);
    games.AddGameManager(manager);
    watcher.Start();
    EXPECT_TRUE(watcher.events.empty());  // no camera yet
    AddService(&kInputClass);
    GameService* camera = AddService(&kDebugCameraClass);
    EXPECT_EQ(watcher.events, (std::vector<std::string>{"found DebugCameraManager"}));
    manager->RemoveService(camera);
    AddService(&kCameraClass);
    // Leaving the manager reports the service lost before the watcher stops listening.
    games.RemoveGameManager(manager);
    EXPECT_EQ(watcher.events, (std::vector<std::string>{"found DebugCameraManager", "lost DebugCameraManager",
                                                        "found CameraManager", "lost CameraManager"}));
    AddService(&kDebugCameraClass);
    EXPECT_EQ(watcher.events.size(), 4u);
}

TEST_F(ViewerWatchTest, WatcherStartedOnAListedManagerFindsItsServiceAtOnceAndStopUndoesIt) {
    AddService(&kCameraClass);
    games.AddGameManager(manager);
    RecordingWatcher watcher(&kCameraClass);
    dev::ViewerContext* contexts[] = {&games};
    watcher.Start();  // not attached: inert
    EXPECT_TRUE(watcher.events.empty());
    watcher.Attach(contexts, 1);
    watcher.Start();
    watcher.Stop();
    AddService(&kCameraClass);
    EXPECT_EQ(watcher.events, (std::vector<std::string>{"found CameraManager", "lost CameraManager"}));
    games.RemoveGameManager(manager);
}

TEST_F(ViewerWatchTest, ViewerFollowsSelectionAndForwardsOnlyWhenAsked) {
    dev::ViewerManager viewers;
    viewers.AddContext(&objects);
    viewers.AddContext(&games);
    dev::ViewerManager::SetInstance(&viewers);
    {
        RecordingViewer viewer;
        dev::ViewerManager::SetInstance(nullptr);
        objects.SelectGameManager(manager);
        games.AddGameManager(manager);
        viewer.Attach();
        EXPECT_EQ(viewer.GetSelectedGameManager(), manager);
        objects.SelectGameManager(manager);  // the same again: nothing
        AddService(&kInputClass);            // not following yet
        viewer.SetFollowingNotifications(true);
        AddService(&kInputClass);
        objects.SelectGameManager(nullptr);
        viewer.Detach();
        AddService(&kInputClass);
        EXPECT_EQ(viewer.events, (std::vector<std::string>{"selected", "note 2", "deselected"}));
        games.RemoveGameManager(manager);
    }
}

TEST_F(ViewerWatchTest, RegistryCollectsViewersOnlyWhenOneExists) {
    dev::ViewerBase viewer;
    ViewerRegistry::RegisterViewer(&viewer);  // none exists: nothing happens
    ViewerRegistry registry(&games);
    ViewerRegistry::SetInstance(&registry);
    ViewerRegistry::RegisterViewer(&viewer);
    EXPECT_EQ(registry.GetViewers().size(), 1u);
}

}  // namespace
}  // namespace rk::game
