#include "engine/devtools/sound/sound_viewer_context.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/sound_backend.h"

namespace rk::dbg {

const uint8_t SoundViewerContext::ClassRecord = 0;

SoundViewerContext::SoundViewerContext(qel::fnd::IAllocator* allocator) noexcept
    : ViewerContext(&ClassRecord, allocator) {
    if (allocator != nullptr) {
        item_ = new (allocator) SoundViewerItem(allocator);
        if (item_ != nullptr) item_->AddRef();
    }
}

SoundViewerContext::~SoundViewerContext() {
    if (item_ != nullptr) item_->Release();
}

void SoundViewerContext::AddSoundManager(snd::SoundManager* manager) {
    managers_.push_back(manager);
    for (SoundViewerContextListener* listener : listeners_) listener->OnSoundManagerAdded(manager);
}

void SoundViewerContext::RemoveSoundManager(snd::SoundManager* manager) {
    const auto found = std::find(managers_.begin(), managers_.end(), manager);
    if (found == managers_.end()) return;
    for (SoundViewerContextListener* listener : listeners_) listener->OnSoundManagerRemoved(manager);
    managers_.erase(found);
}

void SoundViewerContext::RemoveListener(SoundViewerContextListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

bool SoundViewerContext::Shows(snd::SoundHandle handle) const {
    if (snd::SoundBackend::Resolve(handle) == nullptr) return false;
    const char* cue = handle.GetCueName();
    if (!filter_.cueNamePart.empty() && (cue == nullptr || std::strstr(cue, filter_.cueNamePart.c_str()) == nullptr)) {
        return false;
    }
    if (filter_.categoryMask != 0 && (handle.GetCategoryMask() & filter_.categoryMask) == 0) return false;
    switch (filter_.loop) {
        case SoundViewerFilter::Loop::kAny:
            return true;
        case SoundViewerFilter::Loop::kOnlyLooping:
            return handle.IsLoop();
        case SoundViewerFilter::Loop::kOnlyOneShot:
            return !handle.IsLoop();
    }
    return true;
}

}  // namespace rk::dbg
