#pragma once
#include <cstdint>

// Folders and path queries on the machine's own file system. Paths follow the rules of
// platform/os/file.h: '\\' and '/' both separate folders.
namespace platform::os {

enum class PathKind : uint8_t {
    kNone,       // nothing there, or it cannot be reached
    kFile,       // a regular file
    kDirectory,  // a folder
    kOther,      // a pipe, socket or device
};

// What the path names, following links (a link to a folder is a folder).
[[nodiscard]] PathKind GetPathKind(const char* path);

// Creates one folder; its parent must exist. False when it exists already or cannot be made.
bool CreateDirectory(const char* path);

// Removes a file, a link or a whole folder tree. Links are removed themselves and never
// followed, so nothing outside the tree is touched through them. False for an empty path,
// a path that does not exist, or when anything in the tree could not be removed.
bool DeletePath(const char* path);

// Renames or moves a file or folder; an existing file at the destination is replaced.
bool RenamePath(const char* from, const char* to);

// Copies the working folder into buffer (terminated). False when it does not fit.
bool GetCurrentDirectory(char* buffer, uint64_t size);

// Creates a new, empty folder with a unique name under the system's temporary folder,
// named after prefix, and copies its path into buffer. False when it cannot.
bool MakeTemporaryDirectory(const char* prefix, char* buffer, uint64_t size);

struct DirectoryEntryInfo {
    char name[256];    // the entry's own name, without its folder
    bool isDirectory;  // following links, as GetPathKind does
};

// Lists the entries of one folder, "." and ".." included, in the order the system keeps.
class DirectoryReader {
public:
    DirectoryReader() = default;
    ~DirectoryReader() { Close(); }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // False when the path is not a folder that can be read.
    bool Open(const char* path);
    // Fills the next entry; false at the end or on an error.
    bool Next(DirectoryEntryInfo* entry);
    void Close();
    [[nodiscard]] bool IsOpen() const { return stream_ != nullptr; }

private:
    void* stream_ = nullptr;
};

}  // namespace platform::os
