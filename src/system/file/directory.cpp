#include "src/system/file/directory.h"

#include <cstring>

#include "src/system/app_string.h"
#include "src/system/file/file_input_stream.h"

namespace File {
namespace {

// Cuts a UTF-8 name to fit without splitting a character.
void CopyName(char (&out)[262], const char* name) {
    uint64_t length = std::strlen(name);
    if (length >= sizeof(out)) {
        length = sizeof(out) - 1;
        while (length > 0 && (static_cast<uint8_t>(name[length]) & 0xC0u) == 0x80u) --length;
    }
    std::memcpy(out, name, length);
    out[length] = '\0';
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

bool Directory::Open(const char* path, uint32_t pathMode) {
    Close();
    char fullPath[kPathCapacity];
    BuildPath(fullPath, path != nullptr ? path : "", pathMode);
    // The whole folder is listed, as the pattern "*.*" does.
    const bool found = reader_.Open(fullPath) && reader_.Next(&findData_);
    if (!found) reader_.Close();
    firstPending_ = found;
    result_.code = found ? DirectoryResult::kSuccess : DirectoryResult::kNotOpen;
    return found;
}

bool Directory::Next(DirectoryEntry* entry) {
    if (!reader_.IsOpen()) {
        result_.code = DirectoryResult::kNotOpen;
        return false;
    }
    for (;;) {
        if (firstPending_) {
            firstPending_ = false;
        } else if (!reader_.Next(&findData_)) {
            result_.code = DirectoryResult::kNoMoreEntries;
            return false;
        }
        if (!IsDotEntry(findData_.name)) break;
    }
    if (entry != nullptr) {
        CopyName(entry->name, findData_.name);
        entry->isDirectory = findData_.isDirectory;
    }
    result_.code = DirectoryResult::kSuccess;
    return true;
}

void Directory::Close() {
    if (!reader_.IsOpen()) {
        result_.code = DirectoryResult::kNotOpen;
        return;
    }
    reader_.Close();
    firstPending_ = false;
    result_.code = DirectoryResult::kSuccess;
}

}  // namespace File
