#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/task_base.h"

class Sprite;

namespace rk::game {
class GameObject;
}
namespace Gumo::Main {
class Base;
}

namespace Gumo::P2P {

// What the background asks of a screen object it waits for: the match main task the object
// runs, null when it runs none. A screen that runs a match implements it beside its game
// object base.
class MatchTaskHolder {
public:
    [[nodiscard]] virtual Main::Base* GetMatchMainTask() const = 0;

protected:
    ~MatchTaskHolder() = default;
};

// Whether the object's match main task runs (is not paused); true when the object holds none.
[[nodiscard]] bool IsSceneRunning(const rk::game::GameObject* object);

class StageBg;

// The stage background behind the pre-game settings screens: a new stage is swapped in
// behind a black cover that fades in, and the cover fades out again once the new background
// has had a few frames to settle. A screen that leaves a match may name its object: the next
// background is made only once that object's match runs again, or the object is gone.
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
    // The object to wait for before the next background is made; null waits for none.
    void SetWaitObject(const rk::game::GameObject* object);

    [[nodiscard]] uint8_t GetState() const { return state_; }
    [[nodiscard]] uint8_t GetBackgroundId() const { return backgroundId_; }
    [[nodiscard]] int16_t GetCoverOpacity() const { return coverOpacity_; }
    [[nodiscard]] StageBg* GetBackground() const { return background_; }
    [[nodiscard]] bool IsWaiting() const { return !waitObject_.IsNull(); }

private:
    void Load();
    // True while the wait object stands and its match does not run.
    [[nodiscard]] bool MustWait() const;
    void SetCover(int16_t opacity);

    uint8_t state_ = kStateStart;
    uint8_t backgroundId_;
    uint8_t requestedId_;
    Sprite* cover_ = nullptr;  // a work of this task
    StageBg* background_ = nullptr;
    int16_t coverOpacity_ = 0;
    uint32_t frame_ = 0;
    rk::game::GameObjectHandle waitObject_;
};

}  // namespace Gumo::P2P
