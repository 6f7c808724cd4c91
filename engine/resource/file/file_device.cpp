#include "engine/resource/file/file_device.h"

#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/file_writer.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {
namespace {

constexpr int32_t kEntryAlignment = 16;

bool IsLevelSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

const FileDeviceClass FileDevice::ClassRecord{nullptr};
const FileDeviceClass FileDevice::FileDeviceBase::ClassRecord{&FileDevice::ClassRecord};

bool FileDevice::IsKindOf(const FileDeviceClass& record) const {
    for (const FileDeviceClass* c = GetClass(); c != nullptr; c = c->parent) {
        if (c == &record) {
            return true;
        }
    }
    return false;
}

bool FileDevice::IsAvailable(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) && IsAvailable(path.GetCString());
}

FileReader* FileDevice::OpenRead(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) ? OpenRead(path.GetCString()) : nullptr;
}

FileWriter* FileDevice::OpenWrite(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) ? OpenWrite(path.GetCString()) : nullptr;
}

bool FileDevice::EnumerateDirectory(const Uri& uri, DirectoryList* entries) {
    ut::TempString path;
    return uri.GetPath(&path) && EnumerateDirectory(path.GetCString(), entries);
}

bool FileDevice::CreateDirectory(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) && CreateDirectory(path.GetCString());
}

bool FileDevice::Delete(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) && Delete(path.GetCString());
}

bool FileDevice::Rename(const Uri& from, const Uri& to) {
    ut::TempString fromPath;
    ut::TempString toPath;
    return from.GetPath(&fromPath) && to.GetPath(&toPath) &&
           Rename(fromPath.GetCString(), toPath.GetCString());
}

bool FileDevice::IsFile(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) && IsFile(path.GetCString());
}

bool FileDevice::IsDirectory(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) && IsDirectory(path.GetCString());
}

bool FileDevice::CreateDirectories(const Uri& uri) {
    ut::TempString path;
    return uri.GetPath(&path) && CreateDirectories(path.GetCString());
}

bool FileDevice::CreateDirectories(const char* path) { return CreateDirectoryLevels(path, false); }

bool FileDevice::CreateDirectoryLevels(const char* path, bool keepRoot) {
    if (path == nullptr) {
        return false;
    }
    const uint64_t length = std::strlen(path);
    ut::TempString prefix;
    if (!prefix.Reserve(length + 1)) {
        return false;
    }
    const char* p = path;
    if (keepRoot && IsLevelSeparator(*p)) {
        (void)prefix.Append('/');
    }
    bool allPresent = true;
    while (*p != '\0') {
        while (IsLevelSeparator(*p)) {
            ++p;
        }
        const char* end = p;
        while (*end != '\0' && !IsLevelSeparator(*end)) {
            ++end;
        }
        if (end == p) {
            break;
        }
        if (!prefix.Append(p, static_cast<uint64_t>(end - p))) {
            return false;
        }
        const bool present = IsDirectory(prefix.GetCString()) || CreateDirectory(prefix.GetCString());
        allPresent = allPresent && present;
        if (!prefix.Append('/')) {
            return false;
        }
        p = end;
    }
    return allPresent;
}

void FileDevice::FreeEntries(DirectoryList* entries) {
    if (entries == nullptr) {
        return;
    }
    qel::fnd::IAllocator* allocator = entries->GetAllocator();
    for (DirectoryEntry& entry : *entries) {
        if (allocator != nullptr) {
            allocator->Free(entry.path);
        }
    }
    entries->Clear();
}

bool FileDevice::AppendEntry(DirectoryList* entries, const char* path, uint32_t flags) {
    qel::fnd::IAllocator* allocator = entries != nullptr ? entries->GetAllocator() : nullptr;
    if (allocator == nullptr || path == nullptr) {
        return false;
    }
    const uint64_t length = std::strlen(path);
    auto* copy = static_cast<char*>(allocator->Alloc(length + 1, kEntryAlignment));
    if (copy == nullptr) {
        return false;
    }
    std::memcpy(copy, path, length + 1);
    if (!entries->PushBack(DirectoryEntry{copy, flags})) {
        allocator->Free(copy);
        return false;
    }
    return true;
}

}  // namespace rk::fnd
