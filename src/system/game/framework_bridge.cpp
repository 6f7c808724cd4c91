#include "src/system/game/framework_bridge.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/system/file/async_reads.h"
#include "src/system/frame_monitor.h"
#include "src/system/loading_driver.h"
#include "src/system/input_layer.h"
#include "src/system/network_manager.h"
#include "src/system/platform_wrapper.h"
#include "src/system/sound_link.h"
#include "src/system/sub_thread_main_loop.h"
#include "src/system/task_manager.h"

namespace app::game {
namespace {

// Legacy work whose owners are not part of this layer yet: their frames do nothing.
void NoStorageRequest() {}
// The colour-accessibility manager and the scene sequence are the out-game layer's: the
// program installs them in the services; without them there is neither.
bool NoColorManager() { return false; }
void NoColorManagerUpdate() {}
void NoSceneSequence(rk::game::GameManager* /*manager*/, void* /*context*/) {}

const FrameworkBridge::Services kDefaultServices{
    &PlatformWrapper::Exists,          &PlatformWrapper::Update,
    &FrameMonitor::Update,             &InputLayer::Update,
    &SoundLink::Update,                &File::UpdateAsyncReads,
    &NoStorageRequest,                 &NetworkManager::IsActive,
    &NetworkManager::Update,           &NetworkManager::HasPendingResult,
    &NetworkManager::IsLocalSession,   &NetworkManager::IsLinkAlive,
    &NetworkManager::NotifyTimeout,    &NetworkManager::PostUpdate,
    &LoadingDriver::Update,            &SubThreadMainLoop::UpdateServices,
    &NoColorManager,                   &NoColorManagerUpdate,
    &NoSceneSequence,                  nullptr,
};

const FrameworkBridge::Services* g_services = &kDefaultServices;
uint32_t g_linkLossCount = 0;

const rk::game::GameObjectClass kBridgeClass{"FrameworkBridge", sizeof(FrameworkBridge),
                                             &FrameworkBridge::Create};

}  // namespace

const FrameworkBridge::Services& FrameworkBridge::DefaultServices() { return kDefaultServices; }

void FrameworkBridge::SetServices(const Services* services) {
    g_services = services != nullptr ? services : &kDefaultServices;
}

const rk::game::GameObjectClass* FrameworkBridge::GetClassRecordStatic() { return &kBridgeClass; }

rk::game::GameObject* FrameworkBridge::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) FrameworkBridge(allocator);
}

FrameworkBridge::FrameworkBridge(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(0x5);  // phases 0 and 2
}

FrameworkBridge::~FrameworkBridge() = default;

void FrameworkBridge::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    gameManager_ = manager;
    manager->AddGameStepListener(this);
}

void FrameworkBridge::OnRemovedFromGame(rk::game::GameManager* manager) {
    manager->RemoveGameStepListener(this);
    GameObject::OnRemovedFromGame(manager);
}

void FrameworkBridge::Update(const rk::game::StepTiming& /*timing*/, uint32_t phase) { OnStep(phase); }

void FrameworkBridge::OnStep(uint32_t phase) {
    const Services& s = *g_services;
    if (phase == 0) {
        if (s.platformExists()) s.platformUpdate();
        s.frameMonitorUpdate();
        s.inputUpdate();
        s.soundUpdate();
        s.fileUpdate();
        s.storageUpdate();
        if (s.networkIsActive()) WatchNetworkSession();
        s.loadingUpdate();
        s.systemServices();
        if (s.colorManagerExists()) s.colorManagerUpdate();
        s.sceneSequenceUpdate(gameManager_, s.sceneSequenceContext);
        TaskManager::Execute();
    } else if (phase == 2) {
        if (s.networkIsActive()) s.networkPostUpdate();
        TaskManager::DeleteDeadTasks();
    }
}

void FrameworkBridge::WatchNetworkSession() {
    const Services& s = *g_services;
    s.networkUpdate();
    if (s.networkHasPendingResult()) {
        g_linkLossCount = 0;
        return;
    }
    if (!s.networkIsLocalSession()) return;
    if (s.networkIsLinkAlive()) {
        g_linkLossCount = 0;
    } else if (++g_linkLossCount >= kLinkLossLimit) {
        s.networkNotifyTimeout();
    }
}

void FrameworkBridge::PostGameStep(rk::game::GameManager* /*manager*/,
                                   const rk::game::GameStepContext& /*context*/) {
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

uint32_t FrameworkBridge::GetLinkLossCount() { return g_linkLossCount; }
void FrameworkBridge::SetLinkLossCount(uint32_t count) { g_linkLossCount = count; }

bool IsScreenDisplayed(int32_t /*screen*/, bool /*result*/) { return true; }
void ShowBothScreensUnless(bool /*keep*/) {}

}  // namespace app::game
