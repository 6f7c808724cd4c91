#include "src/system/game/pause_manager.h"

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_runner.h"

namespace app {
namespace {
const rk::game::GameServiceClass kPauseManagerClass{"PauseManager", &PauseManager::Create};
}  // namespace

const rk::game::GameServiceClass* PauseManager::GetClassRecordStatic() { return &kPauseManagerClass; }

rk::game::GameService* PauseManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) PauseManager(allocator);
}

void PauseManager::OnAddedToGame() {
    rk::game::GameManager* manager = GetManager();
    rk::game::GameApplication* application = manager != nullptr ? manager->GetApplication() : nullptr;
    if (application != nullptr) AttachRunner(application->GetStepRunner());
}

void PauseManager::AttachRunner(rk::game::GameStepRunner* runner) {
    runner_ = runner;
    if (runner_ == nullptr) return;
    runner_->SetLayerMask(rk::game::GameStepRunner::kMaskNormal, kAllLayers);
    UpdatePausedMask();
}

void PauseManager::PushPause(uint32_t level) {
    if (level >= kLevelCount) return;
    ++levelCount_[level];
    UpdatePausedMask();
}

void PauseManager::PopPause(uint32_t level) {
    // An unmatched pop must not wrap the counter into a pause that never ends.
    if (level >= kLevelCount || levelCount_[level] == 0) return;
    --levelCount_[level];
    UpdatePausedMask();
}

uint32_t PauseManager::GetPausedMask() const {
    for (uint32_t level = kLevelCount; level-- > 0;) {
        if (levelCount_[level] != 0) return kPausedLayers[level];
    }
    return 0;
}

void PauseManager::UpdatePausedMask() {
    if (runner_ != nullptr) runner_->SetLayerMask(rk::game::GameStepRunner::kMaskPaused, GetPausedMask());
}

}  // namespace app
