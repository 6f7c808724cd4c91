#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dev/viewer_base.h"
#include "engine/sound/sound_types.h"

namespace rk::snd {
class SoundManager;
}

namespace rk::dbg {

// The small counted object the sound viewer context keeps for the sound viewer's windows.
class SoundViewerItem final : public fnd::ReferencedObject {
public:
    explicit SoundViewerItem(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    void* window = nullptr;
    void* selection = nullptr;
};

// Which playing sounds the sound viewer shows.
struct SoundViewerFilter {
    enum class Loop : uint8_t { kAny, kOnlyLooping, kOnlyOneShot };

    // Shown when the cue's name contains this text (empty: every name).
    std::string cueNamePart;
    // Shown when the sound is in one of these categories (0: every category).
    uint32_t categoryMask = 0;
    Loop loop = Loop::kAny;
};

// Told when the sound viewer starts or stops looking at a sound manager.
class SoundViewerContextListener {
public:
    virtual ~SoundViewerContextListener() = default;
    virtual void OnSoundManagerAdded(snd::SoundManager* manager) { (void)manager; }
    virtual void OnSoundManagerRemoved(snd::SoundManager* manager) { (void)manager; }
};

// The sound viewer's shared state: the sound managers present, the filter and the colour
// the viewer draws in.
class SoundViewerContext final : public dev::ViewerContext {
public:
    static const uint8_t ClassRecord;
    static constexpr uint32_t kDefaultDrawColor = 0xFFFFFFFFu;

    explicit SoundViewerContext(qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~SoundViewerContext() override;

    void AddSoundManager(snd::SoundManager* manager);
    void RemoveSoundManager(snd::SoundManager* manager);
    [[nodiscard]] const std::vector<snd::SoundManager*>& GetSoundManagers() const { return managers_; }

    [[nodiscard]] SoundViewerFilter& GetFilter() { return filter_; }
    // A sound is shown while it still plays and passes the filter.
    [[nodiscard]] bool Shows(snd::SoundHandle handle) const;
    [[nodiscard]] uint32_t GetDrawColor() const { return drawColor_; }
    void SetDrawColor(uint32_t rgba) { drawColor_ = rgba; }
    [[nodiscard]] SoundViewerItem* GetItem() const { return item_; }

    // Plain pointers: listeners leave before they go.
    void AddListener(SoundViewerContextListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(SoundViewerContextListener* listener);

private:
    std::vector<snd::SoundManager*> managers_;
    std::vector<SoundViewerContextListener*> listeners_;
    SoundViewerFilter filter_;
    uint32_t drawColor_ = kDefaultDrawColor;
    SoundViewerItem* item_ = nullptr;
};

}  // namespace rk::dbg
