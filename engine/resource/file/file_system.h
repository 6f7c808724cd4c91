#pragma once
#include <cstdint>
#include <new>

#include "engine/core/container/array.h"
#include "engine/core/object/base_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/file/file_device.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class Win32FileAccess;

// The one object through which the engine reaches files. It keeps a table of devices by
// scheme ("native:", "host:", "nvme:", and "cri:" once the sound module adds it) and is a
// device itself: every operation is routed to a device and answers what the device answers.
//
// Routing of a text path:
//   - a text with a scheme goes to the device registered under that scheme;
//   - a text holding '%' or a drive letter goes to "host:", the whole text as its path;
//   - any other text goes unchanged to the default device, "native:".
// A scheme without a device fails (false or null) without touching any device.
//
// Devices are registered on the main thread during start-up; afterwards the table is only
// read, and routing keeps no state, so operations may run on any thread.
class FileSystem final : public FileDevice, public BaseObject {
public:
    enum class PathRoute : uint8_t {
        kScheme,   // the text's own scheme picks the device
        kHost,     // "host:" + the whole text
        kDefault,  // the default device's text form, text unchanged
    };
    [[nodiscard]] static PathRoute GetPathRoute(const char* path);

    static const FileDeviceClass ClassRecord;
    static constexpr uint32_t kInlineDeviceCount = 4;

    // The singleton's create function: made with the process-wide default allocator once
    // there is one (null before), and made the source of configuration files.
    [[nodiscard]] static FileSystem* Create();
    // The process-wide instance; null before the singleton pass made it. It is never
    // destroyed, so file operations work until the process ends.
    [[nodiscard]] static FileSystem* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // Makes the file access object and registers, in order, the "native:", "host:" and
    // "nvme:" devices. A device that cannot be made is registered as null.
    explicit FileSystem(qel::fnd::IAllocator* allocator);
    ~FileSystem() override;

    // The engine-object base is not the first base here: deletion goes through the object
    // itself so that the storage is given back from its start.
    static void operator delete(FileSystem* fileSystem, std::destroying_delete_t) noexcept {
        fileSystem->DeleteObject(kDeleteFree);
    }

    // Appends {scheme, device} and takes a reference to the device. There is no duplicate
    // check: lookups take the first entry of a scheme. False when the table cannot grow.
    bool RegisterDevice(const char* scheme, FileDeviceBase* device);
    // The device of the first entry whose scheme (':' included) equals the text exactly.
    [[nodiscard]] FileDeviceBase* FindDevice(const char* scheme) const;
    // FindDevice of the URI's scheme; null for a URI without one.
    [[nodiscard]] FileDeviceBase* GetDeviceForUri(const Uri& uri) const;
    [[nodiscard]] uint64_t GetDeviceCount() const { return devices_.Count(); }

    // The file access object shared by the native and host devices; its roots are where
    // "native:" looks for files.
    [[nodiscard]] Win32FileAccess* GetFileAccess() const { return fileAccess_; }
    [[nodiscard]] const char* GetDefaultDeviceName() const { return defaultDeviceName_.GetCString(); }

    // Configuration files are read through this file system from now on (text-path open).
    void MakeConfigFileSource();

    [[nodiscard]] const FileDeviceClass* GetClass() const override { return &ClassRecord; }

    using FileDevice::CreateDirectories;

    [[nodiscard]] bool IsAvailable(const Uri& uri) override;
    [[nodiscard]] bool IsAvailable(const char* path) override;
    [[nodiscard]] FileReader* OpenRead(const Uri& uri) override;
    [[nodiscard]] FileReader* OpenRead(const char* path) override;
    [[nodiscard]] FileWriter* OpenWrite(const Uri& uri) override;
    [[nodiscard]] FileWriter* OpenWrite(const char* path) override;
    bool EnumerateDirectory(const Uri& uri, DirectoryList* entries) override;
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override;
    bool CreateDirectory(const Uri& uri) override;
    bool CreateDirectory(const char* path) override;
    bool Delete(const Uri& uri) override;
    bool Delete(const char* path) override;
    // A URI rename goes to the device of the first URI with both URIs. Text paths go as
    // URIs, unless either of them is a plain path: then both go unchanged to the default
    // device.
    bool Rename(const Uri& from, const Uri& to) override;
    bool Rename(const char* from, const char* to) override;
    [[nodiscard]] bool IsFile(const Uri& uri) override;
    [[nodiscard]] bool IsFile(const char* path) override;
    [[nodiscard]] bool IsDirectory(const Uri& uri) override;
    [[nodiscard]] bool IsDirectory(const char* path) override;

private:
    struct DeviceEntry {
        qel::ut::DynamicString name;
        FileDeviceBase* device;
    };

    [[nodiscard]] FileDeviceBase* GetDefaultDevice() const;
    template <class Result, class UriOperation, class TextOperation>
    Result Route(const char* path, Result failure, UriOperation onUri, TextOperation onText);

    qel::fnd::IAllocator* allocator_;
    qel::ut::DynamicString defaultDeviceName_;
    Win32FileAccess* fileAccess_ = nullptr;
    alignas(DeviceEntry) unsigned char inlineDevices_[kInlineDeviceCount * sizeof(DeviceEntry)];
    qel::ut::Array<DeviceEntry> devices_;
};

}  // namespace rk::fnd
