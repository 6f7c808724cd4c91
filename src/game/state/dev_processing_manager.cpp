#include "src/game/state/dev_processing_manager.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "src/game/state/dev_overlay_links.h"
#include "src/game/state/dev_text_manager.h"

namespace app::dbg {
namespace {

const rk::game::GameServiceClass kDevProcessingManagerClass{"DevProcessingManager", &DevProcessingManager::Create};

// The time is cut to what fits a 10-byte buffer.
constexpr size_t kTimeBuffer = 10;

}  // namespace

const rk::game::GameServiceClass* DevProcessingManager::GetClassRecordStatic() {
    return &kDevProcessingManagerClass;
}

rk::game::GameService* DevProcessingManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) DevProcessingManager(allocator);
}

void DevProcessingManager::ReportGpuTime(float ms) {
    rk::game::GameManager* manager = GetManager();
    if (manager == nullptr) return;
    auto* texts = static_cast<DevTextManager*>(manager->GetService(DevTextManager::GetClassRecordStatic()));
    if (texts == nullptr) return;
    if (shown_ == 1) texts->ClearTexts();
    const bool over = ms > kThresholdMs;
    if (over) {
        shown_ = 1;
    } else if (shown_ == 0) {
        return;
    }
    if (texts->GetTexts() == nullptr) texts->CreateDefaultTexts(1);
    texts_ = rk::game::GameObjectHandle(texts->GetTexts());
    if (!over) return;
    char time[kTimeBuffer];
    std::snprintf(time, sizeof(time), "%2.3f ms", static_cast<double>(ms));
    const float position[2] = {kPositionX, kPositionY};
    texts->SetLineColor(kLine, kColor);
    texts->SetLineSpacing(kLine, kLineSpacing);
    texts->SetLinePosition(kLine, position);
    texts->PrintLine(kLine, "GPU OVER %s", time);
}

void DevProcessingManager::UpdateService(const rk::game::StepTiming&) {
    if (DevProcessingSwitch() != 0) ReportGpuTime(0.0f);
}

}  // namespace app::dbg
