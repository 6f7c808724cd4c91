#include "src/app/my_application.h"

#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/msg/res_archive_font.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "engine/anim/manager/animation_phase_hooks.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/framework/app/framework_module.h"
#include "engine/framework/font/scalable_font_engine_app_module.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/goc_activator.h"
#include "engine/framework/game/goc_tiny_fsm2.h"
#include "engine/framework/game/record_registry.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "engine/framework/run/base_framework.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/framework/window/window.h"
#include "engine/devtools/debug_draw/debug_draw_registration.h"
#include "engine/hid/default_input_devices.h"
#include "engine/hid/device_manager_win32.h"
#include "engine/framework/graphics/render_scale_controller.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/quad_batch.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/cache/file_cache.h"
#include "engine/resource/load/file_system_customize_app_module.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/manager/ui_manager.h"
#include "platform/input/input_backend.h"
#include "platform/window/window.h"
#include "src/app/sound_setup.h"
#include "src/app/effect_setup.h"
#include "src/app/ui_input.h"
#include "src/game/character_info.h"
#include "src/game/color_universal_manager.h"
#include "src/game/param/character_common_param.h"
#include "src/game/param/game_config.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/adventure/adventure_scenes.h"
#include "src/overlay/title/demo_play.h"
#include "src/overlay/title/title_flow_scenes.h"
#include "src/system/input.h"
#include "src/overlay/system/platform_startup_save.h"
#include "src/overlay/system/save_startup_question.h"
#include "src/overlay/system/system_startup_task.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/app_resource_manager.h"
#include "src/system/game/game_locale.h"
#include "src/system/game/framework_bridge.h"
#include "src/system/sub_thread_main_loop.h"
#include "src/system/user_entry_manager.h"
#include "src/system/game/game_sequence.h"
#include "src/app/computer_match.h"
#include "src/app/match_parts.h"
#include "src/app/my_file_name_resolver.h"
#include "src/app/menu_hub_connection.h"
#include "src/app/online_match.h"
#include "src/app/online_rank_tables.h"
#include "src/sound/sound_front_end.h"
#include "src/network/platform/config_ini.h"
#include "src/network/platform/start_platform.h"
#include "src/app/online_services.h"
#include "src/game/save_data.h"
#include "src/game/unlock_data_manager.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_save.h"
#include "src/game/rules/match_context.h"
#include "src/system/save/storage.h"
#include "src/network/league/league_records.h"
#include "src/system/save/data_convert.h"
#include "src/system/rich_presence.h"
#include "src/app/outgame_start.h"
#include "src/ui/title/title_screen.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/internet_menu/rankings_registration.h"
#include "src/overlay/internet_menu/replay_posting_registration.h"
#include "src/overlay/internet_menu/club_registration.h"
#include "src/overlay/internet_menu/league_registration.h"
#include "src/overlay/academy/lesson_try_menu.h"
#include "src/ui/lesson/lesson_object.h"
#include "src/overlay/internet_menu/obj_internet_menu.h"
#include "src/ui/teamsetting/teamsettingtask.h"
#include "src/ui/outgame_context.h"
#include "src/ui/topmenu/top_menus.h"

namespace app {
namespace {

constexpr float kFramesPerSecond = 60.0f;

// The online layer writes the network save block through the save image.
bool WriteNetworkSaveBlock(void*) {
    SaveNetworkBlock* block = GetPrimarySaveSecond();
    return SaveData::WriteBlockCopy(app::net::kNetworkSaveBlock, block, sizeof *block, true) == SaveData::kOk;
}
bool IsNetworkSaveBlockWriting(void*) { return SaveData::PollWrites() == SaveData::kBusy; }
const app::net::NetworkSaveWriter kNetworkSaveWriter{&WriteNetworkSaveBlock, &IsNetworkSaveBlockWriting, nullptr};
// The build writes the renderer's shader containers and its resource package to
// <build>/shaders and the program to <build>/src (tests to <build>/tests): the folder sits
// beside the program's own. Empty when the program's path cannot be read.
std::string FindBuiltinShaderDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (program.parent_path().parent_path() / "shaders").string();
}
// The layers whose objects take messages: 3, 4 and 5.
constexpr uint32_t kMessageLayers = 0x38;

rk::game::GameStepGroupDesc MakeGroup(const char* name, uint8_t kind, uint32_t layerMask) {
    rk::game::GameStepGroupDesc group;
    group.kind = kind;
    group.layerMask = layerMask;
    std::snprintf(group.name, sizeof(group.name), "%s", name);
    return group;
}

// Where nobody watches a screen (no display, the tour, a match asked for) the question goes to
// the log, and a damaged save is answered Yes once (its damaged blocks take their defaults,
// the intact ones keep what they hold). When that repair cannot be written the next answer is
// No and the program ends.
bool AnswerSaveQuestion(const char* textKey, uint32_t buttonMode, void* context) {
    bool& answeredYes = *static_cast<bool*>(context);
    const bool yes = buttonMode == SaveStartup::kButtonsYesNo && !answeredYes;
    answeredYes = answeredYes || yes;
    std::fprintf(stderr, "save data: %s%s\n", SaveStartupQuestion::LogText(textKey).c_str(),
                 buttonMode == SaveStartup::kButtonsYesNo ? (yes ? " (answered Yes)" : " (answered No)") : "");
    return yes;
}

// The language groups' resolver, made on the application's allocator.
void InstallResolver(void* allocator) { InstallFileNameResolver(static_cast<qel::fnd::IAllocator*>(allocator)); }

// The windowed program's scenes, which a person watches from the start-up notices on.
bool ShowsStartUpScenes() {
    const ComputerMatchOptions& options = GetComputerMatchOptions();
    return !platform::window::IsHeadless() && options.tourFolder.empty() && !GetOnlineMatchOptions().IsOnline() &&
           !options.matchAsked;
}

void ConfigureFileLoader(rk::fw::ModuleList& list) {
    auto* module = static_cast<rk::fnd::FileSystemCustomizeAppModule*>(
        list.AddModule(rk::fnd::FileSystemCustomizeAppModule::kType));
    if (module == nullptr) {
        return;
    }
    rk::fnd::FileLoaderSetupInfo setup;
    setup.bufferHeapSize = 0x4000000;
    setup.bufferChunkSize = 0x2000000;
    setup.maxRunningOperations = 128;
    module->SetLoaderSetup(setup);
}

void ConfigureScalableFontEngine(rk::fw::ModuleList& list) {
    auto* module = static_cast<rk::font::ScalableFontEngineAppModule*>(
        list.AddModule(rk::font::ScalableFontEngineAppModule::kType));
    app::fnd::AppHeapManager* heaps = app::fnd::GetAppHeapManager();
    if (module != nullptr && heaps != nullptr) {
        module->SetInnerAllocator(heaps->GetFreetypeAllocator());
    }
}

// Where a person plays, a missing pad is said once at start-up; the keyboard plays, and a pad
// plugged in later is taken when it arrives.
void ReportPads(bool devicesStarted) {
    if (!devicesStarted) {
        std::fprintf(stderr, "input: the pads could not be opened; the keyboard plays\n");
        return;
    }
    platform::input::InputBackend& backend = platform::input::GetBackend();
    backend.Update();
    platform::input::JoystickInfo first;
    if (backend.EnumerateJoysticks(&first, 1) == 0) {
        std::fprintf(stderr, "input: no pad is connected; the keyboard plays until one is plugged in\n");
    }
}

// A headless run paints only the frames a capture or the tour asks for.
UiModules::Painting RunPainting() {
    const ComputerMatchOptions& options = GetComputerMatchOptions();
    const bool paints = !platform::window::IsHeadless() || !options.tourFolder.empty() || !options.captureFolder.empty();
    return paints ? UiModules::Painting::kPaints : UiModules::Painting::kNever;
}

bool HasColorManager() { return ColorUniversalManager::GetInstance() != nullptr; }

void UpdateColorManager() {
    ColorUniversalManager* manager = ColorUniversalManager::GetInstance();
    if (manager == nullptr) return;
    manager->Update(ColorUniversalManager::ReadToggleInput());
}

// The window size option the command line gave; 0 when it gave none.
int32_t CommandLineWindowOption(const rk::fw::FrameworkContext& context, const char* name) {
    if (context.setup == nullptr) return 0;
    const rk::fnd::OptionRecord* option = context.setup->optionParser.FindOption(name);
    if (option == nullptr || !option->value.HasValue() ||
        option->value.kind != static_cast<uint32_t>(rk::fnd::OptionType::kInt)) {
        return 0;
    }
    return option->value.payload.i;
}

}  // namespace

MyApplication::MyApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context)
    : rk::game::GameApplication(allocator, context), allocator_(allocator) {}

void MyApplication::RunSceneSequence(rk::game::GameManager* manager, void* application) {
    static_cast<MyApplication*>(application)->RunScenes(manager);
}

// The out-game scenes run through the scene sequence once its start-up has initialised it;
// the matches the command line asks for run beside it.
void MyApplication::RunScenes(rk::game::GameManager* manager) {
    SceneSequence::Update(manager);
    // What the run shows waits for the start-up task, which brings the save in first.
    if (startupDone_) RunShownScenes();
    // A painted frame lets go of the draw lists at its end; in a run that never paints they
    // are let go here, or every object drawn once would stay listed and each registration
    // would walk the whole list.
    if (RunPainting() == UiModules::Painting::kNever) DrawList::ClearLists();
}

void MyApplication::RunShownScenes() {
    if (menuHub_ != nullptr) menuHub_->Frame();
    if (match_ != nullptr) match_->Frame();
    if (onlineMatch_ != nullptr) onlineMatch_->Frame();
    if (tour_ != nullptr) tour_->Frame();
    if (scenes_ != nullptr) scenes_->Frame();
}

TaskBase* MyApplication::MakeStartupTask(void* application) {
    auto* self = static_cast<MyApplication*>(application);
    StartupSetup setup;
    setup.manager = self->GetGameManager();
    setup.allocator = self->allocator_;
    setup.finished = &OnStartupFinished;
    setup.finishedContext = self;
    if (!ShowsStartUpScenes()) {
        // The tour and the matches begin what they show themselves, and nobody answers a
        // window there: a run that cannot use its save fails.
        setup.firstScene = StartupSetup::kNoFirstScene;
        setup.answerer = &AnswerSaveQuestion;
        setup.answererContext = &self->saveAnsweredYes_;
        setup.quitCode = 1;
        // Nothing is drawn before the run begins what it shows: the save is read at once.
        setup.waitForWorkers = true;
    }
    return CreateSystemStartupTask(setup);
}

void MyApplication::EndStartupTasks(void* /*application*/) { ShutdownSystemTasks(); }

void MyApplication::OnStartupFinished(void* application) {
    auto* self = static_cast<MyApplication*>(application);
    self->startupDone_ = true;
    if (ShowsStartUpScenes()) self->scenes_ = std::make_unique<StartUpScenes>(GetComputerMatchOptions().seed);
}

MyApplication::~MyApplication() {
    FinishReplaySave();
    app::net::RegisterNetworkSaveWriter(nullptr);
    UnregisterOnlineRankTables();
    // The graphics object went with the framework's services; its context goes last.
    if (graphicsContextMade_) {
        rk::gfnd::GraphicsContext::Destroy();
    }
    if (sequence_ != nullptr) {
        sequence_->Release();
    }
    delete onlineServices_;
    delete headlessLimit_;
    delete onlineMatch_;
    delete match_;
}

void MyApplication::ConfigureModules(rk::fw::ModuleList& list) {
    ConfigureSoundModules(list);
    ConfigureFileLoader(list);
    ConfigureScalableFontEngine(list);
    StartPlatform();
    RegisterOnlineRankTables();
    app::ui::RegisterTitleScreen();
    app::ui::RegisterTopMenus();
    app::ui::RegisterPlayerDataScreens();
    app::ui::RegisterRankingScreens();
    app::ui::RegisterReplayPostingScreens();
    app::adventure::RegisterAdventureScenes();
    app::ui::RegisterLessonScreens();
    app::ui::RegisterLessonTryMenu();
    app::ui::RegisterInternetMenu();
    app::ui::RegisterClubScreens();
    app::ui::RegisterLeagueScreens();
    app::ui::teamsetting::RegisterTeamSettingScreen();
    app::net::RegisterNetworkSaveWriter(&kNetworkSaveWriter);
    StartOnlineServices();
    DataConvert::SetByteOrderConverter(&app::net::ConvertReplayByteOrder);
    // The window is made hidden; it shows once the renderer has laid it out.
    if (GetContext() != nullptr && GetContext()->setup != nullptr) {
        GetContext()->setup->showWindow = 0;
    }
}

// The boot's request for the font group, once the fonts and the text manager listen.
void MyApplication::LoadFontGroup(rk::game::GameManager* manager) {
    rk::game::GameService* service =
        manager != nullptr ? manager->GetService(fnd::AppResourceManager::GetClassRecordStatic()) : nullptr;
    gameImage_.LoadFontGroup(allocator_, kImageRoot, static_cast<fnd::AppResourceManager*>(service));
}

void MyApplication::StartUiServices(rk::game::GameManager* manager) {
    if (manager == nullptr) return;
    if (rk::game::GameService* world =
            rk::game::GameServiceClass::Instantiate(rk::ui::UICollisionWorld::GetStaticClass(), allocator_)) {
        manager->AddService(world);
    }
    // The UI objects of the screens take their action names and defaults from here.
    if (rk::game::GameService* service =
            rk::game::GameServiceClass::Instantiate(rk::ui::UIManager::GetStaticClass(), allocator_)) {
        static_cast<rk::ui::UIManager*>(service)->Setup(rk::ui::UIManager::MakeDefaultSetup());
        manager->AddService(service);
    }
    app::ui::StartOutgameServices(manager, allocator_);
    // The screens' UI objects read their actions from the pads and the keyboard through it.
    if (!StartUiInput(manager, allocator_)) std::fprintf(stderr, "input: the menus' input manager could not be made\n");
    // Before any screen's UI objects: they take effect components only from a game that has it.
    if (!StartEffectSystem(manager, allocator_)) std::fprintf(stderr, "effects: the particle effect system could not be made\n");
}

void MyApplication::StartOnlineServices() {
    // The signed-in user's own folder, where its save data goes too (the folder is set by the
    // save start-up, which runs later).
    std::string folder = Storage::GetSaveFolder();
    if (folder.empty()) folder = Storage::DefaultSaveFolder(UserIdManagerWin::UserIdOf(0));
    if (folder.empty()) return;
    OnlineServiceSettings settings;
    std::string error;
    if (!ReadOnlineServiceSettings(std::filesystem::path(folder) / kOnlineServicesFileName, &settings, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    hubAddress_ = settings.hubAddress;
    app::ui::OutgameContext::Current().onlineHubNamed = hubAddress_.empty() ? 0 : 1;
    hubUserId_ = settings.hubUserId;
    hubUserName_ = settings.hubUserName;
    hubTimeoutSeconds_ = settings.hubTimeoutSeconds;
    servicesFolder_ = folder;
    scoreCheckKey_ = settings.scoreCheckKey;
    // The one-match online run makes its own connection; the menus reach the hub on demand.
    if (!hubAddress_.empty() && !GetOnlineMatchOptions().IsOnline()) {
        menuHub_ = std::make_unique<MenuHubConnection>(MenuHubConnection::Settings{
            hubAddress_, hubUserId_, hubUserName_, servicesFolder_, scoreCheckKey_, hubTimeoutSeconds_});
        menuHub_->Install(&outgame_);
    }
    if (!settings.crashReports && settings.telemetryEndpoint.empty()) return;
    onlineServices_ = new OnlineServices();
    onlineServices_->Start(settings, folder, GetProgramFolder());
}

void MyApplication::CreateRenderer() {
    // Where drawing code meets the renderer: its render lists and view records live here.
    if (rk::gfnd::GraphicsContext::GetInstance() == nullptr) {
        graphicsContextMade_ = rk::gfnd::GraphicsContext::Create(allocator_) != nullptr;
    }
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::Create(allocator_);
    if (graphics == nullptr) {
        return;
    }
    auto* engine = new (allocator_) rk::gfx::RenderingEngine(allocator_);
    if (engine != nullptr) {
        engine->SetBuiltinShaderDirectory(FindBuiltinShaderDirectory());
        // Debug drawing's context, meshes and programs come from the developer tools.
        rk::gfx::RegisterDebugDrawFactories(*engine);
    }
    graphics->SetRenderingEngine(engine);  // null when it could not be made
}

void MyApplication::Startup() {
    // Before the save start-up, which may unlock, and every screen that asks what is open.
    game::UnlockDataManager::Create();
    RichPresence::GetInstance().SetTextLookup(&HasUiText);
    // Real devices only where a display is: a headless run reads virtual ones.
    const bool devicesStarted = platform::input::StartDeviceBackend();
    if (!platform::window::IsHeadless()) ReportPads(devicesStarted);
    if (rk::hid::DeviceManagerWin32::GetInstance() != nullptr) {
        rk::hid::RegisterDefaultInputDevices();
    }
    rk::fw::FrameworkContext* context = GetContext();
    if (rk::fw::Window* window = context != nullptr ? context->GetWindow() : nullptr) {
        window->SetIcon(kIconResourceId);
    }

    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    if (graphics != nullptr) {
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        graphics->ExchangeScreenColor(white, nullptr);
        // The render scale follows the frame time against the timer's target rate.
        graphics->SetViewportController(new (allocator_) rk::fw::DynamicRenderScaleController(allocator_));
        StartLegacyGraphics(graphics);
    }
    // A run that plays one match and paints nothing unasked opens no menu: it takes only the
    // match's packs.
    const bool matchOnly = RunPainting() == UiModules::Painting::kNever && !GetOnlineMatchOptions().IsOnline();
    BeginSound(allocator_);
    if (matchOnly) {
        gameImage_.LoadMatchPacks(allocator_, kImageRoot);
    } else {
        gameImage_.Load(allocator_, kImageRoot);
    }
    // The parameter files come with the resident packs: the configuration takes them once,
    // and a file it refuses is named here and not used. The character lookups read the
    // per-character flags from it (none when the file is missing or refused).
    if (game::GameConfig* config = game::GameConfig::GetInstance()) {
        (void)config->LoadParameterFiles();
        CharacterInfo::SetCommonParam(
            static_cast<const rfl::CharacterCommonParam*>(config->GetRecord(game::ParameterFile::kCharacter)));
    }
    if (graphics != nullptr && graphics->GetRenderingDevice() != nullptr) {
        PrepareDevice();
    } else if (graphics != nullptr && !graphics->IsDeviceAttempted()) {
        graphics->SetDeviceMadeHandler(&OnDeviceMade, this);
    }
    if (rk::fnd::FileCache* cache = rk::fnd::FileCache::GetInstance()) {
        rk::fnd::FileCacheSetupInfo setup;
        setup.allocator = rk::fnd::GetGlobalAllocator();
        setup.size = rk::fnd::FileCache::GetConfiguredSize();
        cache->Initialize(setup);
    }
    rk::game::GameManager* manager = GetGameManager();
    StartSound(allocator_, manager);
    StartUiServices(manager);
    if (rk::game::GameObjectSystem* system = rk::game::GameObjectSystem::GetInstance()) {
        if (rk::game::RecordRegistry* registry = system->GetWorldObjectRegistry()) {
            const rk::game::NamedRecord* records[] = {
                rk::game::GOCActivator::GetRangeSpawningRecord(), nullptr};
            registry->RegisterRecords(records);
        }
    }

    game::GameLocale::GetInstance().DetectLanguage();
    // The resident groups the game modes load and wait for, and the text manager listens to;
    // it chooses its data language from the one just found.
    if (rk::game::GameService* service =
            manager != nullptr
                ? rk::game::GameServiceClass::Instantiate(fnd::AppResourceManager::GetClassRecordStatic(), allocator_)
                : nullptr) {
        static_cast<fnd::AppResourceManager*>(service)->SetFileNameResolverInstaller({&InstallResolver, allocator_});
        manager->AddService(service);
    }
    if (!uiModules_.Start(manager, game::GameLocale::GetInstance().GetLanguageCode(), RunPainting())) {
        std::fprintf(stderr, "the layout programs could not be made: the layout screens draw nothing\n");
    }
    LoadFontGroup(manager);
    if (rk::fw::FrameTimer* timer = rk::fw::FrameTimer::GetInstance()) {
        timer->SetFixedStep(true);
        timer->SetFps(kFramesPerSecond);
        timer->SetVSyncInterval(1);
    }

    if (manager != nullptr) {
        const rk::game::GameStepGroupDesc groups[] = {
            MakeGroup("PreSim1", rk::game::GameStepGroupDesc::kPreSimulation, 0xC3),
            MakeGroup("PostSim1", rk::game::GameStepGroupDesc::kPostSimulation, 0x04),
            MakeGroup("PostSim2", rk::game::GameStepGroupDesc::kPostSimulation, 0x38),
        };
        rk::game::GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.groups = groups;
        desc.groupCount = 3;
        auto* runner = new (allocator_) rk::game::GameStepGroupRunner(allocator_, desc);
        SetStepRunner(runner);
        if (runner != nullptr) {
            runner->SetPhaseHooks(new (allocator_) rk::anim::AnimationPhaseHooks(allocator_, manager));
        }
    }

    // The built start-up screens take their places in the scene sequence before it starts.
    RegisterTitleFlowScenes();
    SeedDemoPlay(GetComputerMatchOptions().seed);
    // Character select and the game settings come from the menus as well as before a match.
    RegisterMatchParts();
    const bool headless = platform::window::IsHeadless();
    if (!GetComputerMatchOptions().tourFolder.empty()) {
        StartTour();
    } else if (GetOnlineMatchOptions().IsOnline()) {
        if (!MakeOnlineMatch(headless)) rk::fw::Application::RequestExit(2);
    } else if (!headless && !GetComputerMatchOptions().matchAsked) {
        // The scenes a person meets begin once the start-up has brought the save in.
    } else {
        match_ = new (std::nothrow) ComputerMatch(GetComputerMatchOptions(), headless);
        if (match_ != nullptr && matchOnly) {
            match_->SetStagePacks(&stagePacks_);
            match_->SetGameKindPacks(&gameKindPacks_);
        }
    }
    bridgeServices_ = game::FrameworkBridge::DefaultServices();
    bridgeServices_.sceneSequenceUpdate = &RunSceneSequence;
    bridgeServices_.sceneSequenceContext = this;
    bridgeServices_.colorManagerExists = &HasColorManager;
    bridgeServices_.colorManagerUpdate = &UpdateColorManager;
    // The start-up task gives it the saved settings once the save is in.
    ColorUniversalManager::Create();
    game::FrameworkBridge::SetServices(&bridgeServices_);

    sequence_ = new (allocator_) game::GameSequence(allocator_);
    if (sequence_ != nullptr) {
        sequence_->AddRef();
        sequence_->SetStartupTaskMaker({&MakeStartupTask, &EndStartupTasks, this});
        if (manager != nullptr) {
            sequence_->Start(manager);
        }
    }

    if (manager != nullptr) {
        for (int32_t layer = 0; layer < rk::game::GameManager::kLayerCount; ++layer) {
            const uint32_t mask = manager->GetLayerMessageMask(layer);
            const bool takesMessages = (kMessageLayers & (1u << layer)) != 0;
            manager->SetLayerMessageMask(layer, takesMessages ? (mask | 1u) : (mask & ~1u));
        }
    }

    // Nothing presents a headless run's frames: they are painted only when asked for.
    if (headless && context != nullptr) context->paintOnRequestOnly = 1;
    StartCapture();
    // Without a display the match ends the run; a frame limit asked for ends it sooner.
    if (headless && context != nullptr && HeadlessRunLimit::IsLimitAsked()) {
        headlessLimit_ = new (std::nothrow) HeadlessRunLimit(HeadlessRunLimit::FramesFromEnvironment());
        rk::fw::BaseFramework::AddFrameworkListener(context, headlessLimit_);
    }
    if (context != nullptr && FrameStatsListener::IsAsked()) {
        frameStats_ = std::make_unique<FrameStatsListener>();
        rk::fw::BaseFramework::AddFrameworkListener(context, frameStats_.get());
    }
}

void MyApplication::StartCapture() {
    const ComputerMatchOptions& options = GetComputerMatchOptions();
    if (options.captureFolder.empty() || GetContext() == nullptr) return;
    capture_ = std::make_unique<FrameCapture>(options.captureFolder, options.captureEvery);
    if (!capture_->Prepare()) {
        capture_.reset();
        return;
    }
    rk::fw::BaseFramework::AddFrameworkListener(GetContext(), capture_.get());
}

void MyApplication::StartTour() {
    tour_ = std::make_unique<ScreenTour>(GetComputerMatchOptions().tourFolder, GetTourStops());
    if (!tour_->Prepare() || GetContext() == nullptr) {
        tour_.reset();
        rk::fw::Application::RequestExit(2);
        return;
    }
    rk::fw::BaseFramework::AddFrameworkListener(GetContext(), tour_.get());
    // The tour's online stops name the tour's own hub in the services settings.
    tour_->SetServicesReader([this] { StartOnlineServices(); });
}

void MyApplication::OnDeviceMade(void* application) {
    auto* self = static_cast<MyApplication*>(application);
    self->PrepareDevice();
    // Textures loaded before the device was made get theirs now.
    (void)rk::gfnd::MakeMissingPackTextures();
    if (self->legacyBridge_ != nullptr) self->legacyBridge_->OnDeviceMade();
}

void MyApplication::PrepareDevice() {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    if (rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr) {
        rk::vadrel::VadrelFxParameter fx;
        fx.renderOption.clearRenderTarget = true;
        fx.cameraControl.manualExposure.exposureValue = 0.0f;
        engine->SetFxParameter(fx, 0);
    }
    LoadShaderPackage();
    // The screen-space quads share one set of resources for the whole run.
    if (!quadBatchHeld_) rk::gfnd::QuadBatch::AcquireShared();
    quadBatchHeld_ = true;
}

void MyApplication::LoadShaderPackage() {
    const rk::gfnd::GraphicsContext* graphics = rk::gfnd::GraphicsContext::GetInstance();
    std::string error;
    const rk::gfx::ShaderPackageLoader::Result result = shaderPackage_.Load(
        allocator_, FindBuiltinShaderDirectory(), graphics != nullptr ? graphics->GetPackName() : nullptr, &error);
    if (result != rk::gfx::ShaderPackageLoader::Result::kLoaded) {
        std::fprintf(stderr, "%s: the renderer goes on without its default textures\n", error.c_str());
        return;
    }
    if (shaderPackage_.GetRefusedTextureCount() != 0) {
        std::fprintf(stderr, "the shader package holds %u textures the graphics device cannot make\n",
                     shaderPackage_.GetRefusedTextureCount());
    }
}

bool MyApplication::MakeOnlineMatch(bool headless) {
    const OnlineMatchOptions& options = GetOnlineMatchOptions();
    const std::string address = options.hostIp.empty() ? hubAddress_ : options.hostIp;
    if (address.empty()) {
        std::fprintf(stderr, "online match: name the hub with --host_ip=A.B.C.D:PORT or hub_address in %s\n",
                     kOnlineServicesFileName);
        return false;
    }
    if (hubUserId_ == 0) {
        std::fprintf(stderr, "online match: %s in the save folder needs this machine's hub_user_id\n",
                     kOnlineServicesFileName);
        return false;
    }
    const std::string name = hubUserName_.empty() ? "player " + std::to_string(hubUserId_) : hubUserName_;
    onlineMatch_ = new (std::nothrow) OnlineMatch(GetComputerMatchOptions(), options, address, hubUserId_, name, headless);
    if (onlineMatch_ != nullptr) {
        onlineMatch_->SetScoreCheckKey(scoreCheckKey_);
        onlineMatch_->SetHubAccess(servicesFolder_, hubTimeoutSeconds_);
    }
    return onlineMatch_ != nullptr;
}

int32_t MyApplication::Update() {
    if (sequence_ != nullptr && GetContext() != nullptr) {
        sequence_->Tick(GetContext()->deltaTime);
    }
    // A sequence that never reaches the legacy frame would leave a headless run running.
    const bool begun = (match_ != nullptr && match_->HasBegun()) || (onlineMatch_ != nullptr && onlineMatch_->HasBegun());
    if ((match_ != nullptr || onlineMatch_ != nullptr) && !begun && ++framesWithoutMatch_ == kMatchStartLimit &&
        platform::window::IsHeadless()) {
        std::fprintf(stderr, "the game sequence did not start the match\n");
        rk::fw::Application::RequestExit(1);
    }
    return rk::game::GameApplication::Update();
}

void MyApplication::StartLegacyGraphics(rk::gfx::Graphics* graphics) {
    // The legacy 2D layer draws through the main pipeline's HUD group on the 1,920 x 1,080
    // virtual screen, letterboxed into the render size.
    legacyBridge_ = std::make_unique<app::LegacyRenderBridge>(graphics, allocator_);
    Tarvenol::SetRenderBridge(legacyBridge_.get());
    Tarvenol::SetColorFilterBridge(legacyBridge_.get());
    uint32_t width = 0;
    uint32_t height = 0;
    graphics->GetMainViewSize(&width, &height);
    // A headless run keeps the size its options give, below the smallest window size too: only
    // a window on a display is kept at 16:9 and takes its place, size and full-screen state
    // from the settings file, and stores them back there.
    rk::fw::FrameworkContext* context = GetContext();
    rk::fw::Window* window = context != nullptr && !platform::window::IsHeadless() ? context->GetWindow() : nullptr;
    if (window != nullptr) {
        windowSettings_ = std::make_unique<Platform::ConfigWindowStore>(Platform::GetConfigStore());
        // The resolution options win over the stored window size for this run.
        windowSettings_->SetRunWindowSize(CommandLineWindowOption(*context, "res_x"),
                                          CommandLineWindowOption(*context, "res_y"));
        Tarvenol::SetWindowConfigStore(windowSettings_.get());
    }
    outgame_.graphic = Graphic::Create(width != 0 ? width : kLegacyScreenWidth, height != 0 ? height : kLegacyScreenHeight, window);
    DrawList::Clear();
    DrawList::SetListsRendered(RunPainting() == UiModules::Painting::kPaints);
}

void MyApplication::StopLegacyGraphics() {
    if (legacyBridge_ == nullptr) return;
    DrawList::SetListsRendered(true);
    outgame_.graphic = nullptr;
    Graphic::Destroy();
    Tarvenol::SetWindowConfigStore(nullptr);
    windowSettings_.reset();
    ResSharedFont::DestroyInstance();
    Tarvenol::SetRenderBridge(nullptr);
    Tarvenol::SetColorFilterBridge(nullptr);
    legacyBridge_.reset();
}

void MyApplication::FinishReplaySave() {
    if (replaySave_ == nullptr) return;
    replaySave_->Finish();
    replaySave_.reset();
}

void MyApplication::Shutdown() {
    // The match's replay is saved on while the program shuts down, until the application
    // goes. Its line is the match's last and comes before anything said on the way down: a run
    // that has more to say (its statistics, its pictures, the renderer's shut-down) waits for
    // it first.
    if (match_ != nullptr) replaySave_ = match_->TakeReplaySave();
    if (frameStats_ != nullptr || capture_ != nullptr) FinishReplaySave();
    if (rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance()) graphics->SetDeviceMadeHandler(nullptr, nullptr);
    // The front end lets go of the sound manager before the services go.
    Sound::Detach();
    if (headlessLimit_ != nullptr && GetContext() != nullptr) {
        rk::fw::BaseFramework::RemoveFrameworkListener(GetContext(), headlessLimit_);
    }
    if (frameStats_ != nullptr && GetContext() != nullptr) {
        rk::fw::BaseFramework::RemoveFrameworkListener(GetContext(), frameStats_.get());
        frameStats_->Print(stderr);
        frameStats_.reset();
    }
    if (capture_ != nullptr && GetContext() != nullptr) {
        rk::fw::BaseFramework::RemoveFrameworkListener(GetContext(), capture_.get());
        std::printf("capture: %u pictures written\n", capture_->GetWrittenCount());
    }
    if (tour_ != nullptr && GetContext() != nullptr) {
        rk::fw::BaseFramework::RemoveFrameworkListener(GetContext(), tour_.get());
    }
    // The menus' session signs out and stops while the legacy layer that counts it still runs,
    // and while the hub the tour serves still answers.
    menuHub_.reset();
    // The match's tasks go before the legacy frame that runs them.
    tour_.reset();
    scenes_.reset();
    delete onlineMatch_;
    onlineMatch_ = nullptr;
    delete match_;
    match_ = nullptr;
    if (sequence_ != nullptr) {
        sequence_->Stop();
    }
    game::FrameworkBridge::SetServices(nullptr);
    SceneSequence::Shutdown();
    ColorUniversalManager::Destroy();
    game::UnlockDataManager::Destroy();
    if (rk::game::GameManager* manager = GetGameManager()) {
        manager->KillAllGameObjects();
        uiModules_.Stop();
        StopUiInput(manager);
        manager->RemoveAllServices();
    }
    uiModules_.Stop();
    if (sequence_ != nullptr) {
        sequence_->Release();
        sequence_ = nullptr;
    }
    // The legacy framework leaves its sub-thread loop to whoever ends the program.
    SubThreadMainLoop::Destroy();
    StopLegacyGraphics();
    if (quadBatchHeld_) {
        rk::gfnd::QuadBatch::ReleaseShared();
        quadBatchHeld_ = false;
    }
    StopSound();
    platform::input::ShutdownDeviceBackend();
    if (RunPainting() == UiModules::Painting::kPaints || HasMissingResourceNames()) FinishReplaySave();
    // Said before the packs go, so that the names the run asked for are all in.
    (void)ReportMissingResourceNames();
    // The character lookups let go of the configuration's record before its file can go.
    CharacterInfo::SetCommonParam(nullptr);
    // Their textures are device objects: they go before the renderer does.
    gameImage_.Unload();
    shaderPackage_.Unload();
    // The run's save folder and the settings it read from it end with the run: a later run in
    // this process, or a match after it, picks its own instead of this run's.
    Storage::SetSaveFolder({});
    Gumo::MatchContext::Process().settingsFile.reset();
}

rk::fw::Application* CreateMyApplication(rk::fw::FrameworkContext* context,
                                         qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* application = new (allocator) MyApplication(allocator, context);
    rk::game::GameObjectSystemDesc system;
    system.objectHeapSize = 0x2000000;
    system.reserved = 4096;
    system.componentHandleCount = 16384;
    system.heapOption = 16384;
    rk::game::GameObjectSystem::SetDescription(system);
    rk::game::GOCTinyFsm2::SetDeferredChanges(true);
    return application;
}

}  // namespace app
