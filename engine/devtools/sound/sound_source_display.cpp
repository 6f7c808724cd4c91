#include "engine/devtools/sound/sound_source_display.h"

#include "engine/core/dev/debug_drawer.h"
#include "engine/framework/game/game_manager.h"
#include "engine/sound/sound_manager.h"

namespace rk::dbg {

dev::ViewerBase* SoundSourceDisplay::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) SoundSourceDisplay(allocator);
}

SoundSourceDisplay::SoundSourceDisplay(qel::fnd::IAllocator* allocator) noexcept
    : ViewerBase(allocator),
      sounds_(static_cast<SoundViewerContext*>(GetContext(&SoundViewerContext::ClassRecord))),
      games_(static_cast<game::GameViewerContext*>(GetContext(&game::GameViewerContext::ClassRecord))) {
    if (sounds_ != nullptr) {
        sounds_->AddRef();
        sounds_->AddListener(this);
    }
    if (games_ != nullptr) {
        games_->AddRef();
        games_->AddListener(this);
        for (game::GameManager* manager : games_->GetGameManagers()) OnGameManagerAdded(manager);
    }
}

SoundSourceDisplay::~SoundSourceDisplay() {
    if (games_ != nullptr) {
        for (game::GameManager* manager : games_->GetGameManagers()) OnGameManagerRemoved(manager);
        games_->RemoveListener(this);
        games_->Release();
    }
    if (sounds_ != nullptr) {
        sounds_->RemoveListener(this);
        sounds_->Release();
    }
}

void SoundSourceDisplay::OnGameManagerAdded(game::GameManager* manager) { manager->AddUpdateListener(this); }

void SoundSourceDisplay::OnGameManagerRemoved(game::GameManager* manager) { manager->RemoveUpdateListener(this); }

void SoundSourceDisplay::PostUpdate(game::GameManager* manager, const game::StepTiming& timing) {
    (void)manager;
    (void)timing;
    Draw(0.0f);
}

void SoundSourceDisplay::Draw(float deltaTime) {
    (void)deltaTime;
    if (!on_ || drawer_ == nullptr || sounds_ == nullptr) return;
    for (const snd::SoundManager* manager : sounds_->GetSoundManagers()) {
        for (snd::SoundHandle handle : manager->GetHandles()) {
            if (!sounds_->Shows(handle)) continue;
            snd::SoundInfo info;
            const bool hasDistances = (handle.GetInfo(&info, snd::SoundInfo::kDistances) & snd::SoundInfo::kDistances) != 0;
            const bool outOfReach = hasDistances && info.listenerDistance >= info.maxDistance;
            const char* cue = handle.GetCueName();
            drawer_->DrawSizedText(handle.GetPosition(), cue != nullptr ? cue : "", kTextSize,
                              outOfReach ? kOutOfReachColor : sounds_->GetDrawColor(), 0.0f, DebugDrawFilter{});
        }
    }
}

}  // namespace rk::dbg
