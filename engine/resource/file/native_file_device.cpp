#include "engine/resource/file/native_file_device.h"

#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

constexpr PathMappingOptions kNoMapping{0, 0};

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
    ut::TempString expanded;
    const char* text = ExpandEnvironmentVariables(path, &expanded);
    if (text == nullptr) {
        return false;
    }
    // With no roots a relative path is used as it is, as the mapping does.
    if (IsAbsolutePath(text) || fileAccess_->GetRootCount() == 0) {
        return fileAccess_->MakeNativePath(text, nativePath, kNoMapping) &&
               fileAccess_->IsFile(nativePath->GetCString());
    }
    ut::TempString joined;
    for (uint64_t i = 0; i < fileAccess_->GetRootCount(); ++i) {
        if (PathCombine(fileAccess_->GetRoot(i), text, &joined) &&
            fileAccess_->MakeNativePath(joined.GetCString(), nativePath, kNoMapping) &&
            fileAccess_->IsFile(nativePath->GetCString())) {
            return true;
        }
    }
    return false;
}

FileReader* NativeFileDevice::OpenRead(const char* path) {
    ut::TempString nativePath;
    return FindFile(path, &nativePath) ? fileAccess_->OpenRead(nativePath.GetCString()) : nullptr;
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
