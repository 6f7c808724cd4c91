#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class LayerController;
}

namespace app::ui::teamselect {

// The online team select's 30-second countdown on the screen's "timer" layer. When the time
// is up it sends the time-up message once with its player, on which the users decide their
// current team; deactivated before that, it leaves without a message.
class ObjTeamSelectTimer final : public rk::game::GameObject {
public:
    static constexpr float kCountSeconds = 30.0f;
    enum class State : uint8_t { kHidden, kAppear, kShown, kCount, kTimeUp, kDisappear, kStopped };

    struct Setup {
        rk::ui::LayerController* layer = nullptr;
        uint8_t player = 0;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectTimer(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectTimer() override;

    void Configure(const Setup& setup);
    void Activate() { active_ = true; }
    void Deactivate() { active_ = false; }
    void StartCount() { counting_ = true; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One step of the state machine, `seconds` after the last.
    void Step(float seconds);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] float GetElapsed() const { return elapsed_; }
    [[nodiscard]] bool IsInternetStyle() const { return internetStyle_; }
    // The two digits the layer shows now.
    [[nodiscard]] const char* GetShownText() const { return shown_; }
    // The digits for a time elapsed: 30 minus the whole seconds, 00 from 30 seconds on.
    static void FormatRemaining(float elapsed, char (&out)[3]);

private:
    void Enter(State state);
    void RefreshText();

    rk::ui::LayerController* layer_ = nullptr;
    uint32_t player_ = 0;
    bool counting_ = false;
    bool active_ = false;
    bool internetStyle_ = false;
    float elapsed_ = 0.0f;
    State state_ = State::kHidden;
    char shown_[3] = {'3', '0', '\0'};
};

}  // namespace app::ui::teamselect
