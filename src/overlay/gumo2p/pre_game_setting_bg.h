#pragma once
#include <cstdint>

#include "src/system/task_base.h"

class Sprite;

namespace Gumo::P2P {

class StageBg;

// The stage background behind the pre-game settings screens: a new stage is swapped in
// behind a black cover that fades in, and the cover fades out again once the new background
// has had a few frames to settle.
class PreGameSettingBg final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint8_t kCoverPriority = 6;
    static constexpr int16_t kCoverStep = 16;
    static constexpr int16_t kOpaque = 255;
    static constexpr uint32_t kSettleFrames = 8;

    enum State : uint8_t {
        kStateStart = 0,
        kStateLoad = 1,
        kStateSettle = 2,
        kStateUncover = 3,
        kStateIdle = 4,
        kStateCover = 5,
    };

    PreGameSettingBg(TaskBase* parent, uint8_t firstBackground);
    ~PreGameSettingBg() override;
    void Update() override;

    // Covers the screen from the current opacity up, then shows the background of `id`.
    void RequestMode(uint8_t id);

    [[nodiscard]] uint8_t GetState() const { return state_; }
    [[nodiscard]] uint8_t GetBackgroundId() const { return backgroundId_; }
    [[nodiscard]] int16_t GetCoverOpacity() const { return coverOpacity_; }
    [[nodiscard]] StageBg* GetBackground() const { return background_; }

private:
    void Load();
    void SetCover(int16_t opacity);

    uint8_t state_ = kStateStart;
    uint8_t backgroundId_;
    uint8_t requestedId_;
    Sprite* cover_ = nullptr;  // a work of this task
    StageBg* background_ = nullptr;
    int16_t coverOpacity_ = 0;
    uint32_t frame_ = 0;
};

}  // namespace Gumo::P2P
