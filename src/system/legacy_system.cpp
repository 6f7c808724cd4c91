// The legacy system layer's start-up, per-frame services and shut-down, and its counters.
#include "src/system/app_time.h"
#include "src/system/critical_section_obj.h"
#include "src/system/loading_driver.h"
#include "src/system/input_layer.h"
#include "src/system/network_manager.h"
#include "src/system/sound_link.h"
#include "src/system/random.h"
#include "src/system/save/data_convert.h"
#include "src/system/sub_thread_main_loop.h"
#include "src/system/task_manager.h"
#include "src/system/trophy_system.h"

namespace SubThreadMainLoop {
namespace {

CriticalSection::CriticalSectionObj g_systemLock;
int32_t g_loadingCount = 0;
int32_t g_noSleepCount = 0;
int32_t g_thirdCount = 0;
int32_t g_resetScene = 1;
LoadingCallback g_loadingCallback = nullptr;

void Raise(int32_t* counter) {
    g_systemLock.Enter();
    ++*counter;
    g_systemLock.Leave();
}

void Lower(int32_t* counter) {
    g_systemLock.Enter();
    --*counter;
    g_systemLock.Leave();
}

}  // namespace

ScopedState::ScopedState(bool loading, bool noSleep, bool third) {
    if (loading && loading_ == 0) {
        Raise(&g_loadingCount);
        loading_ = 1;
    }
    if (noSleep && noSleep_ == 0) {
        Raise(&g_noSleepCount);
        noSleep_ = 1;
    }
    if (third && third_ == 0) {
        Raise(&g_thirdCount);
        third_ = 1;
    }
}

ScopedState::~ScopedState() {
    if (third_ != 0) Lower(&g_thirdCount);
    if (noSleep_ != 0) Lower(&g_noSleepCount);
    if (loading_ != 0) Lower(&g_loadingCount);
}

bool LeaveNoSleep(bool leave) {
    g_systemLock.Enter();
    const bool wasZero = g_noSleepCount == 0;
    g_noSleepCount += leave ? -1 : 1;
    g_systemLock.Leave();
    return wasZero;
}

LoadingCallback SetLoadingCallback(LoadingCallback callback) {
    const LoadingCallback previous = g_loadingCallback;
    g_loadingCallback = callback;
    return previous;
}

void Initialize() {
    g_loadingCount = 0;
    g_noSleepCount = 0;
    g_thirdCount = 0;
    g_resetScene = 1;
    g_loadingCallback = nullptr;
    Time::BeginHighResolution();
    InputLayer::Initialize();
    SeedGlobalRandomFromClock();
    SoundLink::Initialize();
    g_systemLock.InitIfNeeded();
    TaskManager::Init();
    TrophySystem::Create();
    DataConvert::Create();
    InputLayer::Update();
    InputLayer::Update();
}

void UpdateServices() {}

void Shutdown() {
    TaskManager::KillAll();
    NetworkManager::Shutdown();
    DataConvert::Destroy();
    TrophySystem::Destroy();
    g_systemLock.DeleteIfInitialized();
    LoadingDriver::Destroy();
    SoundLink::Terminate();
    InputLayer::Terminate();
    Time::EndHighResolution();
}

}  // namespace SubThreadMainLoop
