#pragma once
#include <cstdint>

// Files on the machine's own file system. Paths are the engine's native paths: '\\' and '/'
// both separate folders, so a path written with backslashes names the same file as one
// written with slashes. Sizes and offsets are 64-bit throughout.
namespace platform::os {

using FileHandle = int32_t;
inline constexpr FileHandle kInvalidFileHandle = -1;

// Opens an existing regular file for reading. Anything that is not a regular file (a
// folder, a pipe, a device) is refused without blocking. kInvalidFileHandle on failure.
// With `size` given, it receives the file's size as the open found it.
[[nodiscard]] FileHandle OpenFileForRead(const char* path, uint64_t* size = nullptr);

// Creates a regular file for writing, or empties the one that exists. Refuses, without
// blocking, a path that names something other than a regular file.
[[nodiscard]] FileHandle CreateFileForWrite(const char* path);

// Closes a valid handle; an invalid one is ignored.
void CloseFile(FileHandle handle);

// Reads up to size bytes at offset, retrying short reads until size bytes are read or the
// end of the file is reached. False on a read error; *bytesRead (when given) then holds
// what was read before it.
bool ReadFileAt(FileHandle handle, void* buffer, uint64_t size, uint64_t offset,
                uint64_t* bytesRead);

// Writes all size bytes at the file's current position. False when they could not all be
// written; *bytesWritten (when given) holds what was written.
bool WriteFile(FileHandle handle, const void* buffer, uint64_t size, uint64_t* bytesWritten);

// The file's size in bytes.
bool GetFileSize(FileHandle handle, uint64_t* size);

// A private view of part of a file: its pages are read when first touched, and writes to
// the view stay in the process, the file is never changed. `data` is the first byte asked
// for; the mapping itself starts at the page holding it.
struct FileView {
    uint8_t* data = nullptr;
    uint64_t size = 0;
    void* mapping = nullptr;
    uint64_t mappingSize = 0;
};

// Maps size bytes at offset; false (the view left empty) for an empty or invalid range, one
// past the file's end, or when the machine cannot map the file. A view outlives its handle.
[[nodiscard]] bool MapFileView(FileHandle handle, uint64_t offset, uint64_t size, FileView* view);

// Unmaps a view made by MapFileView and empties it; an empty view is ignored.
void UnmapFileView(FileView* view);

}  // namespace platform::os
