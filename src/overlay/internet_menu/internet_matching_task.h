#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::net {
class MatchingInet_Win;
}  // namespace app::net
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The league's quick match: a waiting window while the matching object looks for a league
// room that fits the player (or makes one) with the room flags the league screen set. A
// search that ends outside a room is asked again at once; once a room is joined the screen
// goes on to the league standby. Too many searches without a room give up with the lost-room
// window and go back. A league standby this build has not leaves the room again and shows
// the "not ready" notice before going back.
class InternetMatchingTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 31;
    static constexpr uint32_t kStandbyMenuId = 33;
    static constexpr int32_t kTimeoutFrames = 3000;

    enum class State : uint8_t { kOpening, kSearching, kJoined, kErrorShown, kNotice, kLeaveRoom, kLeaving, kClosing, kDone };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetMatchingTask(qel::fnd::IAllocator* allocator);
    ~InternetMatchingTask() override;

    // The matching object that searches; by default the running connection's internet one.
    void SetMatching(net::MatchingInet_Win* matching) {
        matching_ = matching;
        matchingGiven_ = true;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) override {}

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool HasMatched() const { return matched_; }
    [[nodiscard]] int32_t GetSearchCount() const { return searches_; }
    // The time-out's count, -1 once it has fired.
    [[nodiscard]] int32_t GetTimeoutCount() const { return timeout_; }
    [[nodiscard]] rk::game::GameObject* GetErrorPopup() const;

private:
    [[nodiscard]] net::MatchingInet_Win* Matching();
    void StepSearching();
    void RequestSearch();
    [[nodiscard]] bool CountTimeout();
    void ShowError();
    void FinishJoin();
    void PlayOut(bool matched);
    void FinishLeaving();

    State state_ = State::kOpening;
    int32_t timeout_ = 0;
    int32_t searches_ = 0;
    bool searching_ = false;
    bool matched_ = false;
    bool matchingGiven_ = false;
    net::MatchingInet_Win* matching_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* panel_ = nullptr;
    rk::game::GameObjectHandle errorPopup_;
};

}  // namespace app::ui
