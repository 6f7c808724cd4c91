#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/config/builtin_config_file.h"
#include "engine/core/config/config_file.h"
#include "engine/core/config/memory_read_stream.h"
#include "engine/framework/app/application.h"
#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/base_framework.h"
#include "engine/framework/run/framework.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/run/framework_services.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/framework/window/event_dispatcher.h"
#include "engine/framework/window/window.h"
#include "platform/os/manual_clock.h"
#include "platform/os/time.h"
#include "platform/window/sdl_events.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

namespace pw = platform::window;
using rk::fw::Application;
using rk::fw::FrameworkContext;

std::vector<std::string> g_log;

// ---- services of the subsystems above the framework -------------------------------------------

class FakeServices final : public rk::fw::InputDeviceService,
                           public rk::fw::UserInfoService,
                           public rk::fw::ResourceService {
public:
    void Initialize() override { g_log.push_back("input.Initialize"); }
    void Update(float) override { ++inputUpdates; }
    int32_t GetPortCount() const override { return 4; }
    void SetPortUser(int32_t port, int32_t user) override { ports.push_back({port, user}); }
    void RequestRescan() override { ++rescans; }

    void SetUserInfo(const char* text) override {
        g_log.push_back(std::string("userInfo.Set(") + text + ")");
    }
    void Update() override {}

    void AddSearchRoot(const char* root, int32_t priority) override {
        g_log.push_back("resource.AddSearchRoot(" + std::string(root) + "," +
                        std::to_string(priority) + ")");
    }
    bool FileExists(const char* path) override {
        existsAsked.push_back(path);
        return existing == path;
    }
    void InitializeResourceManager() override { g_log.push_back("resource.InitializeManager"); }
    bool HasLoaderList() override { return true; }
    void UpdateLoaders() override { ++loaderUpdates; }
    void CancelAndFinishLoaders() override { g_log.push_back("resource.CancelLoaders"); }
    void CollectGarbage() override {}
    void StartFileLoader(Application*) override { g_log.push_back("resource.StartFileLoader"); }
    void ShutdownFileLoader() override { g_log.push_back("resource.ShutdownFileLoader"); }

    int inputUpdates = 0;
    int loaderUpdates = 0;
    int rescans = 0;
    std::vector<std::pair<int32_t, int32_t>> ports;
    std::vector<std::string> existsAsked;
    std::string existing;
};

// ---- the application under test ----------------------------------------------------------------

class LoggingModule final : public rk::fw::FrameworkModule {
public:
    explicit LoggingModule(qel::fnd::IAllocator* allocator) : rk::fw::FrameworkModule(allocator) {}
    void Initialize(Application*) override { g_log.push_back(Name() + ".Initialize"); }
    void Finalize(Application*) override { g_log.push_back(Name() + ".Finalize"); }
    void Start(Application*) override { g_log.push_back(Name() + ".Start"); }
    void Stop(Application*) override { g_log.push_back(Name() + ".Stop"); }

private:
    std::string Name() const { return GetTypeRecord()->name; }
};

rk::fw::FrameworkModule* MakeModule(qel::fnd::IAllocator* allocator) {
    return new (allocator) LoggingModule(allocator);
}
const rk::fw::ModuleTypeRecord kModuleA{"moduleA", &MakeModule};
const rk::fw::ModuleTypeRecord kModuleB{"moduleB", &MakeModule};

class LoggingStartupListener final : public rk::fw::FrameworkStartupListener {
public:
    void OnStart(FrameworkContext*) override { g_log.push_back("listener.OnStart"); }
    void OnStop(FrameworkContext*) override { g_log.push_back("listener.OnStop"); }
    void OnInitialize(FrameworkContext*) override { g_log.push_back("listener.OnInitialize"); }
    void OnEnd(FrameworkContext*) override { g_log.push_back("listener.OnEnd"); }
};

class RecordingNotifications final : public rk::fw::FrameworkNotificationListener {
public:
    void OnPauseChanged(FrameworkContext*, bool paused) override {
        calls.push_back(std::string("pause:") + (paused ? "1" : "0"));
    }
    void OnSuspend(FrameworkContext*, bool suspended) override {
        calls.push_back(std::string("suspend:") + (suspended ? "1" : "0"));
    }
    void OnSuspendOuter(FrameworkContext*, bool suspended) override {
        calls.push_back(std::string("outer:") + (suspended ? "1" : "0"));
    }
    std::vector<std::string> calls;
};

class RecordingKeys final : public rk::fw::KeyEventHandler {
public:
    bool OnKeyUp(const rk::fw::KeyEvent& event) override {
        ups.push_back(event.code);
        return false;
    }
    std::vector<uint16_t> ups;
};

struct Script {
    // Called by the application's update; answers its result.
    std::function<int32_t(FrameworkContext* context, int32_t frame)> update;
    bool withModules = false;
};

Script g_script;
LoggingStartupListener g_startupListener;
RecordingNotifications g_notifications;
RecordingKeys g_keys;
int32_t g_updates = 0;
int32_t g_lastFrame = 0;

class TestApplication final : public Application {
public:
    TestApplication(qel::fnd::IAllocator* allocator, FrameworkContext* context)
        : Application(allocator, context) {
        context->AddStartupListener(&g_startupListener);
        context->AddNotificationListener(&g_notifications);
        context->GetEventDispatcher()->AddKeyHandler(&g_keys, 0);
    }
    ~TestApplication() override { GetContext()->GetEventDispatcher()->RemoveKeyHandler(&g_keys); }

    void Startup() override { g_log.push_back("app.Startup"); }
    void Shutdown() override { g_log.push_back("app.Shutdown"); }
    void ConfigureModules(rk::fw::ModuleList& list) override {
        g_log.push_back("app.ConfigureModules");
        if (g_script.withModules) {
            list.AddModule(kModuleA);
            list.AddModule(kModuleB);
        }
    }
    void CreateRenderer() override { g_log.push_back("app.CreateRenderer"); }
    void CreateGameWorld() override { g_log.push_back("app.CreateGameWorld"); }
    void DestroyGameWorld() override { g_log.push_back("app.DestroyGameWorld"); }
    int32_t Update() override {
        ++g_updates;
        g_lastFrame = GetContext()->frameNumber;
        return g_script.update ? g_script.update(GetContext(), GetContext()->frameNumber) : 0;
    }
};

Application* CreateTestApplication(FrameworkContext* context, qel::fnd::IAllocator* allocator) {
    return new (allocator) TestApplication(allocator, context);
}

// A window event for the program's window, taken at the next pump.
void Inject(uint8_t windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = pw::GetSdlWindowId(rk::fw::Window::GetInstance()->GetSystemHandle());
    e.window.event = windowEvent;
    pw::InjectSdlEvent(e);
}

// ---- fixture -----------------------------------------------------------------------------------

class FrameworkRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_script = Script{};
        g_notifications.calls.clear();
        g_keys.ups.clear();
        g_updates = 0;
        g_lastFrame = 0;
        rk::fw::SetApplicationFactory(&CreateTestApplication);
        rk::fw::FrameworkServices& services = rk::fw::GetFrameworkServices();
        saved = services;
        services.input = &fake;
        services.userInfo = &fake;
        services.resource = &fake;
        setup.emplace(&allocator);
        setup->applicationTitle = "run test";
        setup->imageRoot = "./image/x64/raw";
        setup->showWindow = 1;
        graphics.logTo = &g_log;
    }
    void TearDown() override {
        rk::fw::GetFrameworkServices() = saved;
        rk::fw::SetApplicationFactory(nullptr);
    }

    int32_t Run() {
        graphics.currentFrame = 0;
        rk::fw::Framework framework;
        const uint32_t state = 0;
        return framework.Run(&state, &*setup);
    }

    test::CountingAllocator allocator;
    test::ScopedGlobalAllocator globalAllocator{&allocator};
    test::ScopedNullDisplay display;
    test::FakeGraphics graphics;
    FakeServices fake;
    rk::fw::FrameworkServices saved;
    std::optional<rk::fw::FrameworkSetupInfo> setup;
};

class PacedRunTest : public FrameworkRunTest {
protected:
    platform::os::ManualClock clock;
};

TEST_F(PacedRunTest, StartUpAndShutdownFollowTheirOrder) {
    g_script.withModules = true;
    g_script.update = [](FrameworkContext*, int32_t frame) {
        g_log.push_back("frame " + std::to_string(frame));
        return frame == 2 ? 0 : -1;
    };
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> expected = {
        "resource.AddSearchRoot(./image/x64/raw,0)",
        "app.ConfigureModules",
        "listener.OnInitialize",
        "app.CreateRenderer",
        "resource.InitializeManager",
        "graphics.Initialize",
        "input.Initialize",
        "userInfo.Set()",
        "resource.StartFileLoader",
        "moduleA.Initialize",
        "moduleB.Initialize",
        "listener.OnStart",
        "moduleA.Start",
        "moduleB.Start",
        "app.CreateGameWorld",
        "app.Startup",
        "frame 1",
        "frame 2",
        "resource.CancelLoaders",
        "app.Shutdown",
        "app.DestroyGameWorld",
        "moduleB.Stop",
        "moduleA.Stop",
        "listener.OnStop",
        "moduleB.Finalize",
        "moduleA.Finalize",
        "resource.ShutdownFileLoader",
        "graphics.Shutdown",
        "graphics.Destroy",
        "listener.OnEnd",
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(rk::fw::FrameTimer::GetInstance(), nullptr);  // the singletons are gone
}

TEST_F(PacedRunTest, AnUpdateAnsweringZeroOnTheFirstFrameRunsExactlyOneFrame) {
    g_script.update = [](FrameworkContext*, int32_t) { return 0; };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_updates, 1);
    EXPECT_EQ(graphics.drawFrames.size(), 1u);
    EXPECT_EQ(fake.inputUpdates, 1);
    EXPECT_EQ(fake.loaderUpdates, 1);
}

struct ExitCase {
    int32_t requestFrame;
    int32_t code;
};

class RequestExitTest : public PacedRunTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(RequestExitTest, ARequestedExitEndsTheLoopAfterThatFrame) {
    static ExitCase current;
    current = GetParam();
    g_script.update = [](FrameworkContext* context, int32_t frame) {
        if (frame == current.requestFrame) {
            Application::RequestExit(current.code);
        }
        return context->exitCode;
    };
    EXPECT_EQ(Run(), current.code);
    EXPECT_EQ(g_updates, current.requestFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, RequestExitTest,
                         ::testing::Values(ExitCase{1, 0}, ExitCase{3, 0}, ExitCase{2, 5}));

TEST_F(PacedRunTest, ClosingTheWindowLetsTheFrameFinishAndEndsWithZero) {
    g_script.update = [](FrameworkContext*, int32_t frame) {
        if (frame == 2) {
            Inject(SDL_WINDOWEVENT_CLOSE);
        }
        return -1;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_updates, 2);
    EXPECT_EQ(graphics.drawFrames.size(), 2u);  // frame 2 drew before the pump
}

// A run whose frames nobody sees paints only the frames a listener asks the picture of,
// whatever the draw interval says; the request lasts one frame. Such a picture is read back,
// not shown, so no frame waits for the next period.
TEST_F(PacedRunTest, PaintingOnRequestOnlyDrawsJustTheRequestedFrames) {
    setup->drawInterval = 2;
    g_script.update = [](FrameworkContext* context, int32_t frame) {
        auto* graphics = static_cast<test::FakeGraphics*>(rk::fw::GetGraphicsInterface());
        graphics->currentFrame = frame;
        if (frame == 1) context->paintOnRequestOnly = 1;
        if (frame == 3 || frame == 4) context->paintRequested = 1;
        return frame == 8 ? 0 : -1;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(graphics.drawFrames, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(PacedRunTest, WithDrawIntervalTwoEveryOtherFrameDrawsAndOnlyThenTheTimerSleeps) {
    setup->drawInterval = 2;
    g_script.update = [](FrameworkContext* context, int32_t frame) {
        auto* graphics = static_cast<test::FakeGraphics*>(rk::fw::GetGraphicsInterface());
        graphics->currentFrame = frame;
        (void)context;
        return frame == 6 ? 0 : -1;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(graphics.drawFrames, (std::vector<int32_t>{2, 4, 6}));
    // Frames take no time here. Frames 1 and 2 may not sleep (frame 1 never does), so
    // frame 3 sleeps three periods; frame 5 sleeps the two of frames 4 and 5.
    ASSERT_EQ(clock.Sleeps().size(), 2u);
    EXPECT_GE(clock.Sleeps()[0], 49u);
    EXPECT_LE(clock.Sleeps()[0], 50u);
    EXPECT_EQ(clock.Sleeps()[1], 33u);
}

TEST_F(PacedRunTest, WithoutSizesTheWindowAndRenderTargetAre1280By720) {
    g_script.update = [](FrameworkContext*, int32_t) { return 0; };
    const char* args[] = {"prog", "--renderres_x=0"};
    ASSERT_TRUE(rk::fw::ParseFrameworkOptions(&*setup, 2, const_cast<char**>(args)));
    EXPECT_EQ(setup->windowLayout.clientWidth, 0);
    Run();
    EXPECT_EQ(graphics.initializeRecord.windowWidth, 1280u);
    EXPECT_EQ(graphics.initializeRecord.windowHeight, 720u);
    EXPECT_EQ(graphics.initializeRecord.renderWidth, 1280u);
    EXPECT_EQ(graphics.initializeRecord.renderHeight, 720u);
    EXPECT_STREQ(graphics.initializeRecord.shaderFolder, "shader");
    EXPECT_EQ(rk::fw::Window::GetInstance(), nullptr);
}

const char kEngineConfig[] =
    "configurations = { tarvenol = { resolution_width = 1600, render_height = 900 } }";
rk::fnd::BuiltinConfigFile g_engineConfig{
    "test engine config", "", reinterpret_cast<const uint8_t*>(kEngineConfig),
    sizeof(kEngineConfig) - 1, 0, nullptr};

TEST_F(PacedRunTest, ConfiguredSizesFillWhatTheCommandLineLeftOpen) {
    rk::fnd::RegisterBuiltinConfigFile(g_engineConfig);
    g_engineConfig.fileName = "project\\engine_config.lua";
    g_script.update = [](FrameworkContext*, int32_t) { return 0; };
    setup->windowLayout.clientWidth = 0;
    setup->windowLayout.clientHeight = 0;
    setup->windowLayout.renderWidth = 0;
    setup->windowLayout.renderHeight = 0;
    Run();
    g_engineConfig.fileName = "";  // nobody else finds it
    EXPECT_EQ(graphics.initializeRecord.windowWidth, 1600u);
    EXPECT_EQ(graphics.initializeRecord.windowHeight, 720u);
    EXPECT_EQ(graphics.initializeRecord.renderWidth, 1600u);  // follows the window
    EXPECT_EQ(graphics.initializeRecord.renderHeight, 900u);
}

std::vector<std::string> g_opened;

rk::fnd::ConfigReadStream* RecordingOpener(qel::fnd::IAllocator*, const char* path, void*) {
    g_opened.push_back(path);
    return nullptr;
}

TEST_F(PacedRunTest, MissingConfigurationVariantsAreSkippedOnlyWithConfigurationFolders) {
    g_opened.clear();
    rk::fnd::SetConfigFileSystemOpener(&RecordingOpener, nullptr);
    g_script.update = [](FrameworkContext*, int32_t) { return 0; };
    setup->useConfigFolders = 1;
    setup->configFolder = "cfg";
    setup->savedConfigFolder = "save";
    fake.existing = "cfg\\project\\engine_config.lua";
    Run();
    EXPECT_EQ(fake.existsAsked.size(), 5u);
    // All three revision files are opened; of the engine files only the existing one.
    ASSERT_EQ(g_opened.size(), 6u);
    EXPECT_EQ(g_opened[5], "cfg\\project\\engine_config.lua");

    g_opened.clear();
    fake.existsAsked.clear();
    setup->useConfigFolders = 0;
    Run();
    EXPECT_TRUE(fake.existsAsked.empty());
    EXPECT_TRUE(g_opened.empty());  // without folders the built-in copies are read
    rk::fnd::SetConfigFileSystemOpener(nullptr, nullptr);
}

TEST_F(PacedRunTest, ControllerPortsTakeTheirUsersFromThePortMap) {
    g_script.update = [](FrameworkContext*, int32_t) { return 0; };
    setup->controllerPortMap = 0x7654321Fu;
    Run();
    EXPECT_EQ(fake.ports, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(PacedRunTest, LosingTheFocusPausesAndReleasesEveryKey) {
    static bool pausedSeen = false;
    static bool resumedSeen = false;
    pausedSeen = resumedSeen = false;
    g_script.update = [](FrameworkContext* context, int32_t frame) {
        if (frame == 1) Inject(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 2) {
            pausedSeen = context->paused == 1;
            Inject(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        if (frame == 3) {
            resumedSeen = context->paused == 0;
            return 0;
        }
        return -1;
    };
    Run();
    EXPECT_TRUE(pausedSeen);
    EXPECT_TRUE(resumedSeen);
    EXPECT_EQ(g_notifications.calls, (std::vector<std::string>{"pause:1", "pause:0"}));
    ASSERT_EQ(g_keys.ups.size(), 2u);  // once for each change of focus
    EXPECT_EQ(g_keys.ups[0], 0);
}

TEST_F(PacedRunTest, MinimisingSuspendsAndRestoringResumesInsideOut) {
    g_script.update = [](FrameworkContext*, int32_t frame) {
        if (frame == 1) Inject(SDL_WINDOWEVENT_MINIMIZED);
        if (frame == 2) Inject(SDL_WINDOWEVENT_RESTORED);
        return frame == 3 ? 0 : -1;
    };
    Run();
    EXPECT_EQ(g_notifications.calls,
              (std::vector<std::string>{"outer:1", "suspend:1", "suspend:0", "outer:0"}));
}

TEST_F(PacedRunTest, ADeviceArrivalAsksForARescan) {
    g_script.update = [](FrameworkContext*, int32_t frame) {
        if (frame == 1) {
            SDL_Event e{};
            e.type = SDL_CONTROLLERDEVICEADDED;
            pw::InjectSdlEvent(e);
        }
        return frame == 2 ? 0 : -1;
    };
    Run();
    EXPECT_EQ(fake.rescans, 1);
}

// A clock whose time moves only by the frame timer's sleeps; after a number of them it
// closes the window, which is the only way a halted loop can end.
struct HaltClock {
    static bool Counter(void* user, uint64_t* counter) {
        *counter = static_cast<HaltClock*>(user)->ticks;
        return true;
    }
    static bool Frequency(void*, int64_t* frequency) {
        *frequency = 1000;
        return true;
    }
    static uint64_t Milliseconds(void* user) { return static_cast<HaltClock*>(user)->ticks; }
    static bool Sleep(void* user, uint32_t milliseconds) {
        auto* self = static_cast<HaltClock*>(user);
        self->ticks += milliseconds;
        if (++self->sleeps == 5) {
            Inject(SDL_WINDOWEVENT_CLOSE);
        }
        return true;
    }
    uint64_t ticks = 1000;
    int sleeps = 0;
};

TEST_F(FrameworkRunTest, HaltWhilePausedSkipsWholeFramesButKeepsPumping) {
    HaltClock halt;
    platform::os::ClockHooks hooks;
    hooks.query_counter = &HaltClock::Counter;
    hooks.query_frequency = &HaltClock::Frequency;
    hooks.query_milliseconds = &HaltClock::Milliseconds;
    hooks.sleep = &HaltClock::Sleep;
    hooks.user = &halt;
    platform::os::SetClockHooks(&hooks);
    setup->haltWhilePaused = 1;
    g_script.update = [](FrameworkContext*, int32_t frame) {
        if (frame == 1) Inject(SDL_WINDOWEVENT_FOCUS_LOST);
        return -1;
    };
    EXPECT_EQ(Run(), 0);
    platform::os::SetClockHooks(nullptr);
    EXPECT_EQ(g_updates, 1);
    EXPECT_EQ(fake.inputUpdates, 1);
    EXPECT_GE(g_lastFrame, 1);
    EXPECT_EQ(halt.sleeps, 5);
}

TEST_F(PacedRunTest, TheRunGivesBackEveryBlockItTook) {
    g_script.withModules = true;
    g_script.update = [](FrameworkContext*, int32_t frame) { return frame == 3 ? 0 : -1; };
    Run();
    setup.reset();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(allocator.ForeignFrees(), 0u);
}

TEST_F(PacedRunTest, WithoutAnApplicationTheRunEndsWithAnError) {
    rk::fw::SetApplicationFactory(nullptr);
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(g_log.empty());
}

}  // namespace
