#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::net {
class MatchingInet_Win;
}

namespace app::ui {

// The short wait between deciding a room on the club select and the club standby: the club
// select has asked the matching object to join; this screen reads the join's result and goes
// on to the standby in its own place, or shows why the room could not be joined, leaves the
// lobby and returns to the club select. A join that gives no answer within the waiting time
// counts as a lost room.
class InternetClubMatchingTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 32;
    static constexpr uint32_t kClubStandbyMenuId = 34;
    static constexpr int32_t kTimeoutFrames = 3000;

    enum class State : uint8_t { kOpening, kWaiting, kJoined, kErrorShown, kLeaveLobby, kLeaving, kClosing, kDone };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetClubMatchingTask(qel::fnd::IAllocator* allocator);
    ~InternetClubMatchingTask() override;

    // The matching object that joined; by default the running connection's internet matching.
    void SetMatching(net::MatchingInet_Win* matching) {
        matching_ = matching;
        matchingGiven_ = true;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) override {}

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool HasSucceeded() const { return succeeded_; }
    // The error window while it shows; null otherwise.
    [[nodiscard]] rk::game::GameObject* GetErrorPopup() const;

private:
    [[nodiscard]] net::MatchingInet_Win* Matching();
    void StepWaiting();
    void ShowError();
    void PlayOut(bool succeeded);
    void FinishLeaving();

    State state_ = State::kOpening;
    int32_t waitedFrames_ = 0;
    bool succeeded_ = false;
    bool matchingGiven_ = false;
    net::MatchingInet_Win* matching_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* panel_ = nullptr;
    rk::game::GameObjectHandle errorPopup_;
};

}  // namespace app::ui
