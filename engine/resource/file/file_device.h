#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

class FileReader;
class FileWriter;
class Uri;

// The static record of a device class. Its address is the class's identity; the parent link
// lets code ask whether a device is of a class or one derived from it.
struct FileDeviceClass {
    const FileDeviceClass* parent;
};

// What every file device and the file system answer. Each operation comes twice: with a URI
// (scheme + path) and with a text path. The URI forms here drop the scheme and hand the path
// to the text form; devices override the text forms they support.
//
// Readers and writers come back with one reference that the caller owns; they may be
// returned even when the file could not be opened, so callers test IsOpen.
class FileDevice {
public:
    static constexpr uint32_t kDirectoryFlag = 1;

    struct DirectoryEntry {
        char* path;      // full path, allocated through the list's allocator
        uint32_t flags;  // kDirectoryFlag for a folder
    };
    using DirectoryList = qel::ut::Array<DirectoryEntry>;

    class FileDeviceBase;

    static const FileDeviceClass ClassRecord;

    [[nodiscard]] virtual const FileDeviceClass* GetClass() const { return &ClassRecord; }
    // Whether the object's class is `record` or derives from it.
    [[nodiscard]] bool IsKindOf(const FileDeviceClass& record) const;

    [[nodiscard]] virtual bool IsAvailable(const Uri& uri);
    [[nodiscard]] virtual bool IsAvailable(const char* path) { (void)path; return true; }
    [[nodiscard]] virtual FileReader* OpenRead(const Uri& uri);
    [[nodiscard]] virtual FileReader* OpenRead(const char* path) = 0;
    [[nodiscard]] virtual FileWriter* OpenWrite(const Uri& uri);
    [[nodiscard]] virtual FileWriter* OpenWrite(const char* path) = 0;
    virtual bool EnumerateDirectory(const Uri& uri, DirectoryList* entries);
    virtual bool EnumerateDirectory(const char* path, DirectoryList* entries) = 0;
    virtual bool CreateDirectory(const Uri& uri);
    virtual bool CreateDirectory(const char* path) { (void)path; return false; }
    virtual bool Delete(const Uri& uri);
    virtual bool Delete(const char* path) { (void)path; return false; }
    virtual bool Rename(const Uri& from, const Uri& to);
    virtual bool Rename(const char* from, const char* to) { (void)from; (void)to; return false; }
    [[nodiscard]] virtual bool IsFile(const Uri& uri);
    [[nodiscard]] virtual bool IsFile(const char* path) = 0;
    [[nodiscard]] virtual bool IsDirectory(const Uri& uri);
    [[nodiscard]] virtual bool IsDirectory(const char* path) = 0;
    virtual bool CreateDirectories(const Uri& uri);
    // Creates every missing level of the path, each through IsDirectory and CreateDirectory
    // of this object. Empty levels (doubled or leading separators) are skipped, and a level
    // that fails does not stop the deeper ones from being tried. True when all are present.
    virtual bool CreateDirectories(const char* path);

    // Gives back the paths of the entries through the list's allocator and empties it.
    static void FreeEntries(DirectoryList* entries);
    // Appends an entry with a copy of path; false when memory runs out.
    static bool AppendEntry(DirectoryList* entries, const char* path, uint32_t flags);

protected:
    FileDevice() = default;
    FileDevice(const FileDevice&) = default;
    // Devices are released through their reference count, never deleted through this
    // interface.
    virtual ~FileDevice() = default;

    // The level walk of CreateDirectories; keepRoot keeps a leading separator as the first
    // level's anchor (for paths of the machine, where it names the file system's root).
    bool CreateDirectoryLevels(const char* path, bool keepRoot);
};

// The base of every device object: reference-counted, with the device interface after the
// count. The file system's table holds each device through one reference.
class FileDevice::FileDeviceBase : public ReferencedObject, public FileDevice {
public:
    static const FileDeviceClass ClassRecord;

    [[nodiscard]] const FileDeviceClass* GetClass() const override { return &ClassRecord; }

protected:
    explicit FileDeviceBase(qel::fnd::IAllocator* allocator = nullptr)
        : ReferencedObject(allocator) {}
    ~FileDeviceBase() override = default;
};

}  // namespace rk::fnd
