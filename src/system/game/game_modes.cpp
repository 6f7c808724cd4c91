#include "src/system/game/game_modes.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_service_class.h"
#include "src/system/applet.h"
#include "src/system/game/bridge_utility_service.h"
#include "src/system/game/framework_bridge.h"
#include "src/system/game/game_locale.h"
#include "src/system/game/msg_advance_sequence.h"
#include "src/system/network_manager.h"
#include "src/system/platform_wrapper.h"
#include "src/system/game/resident_group_loader.h"
#include "src/system/sound_link.h"
#include "src/system/sub_thread_main_loop.h"

namespace app::game {
namespace {

GameModeBoot::ParameterFileLoader g_parameterFileLoader = nullptr;
GameModeInitialize::ContentBuilder g_contentBuilder = nullptr;
GameModeLegacyFramework::ServicesStart g_servicesStart = nullptr;
int32_t g_regionNumber = 0;

bool AlwaysLoading() { return true; }

// The group the boot waits for before the parameter files load, and the data language's
// groups the initialize mode loads afresh.
constexpr uint32_t kBootGroup = 1;
constexpr uint32_t kLanguageGroups[] = {2, 3};

// A game without the application's resource manager has no resident group to wait for.
bool AreResidentGroupsReady(const rk::game::GameManager* manager) {
    const ResidentGroupLoader* groups = ResidentGroupLoader::Find(manager);
    return groups == nullptr || groups->IsResidentReady();
}

}  // namespace

int32_t GetRegionNumber() { return g_regionNumber; }

// --- Boot ------------------------------------------------------------------------------------

void GameModeBoot::SetParameterFileLoader(ParameterFileLoader loader) { g_parameterFileLoader = loader; }

void GameModeBoot::Setup() {
    qel::fnd::IAllocator* allocator = GetAllocator();
    auto* resident = new (allocator) ResidentResourceModule(allocator);
    if (resident == nullptr) return;
    resident->SetGroupMask(0x01);
    GetResources()->AddModule(resident);
}

void GameModeBoot::Start() {
    auto* extension = new (GetAllocator())
        GameModeTinyFsmExtension(this, State::Bind(&GameModeBoot::BootState));
    AddExtension(extension);
}

GameModeBoot::State GameModeBoot::BootState(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            if (ResidentGroupLoader* groups = ResidentGroupLoader::Find(GetGameManager())) {
                groups->LoadResidentGroup(kBootGroup);
            }
            return State::Handled();
        case Event::kUpdate:
            if (AreResidentGroupsReady(GetGameManager()) && (GetFlags() & kFlagAdvanceRequested) == 0) {
                if (g_parameterFileLoader != nullptr) g_parameterFileLoader();
                RequestAdvance(0);
            }
            return State::Handled();
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

// --- Initialize ------------------------------------------------------------------------------

void GameModeInitialize::SetContentBuilder(ContentBuilder builder) { g_contentBuilder = builder; }

void GameModeInitialize::Start() {
    const bool ready = UserInfo::GetCurrentUserId() != UserInfo::kNoUser;
    extension_ = new (GetAllocator()) GameModeTinyFsmExtension(
        this, ready ? State::Bind(&GameModeInitialize::UserReady) : State::Bind(&GameModeInitialize::WaitUser));
    AddExtension(extension_);
}

void GameModeInitialize::Leave() {}

void GameModeInitialize::GoTo(State (GameModeInitialize::*state)(const Event&)) {
    extension_->SetPendingState(State::Bind(state));
}

GameModeInitialize::State GameModeInitialize::WaitUser(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            UserInfo::RequestSignIn(0);
            return State::Handled();
        case Event::kUpdate:
            if (UserInfo::GetUserState(0) == UserInfo::kStateSignedIn &&
                UserInfo::GetCurrentUserId() != UserInfo::kNoUser) {
                GoTo(&GameModeInitialize::UserReady);
            } else {
                UserInfo::RequestSignIn(0);
            }
            return State::Handled();
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameModeInitialize::State GameModeInitialize::UserReady(const Event& event) {
    if (event.id == Event::kUpdate) GoTo(&GameModeInitialize::LoadResident);
    return event.id == Event::kUpdate || event.id == Event::kEnter || event.id == Event::kExit
               ? State::Handled()
               : State::Unhandled();
}

GameModeInitialize::State GameModeInitialize::LoadResident(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            if (ResidentGroupLoader* groups = ResidentGroupLoader::Find(GetGameManager())) {
                groups->InstallFileNameResolver();
                for (const uint32_t group : kLanguageGroups) groups->ReloadResidentGroup(group);
            }
            return State::Handled();
        case Event::kUpdate:
            if (AreResidentGroupsReady(GetGameManager()) && IsLoaderIdle(GetLoader())) GoTo(&GameModeInitialize::ContentWait);
            return State::Handled();
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameModeInitialize::State GameModeInitialize::ContentWait(const Event& event) {
    if (event.id == Event::kUpdate) GoTo(&GameModeInitialize::ContentBuild);
    return event.id == Event::kUpdate || event.id == Event::kEnter || event.id == Event::kExit
               ? State::Handled()
               : State::Unhandled();
}

GameModeInitialize::State GameModeInitialize::ContentBuild(const Event& event) {
    if (event.id == Event::kUpdate) {
        if (g_contentBuilder != nullptr) g_contentBuilder();
        GoTo(&GameModeInitialize::Finish);
    }
    return event.id == Event::kUpdate || event.id == Event::kEnter || event.id == Event::kExit
               ? State::Handled()
               : State::Unhandled();
}

GameModeInitialize::State GameModeInitialize::Finish(const Event& event) {
    if (event.id == Event::kUpdate && (GetFlags() & kFlagAdvanceRequested) == 0) {
        RequestAdvance(shutdownRequested_ ? kSequenceShutdown : kSequenceNext);
    }
    return event.id == Event::kUpdate || event.id == Event::kEnter || event.id == Event::kExit
               ? State::Handled()
               : State::Unhandled();
}

// --- Legacy framework ------------------------------------------------------------------------

GameModeLegacyFramework::GameModeLegacyFramework(qel::fnd::IAllocator* allocator, const StartupTaskMaker& startup)
    : GameMode(allocator), startup_(startup) {
    g_regionNumber = GameLocale::GetInstance().GetRegionNumber();
    Applet::Initialize();
    PlatformWrapper::StartPlatformServices();
    SubThreadMainLoop::Initialize();
    // The loop lives as long as the process: a legacy framework started again keeps it.
    if (SubThreadMainLoop::GetInstance() == nullptr) SubThreadMainLoop::Create();
    SubThreadMainLoop::SetLoadingCallback(&AlwaysLoading);
    if (startup_.make != nullptr) startupTask_.Set(startup_.make(startup_.context));
    NetworkManager::Create();
}

GameModeLegacyFramework::~GameModeLegacyFramework() {
    if (!shutDown_) {
        if (startup_.shutdown != nullptr) startup_.shutdown(startup_.context);
        SubThreadMainLoop::Shutdown();
        PlatformWrapper::Shutdown();
        Applet::Shutdown();
        shutDown_ = true;
    }
}

void GameModeLegacyFramework::Enter() {
    legacyFsm_.Start(this, State::Bind(&GameModeLegacyFramework::LegacyRun), false);
    rk::game::GameManager* manager = GetGameManager();
    rk::game::GameService* service =
        rk::game::GameServiceClass::Instantiate(BridgeUtilityService::GetClassRecordStatic(), GetAllocator());
    if (service != nullptr && manager != nullptr) {
        manager->AddService(service);
        AddModeService(service);
    }
    SoundLink::Attach(manager);
    PlatformWrapper::AudioConfig audio;
    PlatformWrapper::GetAudioConfig(&audio);
    // The front end's categories: 0 music, 1 effects, 2 voices.
    SoundLink::SetCategoryVolume(1, audio.seVolume);
    SoundLink::SetCategoryVolume(0, audio.bgmVolume);
    SoundLink::SetCategoryVolume(2, audio.voiceVolume);
}

void GameModeLegacyFramework::Leave() {
    SoundLink::Detach();
    if (legacyFsm_.GetState().IsValid()) legacyFsm_.Stop(this);
}

void GameModeLegacyFramework::Update() {
    if (pendingState_.IsValid()) {
        const State next = pendingState_;
        pendingState_.Clear();
        legacyFsm_.ChangeState(this, next);
    }
    if (legacyFsm_.GetState().IsValid()) {
        legacyFsm_.Dispatch(this, Event::Update(Event::kUpdate, GetFrameTime()));
    }
}

bool GameModeLegacyFramework::IsInServices() const {
    return legacyFsm_.GetState() == State::Bind(&GameModeLegacyFramework::LegacyServices);
}

GameModeLegacyFramework::State GameModeLegacyFramework::LegacyRun(const Event& event) {
    switch (event.id) {
        case Event::kEnter: {
            rk::game::GameObject* bridge =
                rk::game::GameObjectClass::Instantiate(FrameworkBridge::GetClassRecordStatic());
            if (bridge != nullptr && GetGameManager() != nullptr) {
                GetGameManager()->AddGameObject(bridge);
                bridge_ = rk::game::GameObjectHandle(bridge);
            }
            return State::Handled();
        }
        case Event::kUpdate:
            if (IsLoaderIdle(GetLoader())) pendingState_ = State::Bind(&GameModeLegacyFramework::LegacyServices);
            return State::Handled();
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

void GameModeLegacyFramework::SetServicesStart(ServicesStart start) { g_servicesStart = start; }

// The out-game objects of this state belong to the out-game layer, which starts them through
// its registration.
GameModeLegacyFramework::State GameModeLegacyFramework::LegacyServices(const Event& event) {
    if (event.id == Event::kEnter && g_servicesStart != nullptr && GetGameManager() != nullptr) {
        g_servicesStart(GetGameManager());
    }
    return event.id == Event::kEnter || event.id == Event::kExit || event.id == Event::kUpdate
               ? State::Handled()
               : State::Unhandled();
}

}  // namespace app::game
