#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/basic_string.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/file/file_device.h"

namespace rk::fnd {

// How a device maps an engine path to a path of the machine.
struct PathMappingOptions {
    uint8_t expandVariables;  // expand %NAME% references first
    uint8_t prefixRoot;       // put a relative path under the first root
};
static_assert(sizeof(PathMappingOptions) == 2);

// The options every mapped operation of the native device uses.
extern const PathMappingOptions kPathMappingOptions;

// A device base with root folders in priority order (lowest value first; among equal
// priorities the earlier one). Relative engine paths are mapped under the first root.
// Roots are added on the main thread during start-up; afterwards the list is only read.
class RootedFileDevice : public FileDevice::FileDeviceBase {
public:
    static const FileDeviceClass ClassRecord;

    [[nodiscard]] const FileDeviceClass* GetClass() const override { return &ClassRecord; }

    // False when memory runs out (the list is then unchanged).
    bool AddRoot(const char* path, int32_t priority);
    // The first root's path, or null when there is none.
    [[nodiscard]] const char* GetFirstRoot() const;
    [[nodiscard]] uint64_t GetRootCount() const { return roots_.Count(); }
    [[nodiscard]] const char* GetRoot(uint64_t index) const { return roots_[index].path.GetCString(); }
    [[nodiscard]] int32_t GetRootPriority(uint64_t index) const { return roots_[index].priority; }

    // Expands (when asked), puts a relative result under the first root (when asked; as it
    // is when there are no roots), normalises it and finishes it for the machine.
    bool MakeNativePath(const char* path, qel::ut::BasicString* output,
                        const PathMappingOptions& options);
    // The same without any root: relative paths stay relative to the working folder.
    bool MakeHostPath(const char* path, qel::ut::BasicString* output, bool expandVariables);

protected:
    explicit RootedFileDevice(qel::fnd::IAllocator* allocator);
    ~RootedFileDevice() override = default;

    virtual bool FinishNativePath(const char* mapped, qel::ut::BasicString* output) = 0;
    virtual bool FinishHostPath(const char* mapped, qel::ut::BasicString* output) = 0;
    virtual void OnRootsChanged() {}

private:
    struct RootEntry {
        qel::ut::DynamicString path;
        int32_t priority;
    };

    qel::ut::Array<RootEntry> roots_;
};

}  // namespace rk::fnd
