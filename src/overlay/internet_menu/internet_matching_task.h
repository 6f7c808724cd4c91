#pragma once
#include <cstdint>

#include "src/overlay/internet_menu/matching_wait_screen.h"

namespace rk::game {
class GameObjectClass;
}  // namespace rk::game

namespace app::ui {

// The league's quick match: a waiting window while the matching object looks for a league
// room that fits the player (or makes one) with the room flags the league screen set. A
// search that ends outside a room is asked again at once; once a room is joined the screen
// goes on to the league standby. Too many searches without a room give up with the lost-room
// window and go back. A league standby this build has not leaves the room again and shows
// the "not ready" notice before going back.
class InternetMatchingTask final : public MatchingWaitScreen {
public:
    static constexpr uint32_t kMenuId = 31;
    static constexpr uint32_t kStandbyMenuId = 33;
    static constexpr int32_t kTimeoutFrames = 3000;
    // The tip a player hears whose next win may move them up a class.
    static constexpr int32_t kClassUpTip = 4;
    // The profile's mark (word 3, bit 9) that the player was once a loss away from a
    // class-down match.
    static constexpr uint32_t kClassDownNearWord = 3;
    static constexpr uint32_t kClassDownNearBit = 0x200;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetMatchingTask(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;

    [[nodiscard]] bool HasMatched() const { return matched_; }
    [[nodiscard]] int32_t GetSearchCount() const { return searches_; }
    // The time-out's count, -1 once it has fired.
    [[nodiscard]] int32_t GetTimeoutCount() const { return timeout_; }

private:
    void StepWaiting() override;
    void FinishJoin() override;
    [[nodiscard]] bool ShouldLeaveRoom(const net::MatchingInet_Win& matching) const override;
    void FinishLeaving(bool succeeded) override;
    [[nodiscard]] int32_t PickTipIndex() override;
    void RequestSearch();
    void MarkClassDownNear();
    [[nodiscard]] bool CountTimeout();

    int32_t timeout_ = 0;
    int32_t searches_ = 0;
    bool searching_ = false;
    bool matched_ = false;
};

}  // namespace app::ui
