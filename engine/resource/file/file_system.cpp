#include "engine/resource/file/file_system.h"

#include <cstring>

#include "engine/core/config/config_file.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/host_file_device.h"
#include "engine/resource/file/native_file_device.h"
#include "engine/resource/file/nvme_file_device.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {
namespace {

constexpr const char* kHostScheme = "host:";

qel::fnd::SingletonNode g_fileSystemNode{};
FileSystem* g_configSource = nullptr;

void* CreateFileSystemSingleton() { return FileSystem::Create(); }

// The shutdown pass leaves the file system alive: loaders and logs still reach files while
// the other singletons go.
void KeepFileSystem(void*) {}

const qel::fnd::SingletonRegistrar g_fileSystemRegistrar([]() -> qel::fnd::SingletonNode& {
    g_fileSystemNode.create = &CreateFileSystemSingleton;
    g_fileSystemNode.destroy = &KeepFileSystem;
    g_fileSystemNode.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kFileSystem);
    return g_fileSystemNode;
}());

ConfigReadStream* OpenConfigStream(qel::fnd::IAllocator*, const char* path, void* context) {
    return static_cast<FileSystem*>(context)->OpenRead(path);
}

template <class Device>
FileDevice::FileDeviceBase* MakeDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* access) {
    return allocator != nullptr ? new (allocator) Device(allocator, access) : nullptr;
}

}  // namespace

const FileDeviceClass FileSystem::ClassRecord{&FileDevice::ClassRecord};

FileSystem::PathRoute FileSystem::GetPathRoute(const char* path) {
    if (IsUri(path)) {
        return PathRoute::kScheme;
    }
    if (path != nullptr && (std::strchr(path, '%') != nullptr || std::strchr(path, ':') != nullptr)) {
        return PathRoute::kHost;
    }
    return PathRoute::kDefault;
}

FileSystem* FileSystem::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* fileSystem = new (allocator) FileSystem(allocator);
    if (fileSystem != nullptr) {
        fileSystem->MakeConfigFileSource();
    }
    return fileSystem;
}

FileSystem* FileSystem::GetInstance() { return static_cast<FileSystem*>(g_fileSystemNode.instance); }

qel::fnd::SingletonNode& FileSystem::GetSingletonNode() { return g_fileSystemNode; }

FileSystem::FileSystem(qel::fnd::IAllocator* allocator)
    : allocator_(allocator),
      defaultDeviceName_("native:", allocator),
      devices_(reinterpret_cast<DeviceEntry*>(inlineDevices_), 0, kInlineDeviceCount, allocator) {
    if (allocator_ != nullptr) {
        fileAccess_ = new (allocator_) Win32FileAccess(allocator_);
    }
    if (fileAccess_ != nullptr) {
        fileAccess_->AddRef();
    }
    // The table has inline room for these three, so registering them cannot fail.
    (void)RegisterDevice("native:", MakeDevice<NativeFileDevice>(allocator_, fileAccess_));
    (void)RegisterDevice(kHostScheme, MakeDevice<HostFileDevice>(allocator_, fileAccess_));
    (void)RegisterDevice("nvme:", MakeDevice<NvmeFileDevice>(allocator_, fileAccess_));
}

FileSystem::~FileSystem() {
    if (g_configSource == this) {
        SetConfigFileSystemOpener(nullptr, nullptr);
        g_configSource = nullptr;
    }
    for (uint64_t i = devices_.Count(); i > 0; --i) {
        if (devices_[i - 1].device != nullptr) {
            devices_[i - 1].device->Release();
        }
    }
    devices_.Release();
    if (fileAccess_ != nullptr) {
        fileAccess_->Release();
    }
}

void FileSystem::MakeConfigFileSource() {
    g_configSource = this;
    SetConfigFileSystemOpener(&OpenConfigStream, this);
}

bool FileSystem::RegisterDevice(const char* scheme, FileDeviceBase* device) {
    if (scheme == nullptr) {
        return false;
    }
    qel::ut::DynamicString name(scheme, allocator_);
    if (name.GetRawText() == nullptr) {
        return false;
    }
    if (!devices_.PushBack(DeviceEntry{std::move(name), device})) {
        return false;
    }
    if (device != nullptr) {
        device->AddRef();
    }
    return true;
}

FileDevice::FileDeviceBase* FileSystem::FindDevice(const char* scheme) const {
    if (scheme == nullptr) {
        return nullptr;
    }
    for (const DeviceEntry& entry : devices_) {
        if (std::strcmp(entry.name.GetCString(), scheme) == 0) {
            return entry.device;
        }
    }
    return nullptr;
}

FileDevice::FileDeviceBase* FileSystem::GetDeviceForUri(const Uri& uri) const {
    const uint32_t length = GetSchemeLength(uri.GetText());
    if (length == 0) {
        return nullptr;
    }
    ut::TempString scheme(uri.GetText(), length);
    return scheme.GetLength() == length ? FindDevice(scheme.GetCString()) : nullptr;
}

FileDevice::FileDeviceBase* FileSystem::GetDefaultDevice() const {
    return FindDevice(defaultDeviceName_.GetCString());
}

template <class Result, class UriOperation, class TextOperation>
Result FileSystem::Route(const char* path, Result failure, UriOperation onUri,
                         TextOperation onText) {
    if (path == nullptr) {
        return failure;
    }
    switch (GetPathRoute(path)) {
        case PathRoute::kScheme: {
            TempUri uri(path);
            return uri.GetLength() == std::strlen(path) ? onUri(uri) : failure;
        }
        case PathRoute::kHost: {
            TempUri uri(kHostScheme);
            return uri.SetPath(path) ? onUri(uri) : failure;
        }
        case PathRoute::kDefault:
            break;
    }
    FileDeviceBase* device = GetDefaultDevice();
    return device != nullptr ? onText(*device) : failure;
}

bool FileSystem::IsAvailable(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr && device->IsAvailable(uri);
}

bool FileSystem::IsAvailable(const char* path) {
    return Route(
        path, false, [this](const Uri& uri) { return IsAvailable(uri); },
        [path](FileDevice& device) { return device.IsAvailable(path); });
}

FileReader* FileSystem::OpenRead(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr ? device->OpenRead(uri) : nullptr;
}

FileReader* FileSystem::OpenRead(const char* path) {
    return Route(
        path, static_cast<FileReader*>(nullptr), [this](const Uri& uri) { return OpenRead(uri); },
        [path](FileDevice& device) { return device.OpenRead(path); });
}

FileWriter* FileSystem::OpenWrite(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr ? device->OpenWrite(uri) : nullptr;
}

FileWriter* FileSystem::OpenWrite(const char* path) {
    return Route(
        path, static_cast<FileWriter*>(nullptr), [this](const Uri& uri) { return OpenWrite(uri); },
        [path](FileDevice& device) { return device.OpenWrite(path); });
}

bool FileSystem::EnumerateDirectory(const Uri& uri, DirectoryList* entries) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr && device->EnumerateDirectory(uri, entries);
}

bool FileSystem::EnumerateDirectory(const char* path, DirectoryList* entries) {
    return Route(
        path, false, [this, entries](const Uri& uri) { return EnumerateDirectory(uri, entries); },
        [path, entries](FileDevice& device) { return device.EnumerateDirectory(path, entries); });
}

bool FileSystem::CreateDirectory(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr && device->CreateDirectory(uri);
}

bool FileSystem::CreateDirectory(const char* path) {
    return Route(
        path, false, [this](const Uri& uri) { return CreateDirectory(uri); },
        [path](FileDevice& device) { return device.CreateDirectory(path); });
}

bool FileSystem::Delete(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr && device->Delete(uri);
}

bool FileSystem::Delete(const char* path) {
    return Route(
        path, false, [this](const Uri& uri) { return Delete(uri); },
        [path](FileDevice& device) { return device.Delete(path); });
}

bool FileSystem::Rename(const Uri& from, const Uri& to) {
    FileDeviceBase* device = GetDeviceForUri(from);
    return device != nullptr && device->Rename(from, to);
}

bool FileSystem::Rename(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) {
        return false;
    }
    if (GetPathRoute(from) == PathRoute::kDefault || GetPathRoute(to) == PathRoute::kDefault) {
        FileDeviceBase* device = GetDefaultDevice();
        return device != nullptr && device->Rename(from, to);
    }
    return Route(
        from, false,
        [this, to](const Uri& fromUri) {
            return Route(
                to, false, [this, &fromUri](const Uri& toUri) { return Rename(fromUri, toUri); },
                [](FileDevice&) { return false; });
        },
        [](FileDevice&) { return false; });
}

bool FileSystem::IsFile(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr && device->IsFile(uri);
}

bool FileSystem::IsFile(const char* path) {
    return Route(
        path, false, [this](const Uri& uri) { return IsFile(uri); },
        [path](FileDevice& device) { return device.IsFile(path); });
}

bool FileSystem::IsDirectory(const Uri& uri) {
    FileDeviceBase* device = GetDeviceForUri(uri);
    return device != nullptr && device->IsDirectory(uri);
}

bool FileSystem::IsDirectory(const char* path) {
    return Route(
        path, false, [this](const Uri& uri) { return IsDirectory(uri); },
        [path](FileDevice& device) { return device.IsDirectory(path); });
}

}  // namespace rk::fnd
