#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "src/ui/tokoton/tokoton_add_time_queue.h"
#include "src/ui/tokoton/tokoton_number_marks.h"

namespace rk::game {
class GameObjectClass;
}
namespace Gumo {
struct MatchMessage;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::tokoton {

// The clock of the endless games beside their lists: one player's timer (the fever time left in
// fever endless, the time of the game otherwise), one per player for two fever players, and one
// shared clock for several players outside fever. Its list starts and stops it, and it leaves
// once every player is done. When little time is left a time turns red and pulses; in fever
// endless each player's gained seconds pop up over its timer one after the other.
class UITokotonUpTimer final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "tokoton_uptimer";
    static constexpr uint8_t kDrawPriority = 66;
    static constexpr uint32_t kObjectLayer = 3;
    static constexpr uint32_t kTimers = 4;
    // The layouts: one player's (0), two players' (1), the shared clock (4).
    static constexpr uint32_t kLayoutShared = 4;

    explicit UITokotonUpTimer(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    // The kind and player count of the list's game, before the timer is added.
    void SetSetup(int32_t gameKind, uint32_t playerCount);
    [[nodiscard]] uint32_t GetLayoutMode() const { return layoutMode_; }
    // The layout layer of a layout mode in a game kind.
    [[nodiscard]] static const char* LayoutLayerName(uint32_t layoutMode, int32_t gameKind);
    void Start() { running_ = true; }
    void Stop() { running_ = false; }
    [[nodiscard]] bool IsReady() const { return layout_ != nullptr; }

    // The match's messages to the HUD: a fever player's hidden time (player 255: every
    // player's) and a player's gained fever time; true when the message was the timer's.
    bool OnMatchMessage(const Gumo::MatchMessage& message);
    void HideNumber(uint8_t player);
    void AddFeverTime(uint32_t player, uint32_t frames);
    [[nodiscard]] const TokotonNumberMarks& GetNumberMarks() const { return marks_; }
    [[nodiscard]] bool IsSharedDangerShown() const { return sharedDanger_; }
    [[nodiscard]] uint32_t GetPendingAddTimes(uint32_t player) const { return addTimes_.Pending(player); }
    // The text last written to a place's pop-up (empty before one).
    [[nodiscard]] std::string GetAddTimeText(uint32_t place) const;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    enum class State : uint8_t { kWait, kIn, kRun, kOut, kDone };
    [[nodiscard]] State GetState() const { return state_; }

private:
    // The clocks' states: waiting for the start, coming in, running, going out.
    void StateWait();
    void StateIn();
    void StateRun();
    void StateOut();
    void RefreshNumbers();
    void SetTimerText(uint32_t timer, const std::string& text);
    void UpdateDanger();
    void UpdateAddTimes(float seconds);
    [[nodiscard]] uint32_t DisplayPlace(uint32_t player) const;
    [[nodiscard]] bool IsShared() const;

    int32_t gameKind_ = 11;
    uint32_t playerCount_ = 1;
    uint32_t layoutMode_ = 0;
    bool running_ = false;
    State state_ = State::kWait;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layout_ = nullptr;
    // Per display place: the time's digits layer and the gained seconds' pop-up.
    std::array<rk::ui::LayerController*, kTimers> numbers_{};
    std::array<rk::ui::LayerController*, kTimers> addTimeLayers_{};
    std::array<std::string, kTimers> addTimeShown_{};
    rk::ui::LayerController* shared_ = nullptr;
    std::array<std::string, kTimers> shown_{};
    TokotonNumberMarks marks_;
    TokotonAddTimeQueue addTimes_;
    bool sharedDanger_ = false;
};

}  // namespace app::ui::tokoton
