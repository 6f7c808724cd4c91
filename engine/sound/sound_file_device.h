#pragma once
#include <cstdint>

#include "engine/resource/file/file_device.h"

namespace rk::snd {

class SoundFileSystem;

// The "cri:" device: reads files through the kit's file system, looking a path up in the
// folders bound there. It only reads: writing, deleting, renaming and making folders fail.
class SoundFileDevice final : public fnd::FileDevice::FileDeviceBase {
public:
    static constexpr const char* kScheme = "cri:";

    SoundFileDevice(qel::fnd::IAllocator* allocator, SoundFileSystem* fileSystem);
    ~SoundFileDevice() override;

    using FileDevice::CreateDirectory;
    using FileDevice::Delete;
    using FileDevice::EnumerateDirectory;
    using FileDevice::IsAvailable;
    using FileDevice::IsDirectory;
    using FileDevice::IsFile;
    using FileDevice::OpenRead;
    using FileDevice::OpenWrite;
    using FileDevice::Rename;

    // True while the kit has a loader to spare.
    [[nodiscard]] bool IsAvailable(const char* path) override;
    // A stream even when the file did not open (its reads give 0).
    [[nodiscard]] fnd::FileReader* OpenRead(const char* path) override;
    [[nodiscard]] fnd::FileWriter* OpenWrite(const char* path) override;
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override;
    bool CreateDirectory(const char* path) override;
    bool Delete(const char* path) override;
    bool Rename(const char* from, const char* to) override;
    [[nodiscard]] bool IsFile(const char* path) override;
    [[nodiscard]] bool IsDirectory(const char* path) override;

    [[nodiscard]] SoundFileSystem* GetFileSystem() const { return fileSystem_; }

private:
    qel::fnd::IAllocator* allocator_;
    SoundFileSystem* fileSystem_;
};

}  // namespace rk::snd
