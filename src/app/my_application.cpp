#include "src/app/my_application.h"

#include <new>

#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "engine/framework/run/base_framework.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/framework/window/window.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/sound/sound_file_loader_module.h"
#include "engine/sound/sound_kit_module.h"
#include "engine/sound/sound_source_manager.h"
#include "platform/window/window.h"
#include "src/game/sequence/game_locale.h"
#include "src/game/sequence/game_sequence.h"
#include "src/network/platform/start_platform.h"

namespace app {
namespace {

constexpr float kFramesPerSecond = 60.0f;
constexpr uint32_t kVoiceSamplingRate = 96000;

void ConfigureSoundKit(rk::fw::ModuleList& list) {
    auto* module = static_cast<rk::snd::SoundKitModule*>(list.AddModule(rk::snd::SoundKitModule::kType));
    if (module == nullptr) {
        return;
    }
    rk::snd::SoundKitConfig config;
    config.SetDefaults();
    module->Assign(config);
}

void ConfigureSoundFileLoader(rk::fw::ModuleList& list) {
    auto* module = static_cast<rk::snd::SoundFileLoaderModule*>(
        list.AddModule(rk::snd::SoundFileLoaderModule::kType));
    if (module == nullptr) {
        return;
    }
    rk::snd::SoundFileLoaderConfig config;
    config.SetDefaults();
    config.SetRootFolder("./image/x64");
    config.archiveBinding = 0;
    config.folderBinding = 1;
    config.AddFolderBinding("raw", 0x100);
    config.AddFolderBinding("", 0x300);
    config.memorySize = 0x2000000;
    config.counts[1] = 120;
    config.counts[2] = 512;
    config.counts[3] = 128;
    module->SetConfig(config);
}

void CreateSoundSources(qel::fnd::IAllocator* allocator) {
    rk::snd::SoundSourceDescription description;
    description.categories[0] = {0, "BGM"};
    description.categories[1] = {1, "VOICE"};
    description.categories[2] = {2, "SE"};
    description.categoryCount = 3;
    for (uint32_t i = 0; i < 3; ++i) {
        description.voicePools[i].maxSamplingRate = kVoiceSamplingRate;
    }
    description.voicePoolCount = 3;
    if (rk::snd::SoundSourceManager* manager =
            rk::snd::SoundSourceManager::Create(allocator, description)) {
        manager->SetName("sound");
    }
}

}  // namespace

MyApplication::MyApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context)
    : rk::fw::Application(allocator, context), allocator_(allocator) {}

MyApplication::~MyApplication() {
    if (sequence_ != nullptr) {
        sequence_->Release();
    }
    delete headlessLimit_;
}

void MyApplication::ConfigureModules(rk::fw::ModuleList& list) {
    ConfigureSoundKit(list);
    ConfigureSoundFileLoader(list);
    StartPlatform();
    // The window is made hidden; it shows once the renderer has laid it out.
    if (GetContext() != nullptr && GetContext()->setup != nullptr) {
        GetContext()->setup->showWindow = 0;
    }
}

void MyApplication::CreateRenderer() {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::Create(allocator_);
    if (graphics == nullptr) {
        return;
    }
    auto* engine = new (allocator_) rk::gfx::RenderingEngine(allocator_);
    graphics->SetRenderingEngine(engine);  // null when it could not be made
}

void MyApplication::Startup() {
    rk::fw::FrameworkContext* context = GetContext();
    if (rk::fw::Window* window = context != nullptr ? context->GetWindow() : nullptr) {
        window->SetIcon(kIconResourceId);
    }

    if (rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance()) {
        if (rk::gfx::RenderingEngine* engine = graphics->GetRenderingEngine()) {
            rk::vadrel::VadrelFxParameter fx;
            fx.word = 0;
            fx.flag = 1;
            engine->SetFxParameter(fx, 0);
        }
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        graphics->ExchangeScreenColor(white, nullptr);
    }
    CreateSoundSources(allocator_);

    game::GameLocale::DetectLanguage();

    if (rk::fw::FrameTimer* timer = rk::fw::FrameTimer::GetInstance()) {
        timer->SetFixedStep(true);
        timer->SetFps(kFramesPerSecond);
        timer->SetVSyncInterval(1);
    }

    sequence_ = new (allocator_) game::GameSequence(allocator_);
    if (sequence_ != nullptr) {
        sequence_->AddRef();
    }

    // Without a display nobody can close the window: the run ends by itself.
    if (platform::window::IsHeadless() && context != nullptr) {
        headlessLimit_ = new (std::nothrow) HeadlessRunLimit(HeadlessRunLimit::FramesFromEnvironment());
        rk::fw::BaseFramework::AddFrameworkListener(context, headlessLimit_);
    }
}

int32_t MyApplication::Update() {
    rk::fw::FrameworkContext* context = GetContext();
    if (sequence_ != nullptr && context != nullptr) {
        sequence_->Tick(context->deltaTime);
    }
    return context != nullptr ? context->exitCode : 0;
}

void MyApplication::Shutdown() {
    if (headlessLimit_ != nullptr && GetContext() != nullptr) {
        rk::fw::BaseFramework::RemoveFrameworkListener(GetContext(), headlessLimit_);
    }
    if (sequence_ != nullptr) {
        sequence_->Release();
        sequence_ = nullptr;
    }
    rk::snd::SoundSourceManager::DestroyInstance();
}

rk::fw::Application* CreateMyApplication(rk::fw::FrameworkContext* context,
                                         qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) MyApplication(allocator, context);
}

}  // namespace app
