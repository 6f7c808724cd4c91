#include "src/app/my_application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>
#include <link.h>

#include "engine/framework/game/goc_tiny_fsm2.h"
#include "engine/framework/boot/boot_record.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/run/base_framework.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/framework/window/window.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/render/gfx/debug/debug_pipeline_set.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "src/overlay/system/text/text_manager.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/resource/pack/packfile.h"
#include "engine/sound/sound_file_loader_module.h"
#include "engine/sound/sound_kit_module.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_system.h"
#include "platform/audio/audio_kit.h"
#include "platform/os/cpu_id.h"
#include "platform/window/window.h"
#include "src/app/boot_main.h"
#include "src/app/headless_run_limit.h"
#include "src/app/my_file_name_resolver.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/app_resource_manager.h"
#include "src/system/game/game_sequence.h"
#include "src/system/save/storage.h"
#include "src/ui/outgameobject/device_disconnection_manager.h"
#include "tests/support/temp_directory.h"

// The software GL driver keeps a few shader-compiler objects past the end of its display;
// it is not ours to fix. The run keeps the driver mapped (PinGlDriverModules) so that the
// leak checker can name its frames, and they are suppressed here.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\nleak:libLLVM\n"; }

namespace {

int PinGlDriverModule(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libLLVM") != nullptr)) {
        (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

// Keeps the loaded GL driver modules in memory until the process ends.
void PinGlDriverModules() { dl_iterate_phdr(&PinGlDriverModule, nullptr); }

// A texel of the engine's presented image (bytes R, G, B, A from the low end; the top-left
// one unless told), or 0 when it cannot be read.
uint32_t ReadPresentedTexel(const rk::gfx::RenderingEngine& engine, uint32_t x = 0, uint32_t y = 0) {
    rk::vadrel::IRenderResource* presented = engine.GetPresentedImage();
    rk::vadrel::ImplGpu::RenderingContextGpu* context = engine.GetRenderingContext();
    if (presented == nullptr || context == nullptr || engine.GetRenderingDevice() == nullptr) return 0;
    rk::vadrel::TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 1;
    desc.height = 1;
    desc.usage = rk::vadrel::kEngineUsageStaging;
    rk::vadrel::RefPtr<rk::vadrel::IRenderResource> texel(engine.GetRenderingDevice()->CreateTexture(desc));
    const uint32_t origin[3] = {0, 0, 0};
    const platform::gpu::Box one{x, y, 0, x + 1, y + 1, 1};
    platform::gpu::MappedSubresource mapped;
    uint32_t value = 0;
    if (texel && context->CopySubresourceRegion(texel.Get(), 0, origin, presented, 0, &one) &&
        context->Map(texel.Get(), 0, 0, &mapped, true)) {
        std::memcpy(&value, mapped.data, sizeof(value));
        context->Unmap(texel.Get(), 0);
    }
    return value;
}


// What the application looked like on its third frame (and at its end, ObserveStartUp).
struct Observed {
    bool ran = false;
    bool fixedStepAt60 = false;
    bool soundCategories = false;
    bool fxParameter = false;
    bool builtinShaders = false;
    bool defaultTextures = false;
    bool debugDrawFactories = false;
    uint32_t debugQuadTexel = 0;
    uint32_t presentedTexel = 0;
    bool rendererStepped = false;
    uint32_t paintedFrames = 0;  // bit per frame number
    bool windowShown = false;
    bool runnerMade = false;
    bool moduleTypes = false;
    bool loaderRoot = false;
    bool soundToNullOutput = false;
    uint32_t messageLayers = 0;
    int32_t sequenceState = -1;
    bool disconnectionService = false;
    uint8_t showWindowFlag = 1;
    bool deviceBeforeFirstPaint = true;  // seen at the end of frame 1, painted none
    bool packTextureMade = false;        // a texture loaded before the device has one
    bool bitmapFontLoaded = false;
    bool residentGroupsDone = false;
    bool languageResolver = false;
    bool legacySequence = false;
    int32_t lastFrame = 0;
};

Observed g_observed;

// The run's length: the game sequence reaches the legacy framework, whose start-up task
// brings the save in, well before it ends.
constexpr int32_t kRunFrames = 40;
constexpr int32_t kSafetyFrame = 80;

// What the start-up left by the run's last frame: the modes' resident groups went through
// the program's resource manager service, which has none pending; the initialize mode
// installed the language groups' resolver through it before it loaded them; the start-up
// task has ended.
void ObserveStartUp(app::MyApplication* app) {
    Observed& o = g_observed;
    const auto* resident = static_cast<const app::fnd::AppResourceManager*>(
        app->GetGameManager()->GetService(app::fnd::AppResourceManager::GetClassRecordStatic()));
    o.residentGroupsDone = resident != nullptr && resident->GetPendingGroups() == 0;
    const rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    const auto* resolver =
        resources != nullptr ? dynamic_cast<const app::MyFileNameResolver*>(resources->GetNameResolver()) : nullptr;
    o.languageResolver = resolver != nullptr && resolver->GetFlags() == app::MyFileNameResolver::kInstalledFlags;
    o.legacySequence = app->GetGameSequence()->GetStateIndex() == 2;
}

// Hands the program's debug drawing context an opaque black quad over the left tenth of the
// middle of the frame (in clip space), untextured, so it shows black whatever lies below.
class DebugQuadClient final : public rk::gfx::DebugDrawClient {
public:
    void DrawDebug(rk::gfx::IDebugDrawContext& context, int32_t) override {
        const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
        context.BeginWorld(identity, identity);
        const rk::gfx::DebugTexturedVertex quad[4] = {{{-1.0f, 0.25f, 0.5f}, {0, 0}, 0xFFFFFFFFu},
                                                      {{-0.6f, 0.25f, 0.5f}, {1, 0}, 0xFFFFFFFFu},
                                                      {{-1.0f, -0.25f, 0.5f}, {0, 1}, 0xFFFFFFFFu},
                                                      {{-0.6f, -0.25f, 0.5f}, {1, 1}, 0xFFFFFFFFu}};
        constexpr uint32_t kTriangleStrip = 3;
        (void)context.DrawVertices(kTriangleStrip, nullptr, quad, 4);
    }
};

class Observer final : public rk::fw::FrameworkFrameListener {
public:
    // A headless run paints only the frames whose picture is asked for: this one reads
    // frame 3's, and asks for frame 2's as well so that the renderer's clock (which the
    // graphics object starts with its first painted frame) has run by then. Frame 3 also
    // has a debug drawing client.
    void OnUpdate(rk::fw::FrameworkContext* context) override {
        if (context->frameNumber == 2 || context->frameNumber == 3) context->paintRequested = 1;
        rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
        if (context->frameNumber == 3 && graphics != nullptr && graphics->GetRenderingEngine() != nullptr) {
            (void)graphics->GetRenderingEngine()->GetDebugDraw().AddClient(&debugQuad_);
        }
    }
    void OnPostDraw(rk::fw::FrameworkContext* context) override {
        g_observed.lastFrame = context->frameNumber;
        if (context->painted != 0) g_observed.paintedFrames |= 1u << std::min(context->frameNumber, 31);
        if (context->frameNumber == 1) {
            const rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
            g_observed.deviceBeforeFirstPaint = graphics == nullptr || graphics->GetRenderingDevice() != nullptr;
        }
        if (context->frameNumber == kSafetyFrame) {
            rk::fw::Application::RequestExit(1);  // the run should have ended long before
        }
        if (context->frameNumber == kRunFrames) {
            ObserveStartUp(static_cast<app::MyApplication*>(rk::fw::Application::GetInstance()));
        }
        if (context->frameNumber != 3) {
            return;
        }
        PinGlDriverModules();
        Observed& o = g_observed;
        o.ran = true;
        auto* app = static_cast<app::MyApplication*>(rk::fw::Application::GetInstance());
        const rk::fw::FrameTimer* timer = rk::fw::FrameTimer::GetInstance();
        o.fixedStepAt60 = timer != nullptr && timer->IsFixedStep() && timer->GetTargetFps() == 60.0f &&
                          timer->GetVSyncInterval() == 1;
        const rk::snd::SoundSystem* sound = rk::snd::SoundSystem::GetInstance();
        o.soundCategories = sound != nullptr && std::strcmp(sound->GetFolder(), "sound/") == 0 &&
                            sound->FindCategory(0) != nullptr && sound->FindCategory(3) == nullptr &&
                            std::strcmp(sound->FindCategory(0)->name, "BGM") == 0 &&
                            std::strcmp(sound->FindCategory(1)->name, "VOICE") == 0 &&
                            std::strcmp(sound->FindCategory(2)->name, "SE") == 0 &&
                            app->GetGameManager()->GetService(rk::snd::SoundManager::GetStaticClass()) != nullptr;
        const platform::audio::AudioKit* kit = platform::audio::AudioKit::Get();
        o.soundToNullOutput = kit != nullptr && std::strcmp(kit->GetOutput().GetName(), "null") == 0;
        const rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
        o.fxParameter = graphics != nullptr && graphics->GetRenderingEngine() != nullptr &&
                        graphics->GetRenderingEngine()->GetFxParameter().renderOption.clearRenderTarget &&
                        graphics->GetRenderingEngine()->GetFxParameter().cameraControl.manualExposure.exposureValue == 0.0f;
        // The renderer found its shader containers beside the program: the copy to the
        // presented image has its programs.
        o.builtinShaders = graphics != nullptr && graphics->GetRenderingEngine() != nullptr &&
                           graphics->GetRenderingEngine()->GetBuiltinShaders().GetCount() > 0 &&
                           graphics->GetRenderingEngine()->GetRenderManager().FindBuiltinContainer("copy_rect").data != nullptr &&
                           graphics->GetRenderingEngine()->GetRenderManager().GetRectCopy() != nullptr;
        // The resource package beside them was loaded and the engine bound its default
        // textures: the neutral grading tables and the mip colours.
        if (graphics != nullptr && graphics->GetRenderingEngine() != nullptr &&
            app->GetShaderPackage().GetPackage() != nullptr) {
            rk::vadrel::RenderManager& manager = graphics->GetRenderingEngine()->GetRenderManager();
            rk::vadrel::RenderScene* scene = manager.FindScene(nullptr);
            auto* grading = scene != nullptr ? scene->Find<rk::vadrel::SCColorGradingLUT>() : nullptr;
            o.defaultTextures = grading != nullptr && grading->GetLUT(0) != nullptr && grading->GetLUT(1) != nullptr &&
                                manager.GetMipColorTexture() != nullptr &&
                                app->GetShaderPackage().GetRefusedTextureCount() == 0;
        }
        if (graphics != nullptr && graphics->GetRenderingEngine() != nullptr) {
            o.presentedTexel = ReadPresentedTexel(*graphics->GetRenderingEngine());
        }
        // The developer tools gave the renderer debug drawing's factories: its pipeline set
        // is made on the device, a debug mesh can be had, and the client's quad was drawn
        // in the frame (its middle read a fifth of the way across).
        if (graphics != nullptr && graphics->GetRenderingEngine() != nullptr) {
            rk::gfx::DebugDrawRegistry& debugDraw = graphics->GetRenderingEngine()->GetDebugDraw();
            debugDraw.RemoveClient(&debugQuad_);
            uint32_t width = 0;
            uint32_t height = 0;
            rk::gfx::Graphics::GetInstance()->GetMainViewSize(&width, &height);
            o.debugQuadTexel = ReadPresentedTexel(*graphics->GetRenderingEngine(), width / 10, height / 2);
            rk::gfx::IDebugMesh* mesh = debugDraw.CreateMesh(rk::fnd::GetGlobalAllocator());
            o.debugDrawFactories = debugDraw.GetFactories().makeContext != nullptr && mesh != nullptr &&
                                   debugDraw.GetPipelineSet() != nullptr && debugDraw.GetPipelineSet()->IsReady();
            if (mesh != nullptr) mesh->Release();
        }
        // The field art was loaded with the packs at start, before the device was made.
        rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
        const auto* fieldArt = resources != nullptr ? static_cast<const rk::gfnd::ResTexture*>(resources->GetResource(
                                                          "field_c00", rk::gfnd::ResTexture::GetTypeInfo()))
                                                    : nullptr;
        o.packTextureMade = fieldArt != nullptr && fieldArt->GetTexture() != nullptr && fieldArt->GetWidth() != 0;
        // The graphics object registered with the game and the renderer's clock ran.
        o.rendererStepped = graphics != nullptr && graphics->IsUpdateRegistered() &&
                            graphics->GetRenderingEngine() != nullptr &&
                            graphics->GetRenderingEngine()->GetRenderManager().GetFrameCount() > 0;
        o.windowShown = platform::window::IsWindowVisible(context->GetWindow()->GetSystemHandle());
        o.showWindowFlag = context->setup->showWindow;
        o.runnerMade = app->GetStepRunner() != nullptr;
        o.moduleTypes =
            app->FindModule(&rk::snd::SoundKitModule::kType) != nullptr &&
            app->FindModule(&rk::snd::SoundFileLoaderModule::kType) != nullptr;
        if (auto* loader = static_cast<rk::snd::SoundFileLoaderModule*>(
                app->FindModule(&rk::snd::SoundFileLoaderModule::kType))) {
            const rk::snd::SoundFileLoaderConfig& config = loader->GetConfig();
            o.loaderRoot = std::strcmp(config.rootFolder, "./image/x64") == 0 &&
                           config.folderBindingCount == 2 &&
                           std::strcmp(config.folderBindings[0].path, "raw") == 0 &&
                           config.folderBindings[1].flags == 0x300 && config.archiveBinding == 0 &&
                           config.counts[1] == 120 && config.counts[3] == 128;
        }
        for (int32_t layer = 0; layer < rk::game::GameManager::kLayerCount; ++layer) {
            if ((app->GetGameManager()->GetLayerMessageMask(layer) & 1u) != 0) {
                o.messageLayers |= 1u << layer;
            }
        }
        o.sequenceState = app->GetGameSequence()->GetStateIndex();
        o.disconnectionService = app::ui::DeviceDisconnectionManager::Find(app->GetGameManager()) != nullptr;
        // The font group came after the text manager started: its bitmap font is loaded.
        o.bitmapFontLoaded = resources != nullptr &&
                             resources->GetResource(app::text::TextManager::kDefaultFontName,
                                                    rk::fnd::ResBitmapFont::GetTypeInfo()) != nullptr;
    }

private:
    DebugQuadClient debugQuad_;
};

Observer g_observer;

rk::fw::Application* ObservedFactory(rk::fw::FrameworkContext* context,
                                     qel::fnd::IAllocator* allocator) {
    rk::fw::BaseFramework::AddFrameworkListener(context, &g_observer);
    return app::CreateMyApplication(context, allocator);
}

bool AvxCpu(uint32_t leaf, uint32_t, platform::os::CpuIdResult* result) {
    *result = {};
    if (leaf == 0) result->eax = 1;
    if (leaf == 1) result->ecx = 1u << 28;
    return true;
}

// The program's own boot, headless, ending by itself after kRunFrames frames (observed on
// its third).
TEST(MyApplicationTest, AHeadlessRunConfiguresEverythingAndEndsByItselfWithZero) {
    g_observed = Observed{};
    // The run makes its save data: in a private folder, never in the user's.
    test_support::TempDirectory dataHome;
    ASSERT_TRUE(dataHome.IsValid());
    const char* previousDataHome = std::getenv("XDG_DATA_HOME");
    const std::string keptDataHome = previousDataHome != nullptr ? previousDataHome : "";
    setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    // The program reads the built game image below its working folder, wherever the test runs.
    std::error_code linkError;
    std::filesystem::create_directories(dataHome / "image/x64", linkError);
    std::filesystem::create_directory_symlink(APP_IMAGE_DIR, dataHome / "image/x64/raw", linkError);
    ASSERT_FALSE(linkError) << linkError.message();
    const std::filesystem::path testFolder = std::filesystem::current_path();
    std::filesystem::current_path(dataHome.Path());
    setenv("FALLBLOCK_HEADLESS", "1", 1);
    setenv(app::HeadlessRunLimit::kFramesVariable, std::to_string(kRunFrames).c_str(), 1);
    platform::os::SetCpuIdHook(&AvxCpu);
    rk::fw::SetApplicationFactory(&ObservedFactory);
    char program[] = "fallblock";
    char* argv[] = {program, nullptr};
    rk::fw::BootRecord& record = app::GetBootRecord();
    record.argc = 1;
    record.argv = argv;
    EXPECT_EQ(rk::fw::LaunchFramework(record, argv, nullptr), 0);
    // The program turns on deferred state changes for the whole process; the tests after this
    // one run their objects as they are made outside the program.
    rk::game::GOCTinyFsm2::SetDeferredChanges(false);
    std::filesystem::current_path(testFolder);
    platform::os::SetCpuIdHook(nullptr);
    unsetenv(app::HeadlessRunLimit::kFramesVariable);
    unsetenv("FALLBLOCK_HEADLESS");
    if (previousDataHome != nullptr) {
        setenv("XDG_DATA_HOME", keptDataHome.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }

    EXPECT_EQ(g_observed.lastFrame, kRunFrames);
    // The legacy framework's start-up task made the first user's save file.
    bool saveMade = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataHome.Path())) {
        saveMade = saveMade || entry.path().filename() == "data.bin";
    }
    EXPECT_TRUE(saveMade);

    const Observed& o = g_observed;
    ASSERT_TRUE(o.ran);
    EXPECT_TRUE(o.fixedStepAt60);
    EXPECT_TRUE(o.soundCategories);
    EXPECT_TRUE(o.soundToNullOutput);  // headless: no audio device is opened
    EXPECT_TRUE(o.fxParameter);
    EXPECT_TRUE(o.builtinShaders);
    EXPECT_TRUE(o.defaultTextures);
    EXPECT_TRUE(o.debugDrawFactories);
    EXPECT_EQ(o.debugQuadTexel, 0xFF000000u) << "the debug drawing client's black quad";
    // The frame's white screen colour reached the presented image through the copy.
    EXPECT_EQ(o.presentedTexel, 0xFFFFFFFFu);
    EXPECT_EQ(o.paintedFrames, (1u << 2) | (1u << 3));  // nothing else was painted
    // The device came with the first painted frame, and took the textures loaded before it.
    EXPECT_FALSE(o.deviceBeforeFirstPaint);
    EXPECT_TRUE(o.packTextureMade);
    EXPECT_TRUE(o.rendererStepped);
    EXPECT_EQ(o.showWindowFlag, 0);  // made hidden ...
    EXPECT_TRUE(o.windowShown);      // ... and shown once the renderer laid it out
    EXPECT_TRUE(o.runnerMade);
    EXPECT_TRUE(o.moduleTypes);
    EXPECT_TRUE(o.loaderRoot);
    EXPECT_EQ(o.messageLayers, 0x38u);
    EXPECT_GE(o.sequenceState, 0);  // the game sequence runs
    EXPECT_TRUE(o.disconnectionService);  // an unplugged pad can be announced
    EXPECT_TRUE(o.bitmapFontLoaded);
    EXPECT_TRUE(o.legacySequence);
    EXPECT_TRUE(o.residentGroupsDone);
    EXPECT_TRUE(o.languageResolver);
    // Everything the run made is gone again.
    EXPECT_EQ(rk::fw::Application::GetInstance(), nullptr);
    EXPECT_EQ(rk::snd::SoundSystem::GetInstance(), nullptr);
    EXPECT_EQ(platform::audio::AudioKit::Get(), nullptr);
    EXPECT_EQ(rk::gfx::Graphics::GetInstance(), nullptr);
    EXPECT_EQ(rk::vadrel::RenderingDevice::GetLiveObjectCount(), 0u);
    // So are its save folder and the settings it read there: a second run or a match later in
    // the process reads its own.
    EXPECT_EQ(Storage::GetSaveFolder(), "");
    EXPECT_EQ(Gumo::MatchContext::Process().settingsFile, nullptr);
}

}  // namespace
