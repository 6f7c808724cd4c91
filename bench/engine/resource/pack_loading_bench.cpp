// Loading many packs on the loader threads (reads on WorkerIO overlapping decompression
// jobs and resource creation on WorkerResource) against reading and decompressing them one
// after the other on the calling thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/load/file_loader.h"
#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/loader/resource_loader_list.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/resource/uri/uri.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

constexpr int kMaxPacks = 64;

pactool::HeapAllocator gHeap;
rk::fnd::AllocatorHolder gHolder = &gHeap;

// The packs on disk and the engine parts that load them, made once for the program.
class World {
public:
    World() {
        rk::fnd::SetGlobalAllocatorHolder(&gHolder);
        (void)rk::fnd::CreateThreadTempAllocator(rk::fnd::ThreadTempAllocator::kDefaultSize);
        folder_ = std::filesystem::temp_directory_path() / ("pack-loading-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        WritePacks();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        rk::fnd::ResourceManager::GetInstance()->CreateTables();
        fileSystem_ = new (&gHeap) rk::fnd::FileSystem(&gHeap);
        (void)fileSystem_->GetFileAccess()->AddRoot(folder_.c_str(), 0);
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;
        list_ = new (&gHeap) rk::fnd::ResourceLoaderList(&gHeap);
        rk::fnd::ResourceLoaderList::GetSingletonNode().instance = list_;
        fileLoader_ = new (&gHeap) rk::fnd::FileLoader(&gHeap);
        rk::fnd::FileLoader::GetSingletonNode().instance = fileLoader_;
        rk::fnd::FileLoaderSetupInfo setup;
        setup.bufferHeapSize = 16u << 20;
        setup.bufferChunkSize = 64u << 10;
        setup.allocator = &gHeap;
        fileLoader_->Initialize(setup);
    }
    ~World() {
        fileLoader_->Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    static std::string Name(int i) { return "pack" + std::to_string(i) + ".pac"; }

private:
    void WritePacks() {
        std::vector<pactool::PacEntry> entries;
        for (int e = 0; e < 8; ++e) {
            pactool::PacEntry entry;
            entry.type = "ResRawData";
            entry.name = "entry" + std::to_string(e);
            entry.extension = "bin";
            entry.data.resize(48u << 10);
            uint32_t state = static_cast<uint32_t>(e + 1);
            for (auto& byte : entry.data) {
                state = state * 1103515245u + 12345u;
                byte = static_cast<uint8_t>("blocksfall"[(state >> 16) % 10]);
            }
            entries.push_back(entry);
        }
        pactool::PacOptions options;
        options.compression = pactool::Compression::kLz4;
        options.splitCount = 1;
        for (int i = 0; i < kMaxPacks; ++i) {
            std::vector<pactool::PackFile> files;
            std::string error;
            if (!pactool::BuildPackFiles(Name(i), entries, options, &files, &error)) continue;
            for (const auto& file : files) {
                std::ofstream out(folder_ / file.name, std::ios::binary);
                out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
            }
        }
    }

    std::filesystem::path folder_;
    rk::fnd::FileSystem* fileSystem_ = nullptr;
    rk::fnd::ResourceLoaderList* list_ = nullptr;
    rk::fnd::FileLoader* fileLoader_ = nullptr;
};

World& GetWorld() {
    static World world;
    return world;
}

void BM_LoadPacks_Async(benchmark::State& state) {
    GetWorld();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* loader = new (&gHeap) rk::fnd::ResourceLoader(&gHeap);
        loader->AddRef();
        for (int i = 0; i < count; ++i) {
            const rk::fnd::TempUri uri(("native:" + World::Name(i)).c_str());
            loader->LoadResource(uri, rk::fnd::Packfile::GetTypeInfo(), 0, rk::fnd::ResourceLoader::kModeAsync,
                                 rk::fnd::ResourceLoadOptions{});
        }
        loader->WaitAndUpdate();
        if (loader->GetLoadedCount() != static_cast<uint64_t>(count)) state.SkipWithError("a pack did not load");
        loader->Release();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoadPacks_Sequential(benchmark::State& state) {
    GetWorld();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const std::string name = World::Name(i);
            rk::fnd::ManagedResource* pack =
                rk::fnd::LoadPackfileNow(&gHeap, name.c_str(), "pack", rk::fnd::Packfile::GetTypeInfo());
            if (pack == nullptr) {
                state.SkipWithError("a pack did not load");
                break;
            }
            pack->AddRef();
            pack->OnUnload(pack->GetData(), pack->GetSize());
            pack->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_LoadPacks_Async)->Arg(8)->Arg(kMaxPacks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPacks_Sequential)->Arg(8)->Arg(kMaxPacks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
