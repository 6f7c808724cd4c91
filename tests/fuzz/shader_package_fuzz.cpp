// Fuzz target of the shader package as the renderer loads it at start-up: each input is the
// package file, loaded by the shader package loader from a folder of the machine into the
// resource manager, whose listeners bind its default textures and shader lists to a rendering
// engine over the recording device; then let go again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <new>
#include <string>

#include "engine/core/registration/singleton_node.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/shader_package_loader.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/temp_directory.h"

namespace {

constexpr const char* kPackageName = "shader";
constexpr uint64_t kTempAllocatorSize = 1u << 20;

class Renderer {
public:
    Renderer() {
        heap_ = fuzz::Heap();
        (void)rk::fnd::CreateThreadTempAllocator(kTempAllocatorSize);
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        rk::fnd::ResourceManager::GetInstance()->CreateTables();
        fileSystem_ = new (heap_) rk::fnd::FileSystem(heap_);
        (void)fileSystem_->GetFileAccess()->AddRoot(folder_.Path().c_str(), 0);
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;

        device_.SetLogging(false);
        (void)rk::gfnd::GraphicsContext::Create(heap_);
        graphics_ = rk::gfx::Graphics::Create(heap_);
        auto* engine = new (heap_) rk::gfx::RenderingEngine(heap_);
        graphics_->SetRenderingEngine(engine);
        engine->SetNativeDevice(&device_);
        rk::gfx::GraphicsSetupDesc desc;
        desc.windowWidth = 48;
        desc.windowHeight = 32;
        graphics_->Initialize(desc);
    }

    ~Renderer() {
        loader_.Unload();
        graphics_->Shutdown();
        graphics_->Destroy();
        rk::gfnd::GraphicsContext::Destroy();
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete fileSystem_;
        delete rk::fnd::ResourceManager::GetInstance();
        rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        rk::fnd::DestroyThreadTempAllocator();
    }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Load(const uint8_t* data, size_t size) {
        {
            std::ofstream file(folder_ / (std::string(kPackageName) + ".pac"), std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        std::string error;
        if (loader_.Load(heap_, folder_.Path(), kPackageName, &error) == rk::gfx::ShaderPackageLoader::Result::kLoaded) {
            volatile uint32_t refused = loader_.GetRefusedTextureCount();
            (void)refused;
        }
        loader_.Unload();
        rk::fnd::ResourceManager::GetInstance()->CollectGarbage();
    }

private:
    qel::fnd::IAllocator* heap_ = nullptr;
    test_support::TempDirectory folder_{"fallblock-fuzz-shader-"};
    rk::fnd::FileSystem* fileSystem_ = nullptr;
    platform::gpu::RecordingDevice device_;
    rk::gfx::Graphics* graphics_ = nullptr;
    rk::gfx::ShaderPackageLoader loader_;
};

// Made once and torn down at exit, as the game does: the engine's objects outlive every input.
Renderer& TheRenderer() {
    static Renderer renderer;
    return renderer;
}

}  // namespace

// Made before the first input, so that the fuzzer's leak check of an input never counts it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)TheRenderer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TheRenderer().Load(data, size);
    return 0;
}
