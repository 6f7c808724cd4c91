#include "platform/os/directory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/posix/posix_path.h"

namespace platform::os {
namespace {

bool CopyText(const char* text, char* buffer, uint64_t size) {
    const size_t length = std::strlen(text);
    if (buffer == nullptr || length >= size) {
        return false;
    }
    std::memcpy(buffer, text, length + 1);
    return true;
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The system refuses to remove a folder named through "." or "..", but only after its
// content would already be gone; such paths are refused before anything is touched.
bool EndsInDotEntry(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return IsDotEntry(slash != nullptr ? slash + 1 : path);
}

bool IsFileSystemRoot(const struct stat& info) {
    struct stat root {};
    return stat("/", &root) == 0 && root.st_dev == info.st_dev && root.st_ino == info.st_ino;
}

// Empties the folder open as `fd` (which this takes over) entry by entry. Every entry is
// examined without following links and opened relative to its folder, so a link, or a
// folder swapped for a link meanwhile, is unlinked rather than entered.
bool EmptyDirectory(int fd) {
    DIR* stream = fdopendir(fd);
    if (stream == nullptr) {
        close(fd);
        return false;
    }
    bool ok = true;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(stream);
        if (entry == nullptr) {
            ok = ok && errno == 0;
            break;
        }
        if (IsDotEntry(entry->d_name)) {
            continue;
        }
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            ok = unlinkat(fd, entry->d_name, 0) == 0 && ok;
            continue;
        }
        const int child = openat(fd, entry->d_name,
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            ok = false;
            continue;
        }
        ok = EmptyDirectory(child) && ok;
        ok = unlinkat(fd, entry->d_name, AT_REMOVEDIR) == 0 && ok;
    }
    closedir(stream);
    return ok;
}

}  // namespace

PathKind GetPathKind(const char* path) {
    const posix::PosixPath native(path);
    struct stat info {};
    if (!native.IsValid() || native.IsEmpty() || stat(native.Get(), &info) != 0) {
        return PathKind::kNone;
    }
    if (S_ISREG(info.st_mode)) {
        return PathKind::kFile;
    }
    return S_ISDIR(info.st_mode) ? PathKind::kDirectory : PathKind::kOther;
}

bool CreateDirectory(const char* path) {
    const posix::PosixPath native(path);
    return native.IsValid() && !native.IsEmpty() && mkdir(native.Get(), 0777) == 0;
}

bool DeletePath(const char* path) {
    posix::PosixPath native(path);
    if (!native.IsValid() || native.IsEmpty()) {
        return false;
    }
    native.TrimTrailingSeparators();
    struct stat info {};
    if (EndsInDotEntry(native.Get()) || lstat(native.Get(), &info) != 0 ||
        IsFileSystemRoot(info)) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        return unlink(native.Get()) == 0;
    }
    const int fd = open(native.Get(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool emptied = EmptyDirectory(fd);
    return rmdir(native.Get()) == 0 && emptied;
}

bool RenamePath(const char* from, const char* to) {
    const posix::PosixPath source(from);
    const posix::PosixPath destination(to);
    return source.IsValid() && destination.IsValid() && !source.IsEmpty() &&
           !destination.IsEmpty() && std::rename(source.Get(), destination.Get()) == 0;
}

bool GetCurrentDirectory(char* buffer, uint64_t size) {
    char path[PATH_MAX];
    return getcwd(path, sizeof(path)) != nullptr && CopyText(path, buffer, size);
}

bool MakeTemporaryDirectory(const char* prefix, char* buffer, uint64_t size) {
    const char* base = std::getenv("TMPDIR");
    if (base == nullptr || base[0] == '\0') {
        base = "/tmp";
    }
    char pattern[PATH_MAX];
    const int length = std::snprintf(pattern, sizeof(pattern), "%s/%sXXXXXX", base,
                                     prefix != nullptr ? prefix : "");
    if (length < 0 || static_cast<size_t>(length) >= sizeof(pattern)) {
        return false;
    }
    return mkdtemp(pattern) != nullptr && CopyText(pattern, buffer, size);
}

bool DirectoryReader::Open(const char* path) {
    Close();
    const posix::PosixPath native(path);
    if (!native.IsValid() || native.IsEmpty()) {
        return false;
    }
    stream_ = opendir(native.Get());
    return stream_ != nullptr;
}

bool DirectoryReader::Next(DirectoryEntryInfo* entry) {
    if (stream_ == nullptr || entry == nullptr) {
        return false;
    }
    auto* stream = static_cast<DIR*>(stream_);
    const dirent* found = readdir(stream);
    if (found == nullptr) {
        return false;
    }
    if (!CopyText(found->d_name, entry->name, sizeof(entry->name))) {
        return false;
    }
    bool isDirectory = found->d_type == DT_DIR;
    if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
        struct stat info {};
        isDirectory = fstatat(dirfd(stream), found->d_name, &info, 0) == 0 &&
                      S_ISDIR(info.st_mode);
    }
    entry->isDirectory = isDirectory;
    return true;
}

void DirectoryReader::Close() {
    if (stream_ != nullptr) {
        closedir(static_cast<DIR*>(stream_));
        stream_ = nullptr;
    }
}

}  // namespace platform::os
