#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file.h"

namespace platform::audio {

// The kit's file system: folders bound into a binder, each with a priority, in which a
// relative path is looked up. Binding a folder completes at once; a folder that does not
// exist binds with the error status. Archives are not a format of this kit and fail to bind.
class KitBinder {
public:
    enum class BindStatus : int32_t { kNone = 0, kComplete = 2, kError = 6 };
    static constexpr uint32_t kMaxLoaders = 16;

    // 0 on failure, else the bind id.
    uint32_t BindFolder(const char* path);
    uint32_t BindArchive(const char* path);
    [[nodiscard]] BindStatus GetStatus(uint32_t id) const;
    void SetPriority(uint32_t id, int32_t priority);
    void Unbind(uint32_t id);
    // Unbinds everything and gives the memory of the binds back.
    void Clear();

    // How many completed binds hold a regular file at the relative path.
    [[nodiscard]] uint32_t CountMatches(const char* path) const;
    // The full path of the file in the completed bind of highest priority (earliest bound
    // among equals); empty when none has it.
    [[nodiscard]] std::string Resolve(const char* path) const;
    // Opens the file Resolve names, with its size; kInvalidFileHandle when none has it or it
    // cannot be opened (a file there that cannot be opened hides the binds searched after it).
    [[nodiscard]] os::FileHandle OpenResolved(const char* path, uint64_t* size) const;

    // The completed binds' folders in search order (see Resolve).
    [[nodiscard]] std::vector<std::string> FoldersInSearchOrder() const;

    // Loader counts: in use, peak, room.
    void GetLoaderCounts(uint32_t* used, uint32_t* peak, uint32_t* room) const;

private:
    struct Bind {
        uint32_t id;
        std::string folder;  // ends in '/', or empty for the working folder
        int32_t priority;
        BindStatus status;
    };
    [[nodiscard]] const Bind* Find(uint32_t id) const;
    // The completed bind searched after `previous` (the first with null): highest priority
    // first, earliest bound among equals.
    [[nodiscard]] const Bind* NextInSearchOrder(const Bind* previous) const;

    std::vector<Bind> binds_;
    uint32_t nextId_ = 1;
};

// One relative folder as the binds that hold it see it, opened once for the many files read
// from it in a row: a bind without the folder is not asked for any of them. A file of it
// opens as the binder would open the folder's path joined with the file's name.
class KitFolder {
public:
    KitFolder() = default;
    ~KitFolder() { Close(); }
    KitFolder(const KitFolder&) = delete;
    KitFolder& operator=(const KitFolder&) = delete;

    // Empty `folder` is the binds' own folders.
    void Open(const KitBinder& binder, const char* folder);
    void Close();
    // Keeps the folders held but no longer asks the binder: files of the folder still open,
    // a name that leaves it (NeedsBinder) no longer does. The folder may then outlive the
    // binder.
    void ForgetBinder() { binder_ = nullptr; }
    // A name that leaves the folder by itself is opened through the binder.
    [[nodiscard]] static bool NeedsBinder(const char* name);
    // As KitBinder::OpenResolved of the folder's path joined with the name.
    [[nodiscard]] os::FileHandle OpenFile(const char* name, uint64_t* size) const;

private:
    const KitBinder* binder_ = nullptr;
    std::string folder_;
    std::vector<int32_t> held_;  // in search order, the binds' handles of the folder
};

// A file opened through a binder, read in place by offset.
class KitFile {
public:
    KitFile() = default;
    ~KitFile() { Close(); }
    KitFile(const KitFile&) = delete;
    KitFile& operator=(const KitFile&) = delete;

    bool Open(const KitBinder& binder, const char* path);
    bool Open(const KitFolder& folder, const char* name);
    [[nodiscard]] bool IsOpen() const { return handle_ != os::kInvalidFileHandle; }
    [[nodiscard]] int64_t GetSize() const { return size_; }
    // False when the offset lies past the end.
    bool Seek(int64_t offset);
    // Bytes read from the current position (moved past them); -1 on a read error.
    int64_t Read(void* buffer, int64_t size);
    void Close();

private:
    // Holds an opened file from its start; false for kInvalidFileHandle.
    bool Take(os::FileHandle handle, uint64_t size);

    os::FileHandle handle_ = os::kInvalidFileHandle;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

}  // namespace platform::audio
