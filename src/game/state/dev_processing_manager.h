#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {
class GameServiceClass;
}

namespace app::dbg {

// Warns on the developer overlay when a frame took the GPU longer than a frame's time.
class DevProcessingManager final : public rk::game::GameService {
public:
    static constexpr float kThresholdMs = 16.7f;
    static constexpr uint32_t kLine = 51;
    static constexpr uint32_t kColor = 0xFF00FF00;
    static constexpr float kLineSpacing = 48.0f;
    static constexpr float kPositionX = 300.0f;
    static constexpr float kPositionY = 150.0f;

    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit DevProcessingManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

    void ReportGpuTime(float ms);
    // While the developer processing switch is on, reports a frame time of 0.
    void UpdateService(const rk::game::StepTiming& timing) override;

    [[nodiscard]] uint8_t IsShown() const { return shown_; }

private:
    rk::game::GameObjectHandle texts_;
    uint8_t shown_ = 0;
};

}  // namespace app::dbg
