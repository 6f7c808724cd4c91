#include "engine/resource/file/native_file_device.h"

#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

constexpr PathMappingOptions kNoMapping{0, 0};

// Hands `take` the machine path of each place the engine path may name, an absolute path as
// it is and a relative one under each root in turn, until it answers true; the path it took
// stays in `nativePath`. With no roots a relative path is used as it is, as the mapping does.
template <class Take>
bool VisitPlaces(Win32FileAccess& access, const char* path, qel::ut::BasicString* nativePath, Take take) {
    ut::TempString expanded;
    const char* text = ExpandEnvironmentVariables(path, &expanded);
    if (text == nullptr) {
        return false;
    }
    if (IsAbsolutePath(text) || access.GetRootCount() == 0) {
        return access.MakeNativePath(text, nativePath, kNoMapping) && take(nativePath->GetCString());
    }
    ut::TempString joined;
    for (uint64_t i = 0; i < access.GetRootCount(); ++i) {
        if (PathCombine(access.GetRoot(i), text, &joined) &&
            access.MakeNativePath(joined.GetCString(), nativePath, kNoMapping) && take(nativePath->GetCString())) {
            return true;
        }
    }
    return false;
}

}  // namespace

NativeFileDevice::NativeFileDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* fileAccess)
    : FileDeviceBase(allocator), fileAccess_(fileAccess) {
    if (fileAccess_ != nullptr) {
        fileAccess_->AddRef();
    }
}

NativeFileDevice::~NativeFileDevice() {
    if (fileAccess_ != nullptr) {
        fileAccess_->Release();
    }
}

bool NativeFileDevice::Map(const char* path, qel::ut::BasicString* nativePath) {
    return fileAccess_ != nullptr &&
           fileAccess_->MakeNativePath(path, nativePath, kPathMappingOptions);
}

bool NativeFileDevice::FindFile(const char* path, qel::ut::BasicString* nativePath) {
    if (fileAccess_ == nullptr || path == nullptr || nativePath == nullptr) {
        return false;
    }
    return VisitPlaces(*fileAccess_, path, nativePath,
                       [this](const char* place) { return fileAccess_->IsFile(place); });
}

FileReader* NativeFileDevice::OpenRead(const char* path) {
    if (fileAccess_ == nullptr || path == nullptr) {
        return nullptr;
    }
    // Each place is opened straight away instead of being looked up first: the file access
    // answers null exactly where FindFile would look further, so the first reader is the one
    // of the file FindFile finds.
    FileReader* reader = nullptr;
    ut::TempString nativePath;
    (void)VisitPlaces(*fileAccess_, path, &nativePath, [this, &reader](const char* place) {
        reader = fileAccess_->OpenRead(place);
        return reader != nullptr;
    });
    return reader;
}

bool NativeFileDevice::IsFile(const char* path) {
    ut::TempString nativePath;
    return FindFile(path, &nativePath);
}

FileWriter* NativeFileDevice::OpenWrite(const char* path) {
    ut::TempString nativePath;
    return Map(path, &nativePath) ? fileAccess_->OpenWrite(nativePath.GetCString()) : nullptr;
}

bool NativeFileDevice::CreateDirectory(const char* path) {
    ut::TempString nativePath;
    return Map(path, &nativePath) && fileAccess_->CreateDirectory(nativePath.GetCString());
}

bool NativeFileDevice::Delete(const char* path) {
    ut::TempString nativePath;
    return Map(path, &nativePath) && fileAccess_->Delete(nativePath.GetCString());
}

bool NativeFileDevice::Rename(const char* from, const char* to) {
    ut::TempString fromPath;
    ut::TempString toPath;
    return Map(from, &fromPath) && Map(to, &toPath) &&
           fileAccess_->Rename(fromPath.GetCString(), toPath.GetCString());
}

bool NativeFileDevice::IsDirectory(const char* path) {
    ut::TempString nativePath;
    return Map(path, &nativePath) && fileAccess_->IsDirectory(nativePath.GetCString());
}

bool NativeFileDevice::CreateDirectories(const char* path) {
    ut::TempString nativePath;
    return Map(path, &nativePath) && fileAccess_->CreateDirectories(nativePath.GetCString());
}

bool NativeFileDevice::EnumerateDirectory(const char* path, DirectoryList* entries) {
    ut::TempString nativePath;
    if (entries == nullptr || !Map(path, &nativePath)) {
        return false;
    }
    const uint64_t first = entries->Count();
    if (!fileAccess_->EnumerateDirectory(nativePath.GetCString(), entries)) {
        return false;
    }
    ut::TempString expanded;
    const char* text = ExpandEnvironmentVariables(path, &expanded);
    const char* root = fileAccess_->GetFirstRoot();
    if (text == nullptr || root == nullptr || IsAbsolutePath(text)) {
        return text != nullptr;
    }
    // Entries under the first root come back relative to it, as the caller named the folder.
    ut::TempString prefix;
    if (!fileAccess_->MakeNativePath(root, &prefix, PathMappingOptions{1, 0}) ||
        !AppendPathSeparator(&prefix)) {
        return false;
    }
    const uint64_t prefixLength = prefix.GetLength();
    for (uint64_t i = first; i < entries->Count(); ++i) {
        char* entryPath = (*entries)[i].path;
        if (std::strncmp(entryPath, prefix.GetCString(), prefixLength) == 0) {
            std::memmove(entryPath, entryPath + prefixLength,
                         std::strlen(entryPath + prefixLength) + 1);
        }
    }
    return true;
}

}  // namespace rk::fnd
