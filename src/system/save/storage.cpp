#include "src/system/save/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/os/replace_file.h"
#include "src/system/checksum.h"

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

// Ranges written in place are first kept whole beside their file, in "<name>.journal": a
// head, the table of ranges and their new bytes. Only once the journal is on the disk is the
// file itself touched, and the journal goes once the file is. A process that dies while
// writing the file leaves a whole journal, which the next access of the folder writes again;
// one that dies while writing the journal leaves a journal that does not check out and the
// file untouched. The journal holds only the changed bytes, so a small change of a large
// file costs a small write.
constexpr const char* kJournalSuffix = ".journal";
constexpr uint32_t kJournalMagic = 0x324E4A53u;  // "SJN2" as the file holds it
struct JournalHead {
    uint32_t magic;
    uint32_t checksum;  // of everything behind it: the count, the table and the bytes
    uint32_t count;     // of ranges in the table
    uint32_t reserved;  // zero
};
static_assert(sizeof(JournalHead) == 16);
static_assert(offsetof(JournalHead, checksum) == 4 && offsetof(JournalHead, count) == 8 &&
              offsetof(JournalHead, reserved) == 12);
struct JournalEntry {
    uint64_t offset;
    uint64_t size;
};
static_assert(sizeof(JournalEntry) == 16 && offsetof(JournalEntry, size) == 8);
// Journals of one range only, as earlier versions of the program left them; still finished.
constexpr uint32_t kSingleRangeJournalMagic = 0x4C4E4A53u;  // "SJNL"
struct SingleRangeJournalHead {
    uint32_t magic;
    uint32_t checksum;  // of the offset, the size (as stored) and the bytes
    uint64_t offset;
    uint64_t size;
};
static_assert(sizeof(SingleRangeJournalHead) == 24);
static_assert(offsetof(SingleRangeJournalHead, checksum) == 4 && offsetof(SingleRangeJournalHead, offset) == 8 &&
              offsetof(SingleRangeJournalHead, size) == 16);

struct State {
    // Guards the folder and serialises whole-file replacements. A FileHold keeps it across
    // the writes it makes, which take it again.
    std::recursive_mutex lock;
    std::string folder;
    bool initialized = false;
    std::atomic<uint32_t> error{kErrorNone};
    std::atomic<uint32_t> writeCount{0};
    std::atomic<uint64_t> bytesWritten{0};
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
        GetState().bytesWritten += static_cast<uint64_t>(written);
        bytes += written;
        size -= static_cast<uint64_t>(written);
    }
    return true;
}

// A new file's zero blocks are left as holes: the file reads the same, and the disk takes
// only the blocks that hold something (a fresh save file is nearly all zeros).
constexpr uint64_t kHoleBlockSize = 4096;

bool IsZeroBlock(const uint8_t* bytes, uint64_t size) {
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0;
}

uint64_t BlockAt(uint64_t offset, uint64_t size) { return std::min(kHoleBlockSize, size - offset); }

// Writes all bytes into an empty file, skipping its zero blocks, and sets the file's size.
bool WriteAllLeavingHoles(int fd, const uint8_t* bytes, uint64_t size) {
    int64_t noKill = -1;
    uint64_t offset = 0;
    while (offset < size) {
        if (IsZeroBlock(bytes + offset, BlockAt(offset, size))) {
            offset += BlockAt(offset, size);
            continue;
        }
        uint64_t end = offset + BlockAt(offset, size);
        while (end < size && !IsZeroBlock(bytes + end, BlockAt(end, size))) end += BlockAt(end, size);
        if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 || !WriteAll(fd, bytes + offset, end - offset, &noKill)) {
            return false;
        }
        offset = end;
    }
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

// Outside the file's unnamed namespace: a FileHold keeps one.
namespace storage_locks {

// The folder write locks the calling thread holds, by the lock file's path: a thread that
// holds one (a FileHold across a read and its writes) takes it again without waiting on itself.
struct HeldWriteLock {
    std::string lockPath;
    int fd = -1;
    uint32_t depth = 0;
    pid_t owner = 0;  // a process forked under the hold holds nothing of it
};
std::vector<HeldWriteLock>& HeldWriteLocks() {
    thread_local std::vector<HeldWriteLock> held;
    return held;
}

std::string WriteLockPathOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return (folder.empty() ? std::filesystem::path(kWriteLockName) : folder / kWriteLockName).string();
}

// The folder's write lock, held while it lives: taken by every process that writes, opened
// anew each time so that processes forked from one another do not share it. A thread that
// holds it already goes on under its hold.
class FolderWriteLock {
public:
    explicit FolderWriteLock(const std::string& path) : lockPath_(WriteLockPathOf(path)) {
        for (HeldWriteLock& held : HeldWriteLocks()) {
            if (held.lockPath != lockPath_ || held.owner != ::getpid()) continue;
            ++held.depth;
            fd_ = held.fd;
            return;
        }
        fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) HeldWriteLocks().push_back({lockPath_, fd_, 1, ::getpid()});
    }
    ~FolderWriteLock() {
        if (fd_ < 0) return;
        std::vector<HeldWriteLock>& locks = HeldWriteLocks();
        for (auto held = locks.begin(); held != locks.end(); ++held) {
            if (held->lockPath != lockPath_ || held->owner != ::getpid()) continue;
            if (--held->depth != 0) return;
            ::close(held->fd);
            locks.erase(held);
            return;
        }
    }
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;
    [[nodiscard]] bool Held() const { return fd_ >= 0; }

private:
    std::string lockPath_;
    int fd_ = -1;
};

}  // namespace storage_locks

namespace {

using storage_locks::FolderWriteLock;

// Writes a new content of path through a temporary file and a rename; `fill(fd, killBudget)`
// writes `bytesToWrite` bytes into it, honouring the simulated kill through its budget
// (negative: none), and answers false when it could not or the budget ran out. The caller
// holds the state lock and the folder's write lock. A file the player marked read-only is not
// replaced.
template <typename FillTemporary>
bool ReplaceFileWith(State& state, const std::string& path, uint64_t bytesToWrite, const FillTemporary& fill) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && (existing.st_mode & 0222) == 0) {
        std::fprintf(stderr, "save data: %s is read-only; it is not replaced\n", path.c_str());
        return false;
    }
    std::string temporary = path + kTemporaryPattern;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    int64_t budget = state.killAfter;
    const bool killed = budget >= 0 && static_cast<uint64_t>(budget) < bytesToWrite;
    const bool written = fill(fd, &budget);
    if (killed) {
        // The process "ended" here: the temporary file stays as it is and nothing is renamed.
        state.killAfter = -1;
        ::close(fd);
        return false;
    }
    state.killAfter = -1;
    const bool synced = written && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        std::remove(temporary.c_str());
        return false;
    }
    // An in-place write leaves its journal's removal to reach the disk with the folder's next
    // sync. Until this file is replaced such a journal, come back after a crash, writes only
    // bytes the file holds; over the new content it would write old ones, so its removal
    // reaches the disk first.
    const std::string folder = FolderOf(path);
    SyncFolder(folder);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Writes the whole content to path (see ReplaceFileWith).
bool ReplaceFile(State& state, const std::string& path, const uint8_t* bytes, uint64_t size) {
    return ReplaceFileWith(state, path, size, [bytes, size](int fd, int64_t* budget) {
        // A simulated kill cuts the bytes as they are written, holes and all.
        return *budget >= 0 ? WriteAll(fd, bytes, size, budget) : WriteAllLeavingHoles(fd, bytes, size);
    });
}

void PutLittleEndian(uint8_t* out, uint64_t value, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLittleEndian(const uint8_t* in, uint32_t width) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

uint32_t SingleRangeJournalChecksum(const uint8_t* head, const uint8_t* bytes, uint64_t size) {
    const uint32_t fields = ChecksumUpdate(0xFFFFFFFFu, head + offsetof(SingleRangeJournalHead, offset),
                                           sizeof(SingleRangeJournalHead) - offsetof(SingleRangeJournalHead, offset));
    return ChecksumUpdate(fields, bytes, size);
}

// A journal's checksum covers it from its count on.
constexpr uint64_t kJournalCovered = offsetof(JournalHead, count);

uint32_t JournalChecksum(const uint8_t* journal, uint64_t size) {
    return Checksum32(journal + kJournalCovered, size - kJournalCovered);
}

// The journal's head and table; its bytes are the ranges' own, written behind them as they lie
// rather than gathered into one copy first. The checksum covers them all the same.
std::vector<uint8_t> MakeJournalHead(std::span<const Range> ranges) {
    std::vector<uint8_t> journal(sizeof(JournalHead) + sizeof(JournalEntry) * ranges.size());
    uint8_t* head = journal.data();
    PutLittleEndian(head + offsetof(JournalHead, magic), kJournalMagic, 4);
    PutLittleEndian(head + offsetof(JournalHead, count), ranges.size(), 4);
    uint8_t* entry = head + sizeof(JournalHead);
    for (const Range& range : ranges) {
        PutLittleEndian(entry + offsetof(JournalEntry, offset), range.offset, 8);
        PutLittleEndian(entry + offsetof(JournalEntry, size), range.size, 8);
        entry += sizeof(JournalEntry);
    }
    uint32_t running = ChecksumUpdate(0xFFFFFFFFu, head + kJournalCovered, journal.size() - kJournalCovered);
    for (const Range& range : ranges) running = ChecksumUpdate(running, range.source, range.size);
    PutLittleEndian(head + offsetof(JournalHead, checksum), ~running, 4);
    return journal;
}

// The head, then each range's bytes in the table's order.
bool WriteJournal(int fd, const std::vector<uint8_t>& head, std::span<const Range> ranges, int64_t* killBudget) {
    if (!WriteAll(fd, head.data(), head.size(), killBudget)) return false;
    for (const Range& range : ranges) {
        if (!WriteAll(fd, static_cast<const uint8_t*>(range.source), range.size, killBudget)) return false;
    }
    return true;
}

bool ReadSingleRangeJournal(const std::vector<uint8_t>& journal, std::vector<Range>* ranges) {
    if (journal.size() < sizeof(SingleRangeJournalHead)) return false;
    const uint8_t* head = journal.data();
    const uint64_t offset = GetLittleEndian(head + offsetof(SingleRangeJournalHead, offset), 8);
    const uint64_t size = GetLittleEndian(head + offsetof(SingleRangeJournalHead, size), 8);
    const uint8_t* bytes = head + sizeof(SingleRangeJournalHead);
    if (size != journal.size() - sizeof(SingleRangeJournalHead) || offset > kLargestFile - size ||
        GetLittleEndian(head + offsetof(SingleRangeJournalHead, checksum), 4) !=
            SingleRangeJournalChecksum(head, bytes, size)) {
        return false;
    }
    ranges->push_back({offset, bytes, size});
    return true;
}

// The journal's ranges when it is whole and checks out. Sizes are checked before anything is
// summed, so that no table of a damaged journal can point past its bytes.
bool ReadJournalRanges(const std::vector<uint8_t>& journal, std::vector<Range>* ranges) {
    ranges->clear();
    if (journal.size() < sizeof(JournalHead)) return false;
    const uint8_t* head = journal.data();
    const uint64_t magic = GetLittleEndian(head + offsetof(JournalHead, magic), 4);
    if (magic == kSingleRangeJournalMagic) return ReadSingleRangeJournal(journal, ranges);
    const uint64_t count = GetLittleEndian(head + offsetof(JournalHead, count), 4);
    const uint64_t afterHead = journal.size() - sizeof(JournalHead);
    if (magic != kJournalMagic || count > afterHead / sizeof(JournalEntry) ||
        GetLittleEndian(head + offsetof(JournalHead, checksum), 4) != JournalChecksum(head, journal.size())) {
        return false;
    }
    const uint8_t* entry = head + sizeof(JournalHead);
    uint64_t left = afterHead - count * sizeof(JournalEntry);
    const uint8_t* bytes = entry + count * sizeof(JournalEntry);
    for (uint64_t i = 0; i < count; ++i, entry += sizeof(JournalEntry)) {
        const uint64_t offset = GetLittleEndian(entry + offsetof(JournalEntry, offset), 8);
        const uint64_t size = GetLittleEndian(entry + offsetof(JournalEntry, size), 8);
        if (size > left || offset > kLargestFile - size) return false;
        ranges->push_back({offset, bytes, size});
        bytes += size;
        left -= size;
    }
    return left == 0;
}

// Writes the bytes at the offset of an open file; honours the simulated kill.
bool WriteAt(int fd, uint64_t offset, const uint8_t* bytes, uint64_t size, int64_t* killBudget) {
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset) &&
           WriteAll(fd, bytes, size, killBudget);
}

// Writes every range into the open file in order, then syncs it once. The ranges lie inside
// the file, so its size stays and only its bytes and times change: a data sync makes the bytes
// durable without waiting on a commit of the file system's journal for the times.
bool WriteRangesAt(int fd, std::span<const Range> ranges, int64_t* killBudget) {
    for (const Range& range : ranges) {
        if (!WriteAt(fd, range.offset, static_cast<const uint8_t*>(range.source), range.size, killBudget)) return false;
    }
    return ::fdatasync(fd) == 0;
}

bool IsReadOnly(const std::string& path) {
    struct stat existing {};
    return ::stat(path.c_str(), &existing) == 0 && (existing.st_mode & 0222) == 0;
}

// The first `limit` bytes of the file (all of it when shorter) into the buffer `place(size)`
// gives for the file's size (null when it cannot), or false when they cannot be read (or it
// is no regular file). The bytes land where they are kept: a save is large, and neither
// zero-filling nor copying it is free at start-up.
template <class Place>
bool ReadStartInto(const std::string& path, uint64_t limit, bool* missing, Place&& place) {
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
        const auto fileSize = static_cast<size_t>(info.st_size);
        const auto size = static_cast<size_t>(std::min<uint64_t>(fileSize, limit));
        uint8_t* bytes = place(fileSize);
        ok = bytes != nullptr || size == 0;
        size_t done = 0;
        while (ok && done < size) {
            const ssize_t got = ::read(fd, bytes + done, size - done);
            if (got < 0 && errno == EINTR) continue;
            ok = got > 0;
            if (ok) done += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    return ok;
}

template <class Place>
bool ReadWholeInto(const std::string& path, bool* missing, Place&& place) {
    return ReadStartInto(path, UINT64_MAX, missing, std::forward<Place>(place));
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>* out, bool* missing) {
    return ReadWholeInto(path, missing, [out](size_t size) {
        out->resize(size);
        return out->data();
    });
}

// Finishes the in-place write a process left behind: a whole journal is written into its
// file again, one that does not check out was never acknowledged and goes. The caller holds
// the folder's write lock. False when a whole journal cannot be written (it stays).
bool RecoverJournal(const std::string& path) {
    const std::string journalPath = path + kJournalSuffix;
    std::vector<uint8_t> journal;
    bool missing = false;
    if (!ReadWhole(journalPath, &journal, &missing)) return missing;
    std::vector<Range> ranges;
    if (ReadJournalRanges(journal, &ranges)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        struct stat info {};
        // A file that no longer holds the ranges is not the one the journal was made for.
        bool holds = fd >= 0 && ::fstat(fd, &info) == 0;
        for (const Range& range : ranges) {
            holds = holds && static_cast<uint64_t>(info.st_size) >= range.offset + range.size;
        }
        int64_t noKill = -1;
        const bool written = holds && WriteRangesAt(fd, ranges, &noKill);
        if (fd >= 0) ::close(fd);
        if (holds && !written) return false;
    }
    if (::unlink(journalPath.c_str()) != 0) return false;
    SyncFolder(FolderOf(path));
    return true;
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
    std::lock_guard<std::recursive_mutex> guard(state.lock);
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
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.initialized = true;
    return true;
}

void Update() {}

void Shutdown() {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.initialized = false;
}

bool IsInitialized() { return GetState().initialized; }

bool WriteFile(const char* name, const void* buffer, uint64_t size) {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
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

// Writes the ranges through the journal into the existing file, which holds them already.
// The caller holds the state lock and the folder's write lock.
bool PatchInPlace(State& state, const std::string& path, std::span<const Range> ranges) {
    const std::string journalPath = path + kJournalSuffix;
    const std::vector<uint8_t> journalHead = MakeJournalHead(ranges);
    int64_t budget = state.killAfter;
    state.killAfter = -1;
    const int journalFd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (journalFd < 0) return false;
    const bool journalled = WriteJournal(journalFd, journalHead, ranges, &budget) && ::fsync(journalFd) == 0;
    ::close(journalFd);
    // A simulated kill leaves everything as the dead process would: the journal included.
    if (!journalled) return false;
    SyncFolder(FolderOf(path));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteRangesAt(fd, ranges, &budget);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) return false;
    // The file holds its new bytes on the disk now: the save is whole. The journal's removal
    // needs no sync of its own. Should a crash bring the journal back, its next access writes
    // bytes the file already holds; every later change of the file lands only after a sync of
    // the folder (the next journal's, or the one before a replacement), which makes this
    // removal durable first.
    ::unlink(journalPath.c_str());
    return true;
}

bool LiesInside(std::span<const Range> ranges, uint64_t fileSize) {
    for (const Range& range : ranges) {
        if (range.size > kLargestFile || range.offset > fileSize || range.size > fileSize - range.offset) return false;
    }
    return true;
}

// The caller holds the state lock; the ranges are not empty.
bool PatchFile(State& state, const std::string& path, std::span<const Range> ranges) {
    // Read, change and write under one lock, so that a write of another program between our
    // read and our write is not undone by it.
    const FolderWriteLock folderLock(path);
    if (!folderLock.Held() || !RecoverJournal(path)) return false;
    if (IsReadOnly(path)) {
        std::fprintf(stderr, "save data: %s is read-only; it is not replaced\n", path.c_str());
        return false;
    }
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    const bool absent = !exists && errno == ENOENT;
    // Ranges inside the file are all that is written; a new or growing file is written whole.
    if (exists && S_ISREG(info.st_mode) && LiesInside(ranges, static_cast<uint64_t>(info.st_size))) {
        return PatchInPlace(state, path, ranges);
    }
    // A new file of one range from its beginning is that range: no copy of it is made.
    if (absent && ranges.size() == 1 && ranges[0].offset == 0 && ranges[0].size <= kLargestFile) {
        return ReplaceFile(state, path, static_cast<const uint8_t*>(ranges[0].source), ranges[0].size);
    }
    std::vector<uint8_t> content;
    bool missing = false;
    // A missing file is made only by writes that start at its beginning: no range may start
    // past the end of what the ranges before it left.
    if (!ReadWhole(path, &content, &missing) && !missing) return false;
    for (const Range& range : ranges) {
        if (range.offset > content.size() || range.size > kLargestFile - range.offset) return false;
        if (range.offset + range.size > content.size()) content.resize(range.offset + range.size);
        if (range.size != 0) std::memcpy(content.data() + range.offset, range.source, range.size);
    }
    return ReplaceFile(state, path, content.data(), content.size());
}

// The ranges that change something, or none.
std::vector<Range> NonEmpty(std::span<const Range> ranges) {
    std::vector<Range> kept;
    for (const Range& range : ranges) {
        if (range.size != 0) kept.push_back(range);
    }
    return kept;
}

bool WriteRangesLocked(const std::string& path, std::span<const Range> ranges) {
    const std::vector<Range> kept = NonEmpty(ranges);
    if (kept.empty()) return true;
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    return PatchFile(state, path, kept);
}

}  // namespace

bool WriteRanges(const char* name, std::span<const Range> ranges) {
    State& state = GetState();
    ++state.writeCount;
    if (!WriteRangesLocked(MakePath(name), ranges)) {
        state.error = kErrorWrite;
        return false;
    }
    return true;
}

bool WriteRange(const char* name, uint64_t offset, const void* source, uint64_t size) {
    const Range range{offset, source, size};
    return WriteRanges(name, {&range, 1});
}

bool WriteRangesAtPath(const std::string& path, std::span<const Range> ranges) {
    return WriteRangesLocked(path, ranges);
}

bool WriteRangeAtPath(const std::string& path, uint64_t offset, const void* source, uint64_t size) {
    const Range range{offset, source, size};
    return WriteRangesAtPath(path, {&range, 1});
}

namespace {

uint64_t BytesOf(std::span<const Range> ranges) {
    uint64_t bytes = 0;
    for (const Range& range : ranges) bytes += range.size;
    return bytes;
}

// What a write from ranges does with a file that is there already.
enum class ExistingFile : bool { kRefused, kReplaced };

// Writes path anew as `size` bytes of the ranges and zeros (holes), under the folder's write
// lock and after a left journal is finished.
bool WriteFromRanges(const std::string& path, uint64_t size, std::span<const Range> ranges, ExistingFile existing) {
    if (size > kLargestFile || !LiesInside(ranges, size)) return false;
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const FolderWriteLock folderLock(path);
    if (!folderLock.Held() || !RecoverJournal(path)) return false;
    struct stat info {};
    if (existing == ExistingFile::kRefused && (::stat(path.c_str(), &info) == 0 || errno != ENOENT)) return false;
    return ReplaceFileWith(state, path, BytesOf(ranges), [size, ranges](int fd, int64_t* budget) {
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
        for (const Range& range : ranges) {
            if (!WriteAt(fd, range.offset, static_cast<const uint8_t*>(range.source), range.size, budget)) return false;
        }
        return true;
    });
}

}  // namespace

bool WriteNewFileAtPath(const std::string& path, uint64_t size, std::span<const Range> ranges) {
    return WriteFromRanges(path, size, ranges, ExistingFile::kRefused);
}

bool ReplaceWithRanges(const char* name, uint64_t size, std::span<const Range> ranges) {
    State& state = GetState();
    ++state.writeCount;
    if (!WriteFromRanges(MakePath(name), size, ranges, ExistingFile::kReplaced)) {
        state.error = kErrorWrite;
        return false;
    }
    return true;
}

namespace {
// Lets a reader see the file only whole: the write lock keeps writers of other processes out
// meanwhile, and a write a dead process left half done is finished first. A folder that
// takes no lock (read-only) has no writer either.
class ReadGuard {
public:
    explicit ReadGuard(const std::string& path) : lock_(path) {
        if (lock_.Held()) (void)RecoverJournal(path);
    }

private:
    FolderWriteLock lock_;
};
}  // namespace

struct FileHold::Locks {
    explicit Locks(const std::string& path) : state(GetState().lock), folder(path) {}
    // The state lock first, as every write of this storage takes it, then the folder's.
    std::lock_guard<std::recursive_mutex> state;
    storage_locks::FolderWriteLock folder;
};

FileHold::FileHold(const std::string& path) : locks_(std::make_unique<Locks>(path)) {
    if (locks_->folder.Held()) (void)RecoverJournal(path);
}

FileHold::~FileHold() = default;

bool FileHold::Held() const { return locks_->folder.Held(); }

bool ReadFile(const char* name, uint64_t offset, void* destination, uint64_t size) {
    State& state = GetState();
    const std::string path = MakePath(name);
    const ReadGuard guard(path);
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
    bool missing = false;
    FileImage image;
    const std::string path = MakePath(name);
    const ReadGuard guard(path);
    const bool read = ReadWholeInto(path, &missing, [&image](size_t size) -> uint8_t* {
        if (size == 0) return nullptr;
        image.bytes.reset(new (std::nothrow) uint8_t[size]);
        image.size = image.bytes != nullptr ? size : 0;
        return image.bytes.get();
    });
    if (!read) {
        if (!missing) state.error = kErrorRead;
        return {};
    }
    return image;
}

bool ReadFileStart(const char* name, void* destination, uint64_t size, uint64_t* fileSize) {
    State& state = GetState();
    bool missing = false;
    const std::string path = MakePath(name);
    const ReadGuard guard(path);
    const bool read = ReadStartInto(path, size, &missing, [destination, fileSize](size_t wholeSize) {
        *fileSize = wholeSize;
        return static_cast<uint8_t*>(destination);
    });
    if (!read && !missing) state.error = kErrorRead;
    return read;
}

uint32_t GetError() { return GetState().error; }
void SetError(uint32_t error) { GetState().error = error; }
uint32_t GetWriteCount() { return GetState().writeCount; }
uint64_t GetBytesWritten() { return GetState().bytesWritten; }

bool SetFileAside(const char* name, std::string* asideName, bool* keptBefore) {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const std::string path = state.folder + name;
    const FolderWriteLock folderLock(path);
    // The copy set aside holds the last write a dead process left half done.
    if (!folderLock.Held() || !RecoverJournal(path)) return false;
    return platform::os::SetFileAside(path, asideName, keptBefore);
}

bool PutBack(const char* name, const std::string& asideName) {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const std::string path = state.folder + name;
    const FolderWriteLock folderLock(path);
    return folderLock.Held() && platform::os::PutBackFromAside(asideName, path);
}

bool KeepCopyAside(const char* name, std::string* asideName) {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const std::string path = state.folder + name;
    const FolderWriteLock folderLock(path);
    std::vector<uint8_t> content;
    bool missing = false;
    if (!folderLock.Held() || !RecoverJournal(path) || !ReadWhole(path, &content, &missing)) return false;
    // The copy is written whole under a name of its own before it takes the kept name, so that
    // a kept copy is never a part of the file.
    std::string temporary = path + kTemporaryPattern;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteAllLeavingHoles(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const bool kept = written && closed && platform::os::LinkAside(temporary, path, asideName);
    std::remove(temporary.c_str());
    if (kept) SyncFolder(FolderOf(path));
    return kept;
}

bool LockSaveFolder(std::string* error) {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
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
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    if (state.programLock >= 0) ::close(state.programLock);
    state.programLock = -1;
}

void SimulateKillAfterBytes(int64_t bytes) {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.killAfter = bytes;
}

}  // namespace Storage
