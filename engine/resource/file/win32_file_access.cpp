#include "engine/resource/file/win32_file_access.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/string/temp_string.h"
#include "engine/resource/file/win32_file_reader.h"
#include "engine/resource/file/win32_file_writer.h"
#include "engine/resource/uri/path_util.h"
#include "platform/os/directory.h"
#include "platform/os/file.h"

namespace rk::fnd {
namespace {

constexpr uint64_t kMaxMachinePath = 4096;

using PathParts = std::vector<std::string>;

// The folder names of a path of the machine, made absolute against the working folder,
// with "." dropped and ".." taking away the name before it. Only the text is looked at.
bool ResolveLexically(const char* path, PathParts* parts) {
    parts->clear();
    std::string text;
    if (path[0] != '/' && path[0] != '\\') {
        char current[kMaxMachinePath];
        if (!platform::os::GetCurrentDirectory(current, sizeof(current))) {
            return false;
        }
        text = current;
        text += '/';
    }
    text += path;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string name = text.substr(start, end - start);
        if (name == "..") {
            if (!parts->empty()) {
                parts->pop_back();
            }
        } else if (!name.empty() && name != ".") {
            parts->push_back(name);
        }
        start = end + 1;
    }
    return true;
}

// Whether `inner` is `outer` or lies inside it.
bool Contains(const PathParts& outer, const PathParts& inner) {
    if (outer.size() > inner.size()) {
        return false;
    }
    for (size_t i = 0; i < outer.size(); ++i) {
        if (outer[i] != inner[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

FileReader* Win32FileAccess::OpenRead(const char* path) {
    if (path == nullptr || GetAllocator() == nullptr) {
        return nullptr;
    }
    // The open itself refuses what is not a regular file, so the path is looked up on its
    // own only when the open fails, to tell a file that cannot be opened from no file.
    uint64_t size = 0;
    const platform::os::FileHandle handle = platform::os::OpenFileForRead(path, &size);
    if (handle == platform::os::kInvalidFileHandle && !IsFile(path)) {
        return nullptr;
    }
    auto* reader = new (GetAllocator()) Win32FileReader(GetAllocator(), handle, size);
    if (reader == nullptr) {
        platform::os::CloseFile(handle);
        return nullptr;
    }
    reader->AddRef();
    return reader;
}

FileWriter* Win32FileAccess::OpenWrite(const char* path) {
    if (path == nullptr || GetAllocator() == nullptr) {
        return nullptr;
    }
    const platform::os::FileHandle handle = platform::os::CreateFileForWrite(path);
    auto* writer = new (GetAllocator()) Win32FileWriter(GetAllocator(), handle);
    if (writer == nullptr) {
        platform::os::CloseFile(handle);
        return nullptr;
    }
    writer->AddRef();
    return writer;
}

bool Win32FileAccess::EnumerateDirectory(const char* path, DirectoryList* entries) {
    if (path == nullptr || entries == nullptr) {
        return false;
    }
    platform::os::DirectoryReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    platform::os::DirectoryEntryInfo info{};
    ut::TempString full;
    while (reader.Next(&info)) {
        if (std::strcmp(info.name, ".") == 0 || std::strcmp(info.name, "..") == 0) {
            continue;
        }
        const uint32_t flags = info.isDirectory ? kDirectoryFlag : 0;
        if (!PathCombine(path, info.name, &full) ||
            !AppendEntry(entries, full.GetCString(), flags)) {
            return false;
        }
    }
    return true;
}

bool Win32FileAccess::CreateDirectory(const char* path) {
    return path != nullptr && platform::os::CreateDirectory(path);
}

bool Win32FileAccess::Delete(const char* path) {
    return path != nullptr && !IsProtectedFromDelete(path) && platform::os::DeletePath(path);
}

bool Win32FileAccess::Rename(const char* from, const char* to) {
    return from != nullptr && to != nullptr && platform::os::RenamePath(from, to);
}

bool Win32FileAccess::IsFile(const char* path) {
    return path != nullptr && platform::os::GetPathKind(path) == platform::os::PathKind::kFile;
}

bool Win32FileAccess::IsDirectory(const char* path) {
    return path != nullptr &&
           platform::os::GetPathKind(path) == platform::os::PathKind::kDirectory;
}

bool Win32FileAccess::CreateDirectories(const char* path) {
    return CreateDirectoryLevels(path, true);
}

bool Win32FileAccess::IsProtectedFromDelete(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return true;
    }
    PathParts target;
    if (!ResolveLexically(path, &target) || target.empty()) {
        return true;
    }
    const PathMappingOptions expandOnly{1, 0};
    for (uint64_t i = 0; i < GetRootCount(); ++i) {
        ut::TempString root;
        PathParts rootParts;
        if (!MakeNativePath(GetRoot(i), &root, expandOnly) ||
            !ResolveLexically(root.GetCString(), &rootParts) || Contains(target, rootParts)) {
            return true;
        }
    }
    return false;
}

bool Win32FileAccess::FinishNativePath(const char* mapped, qel::ut::BasicString* output) {
    return output->Assign(mapped);
}

bool Win32FileAccess::FinishHostPath(const char* mapped, qel::ut::BasicString* output) {
    return output->Assign(mapped);
}

}  // namespace rk::fnd
