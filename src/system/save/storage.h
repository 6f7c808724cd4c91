#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The file storage beneath the save front end. Files live in the save folder; every change
// goes to a temporary file that replaces the real one only once it is wholly written, so an
// interrupted write leaves the previous file as it was.
namespace Storage {

// Values of the error word.
constexpr uint32_t kErrorNone = 0;
constexpr uint32_t kErrorWrite = 2;
constexpr uint32_t kErrorRead = 3;

// The save folder of a platform user: $XDG_DATA_HOME (else ~/.local/share) + the program's
// folder + the user id, with a trailing slash. Empty when no home is known.
[[nodiscard]] std::string DefaultSaveFolder(uint64_t userId);
// Sets the folder the files live in (made when missing); tests point it at a temporary one.
void SetSaveFolder(const std::string& folder);
[[nodiscard]] const std::string& GetSaveFolder();
// The path of a file of the save folder.
[[nodiscard]] std::string MakePath(const char* name);

// Once: marks the storage initialised; later calls answer true.
bool Init();
// Nothing is queued on this platform: every thread allocates for itself.
void Update();
void Shutdown();
[[nodiscard]] bool IsInitialized();

// Creates the file with the whole buffer when it does not exist yet; an existing file is left
// alone. False (error word 2) when it cannot be written.
bool WriteFile(const char* name, const void* buffer, uint64_t size);
// Replaces the bytes [offset, offset + size) of an existing file (a missing file only when
// the range starts at 0); the file keeps its size unless the range reaches past its end.
// Counts a write; false (error word 2) on failure.
bool WriteRange(const char* name, uint64_t offset, const void* source, uint64_t size);
// One byte range of a file and the bytes it is to hold.
struct Range {
    uint64_t offset = 0;
    const void* source = nullptr;
    uint64_t size = 0;
};
// Replaces several ranges of one file as one change: a process that dies meanwhile leaves the
// file with all of them or none (ranges inside the file go through one journal of just these
// bytes; a file that grows or is missing is written whole). Later ranges win where ranges
// overlap. Counts one write; false (error word 2) on failure.
bool WriteRanges(const char* name, std::span<const Range> ranges);
// WriteRange on a file anywhere (tools that keep the save file elsewhere); no counting and no
// error word.
bool WriteRangeAtPath(const std::string& path, uint64_t offset, const void* source, uint64_t size);
bool WriteRangesAtPath(const std::string& path, std::span<const Range> ranges);
// Makes a file that does not exist yet: `size` bytes holding the ranges (later ones win where
// they overlap) and zeros elsewhere, left as holes, so that a large file of a few written
// blocks costs those blocks. Written whole like a growing file: a process that dies meanwhile
// leaves no file. False, with nothing written, when the file exists, a range reaches past
// `size`, or it cannot be written; no counting and no error word.
bool WriteNewFileAtPath(const std::string& path, uint64_t size, std::span<const Range> ranges);
// Replaces the file, whatever it held, with `size` bytes holding the ranges and zeros
// elsewhere, written as WriteNewFileAtPath writes a new one. Counts a write; false (error word
// 2) when a range reaches past `size` or the file cannot be written.
bool ReplaceWithRanges(const char* name, uint64_t size, std::span<const Range> ranges);
// Keeps every other writer of the folder of the file at `path` out while it lives, this
// process's other threads and other processes alike: what is read under the hold is still
// what the file holds when the writes made under it land, so that a read, a choice made from
// it and its write are one change (two savers never take the same free place). The writes of
// this storage made by the holding thread go on under the hold. A write a dead process left
// half done is finished first. Not Held when the folder's lock cannot be taken (a folder that
// cannot be written).
class FileHold {
public:
    explicit FileHold(const std::string& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    [[nodiscard]] bool Held() const;

private:
    struct Locks;
    std::unique_ptr<Locks> locks_;
};
// Takes the save folder for this program until UnlockSaveFolder (or its end): false, with a
// message naming the folder, when another copy of the program holds it. Writes of several
// processes on one folder are safe either way (each read-modify-write holds the folder's
// write lock); this keeps two copies from overwriting each other's saves in turn.
[[nodiscard]] bool LockSaveFolder(std::string* error);
void UnlockSaveFolder();
// Renames a file of the folder to a name of its own beside it ("<name>.damaged", then
// ".damaged.2" and on), never over another file; the new name goes to `asideName`. A file
// put back by PutBack is only taken off its own name again, its kept copy's name reported and
// `keptBefore` set.
[[nodiscard]] bool SetFileAside(const char* name, std::string* asideName, bool* keptBefore = nullptr);
// Gives the file set aside as `asideName` its name again (the aside name staying): a repair
// that cannot be written leaves the file where it was. False when it cannot.
[[nodiscard]] bool PutBack(const char* name, const std::string& asideName);
// Keeps a copy of a file of the folder aside under such a name, the file itself staying as it
// is, so that what it held survives a repair written into it. False, with no copy left, when
// the file cannot be read or the copy cannot be written whole (a full disk).
[[nodiscard]] bool KeepCopyAside(const char* name, std::string* asideName);
// Reads exactly size bytes at offset; false (error word 3) when the file cannot be opened or
// holds fewer bytes.
bool ReadFile(const char* name, uint64_t offset, void* destination, uint64_t size);
// The whole file; null with size 0 when it is missing or empty, null (error word 3) when it
// cannot be read whole.
struct FileImage {
    std::unique_ptr<uint8_t[]> bytes;
    uint64_t size = 0;
};
[[nodiscard]] FileImage GetFileInfo(const char* name);
// The file's size, and its first bytes up to size (fewer when it is shorter) at destination;
// false when it is missing (the error word left alone) or cannot be read (error word 3).
bool ReadFileStart(const char* name, void* destination, uint64_t size, uint64_t* fileSize);

[[nodiscard]] uint32_t GetError();
void SetError(uint32_t error);
[[nodiscard]] uint32_t GetWriteCount();
// Every byte the storage has written to files since the program started, journals and
// temporary files included.
[[nodiscard]] uint64_t GetBytesWritten();

// Simulates the program being killed while it writes: the next file write stops after that
// many bytes and the storage behaves as if the process ended there (the temporary file is
// left behind, nothing is renamed). A negative value turns it off.
void SimulateKillAfterBytes(int64_t bytes);

}  // namespace Storage
