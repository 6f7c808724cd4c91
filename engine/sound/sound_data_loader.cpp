#include "engine/sound/sound_data_loader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/memory/allocator.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::snd {
namespace {

constexpr int32_t kDataAlignment = 16;

std::string StemOf(const char* path) {
    std::string stem = path;
    const size_t slash = stem.find_last_of("/\\:");
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const size_t dot = stem.find('.');
    if (dot != std::string::npos) stem.erase(dot);
    return stem;
}

}  // namespace

fnd::ManagedResource* ReadSoundResource(qel::fnd::IAllocator* allocator, const char* path,
                                        const fnd::ResourceTypeInfo* type) {
    fnd::FileSystem* files = fnd::FileSystem::GetInstance();
    fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance();
    if (files == nullptr || resources == nullptr || allocator == nullptr || path == nullptr || type == nullptr ||
        resources->GetResourceTable(type) == nullptr) {
        return nullptr;
    }
    fnd::FileReader* reader = files->OpenRead(path);
    if (reader == nullptr || !reader->IsOpen()) {
        std::fprintf(stderr, "sound: %s could not be opened\n", path);
        if (reader != nullptr) reader->Release();
        return nullptr;
    }
    const uint64_t size = reader->GetSize();
    void* data = size != 0 ? allocator->Alloc(size, kDataAlignment) : nullptr;
    const bool read = data != nullptr && reader->Read(data, 0, size) == size;
    reader->Release();
    if (!read) {
        std::fprintf(stderr, "sound: %s could not be read (%llu bytes)\n", path, static_cast<unsigned long long>(size));
        if (data != nullptr) allocator->Free(data);
        return nullptr;
    }
    fnd::ManagedResource* resource = fnd::ManagedResource::CreateSimple(type, StemOf(path).c_str(), allocator);
    if (resource == nullptr) {
        allocator->Free(data);
        return nullptr;
    }
    resource->SetData(data);
    resource->SetSize(size);
    resource->SetOwnedBuffer(data);
    resource->SetDataAllocator(allocator);
    resource->Load(data, size, nullptr);
    return resource;
}

fnd::ManagedResource* AddSoundResource(fnd::ManagedResource* resource) {
    fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance();
    if (resource == nullptr || resources == nullptr) return resource;
    resources->AddResource(resource, resource->GetTypeInfo());
    resource->AddRef();
    return resource;
}

fnd::ManagedResource* LoadSoundResource(qel::fnd::IAllocator* allocator, const char* path,
                                        const fnd::ResourceTypeInfo* type) {
    return AddSoundResource(ReadSoundResource(allocator, path, type));
}

}  // namespace rk::snd
