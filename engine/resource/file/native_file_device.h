#pragma once
#include <cstdint>

#include "engine/resource/file/file_device.h"

namespace qel::ut {
class BasicString;
}

namespace rk::fnd {

class Win32FileAccess;

// The device of scheme "native:": engine paths of the game's data. Relative paths are
// looked up under every root of the file access object in root order when a file is read,
// and mapped under the first root for everything else.
class NativeFileDevice final : public FileDevice::FileDeviceBase {
public:
    NativeFileDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* fileAccess);

    using FileDevice::CreateDirectories;
    using FileDevice::CreateDirectory;
    using FileDevice::Delete;
    using FileDevice::EnumerateDirectory;
    using FileDevice::IsDirectory;
    using FileDevice::IsFile;
    using FileDevice::OpenRead;
    using FileDevice::OpenWrite;
    using FileDevice::Rename;

    [[nodiscard]] FileReader* OpenRead(const char* path) override;
    [[nodiscard]] FileWriter* OpenWrite(const char* path) override;
    // Entries of a relative folder come back relative to the first root.
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override;
    bool CreateDirectory(const char* path) override;
    bool Delete(const char* path) override;
    bool Rename(const char* from, const char* to) override;
    [[nodiscard]] bool IsFile(const char* path) override;
    [[nodiscard]] bool IsDirectory(const char* path) override;
    bool CreateDirectories(const char* path) override;

    // The machine path of the first file the engine path names: an absolute path as it is,
    // a relative one under each root in turn. False when there is none.
    bool FindFile(const char* path, qel::ut::BasicString* nativePath);

    [[nodiscard]] Win32FileAccess* GetFileAccess() const { return fileAccess_; }

protected:
    ~NativeFileDevice() override;

private:
    bool Map(const char* path, qel::ut::BasicString* nativePath);

    Win32FileAccess* fileAccess_;
};

}  // namespace rk::fnd
