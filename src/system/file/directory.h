#pragma once
#include <cstdint>

#include "platform/os/directory.h"

namespace File {

// Codes of the last directory operation.
class DirectoryResult {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kCloseFailed = 9;
    static constexpr int32_t kNoMoreEntries = 13;
    static constexpr int32_t kNotOpen = 22;

    virtual ~DirectoryResult() = default;
    [[nodiscard]] virtual bool IsOk() const { return code == kSuccess || code == kNoMoreEntries; }
    [[nodiscard]] virtual bool IsEnd() const { return code == kNoMoreEntries; }
    int32_t code = -1;
};

struct DirectoryEntry {
    char name[262];  // UTF-8, cut to fit
    bool isDirectory;
};

// Lists the entries of a folder, without "." and "..".
class Directory {
public:
    Directory() = default;
    virtual ~Directory() { Close(); }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Path modes as for the file streams. Code 0, or 22 when the folder cannot be listed.
    virtual bool Open(const char* path, uint32_t pathMode);
    // Fills the next entry; false with code 13 at the end, code 22 when nothing is open.
    virtual bool Next(DirectoryEntry* entry);
    // Code 0, or 22 when nothing was open.
    virtual void Close();

    [[nodiscard]] const DirectoryResult& GetResult() const { return result_; }

private:
    DirectoryResult result_;
    platform::os::DirectoryReader reader_;
    platform::os::DirectoryEntryInfo findData_{};
    bool firstPending_ = false;
};

}  // namespace File
