#include "engine/resource/file/host_file_device.h"

#include "engine/core/string/temp_string.h"
#include "engine/resource/file/win32_file_access.h"

namespace rk::fnd {

HostFileDevice::HostFileDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* fileAccess)
    : FileDeviceBase(allocator), fileAccess_(fileAccess) {
    if (fileAccess_ != nullptr) {
        fileAccess_->AddRef();
    }
}

HostFileDevice::~HostFileDevice() {
    if (fileAccess_ != nullptr) {
        fileAccess_->Release();
    }
}

bool HostFileDevice::Map(const char* path, qel::ut::BasicString* hostPath) {
    return fileAccess_ != nullptr &&
           fileAccess_->MakeHostPath(path, hostPath, kPathMappingOptions.expandVariables != 0);
}

bool HostFileDevice::IsAvailable(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->IsAvailable(hostPath.GetCString());
}

FileReader* HostFileDevice::OpenRead(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) ? fileAccess_->OpenRead(hostPath.GetCString()) : nullptr;
}

FileWriter* HostFileDevice::OpenWrite(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) ? fileAccess_->OpenWrite(hostPath.GetCString()) : nullptr;
}

bool HostFileDevice::EnumerateDirectory(const char* path, DirectoryList* entries) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->EnumerateDirectory(hostPath.GetCString(), entries);
}

bool HostFileDevice::CreateDirectory(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->CreateDirectory(hostPath.GetCString());
}

bool HostFileDevice::Delete(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->Delete(hostPath.GetCString());
}

bool HostFileDevice::Rename(const char* from, const char* to) {
    ut::TempString fromPath;
    ut::TempString toPath;
    return Map(from, &fromPath) && Map(to, &toPath) &&
           fileAccess_->Rename(fromPath.GetCString(), toPath.GetCString());
}

bool HostFileDevice::IsFile(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->IsFile(hostPath.GetCString());
}

bool HostFileDevice::IsDirectory(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->IsDirectory(hostPath.GetCString());
}

bool HostFileDevice::CreateDirectories(const char* path) {
    ut::TempString hostPath;
    return Map(path, &hostPath) && fileAccess_->CreateDirectories(hostPath.GetCString());
}

}  // namespace rk::fnd
