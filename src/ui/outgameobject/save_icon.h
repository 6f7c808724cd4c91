#pragma once
#include <cstdint>

#include "src/system/task_base.h"

class ResTex;
class Sprite;

// The base of the save icon's task, for the sub-thread frame to reach it by.
class SaveIconBase : public TaskBase {
public:
    using TaskBase::TaskBase;
};

// The turning ring with its label, shown for at least a second after every write to the save
// storage so that a save is seen to happen. One instance, made at start-up.
class SaveIcon final : public SaveIconBase {
public:
    static constexpr uint16_t kGroup = 0;
    static constexpr uint8_t kDrawPriority = 112;
    static constexpr uint16_t kAngleStep = 1280;
    static constexpr int32_t kShownFrames = 60;
    static constexpr uint32_t kWatchWhileSet = 0x1;
    static constexpr uint32_t kWatchWrites = 0x4;
    static constexpr const char* kTexture = "saveing_gumo";
    // The storage's write counter; the save storage's own unless a test gives another.
    using WriteCounter = uint32_t (*)();

    // Makes the icon (once) and keeps it in the process-wide reference.
    static SaveIcon* Create(WriteCounter counter = nullptr);
    // Kills the referenced icon.
    static void Destroy();
    [[nodiscard]] static SaveIcon* Get();

    explicit SaveIcon(WriteCounter counter);
    ~SaveIcon() override;

    void Update() override;

    void SetWatch(uint32_t bits) { watch_ |= bits; }
    void ClearWatch(uint32_t bits) { watch_ &= ~bits; }
    void SetForced(bool forced) { forced_ = forced ? 1 : 0; }
    [[nodiscard]] bool IsShown() const { return shown_ != 0; }
    [[nodiscard]] uint16_t GetAngle() const { return angle_; }
    [[nodiscard]] int32_t GetFrameCount() const { return frames_; }

private:
    void Show();
    void Hide();
    void Place();

    WriteCounter counter_;
    ResTex* texture_ = nullptr;
    Sprite* ring_ = nullptr;
    Sprite* label_ = nullptr;
    float base_[2] = {0.0f, 0.0f};
    int32_t frames_ = 0;
    uint16_t angle_ = 0;
    uint8_t screen_ = 0;
    uint8_t shown_ = 0;
    uint8_t forced_ = 0;
    uint32_t watch_ = kWatchWrites;
    uint32_t lastWriteCount_ = 0;
};
