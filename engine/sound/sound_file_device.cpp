#include "engine/sound/sound_file_device.h"

#include <cstring>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"

namespace rk::snd {
namespace {

void DestroyDevice(void* instance) {
    if (instance != nullptr) {
        static_cast<SoundFileDevice*>(instance)->Release();
    }
}

qel::fnd::SingletonNode gNode{[] { return static_cast<void*>(SoundFileDevice::Create()); }, &DestroyDevice,
                              nullptr, nullptr, qel::fnd::ToOrder(qel::fnd::SingletonOrder::kSoundFileDevice)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

SoundFileDevice* SoundFileDevice::Create() {
    fnd::FileSystem* fileSystem = fnd::FileSystem::GetInstance();
    qel::fnd::IAllocator* allocator = fnd::GetGlobalAllocator();
    if (fileSystem == nullptr || allocator == nullptr) {
        return nullptr;
    }
    auto* device = new (allocator) SoundFileDevice(allocator, kDefaultRoot);
    if (device == nullptr) {
        return nullptr;
    }
    device->AddRef();  // the singleton's
    (void)device->BindFolder("");
    (void)device->BindFolder("raw");
    (void)fileSystem->RegisterDevice(kScheme, device);
    return device;
}

qel::fnd::SingletonNode& SoundFileDevice::GetSingletonNode() { return gNode; }

SoundFileDevice::SoundFileDevice(qel::fnd::IAllocator* allocator, const char* root)
    : FileDeviceBase(allocator), allocator_(allocator), root_(root, allocator), folders_(allocator) {
    // No roots: the paths handed to it are already the machine's.
    access_ = new (allocator) fnd::Win32FileAccess(allocator);
    if (access_ != nullptr) {
        access_->AddRef();
    }
}

SoundFileDevice::~SoundFileDevice() {
    if (access_ != nullptr) {
        access_->Release();
    }
}

bool SoundFileDevice::BindFolder(const char* path) {
    ut::TempString full(root_.GetCString());
    const char* folder = path != nullptr ? path : "";
    if (!full.IsEmpty() && !IsSeparator(full.GetCString()[full.GetLength() - 1]) && !full.Append('/')) {
        return false;
    }
    if (!full.Append(folder)) {
        return false;
    }
    return folders_.PushBack(qel::ut::DynamicString(full.GetCString(), allocator_));
}

bool SoundFileDevice::Find(const char* path, qel::ut::BasicString* output) {
    if (access_ == nullptr || path == nullptr) {
        return false;
    }
    for (const qel::ut::DynamicString& folder : folders_) {
        const char* base = folder.GetCString();
        const uint64_t length = std::strlen(base);
        if (!output->Assign(base) || (length != 0 && !IsSeparator(base[length - 1]) && !output->Append('/')) ||
            !output->Append(path)) {
            return false;
        }
        if (access_->IsFile(output->GetCString())) {
            return true;
        }
    }
    return false;
}

bool SoundFileDevice::IsAvailable(const char* path) {
    (void)path;
    return true;
}

fnd::FileReader* SoundFileDevice::OpenRead(const char* path) {
    ut::TempString found;
    return Find(path, &found) ? access_->OpenRead(found.GetCString()) : nullptr;
}

fnd::FileWriter* SoundFileDevice::OpenWrite(const char* path) {
    (void)path;
    return nullptr;
}

bool SoundFileDevice::EnumerateDirectory(const char* path, DirectoryList* entries) {
    (void)path;
    (void)entries;
    return false;
}

bool SoundFileDevice::IsFile(const char* path) {
    ut::TempString found;
    return Find(path, &found);
}

bool SoundFileDevice::IsDirectory(const char* path) {
    (void)path;
    return false;
}

}  // namespace rk::snd
