#include "engine/sound/sound_file_system.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/time.h"

namespace rk::snd {
namespace {

using Status = platform::audio::KitBinder::BindStatus;

bool EndsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '/' || text.back() == '\\'); }

}  // namespace

SoundFileSystem::SoundFileSystem(qel::fnd::IAllocator* allocator, uint32_t bindRoom) : fnd::ReferencedObject(allocator) {
    binds_.reserve(bindRoom);
}

void SoundFileSystem::Init(const char* root) {
    root_ = root != nullptr ? root : "";
    if (!EndsInSeparator(root_)) root_ += '/';
    if (root_.size() > kPathLimit) root_.resize(kPathLimit);
}

std::string SoundFileSystem::FullPath(const char* path, bool absolute) const {
    std::string full = absolute ? std::string() : root_;
    full += path != nullptr ? path : "";
    if (full.size() > kPathLimit) full.resize(kPathLimit);
    std::replace(full.begin(), full.end(), '\\', '/');
    return full;
}

uint32_t SoundFileSystem::Finish(uint32_t id, int32_t priority, bool wait) {
    if (id == 0) return 0;
    binder_.SetPriority(id, priority);
    binds_.push_back(id);
    if (wait) WaitBind(id);
    return id;
}

uint32_t SoundFileSystem::BindArchive(const char* path, int32_t priority, bool wait, bool absolute) {
    const std::string full = FullPath(path, absolute);
    const uint32_t id = binder_.BindArchive(full.c_str());
    if (id == 0) std::fprintf(stderr, "sound: archive %s cannot be bound: this kit reads folders only\n", full.c_str());
    return Finish(id, priority, wait);
}

uint32_t SoundFileSystem::BindFolder(const char* path, int32_t priority, bool wait) {
    const std::string full = FullPath(path, false);
    const uint32_t id = Finish(binder_.BindFolder(full.c_str()), priority, wait);
    if (id != 0) folders_.push_back(full);
    return id;
}

void SoundFileSystem::WaitBind(uint32_t id) {
    for (;;) {
        const Status status = binder_.GetStatus(id);
        if (status == Status::kComplete) break;
        if (status == Status::kError || status == Status::kNone) {
            std::fprintf(stderr, "sound: bind %u failed\n", id);
            binder_.Unbind(id);
            break;
        }
        platform::os::Sleep(1);
    }
    std::erase(binds_, id);
}

void SoundFileSystem::WaitAllBinds() {
    while (!binds_.empty()) {
        for (size_t i = 0; i < binds_.size();) {
            const Status status = binder_.GetStatus(binds_[i]);
            if (status == Status::kComplete || status == Status::kError || status == Status::kNone) {
                if (status != Status::kComplete) {
                    std::fprintf(stderr, "sound: bind %u failed\n", binds_[i]);
                    binder_.Unbind(binds_[i]);
                }
                binds_.erase(binds_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (!binds_.empty()) platform::os::Sleep(1);
    }
}

void SoundFileSystem::Shutdown() {
    binder_.Clear();
    binds_.clear();
    binds_.shrink_to_fit();
    folders_.clear();
    folders_.shrink_to_fit();
    root_.clear();
    root_.shrink_to_fit();
}

bool SoundFileSystem::FileExists(const char* path) const { return binder_.CountMatches(path) == 1; }

}  // namespace rk::snd
