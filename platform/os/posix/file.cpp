#include "platform/os/file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/posix/posix_path.h"

namespace platform::os {
namespace {

// Opened without blocking so that a pipe or device cannot hang the caller, then kept only
// when it is a regular file. Reads of a regular file never look at the flag, so a handle for
// reading keeps it; a handle for writing has it cleared for ordinary blocking writes.
FileHandle OpenRegularFile(const char* path, int flags, uint64_t* size) {
    const posix::PosixPath native(path);
    if (!native.IsValid() || native.IsEmpty()) {
        return kInvalidFileHandle;
    }
    int fd = -1;
    do {
        fd = open(native.Get(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return kInvalidFileHandle;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return kInvalidFileHandle;
    }
    if ((flags & O_ACCMODE) != O_RDONLY) {
        const int status = fcntl(fd, F_GETFL);
        if (status >= 0) {
            (void)fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
        }
    }
    if (size != nullptr) {
        *size = static_cast<uint64_t>(info.st_size);
    }
    return fd;
}

}  // namespace

FileHandle OpenFileForRead(const char* path, uint64_t* size) { return OpenRegularFile(path, O_RDONLY, size); }

FileHandle CreateFileForWrite(const char* path) {
    // Truncation waits until the path is known to be a regular file.
    const FileHandle handle = OpenRegularFile(path, O_WRONLY | O_CREAT, nullptr);
    if (handle != kInvalidFileHandle && ftruncate(handle, 0) != 0) {
        close(handle);
        return kInvalidFileHandle;
    }
    return handle;
}

void CloseFile(FileHandle handle) {
    if (handle != kInvalidFileHandle) {
        close(handle);
    }
}

bool ReadFileAt(FileHandle handle, void* buffer, uint64_t size, uint64_t offset,
                uint64_t* bytesRead) {
    uint64_t done = 0;
    bool ok = handle != kInvalidFileHandle && (buffer != nullptr || size == 0) &&
              offset <= static_cast<uint64_t>(INT64_MAX);
    while (ok && done < size) {
        const uint64_t position = offset + done;
        if (position > static_cast<uint64_t>(INT64_MAX)) {
            ok = false;
            break;
        }
        uint64_t chunk = size - done;
        if (chunk > static_cast<uint64_t>(SSIZE_MAX)) {
            chunk = static_cast<uint64_t>(SSIZE_MAX);
        }
        const ssize_t got = pread(handle, static_cast<uint8_t*>(buffer) + done, chunk,
                                  static_cast<off_t>(position));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
        } else if (got == 0) {
            break;  // end of file
        } else {
            done += static_cast<uint64_t>(got);
        }
    }
    if (bytesRead != nullptr) {
        *bytesRead = done;
    }
    return ok;
}

bool WriteFile(FileHandle handle, const void* buffer, uint64_t size, uint64_t* bytesWritten) {
    uint64_t done = 0;
    bool ok = handle != kInvalidFileHandle && (buffer != nullptr || size == 0);
    while (ok && done < size) {
        uint64_t chunk = size - done;
        if (chunk > static_cast<uint64_t>(SSIZE_MAX)) {
            chunk = static_cast<uint64_t>(SSIZE_MAX);
        }
        const ssize_t put = write(handle, static_cast<const uint8_t*>(buffer) + done, chunk);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
        } else if (put == 0) {
            ok = false;
        } else {
            done += static_cast<uint64_t>(put);
        }
    }
    if (bytesWritten != nullptr) {
        *bytesWritten = done;
    }
    return ok;
}

bool GetFileSize(FileHandle handle, uint64_t* size) {
    struct stat info {};
    if (handle == kInvalidFileHandle || size == nullptr || fstat(handle, &info) != 0) {
        return false;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool MapFileView(FileHandle handle, uint64_t offset, uint64_t size, FileView* view) {
    if (view == nullptr) {
        return false;
    }
    *view = FileView{};
    uint64_t fileSize = 0;
    if (size == 0 || !GetFileSize(handle, &fileSize) || offset > fileSize || size > fileSize - offset) {
        return false;
    }
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) {
        return false;
    }
    const uint64_t lead = offset % static_cast<uint64_t>(page);
    const uint64_t length = lead + size;
    if (length < size || length > SIZE_MAX) {
        return false;
    }
    void* mapping = mmap(nullptr, static_cast<size_t>(length), PROT_READ | PROT_WRITE, MAP_PRIVATE, handle,
                         static_cast<off_t>(offset - lead));
    if (mapping == MAP_FAILED) {
        return false;
    }
    view->mapping = mapping;
    view->mappingSize = length;
    view->data = static_cast<uint8_t*>(mapping) + lead;
    view->size = size;
    return true;
}

void UnmapFileView(FileView* view) {
    if (view == nullptr || view->mapping == nullptr) {
        return;
    }
    (void)munmap(view->mapping, static_cast<size_t>(view->mappingSize));
    *view = FileView{};
}

}  // namespace platform::os
