#include "src/system/save/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <vector>

namespace Storage {
namespace {

constexpr const char* kProgramFolder = "fallblock";
// Temporary files are named after the file they replace plus a unique ending, so that two
// writers (two programs on one folder) never write into the same temporary file.
constexpr const char* kTemporaryPattern = ".XXXXXX";
// Writers of every process serialise their read-modify-write of a folder's files on this
// file's lock; the program holds the other for its whole life.
constexpr const char* kWriteLockName = ".write.lock";
constexpr const char* kProgramLockName = ".in_use.lock";
// No file of the save folder is anywhere near this; a bigger one is not ours.
constexpr uint64_t kLargestFile = uint64_t{1} << 32;

struct State {
    std::mutex lock;  // guards the folder and serialises whole-file replacements
    std::string folder;
    bool initialized = false;
    std::atomic<uint32_t> error{kErrorNone};
    std::atomic<uint32_t> writeCount{0};
    int64_t killAfter = -1;
    int programLock = -1;
};

State& GetState() {
    static State state;
    return state;
}

// Writes all bytes, retrying short writes; honours the simulated kill.
bool WriteAll(int fd, const uint8_t* bytes, uint64_t size, int64_t* killBudget) {
    while (size > 0) {
        uint64_t chunk = size;
        if (*killBudget >= 0) {
            if (*killBudget == 0) return false;
            chunk = std::min<uint64_t>(chunk, static_cast<uint64_t>(*killBudget));
        }
        const ssize_t written = ::write(fd, bytes, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (*killBudget >= 0) *killBudget -= written;
        bytes += written;
        size -= static_cast<uint64_t>(written);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The folder's write lock, held while it lives: taken by every process that writes, opened
// anew each time so that processes forked from one another do not share it.
class FolderWriteLock {
public:
    explicit FolderWriteLock(const std::string& path) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        const std::string lockPath = (folder.empty() ? std::filesystem::path(kWriteLockName) : folder / kWriteLockName).string();
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderWriteLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;
    [[nodiscard]] bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Writes the whole content to path through a temporary file and a rename. The caller holds
// the state lock and the folder's write lock. A file the player marked read-only is not
// replaced.
bool ReplaceFile(State& state, const std::string& path, const uint8_t* bytes, uint64_t size) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && (existing.st_mode & 0222) == 0) {
        std::fprintf(stderr, "save data: %s is read-only; it is not replaced\n", path.c_str());
        return false;
    }
    std::string temporary = path + kTemporaryPattern;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    int64_t budget = state.killAfter;
    const bool killed = budget >= 0 && static_cast<uint64_t>(budget) < size;
    const bool written = WriteAll(fd, bytes, size, &budget);
    if (killed) {
        // The process "ended" here: the temporary file stays as it is and nothing is renamed.
        state.killAfter = -1;
        ::close(fd);
        return false;
    }
    state.killAfter = -1;
    const bool synced = written && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

// The whole file, or false when it cannot be read whole (or is no regular file).
bool ReadWhole(const std::string& path, std::vector<uint8_t>* out, bool* missing) {
    *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *missing = errno == ENOENT;
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<uint64_t>(info.st_size) <= kLargestFile;
    if (ok) {
        out->resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < out->size()) {
            const ssize_t got = ::read(fd, out->data() + done, out->size() - done);
            if (got < 0 && errno == EINTR) continue;
            ok = got > 0;
            if (ok) done += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

std::string DefaultSaveFolder(uint64_t userId) {
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return {};
        base = std::string(home) + "/.local/share";
    }
    return base + "/" + kProgramFolder + "/" + std::to_string(userId) + "/";
}

void SetSaveFolder(const std::string& folder) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.programLock >= 0) {
        // The hold on the old folder ends with it.
        ::close(state.programLock);
        state.programLock = -1;
    }
    state.folder = folder;
    if (!state.folder.empty() && state.folder.back() != '/') state.folder += '/';
    if (!state.folder.empty()) {
        std::error_code code;
        std::filesystem::create_directories(state.folder, code);
    }
}

const std::string& GetSaveFolder() { return GetState().folder; }

std::string MakePath(const char* name) { return GetState().folder + name; }

bool Init() {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.initialized = true;
    return true;
}

void Update() {}

void Shutdown() {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.initialized = false;
}

bool IsInitialized() { return GetState().initialized; }

bool WriteFile(const char* name, const void* buffer, uint64_t size) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::string path = state.folder + name;
    const FolderWriteLock folderLock(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;  // never overwrite an existing file
    if (!folderLock.Held() || !ReplaceFile(state, path, static_cast<const uint8_t*>(buffer), size)) {
        state.error = kErrorWrite;
        return false;
    }
    return true;
}

namespace {

// The caller holds the state lock.
bool PatchFile(State& state, const std::string& path, uint64_t offset, const void* source, uint64_t size) {
    // Read, change and replace under one lock, so that a write of another program between
    // our read and our rename is not undone by it.
    const FolderWriteLock folderLock(path);
    if (!folderLock.Held()) return false;
    std::vector<uint8_t> content;
    bool missing = false;
    // A missing file is made only by a write that starts at its beginning.
    const bool readable = ReadWhole(path, &content, &missing) || (missing && offset == 0);
    if (!readable || offset > content.size()) return false;
    if (offset + size > content.size()) content.resize(offset + size);
    std::memcpy(content.data() + offset, source, size);
    return ReplaceFile(state, path, content.data(), content.size());
}

}  // namespace

bool WriteRange(const char* name, uint64_t offset, const void* source, uint64_t size) {
    State& state = GetState();
    ++state.writeCount;
    if (size == 0) return true;
    std::lock_guard<std::mutex> guard(state.lock);
    if (!PatchFile(state, state.folder + name, offset, source, size)) {
        state.error = kErrorWrite;
        return false;
    }
    return true;
}

bool WriteRangeAtPath(const std::string& path, uint64_t offset, const void* source, uint64_t size) {
    if (size == 0) return true;
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    return PatchFile(state, path, offset, source, size);
}

bool ReadFile(const char* name, uint64_t offset, void* destination, uint64_t size) {
    State& state = GetState();
    const std::string path = MakePath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        state.error = kErrorRead;
        return false;
    }
    const bool read = offset <= static_cast<uint64_t>(INT64_MAX) &&
                      fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
                      std::fread(destination, 1, size, file) == size;
    std::fclose(file);
    if (!read) state.error = kErrorRead;
    return read;
}

FileImage GetFileInfo(const char* name) {
    State& state = GetState();
    std::vector<uint8_t> content;
    bool missing = false;
    FileImage image;
    if (!ReadWhole(MakePath(name), &content, &missing)) {
        if (!missing) state.error = kErrorRead;
        return image;
    }
    if (content.empty()) return image;
    image.bytes.reset(new (std::nothrow) uint8_t[content.size()]);
    if (!image.bytes) {
        state.error = kErrorRead;
        return image;
    }
    std::memcpy(image.bytes.get(), content.data(), content.size());
    image.size = content.size();
    return image;
}

uint32_t GetError() { return GetState().error; }
void SetError(uint32_t error) { GetState().error = error; }
uint32_t GetWriteCount() { return GetState().writeCount; }

bool SetFileAside(const char* name, std::string* asideName) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::string path = state.folder + name;
    const FolderWriteLock folderLock(path);
    if (!folderLock.Held()) return false;
    constexpr uint32_t kMaxAsideNames = 1000;
    for (uint32_t n = 1; n <= kMaxAsideNames; ++n) {
        const std::string candidate = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        // A hard link is made only where no file stands, so an older copy is never lost.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                ::unlink(candidate.c_str());
                return false;
            }
            SyncFolder(state.folder);
            *asideName = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool LockSaveFolder(std::string* error) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.programLock >= 0) return true;
    const std::string lockPath = state.folder + kProgramLockName;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = lockPath + ": cannot open the save folder's lock: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *error = "the saves in " + state.folder + " are in use by another copy of the program";
        ::close(fd);
        return false;
    }
    state.programLock = fd;
    return true;
}

void UnlockSaveFolder() {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.programLock >= 0) ::close(state.programLock);
    state.programLock = -1;
}

void SimulateKillAfterBytes(int64_t bytes) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.killAfter = bytes;
}

}  // namespace Storage
