#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "platform/audio/kit_binder.h"

namespace rk::snd {

// The kit's file system as the engine holds it: a binder over a root folder, the binds
// still being made and the folders bound.
class SoundFileSystem final : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kPathLimit = 255;

    SoundFileSystem(qel::fnd::IAllocator* allocator, uint32_t bindRoom);

    // root = the text with '/' appended unless it ends in a separator, at most 255 characters.
    void Init(const char* root);
    // The root followed by the path (an absolute archive path is used as it is), with '\'
    // turned into '/'; 0 when the kit cannot bind it. A bind that is not waited for stays in
    // the list of binds in progress.
    uint32_t BindArchive(const char* path, int32_t priority, bool wait, bool absolute);
    uint32_t BindFolder(const char* path, int32_t priority, bool wait);
    // Waits until the kit reports the bind complete or failed (a failed bind is unbound).
    void WaitBind(uint32_t id);
    void WaitAllBinds();
    // True when exactly one bound folder holds the file.
    [[nodiscard]] bool FileExists(const char* path) const;
    // Unbinds everything: a device still registered over this file system then finds
    // nothing. Its memory goes back at once, since the engine's file system, which keeps
    // the device, outlives the modules.
    void Shutdown();

    [[nodiscard]] const platform::audio::KitBinder* GetBinder() const { return &binder_; }
    [[nodiscard]] platform::audio::KitBinder* GetBinder() { return &binder_; }
    [[nodiscard]] const char* GetRoot() const { return root_.c_str(); }
    [[nodiscard]] const std::vector<std::string>& GetBoundFolders() const { return folders_; }
    [[nodiscard]] const std::vector<uint32_t>& GetBindsInProgress() const { return binds_; }

private:
    [[nodiscard]] std::string FullPath(const char* path, bool absolute) const;
    uint32_t Finish(uint32_t id, int32_t priority, bool wait);

    platform::audio::KitBinder binder_;
    std::vector<uint32_t> binds_;
    std::string root_;
    std::vector<std::string> folders_;
};

}  // namespace rk::snd
