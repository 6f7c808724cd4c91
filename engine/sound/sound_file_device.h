#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/basic_string.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/file/file_device.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {
class Win32FileAccess;
}

namespace rk::snd {

// The "cri:" device: files of the sound kit's file system, found in folders bound under the
// image folder. Until the sound kit arrives it reads the machine's files directly: a path is
// looked for in each bound folder in turn and read from the first that has it. It only reads.
class SoundFileDevice final : public fnd::FileDevice::FileDeviceBase {
public:
    static constexpr const char* kScheme = "cri:";
    static constexpr const char* kDefaultRoot = "./image/x64";

    // The singleton's create function: once the file system exists, makes the device over
    // the image folder (bound folders "" and "raw", in that order) and registers it under
    // "cri:". Null before.
    [[nodiscard]] static SoundFileDevice* Create();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    SoundFileDevice(qel::fnd::IAllocator* allocator, const char* root);
    ~SoundFileDevice() override;

    // Folders are searched in the order they were bound; "" binds the root itself.
    bool BindFolder(const char* path);

    using FileDevice::IsAvailable;
    using FileDevice::IsDirectory;
    using FileDevice::IsFile;
    using FileDevice::OpenRead;
    using FileDevice::OpenWrite;
    using FileDevice::EnumerateDirectory;

    [[nodiscard]] bool IsAvailable(const char* path) override;
    [[nodiscard]] fnd::FileReader* OpenRead(const char* path) override;
    [[nodiscard]] fnd::FileWriter* OpenWrite(const char* path) override;
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override;
    [[nodiscard]] bool IsFile(const char* path) override;
    [[nodiscard]] bool IsDirectory(const char* path) override;

private:
    // The machine path of `path` in the first folder that has it; false when none has.
    bool Find(const char* path, qel::ut::BasicString* output);

    qel::fnd::IAllocator* allocator_;
    qel::ut::DynamicString root_;
    qel::ut::Array<qel::ut::DynamicString> folders_;
    fnd::Win32FileAccess* access_ = nullptr;
};

}  // namespace rk::snd
