#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "src/system/sub_thread_main_loop.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;
namespace rk::game {
class GameManager;
}

// The logo screen: two licence logos in turn, each shown at once after a second of blank
// screen, held two seconds and faded out to white; then, once the resident resources are in,
// the autosave notice (the first time in a run) or the title.
class clLogo final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint32_t kLogoCount = 2;
    static constexpr uint64_t kBlankMs = 1000;
    static constexpr int32_t kHoldFrames = 120;
    static constexpr uint16_t kFadeFrames = 30;
    static constexpr uint8_t kDrawPriority = 8;
    static constexpr uint32_t kFirstLogoSound = 139;
    static constexpr std::array<const char*, kLogoCount> kTextures = {"license_b", "klotan_license_b"};

    enum State : uint32_t {
        kStateWait = 0,
        kStateShow = 1,
        kStateHold = 2,
        kStateFadeOut = 3,
        kStateBlank = 4,
        kStateWaitForResources = 5,
        kStateLeave = 6,
    };

    // The millisecond clock the blank pauses are timed by; the program's by default.
    using Clock = std::function<uint64_t()>;

    clLogo(TaskBase* parent, rk::game::GameManager* manager, Clock clock = {});
    void Update() override;
    // Times the pauses by another clock from now on; the pause under way starts again on it.
    void SetClock(Clock clock);
    [[nodiscard]] bool IsOnProgramClock() const { return onProgramClock_; }

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetLogoIndex() const { return logoIndex_; }
    [[nodiscard]] uint32_t GetShufflePick() const { return shufflePick_; }
    [[nodiscard]] const Sprite* GetSprite(uint32_t index) const { return index < kLogoCount ? sprites_[index] : nullptr; }

private:
    [[nodiscard]] bool ResidentResourcesReady() const;
    void ShowCurrentLogo();
    void Leave();

    rk::game::GameManager* manager_;
    Clock clock_;
    bool onProgramClock_;
    uint32_t shufflePick_ = 0;
    uint32_t state_ = kStateWait;
    int32_t frame_ = 0;
    std::array<ResTex*, kLogoCount> textures_{};  // works of this task
    std::array<Sprite*, kLogoCount> sprites_{};   // works of this task
    uint32_t logoIndex_ = 0;
    uint64_t stampMs_ = 0;
    SubThreadMainLoop::ScopedState loading_{true, false, false};
};

[[nodiscard]] TaskBase* CreateLogo(TaskBase* parent, rk::game::GameManager* manager);
