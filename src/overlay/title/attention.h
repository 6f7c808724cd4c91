#pragma once
#include <cstdint>

#include "src/system/sub_thread_main_loop.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;
namespace rk::game {
class GameManager;
}

// The attention notices before the logo: for a Japanese game each notice shows full screen,
// fades in from white, holds at least two seconds (the player may skip it then) and at most
// five, and fades out to white; other languages go to the logo at once.
class clAttention final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint16_t kFadeFrames = 16;
    static constexpr uint8_t kDrawPriority = 8;

    enum State : uint32_t { kStateShow = 0, kStateFadeIn = 1, kStateHold = 2, kStateFadeOut = 3, kStateLeave = 4 };

    clAttention(TaskBase* parent, rk::game::GameManager* manager);
    void Update() override;

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetNoticeIndex() const { return noticeIndex_; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

private:
    void ShowNextNotice();
    void ReleaseNotice();

    rk::game::GameManager* manager_;
    uint32_t state_ = kStateShow;
    uint32_t frame_ = 0;
    uint32_t noticeIndex_ = 0;
    Sprite* sprite_ = nullptr;   // a work of this task
    ResTex* texture_ = nullptr;  // a work of this task
    SubThreadMainLoop::ScopedState loading_{true, false, false};
};

[[nodiscard]] TaskBase* CreateAttention(TaskBase* parent, rk::game::GameManager* manager);
