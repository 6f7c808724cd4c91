#include "platform/audio/kit_binder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::audio {
namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFileAt(int folder, const char* path) {
    struct stat info {};
    return fstatat(folder, path, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// What one place a file may be in holds: the file, opened; a file that is there but cannot be
// opened, which still hides the places searched after it; or nothing.
enum class Place { kOpened, kHidden, kEmpty };

// Tries the path where the file may be instead of looking it up first: two calls for a file
// that is there. It is opened without blocking, so that a pipe cannot hang the caller; reads
// of a regular file ignore the flag.
Place OpenRegularFileAt(int folder, const char* path, uint64_t* size, os::FileHandle* handle) {
    *handle = os::kInvalidFileHandle;
    int fd = -1;
    do {
        fd = openat(folder, path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const bool absent = errno == ENOENT || errno == ENOTDIR;
        return !absent && IsRegularFileAt(folder, path) ? Place::kHidden : Place::kEmpty;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Place::kEmpty;
    }
    *size = static_cast<uint64_t>(info.st_size);
    *handle = fd;
    return Place::kOpened;
}

std::string Normalised(const char* path) {
    std::string text = path != nullptr ? path : "";
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

uint32_t KitBinder::BindFolder(const char* path) {
    std::string folder = Normalised(path);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const BindStatus status = IsFolder(folder) ? BindStatus::kComplete : BindStatus::kError;
    binds_.push_back(Bind{nextId_, folder, 0, status});
    return nextId_++;
}

uint32_t KitBinder::BindArchive(const char* /*path*/) { return 0; }

const KitBinder::Bind* KitBinder::Find(uint32_t id) const {
    for (const Bind& bind : binds_) {
        if (bind.id == id) return &bind;
    }
    return nullptr;
}

KitBinder::BindStatus KitBinder::GetStatus(uint32_t id) const {
    const Bind* bind = Find(id);
    return bind != nullptr ? bind->status : BindStatus::kNone;
}

void KitBinder::SetPriority(uint32_t id, int32_t priority) {
    for (Bind& bind : binds_) {
        if (bind.id == id) bind.priority = priority;
    }
}

void KitBinder::Unbind(uint32_t id) {
    std::erase_if(binds_, [id](const Bind& bind) { return bind.id == id; });
}

void KitBinder::Clear() {
    binds_.clear();
    binds_.shrink_to_fit();
}

uint32_t KitBinder::CountMatches(const char* path) const {
    const std::string relative = Normalised(path);
    uint32_t count = 0;
    for (const Bind& bind : binds_) {
        if (bind.status == BindStatus::kComplete && IsRegularFileAt(AT_FDCWD, (bind.folder + relative).c_str())) ++count;
    }
    return count;
}

std::string KitBinder::Resolve(const char* path) const {
    const std::string relative = Normalised(path);
    for (const Bind* bind = NextInSearchOrder(nullptr); bind != nullptr; bind = NextInSearchOrder(bind)) {
        std::string full = bind->folder + relative;
        if (IsRegularFileAt(AT_FDCWD, full.c_str())) return full;
    }
    return std::string();
}

const KitBinder::Bind* KitBinder::NextInSearchOrder(const Bind* previous) const {
    // binds_ keeps the order of binding, so among equals the lower address was bound first.
    const auto searchedBefore = [](const Bind* a, const Bind* b) {
        return a->priority > b->priority || (a->priority == b->priority && a < b);
    };
    const Bind* next = nullptr;
    for (const Bind& bind : binds_) {
        if (bind.status != BindStatus::kComplete) continue;
        if (previous != nullptr && !searchedBefore(previous, &bind)) continue;
        if (next == nullptr || searchedBefore(&bind, next)) next = &bind;
    }
    return next;
}

os::FileHandle KitBinder::OpenResolved(const char* path, uint64_t* size) const {
    const std::string relative = Normalised(path);
    os::FileHandle handle = os::kInvalidFileHandle;
    for (const Bind* bind = NextInSearchOrder(nullptr); bind != nullptr; bind = NextInSearchOrder(bind)) {
        const std::string full = bind->folder + relative;
        if (OpenRegularFileAt(AT_FDCWD, full.c_str(), size, &handle) != Place::kEmpty) break;
    }
    return handle;
}

std::vector<std::string> KitBinder::FoldersInSearchOrder() const {
    std::vector<std::string> folders;
    for (const Bind* bind = NextInSearchOrder(nullptr); bind != nullptr; bind = NextInSearchOrder(bind)) {
        folders.push_back(bind->folder);
    }
    return folders;
}

void KitFolder::Open(const KitBinder& binder, const char* folder) {
    Close();
    binder_ = &binder;
    folder_ = Normalised(folder);
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    for (const std::string& bound : binder.FoldersInSearchOrder()) {
        const std::string path = bound + folder_;
        // A folder that cannot be opened holds no file that could be: the bind is passed over.
        const int handle = open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (handle >= 0) held_.push_back(handle);
    }
}

void KitFolder::Close() {
    for (const int32_t handle : held_) close(handle);
    held_.clear();
    binder_ = nullptr;
}

bool KitFolder::NeedsBinder(const char* name) {
    // As Normalised(name) would begin, without making the copy.
    return name == nullptr || name[0] == '\0' || name[0] == '/' || name[0] == '\\';
}

os::FileHandle KitFolder::OpenFile(const char* name, uint64_t* size) const {
    const std::string relative = Normalised(name);
    // A name that leaves the folder by itself is joined to the folder's path as the binder does.
    if (NeedsBinder(name)) {
        return binder_ != nullptr ? binder_->OpenResolved((folder_ + relative).c_str(), size) : os::kInvalidFileHandle;
    }
    os::FileHandle handle = os::kInvalidFileHandle;
    for (const int32_t folder : held_) {
        if (OpenRegularFileAt(folder, relative.c_str(), size, &handle) != Place::kEmpty) break;
    }
    return handle;
}

void KitBinder::GetLoaderCounts(uint32_t* used, uint32_t* peak, uint32_t* room) const {
    *used = 0;
    *peak = 0;
    *room = kMaxLoaders;
}

bool KitFile::Open(const KitBinder& binder, const char* path) {
    Close();
    uint64_t size = 0;
    const os::FileHandle handle = binder.OpenResolved(path, &size);
    return Take(handle, size);
}

bool KitFile::Open(const KitFolder& folder, const char* name) {
    Close();
    uint64_t size = 0;
    const os::FileHandle handle = folder.OpenFile(name, &size);
    return Take(handle, size);
}

bool KitFile::Take(os::FileHandle handle, uint64_t size) {
    handle_ = handle;
    if (handle_ == os::kInvalidFileHandle) return false;
    size_ = static_cast<int64_t>(size);
    position_ = 0;
    return true;
}

bool KitFile::Seek(int64_t offset) {
    if (!IsOpen() || offset < 0 || offset > size_) return false;
    position_ = offset;
    return true;
}

int64_t KitFile::Read(void* buffer, int64_t size) {
    if (!IsOpen() || size < 0) return -1;
    uint64_t read = 0;
    if (!os::ReadFileAt(handle_, buffer, static_cast<uint64_t>(size), static_cast<uint64_t>(position_), &read)) return -1;
    position_ += static_cast<int64_t>(read);
    return static_cast<int64_t>(read);
}

void KitFile::Close() {
    if (handle_ != os::kInvalidFileHandle) os::CloseFile(handle_);
    handle_ = os::kInvalidFileHandle;
    size_ = 0;
    position_ = 0;
}

}  // namespace platform::audio
