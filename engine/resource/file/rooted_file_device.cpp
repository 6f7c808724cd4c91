#include "engine/resource/file/rooted_file_device.h"

#include "engine/core/string/temp_string.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {

const PathMappingOptions kPathMappingOptions{1, 1};

const FileDeviceClass RootedFileDevice::ClassRecord{&FileDevice::FileDeviceBase::ClassRecord};

RootedFileDevice::RootedFileDevice(qel::fnd::IAllocator* allocator)
    : FileDeviceBase(allocator), roots_(allocator) {}

bool RootedFileDevice::AddRoot(const char* path, int32_t priority) {
    if (path == nullptr) {
        return false;
    }
    qel::ut::DynamicString copy(path, roots_.GetAllocator());
    if (copy.GetRawText() == nullptr) {
        return false;
    }
    // Inserting after every root of the same or a lower priority keeps the order stable.
    uint64_t position = 0;
    while (position < roots_.Count() && roots_[position].priority <= priority) {
        ++position;
    }
    if (!roots_.Insert(position, RootEntry{std::move(copy), priority})) {
        return false;
    }
    OnRootsChanged();
    return true;
}

const char* RootedFileDevice::GetFirstRoot() const {
    return roots_.IsEmpty() ? nullptr : roots_[0].path.GetCString();
}

bool RootedFileDevice::MakeNativePath(const char* path, qel::ut::BasicString* output,
                                      const PathMappingOptions& options) {
    if (path == nullptr || output == nullptr) {
        return false;
    }
    ut::TempString expanded;
    const char* text = path;
    if (options.expandVariables != 0) {
        text = ExpandEnvironmentVariables(path, &expanded);
        if (text == nullptr) {
            return false;
        }
    }
    ut::TempString rooted;
    const char* root = GetFirstRoot();
    if (options.prefixRoot != 0 && root != nullptr && !IsAbsolutePath(text)) {
        if (!PathCombine(root, text, &rooted)) {
            return false;
        }
        text = rooted.GetCString();
    }
    ut::TempString normalized;
    return NormalizeNativePath(text, &normalized) &&
           FinishNativePath(normalized.GetCString(), output);
}

bool RootedFileDevice::MakeHostPath(const char* path, qel::ut::BasicString* output,
                                    bool expandVariables) {
    if (path == nullptr || output == nullptr) {
        return false;
    }
    ut::TempString expanded;
    const char* text = path;
    if (expandVariables) {
        text = ExpandEnvironmentVariables(path, &expanded);
        if (text == nullptr) {
            return false;
        }
    }
    ut::TempString normalized;
    return NormalizeNativePath(text, &normalized) &&
           FinishHostPath(normalized.GetCString(), output);
}

}  // namespace rk::fnd
