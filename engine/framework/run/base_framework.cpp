#include "engine/framework/run/base_framework.h"

#include "engine/core/config/config_file.h"
#include "engine/core/config/config_read_stream.h"
#include "engine/core/config/config_store.h"
#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/job/job_queue.h"
#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/core/thread/thread.h"
#include "engine/core/thread/time_stamp.h"
#include "engine/framework/app/application.h"
#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/run/framework_services.h"
#include "engine/framework/run/graphics_interface.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/framework/window/event_dispatcher.h"
#include "engine/framework/window/window.h"
#include "platform/os/debug.h"

namespace rk::fw {
namespace {

constexpr uint64_t kWorkerTempAllocatorSize = 0x40000;
constexpr int32_t kDefaultWidth = 1280;
constexpr int32_t kDefaultHeight = 720;
constexpr float kAspectRatio = 1.7777778f;
constexpr uint32_t kPortCount = 8;  // the port map holds one nibble per port

constexpr int32_t kJobWorkerPriority = 2;

// Every job worker gets its temporary allocator when it starts and loses it when it ends.
class JobWorkerContext final : public wolm::JobThreadContext {
public:
    void ThreadBegin() override { (void)fnd::CreateThreadTempAllocator(kWorkerTempAllocatorSize); }
    void ThreadEnd() override { fnd::DestroyThreadTempAllocator(); }
};

JobWorkerContext g_jobWorkerContext;

// The job queue's once-per-frame step runs in the frame's update hook.
class JobQueueListener final : public FrameworkFrameListener {
public:
    void OnUpdate(FrameworkContext* context) override {
        (void)context;
        if (fnd::JobQueue* queue = fnd::JobQueue::GetInstance()) {
            queue->Update();
        }
    }
};

JobQueueListener g_jobQueueListener;

void ForwardKey(KeyEventKind kind, const KeyEvent& event, FrameworkContext* context) {
    if (context != nullptr && context->GetEventDispatcher() != nullptr) {
        context->GetEventDispatcher()->DispatchKey(kind, event);
    }
}

void ForwardChar(const KeyEvent& event, FrameworkContext* context) {
    if (context != nullptr && context->GetEventDispatcher() != nullptr) {
        context->GetEventDispatcher()->DispatchChar(event);
    }
}

void ForwardMouse(MouseEventKind kind, const MouseEvent& event, FrameworkContext* context) {
    if (context != nullptr && context->GetEventDispatcher() != nullptr) {
        context->GetEventDispatcher()->DispatchMouse(kind, event);
    }
}

// Runs one configuration file of the search list and merges it into the store.
void MergeConfigFile(fnd::ConfigStore* store, qel::fnd::IAllocator* allocator, const char* path,
                     bool useFileSystem) {
    if (store == nullptr) {
        return;
    }
    fnd::ConfigReadStream* stream = fnd::OpenConfigFile(allocator, path, useFileSystem);
    if (stream != nullptr) {
        store->MergeFile(stream, path);
        stream->Release();
    }
}

// The engine heap once the heap set-up made it, the default allocator before.
qel::fnd::IAllocator* EngineHeapOr(qel::fnd::IAllocator* fallback) {
    if (const fnd::HeapAllocatorHolder* holder = fnd::GetEngineHeapHolder()) {
        if (qel::fnd::IAllocator* heap = holder->GetHeapAllocator()) {
            return heap;
        }
    }
    return fallback;
}

int32_t ConfigOrDefault(const char* key, int32_t fallback) {
    const int32_t value = fnd::GetConfigInt("tarvenol", key, -1);
    return value == -1 ? fallback : value;
}

template <class Listener, class Call>
void ForEachForward(const qel::ut::Array<Listener*>& list, Call call) {
    for (uint64_t i = 0; i < list.Count(); ++i) {
        call(list[i]);
    }
}

template <class Listener, class Call>
void ForEachBackward(const qel::ut::Array<Listener*>& list, Call call) {
    for (uint64_t i = list.Count(); i > 0; --i) {
        if (i <= list.Count()) {
            call(list[i - 1]);
        }
    }
}

}  // namespace

BaseFramework::BaseFramework()
    : moduleListeners_(moduleListenerRoom_, 0, kListenerRoom, fnd::GetGlobalAllocator()),
      frameListeners_(frameListenerRoom_, 0, kListenerRoom, fnd::GetGlobalAllocator()) {}

BaseFramework::~BaseFramework() = default;

bool BaseFramework::AddFrameworkListener(FrameworkContext* registry,
                                         FrameworkFrameListener* listener) {
    return registry != nullptr && listener != nullptr && registry->frameListeners.PushBack(listener);
}

void BaseFramework::RemoveFrameworkListener(FrameworkContext* registry,
                                            FrameworkFrameListener* listener) {
    if (registry != nullptr) {
        (void)registry->frameListeners.Remove(listener);
    }
}

bool BaseFramework::AddModuleListener(FrameworkStartupListener* listener) {
    return listener != nullptr && moduleListeners_.PushBack(listener);
}

bool BaseFramework::AddOwnFrameListener(FrameworkFrameListener* listener) {
    return listener != nullptr && frameListeners_.PushBack(listener);
}

int32_t BaseFramework::Run(const uint32_t* stateWord, FrameworkSetupInfo* setup) {
    stateWord_ = stateWord != nullptr ? *stateWord : 0;
    qel::fnd::InitializeTimer();
    qel::fnd::RecordMainThread();
    OnRunBegin();

    if (!qel::fnd::CreateAllSingletons()) {
        platform::os::OutputDebugString("framework: some singletons could not be created\n");
    }
    const int32_t exitCode = setup != nullptr ? RunWithContext(setup) : 0;

    qel::fnd::DestroyAllSingletons();
    OnRunEnd();
    qel::fnd::ClearMainThread();
    qel::fnd::FinalizeTimer();
    return exitCode;
}

int32_t BaseFramework::RunWithContext(FrameworkSetupInfo* setup) {
    qel::fnd::IAllocator* allocator = fnd::GetGlobalAllocator();
    FrameworkContext context(allocator, setup);
    if (allocator != nullptr) {
        context.SetEventDispatcher(new (allocator) EventDispatcher(allocator));
    }

    const ApplicationFactoryFunction factory = GetApplicationFactory();
    Application* application = factory != nullptr ? factory(&context, allocator) : nullptr;
    if (application == nullptr) {
        platform::os::OutputDebugString("framework: the application could not be created\n");
        return -1;
    }
    application->AddRef();
    application_ = application;

    FrameworkServices& services = GetFrameworkServices();
    if (services.resource != nullptr && setup->imageRoot != nullptr) {
        services.resource->AddSearchRoot(setup->imageRoot, 0);
    }
    ReadConfiguration(context, setup);

    {
        ModuleList modules(EngineHeapOr(allocator));
        application->ConfigureModules(modules);
        application->TakeModules(modules);
    }

    // Initialisation, part one.
    wolm::InitializeJobSystem(kJobWorkerPriority, &g_jobWorkerContext, true);
    CreateWindow(context, setup);
    ForEachForward(moduleListeners_, [&](FrameworkStartupListener* l) { l->OnInitialize(&context); });
    ForEachForward(context.startupListeners,
                   [&](FrameworkStartupListener* l) { l->OnInitialize(&context); });
    application->CreateRenderer();
    Setup(&context);

    InitializeServices(context, setup);

    const auto& modules = application->GetModules();
    ForEachForward(modules, [&](FrameworkModule* m) { m->Initialize(application); });
    ForEachForward(moduleListeners_, [&](FrameworkStartupListener* l) { l->OnStart(&context); });
    ForEachForward(context.startupListeners,
                   [&](FrameworkStartupListener* l) { l->OnStart(&context); });
    ForEachForward(modules, [&](FrameworkModule* m) { m->Start(application); });
    application->BeforeCreateGameWorld();
    application->CreateGameWorld();

    const int32_t exitCode = RunLoop(application, &context);

    application->DestroyGameWorld();
    ForEachBackward(modules, [&](FrameworkModule* m) { m->Stop(application); });
    ForEachBackward(moduleListeners_, [&](FrameworkStartupListener* l) { l->OnStop(&context); });
    ForEachBackward(context.startupListeners,
                    [&](FrameworkStartupListener* l) { l->OnStop(&context); });
    ForEachBackward(modules, [&](FrameworkModule* m) { m->Finalize(application); });

    ShutdownServices(context);
    Shutdown(&context);
    ForEachBackward(context.startupListeners,
                    [&](FrameworkStartupListener* l) { l->OnEnd(&context); });
    context.SetWindow(nullptr);
    wolm::ReleaseJobSystem();

    application->ReleaseModules();
    application->Release();
    application_ = nullptr;
    return exitCode;
}

void BaseFramework::ReadConfiguration(FrameworkContext& context, FrameworkSetupInfo* setup) {
    qel::fnd::IAllocator* allocator = context.GetAllocator();
    fnd::ConfigStore* store = fnd::ConfigStore::GetInstance();
    const bool useFolders = setup->useConfigFolders != 0;

    {
        qel::ut::Array<qel::ut::DynamicString> revisionList(allocator);
        BuildConfigFileList(*setup, "revision.lua", revisionList);
        for (uint64_t i = 0; i < revisionList.Count(); ++i) {
            MergeConfigFile(store, allocator, revisionList[i].GetCString(), useFolders);
        }
        if (store != nullptr) {
            context.revision = store->GetInt("settings", "revision", -1);
            context.buildDate = store->GetString("settings", "build_date", "");
        }
    }

    qel::ut::Array<qel::ut::DynamicString> engineList(allocator);
    BuildConfigFileList(*setup, "engine_config.lua", engineList);
    ResourceService* resource = GetFrameworkServices().resource;
    for (uint64_t i = 0; i < engineList.Count(); ++i) {
        const char* path = engineList[i].GetCString();
        if (useFolders && resource != nullptr && !resource->FileExists(path)) {
            continue;
        }
        MergeConfigFile(store, allocator, path, useFolders);
    }

    WindowLayout& layout = setup->windowLayout;
    if (layout.clientWidth == 0) {
        layout.clientWidth = ConfigOrDefault("resolution_width", kDefaultWidth);
    }
    if (layout.clientHeight == 0) {
        layout.clientHeight = ConfigOrDefault("resolution_height", kDefaultHeight);
    }
    if (layout.renderWidth == 0) {
        layout.renderWidth = ConfigOrDefault("render_width", layout.clientWidth);
    }
    if (layout.renderHeight == 0) {
        layout.renderHeight = ConfigOrDefault("render_height", layout.clientHeight);
    }
}

void BaseFramework::CreateWindow(FrameworkContext& context, FrameworkSetupInfo* setup) {
    qel::fnd::IAllocator* allocator = context.GetAllocator();
    if (allocator == nullptr) {
        return;
    }
    auto* window = new (allocator) Window(allocator);
    if (window == nullptr) {
        return;
    }
    context.SetWindow(window);
    const WindowLayout& layout = setup->windowLayout;
    Window::CreateRecord record;
    record.title = setup->applicationTitle;
    record.clientWidth = static_cast<uint32_t>(layout.clientWidth);
    record.clientHeight = static_cast<uint32_t>(layout.clientHeight);
    record.x = layout.x;
    record.y = layout.y;
    record.showAtCreation = setup->showWindow;
    record.createdDisabled = 0;
    window->Create(record);
    window->SetContext(&context);
    window->SetInputCallbacks(&ForwardKey, &ForwardChar, &ForwardMouse);
}

void BaseFramework::InitializeServices(FrameworkContext& context, FrameworkSetupInfo* setup) {
    FrameworkServices& services = GetFrameworkServices();
    if (services.resource != nullptr) {
        services.resource->InitializeResourceManager();
    }
    if (GraphicsInterface* graphics = GetGraphicsInterface()) {
        const WindowLayout& layout = setup->windowLayout;
        GraphicsInterface::InitializeRecord record;
        record.shaderFolder = setup->shaderFolder != nullptr ? setup->shaderFolder : "shader";
        record.programCacheFolder = setup->programCacheFolder;
        record.deviceAtFirstPaint = setup->deviceAtFirstPaint != 0;
        record.aspectRatio = kAspectRatio;
        Window* window = context.GetWindow();
        record.windowHandle = window != nullptr ? window->GetSystemHandle() : nullptr;
        record.windowWidth = static_cast<uint32_t>(layout.clientWidth);
        record.windowHeight = static_cast<uint32_t>(layout.clientHeight);
        record.renderWidth = static_cast<uint32_t>(layout.renderWidth);
        record.renderHeight = static_cast<uint32_t>(layout.renderHeight);
        for (int i = 0; i < 3; ++i) {
            record.rendererWords[i] = setup->rendererWords[i];
        }
        graphics->Initialize(record);
    }
    if (services.input != nullptr) {
        services.input->Initialize();
    }
    if (fnd::JobQueue* queue = fnd::JobQueue::GetInstance()) {
        queue->Start();
    }
    AddFrameworkListener(&context, &g_jobQueueListener);
    if (services.userInfo != nullptr) {
        services.userInfo->SetUserInfo(setup->userInfo.GetCString());
    }
    if (services.input != nullptr) {
        const int32_t ports = services.input->GetPortCount();
        for (int32_t port = 0; port < ports; ++port) {
            const uint32_t user = static_cast<uint32_t>(port) < kPortCount
                                      ? (setup->controllerPortMap >> (4 * port)) & 0xFu
                                      : FrameworkSetupInfo::kNoUser;
            services.input->SetPortUser(port, user == FrameworkSetupInfo::kNoUser
                                                  ? -1
                                                  : static_cast<int32_t>(user));
        }
    }
    if (services.resource != nullptr) {
        services.resource->StartFileLoader(application_);
    }
}

void BaseFramework::ShutdownServices(FrameworkContext& context) {
    FrameworkServices& services = GetFrameworkServices();
    if (services.resource != nullptr) {
        services.resource->ShutdownFileLoader();
    }
    if (GraphicsInterface* graphics = GetGraphicsInterface()) {
        graphics->Shutdown();
        graphics->Destroy();
    }
    // The job queue itself is a singleton: it stops when the singletons go.
    RemoveFrameworkListener(&context, &g_jobQueueListener);
}

int32_t BaseFramework::RunLoop(Application* application, FrameworkContext* context) {
    FrameTimer* timer = FrameTimer::GetInstance();
    if (timer != nullptr) {
        timer->Reset();
    }
    application->Startup();
    int32_t exitCode = -1;
    Window* window = context->GetWindow();
    bool quit = window != nullptr && window->PumpMessages();
    bool previousWasDrawFrame = false;
    while (!quit && exitCode < 0) {
        const float deltaTime =
            timer != nullptr ? timer->Tick(previousWasDrawFrame) : 1.0f / FrameTimer::kDefaultFps;
        ++context->frameNumber;
        context->deltaTime = deltaTime;
        const int32_t interval =
            context->setup != nullptr && context->setup->drawInterval > 0 ? context->setup->drawInterval
                                                                          : 1;
        context->drawFrame = context->frameNumber % interval == 0 ? 1 : 0;
        previousWasDrawFrame = context->drawFrame != 0;

        const bool halted = context->paused != 0 && context->setup != nullptr &&
                            context->setup->haltWhilePaused != 0;
        if (!halted) {
            exitCode = RunFrameSteps(application, context);
            // The timer holds frames to the rate of the pictures shown: a frame that painted
            // nothing, or painted only to be read back, has nothing to wait for.
            previousWasDrawFrame = context->painted != 0 && context->paintOnRequestOnly == 0;
        }
        quit = window != nullptr && window->PumpMessages();
    }
    const int32_t result = exitCode < 0 ? 0 : exitCode;
    ResourceService* resource = GetFrameworkServices().resource;
    if (resource != nullptr && resource->HasLoaderList()) {
        resource->CancelAndFinishLoaders();
    }
    application->Shutdown();
    return result;
}

int32_t BaseFramework::RunFrameSteps(Application* application, FrameworkContext* context) {
    FrameworkServices& services = GetFrameworkServices();
    ForEachForward(frameListeners_, [&](FrameworkFrameListener* l) { l->OnFrameBegin(context); });
    ForEachForward(context->frameListeners,
                   [&](FrameworkFrameListener* l) { l->OnFrameBegin(context); });
    if (services.userInfo != nullptr) {
        services.userInfo->Update();
    }
    if (services.input != nullptr) {
        services.input->Update(context->deltaTime);
    }
    if (services.resource != nullptr) {
        if (services.resource->HasLoaderList()) {
            services.resource->UpdateLoaders();
        }
        services.resource->CollectGarbage();
    }
    ForEachForward(frameListeners_, [&](FrameworkFrameListener* l) { l->OnUpdate(context); });
    ForEachForward(context->frameListeners, [&](FrameworkFrameListener* l) { l->OnUpdate(context); });
    const int32_t exitCode = application->Update();
    ForEachForward(frameListeners_, [&](FrameworkFrameListener* l) { l->OnPostUpdate(context); });
    ForEachForward(context->frameListeners,
                   [&](FrameworkFrameListener* l) { l->OnPostUpdate(context); });
    const bool paint = context->paintOnRequestOnly != 0 ? context->paintRequested != 0 : context->drawFrame != 0;
    context->paintRequested = 0;
    context->painted = paint ? 1 : 0;
    if (paint) {
        if (GraphicsInterface* graphics = GetGraphicsInterface()) {
            graphics->Draw();
        }
    }
    ForEachForward(frameListeners_, [&](FrameworkFrameListener* l) { l->OnPostDraw(context); });
    ForEachForward(context->frameListeners,
                   [&](FrameworkFrameListener* l) { l->OnPostDraw(context); });
    return exitCode;
}

}  // namespace rk::fw
