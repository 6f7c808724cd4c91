#pragma once
#include <cstdint>

#include "engine/resource/file/rooted_file_device.h"

namespace rk::fnd {

// Every file operation on paths of the machine, through the operating-system layer. The
// file system makes one and shares it between the native and host devices, which map
// engine paths before they call it; its roots are the native device's search roots.
class Win32FileAccess final : public RootedFileDevice {
public:
    explicit Win32FileAccess(qel::fnd::IAllocator* allocator) : RootedFileDevice(allocator) {}

    using FileDevice::CreateDirectories;
    using FileDevice::CreateDirectory;
    using FileDevice::Delete;
    using FileDevice::EnumerateDirectory;
    using FileDevice::IsDirectory;
    using FileDevice::IsFile;
    using FileDevice::OpenRead;
    using FileDevice::OpenWrite;
    using FileDevice::Rename;

    // Null when the path is not a file or the reader cannot be made; a reader that is not
    // open when the file could not be opened.
    [[nodiscard]] FileReader* OpenRead(const char* path) override;
    // Creates or empties the file; a writer that is not open when that failed, null only
    // when the writer cannot be made.
    [[nodiscard]] FileWriter* OpenWrite(const char* path) override;
    // One entry per name of the folder except "." and "..", joined to the path as given.
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override;
    bool CreateDirectory(const char* path) override;
    // Removes a file or a whole tree for good (links inside are removed, not followed).
    // Refuses paths whose removal would take a root with it (see IsProtectedFromDelete).
    bool Delete(const char* path) override;
    bool Rename(const char* from, const char* to) override;
    [[nodiscard]] bool IsFile(const char* path) override;
    [[nodiscard]] bool IsDirectory(const char* path) override;
    // Keeps a leading separator: on this machine it anchors the path at the file system's
    // root, so dropping it would create the folders somewhere else.
    bool CreateDirectories(const char* path) override;

    // Whether removing the path would remove something the program cannot lose: an empty
    // path, the file system's root, a root of this device or any folder that holds one.
    // Paths are compared by their text after making them absolute against the working folder.
    [[nodiscard]] bool IsProtectedFromDelete(const char* path);

protected:
    ~Win32FileAccess() override = default;

    bool FinishNativePath(const char* mapped, qel::ut::BasicString* output) override;
    bool FinishHostPath(const char* mapped, qel::ut::BasicString* output) override;
};

}  // namespace rk::fnd
