#pragma once
#include <cstdint>

#include "engine/resource/file/file_device.h"

namespace qel::ut {
class BasicString;
}

namespace rk::fnd {

class Win32FileAccess;

// The device of scheme "host:": paths of the machine as they are written, with variables
// expanded. No root is applied and nothing is searched, so relative paths are relative to
// the working folder.
class HostFileDevice final : public FileDevice::FileDeviceBase {
public:
    HostFileDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* fileAccess);

    using FileDevice::CreateDirectories;
    using FileDevice::CreateDirectory;
    using FileDevice::Delete;
    using FileDevice::EnumerateDirectory;
    using FileDevice::IsAvailable;
    using FileDevice::IsDirectory;
    using FileDevice::IsFile;
    using FileDevice::OpenRead;
    using FileDevice::OpenWrite;
    using FileDevice::Rename;

    [[nodiscard]] bool IsAvailable(const char* path) override;
    [[nodiscard]] FileReader* OpenRead(const char* path) override;
    [[nodiscard]] FileWriter* OpenWrite(const char* path) override;
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override;
    bool CreateDirectory(const char* path) override;
    bool Delete(const char* path) override;
    bool Rename(const char* from, const char* to) override;
    [[nodiscard]] bool IsFile(const char* path) override;
    [[nodiscard]] bool IsDirectory(const char* path) override;
    bool CreateDirectories(const char* path) override;

    [[nodiscard]] Win32FileAccess* GetFileAccess() const { return fileAccess_; }

protected:
    ~HostFileDevice() override;

private:
    bool Map(const char* path, qel::ut::BasicString* hostPath);

    Win32FileAccess* fileAccess_;
};

}  // namespace rk::fnd
