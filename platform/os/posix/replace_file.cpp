#include "platform/os/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform::os {
namespace {

bool WriteEvery(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp makes the file for the user alone; the file it replaces keeps the usual mode.
    const bool written = ::fchmod(fd, 0644) == 0 && WriteEvery(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

namespace {

constexpr uint32_t kMaxAsideNames = 1000;

std::string AsideCandidate(const std::string& path, uint32_t n) {
    return path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
}

}  // namespace

bool LinkAside(const std::string& source, const std::string& path, std::string* asideName) {
    for (uint32_t n = 1; n <= kMaxAsideNames; ++n) {
        const std::string candidate = AsideCandidate(path, n);
        // A hard link is made only where no file stands, so an older copy is never lost.
        if (::link(source.c_str(), candidate.c_str()) == 0) {
            *asideName = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

namespace {

// The aside name that is another name of the file at `path` (a file put back under its own
// name after it was set aside), if any.
bool FindAsideNameOfSameFile(const std::string& path, std::string* asideName) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || file.st_nlink < 2) return false;
    for (uint32_t n = 1; n <= kMaxAsideNames; ++n) {
        const std::string candidate = AsideCandidate(path, n);
        struct stat aside {};
        if (::stat(candidate.c_str(), &aside) != 0) continue;
        if (aside.st_dev == file.st_dev && aside.st_ino == file.st_ino) {
            *asideName = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

bool SetFileAside(const std::string& path, std::string* asideName, bool* keptBefore) {
    const bool kept = FindAsideNameOfSameFile(path, asideName);
    if (keptBefore != nullptr) *keptBefore = kept;
    if (!kept && !LinkAside(path, path, asideName)) return false;
    if (::unlink(path.c_str()) != 0) {
        if (!kept) ::unlink(asideName->c_str());
        asideName->clear();
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool PutBackFromAside(const std::string& asideName, const std::string& path) {
    if (::link(asideName.c_str(), path.c_str()) != 0) return false;
    SyncFolderOf(path);
    return true;
}

}  // namespace platform::os
