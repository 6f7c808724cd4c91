// The sound backend's steady state: starting, stopping and releasing a sound must not
// allocate (instances, players and tables are made at start-up), and the kit's mixer cost
// per frame with a number of voices.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/sound/res_cue_sheet.h"
#include "engine/sound/sound_backend_kit.h"
#include "engine/sound/sound_file_loader_module.h"
#include "engine/sound/sound_system.h"
#include "platform/audio/audio_kit.h"
#include "platform/os/directory.h"
#include "tests/support/counting_allocator.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace {

constexpr uint32_t kRate = 48000;

// A sound world like the program's, over the null output, advanced by hand.
struct World {
    test_support::CountingAllocator heap;
    rk::fnd::AllocatorHolder holder = &heap;
    std::filesystem::path root;
    rk::snd::SoundFileLoaderModule* loader = nullptr;
    rk::snd::SoundBackendKit* backend = nullptr;

    World() {
        rk::fnd::SetGlobalAllocatorHolder(&holder);
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
        if (resources->GetResourceTable(rk::snd::ResCueSheet::GetTypeInfo()) == nullptr) resources->CreateTables();
        char buffer[4096];
        (void)platform::os::MakeTemporaryDirectory("sound-bench-", buffer, sizeof(buffer));
        root = buffer;
        std::filesystem::create_directories(root / "sound");
        const std::vector<uint8_t> wave = cuetool::WriteWav(2, 44100, std::vector<int16_t>(44100, 1000));
        std::ofstream(root / "sound" / "one.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));

        platform::audio::KitConfig config;
        config.threaded = false;
        config.samplingRate = kRate;
        (void)platform::audio::AudioKit::Initialize(config, {}, nullptr, nullptr);
        loader = new (&heap) rk::snd::SoundFileLoaderModule(&heap);
        loader->AddRef();
        rk::snd::SoundFileLoaderConfig files;
        files.SetRootFolder(root.c_str());
        files.folderBinding = 1;
        files.AddFolderBinding("", 0);
        loader->SetConfig(files);
        loader->Initialize(nullptr);

        static constexpr rk::snd::PlayerPoolDesc kPools[] = {{0, 64, 0}, {1, 64, 1}};
        static constexpr uint32_t kPoolIds[] = {0, 1};
        static constexpr rk::snd::SoundCategoryDesc kCategories[] = {{0, "SE", kPoolIds, 2, nullptr, 0}};
        rk::snd::SoundSystemDesc desc;
        desc.maxSounds = 128;
        desc.playerPools = kPools;
        desc.playerPoolCount = 2;
        desc.categories = kCategories;
        desc.categoryCount = 1;
        rk::snd::SoundSystemKit* system = rk::snd::SoundSystemKit::Create(&heap, desc);
        system->SetFolder("sound");
        backend = rk::snd::SoundBackendKit::GetInstance();

        cuetool::CueSpec shot{"shot", "one.wav", 1000, 0, 1, {0}, 0.0f, 0.0f};
        cuetool::CueSpec loop{"loop", "one.wav", -1, 0, 1, {0}, 0.0f, 0.0f};
        const std::vector<uint8_t> sheet = cuetool::WriteCueSheet("bench", {shot, loop});
        auto* resource = rk::fnd::ManagedResource::CreateSimple(rk::snd::ResCueSheet::GetTypeInfo(), "bench", &heap);
        void* data = heap.Alloc(sheet.size(), 16);
        std::memcpy(data, sheet.data(), sheet.size());
        resource->SetData(data);
        resource->SetSize(sheet.size());
        resource->SetOwnedBuffer(data);
        resource->SetDataAllocator(&heap);
        resource->Load(data, sheet.size(), nullptr);
        resources->AddResource(resource, rk::snd::ResCueSheet::GetTypeInfo());
    }

    ~World() {
        rk::snd::SoundSystemKit::Destroy();
        delete rk::fnd::ResourceManager::GetInstance();
        rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        loader->Finalize(nullptr);
        loader->Release();
        platform::audio::AudioKit::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        rk::fnd::SetGlobalAllocatorHolder(nullptr);
    }
};

// Start, stop and release one sound per iteration; the counter is engine allocations per
// iteration in the steady state (the goal is 0).
void BM_PlayStopRelease(benchmark::State& state) {
    World world;
    const rk::snd::SoundPlayParam param;
    world.backend->Stop(world.backend->Play(0, "shot", &param));  // warm the play log
    world.backend->Update(0.0f);
    const uint64_t before = world.heap.Requests();
    for (auto _ : state) {
        const rk::snd::SoundHandle handle = world.backend->Play(0, "shot", &param);
        world.backend->Stop(handle);
        world.backend->Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(handle);
    }
    state.counters["allocations_per_play"] = benchmark::Counter(static_cast<double>(world.heap.Requests() - before) /
                                                                static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayStopRelease);

// One 60th of a second of mixing with n looping voices.
void BM_MixFrame(benchmark::State& state) {
    World world;
    const rk::snd::SoundPlayParam param;
    for (int64_t i = 0; i < state.range(0); ++i) (void)world.backend->Play(0, "loop", &param);
    platform::audio::AudioKit* kit = platform::audio::AudioKit::Get();
    for (auto _ : state) kit->AdvanceServer(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kRate / 60);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
