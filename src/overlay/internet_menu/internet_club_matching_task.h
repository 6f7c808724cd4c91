#pragma once
#include <cstdint>

#include "src/overlay/internet_menu/matching_wait_screen.h"

namespace rk::game {
class GameObjectClass;
}  // namespace rk::game

namespace app::ui {

// The short wait between deciding a room on the club select and the club standby: the club
// select has asked the matching object to join; this screen reads the join's result and goes
// on to the standby in its own place, or shows why the room could not be joined, leaves the
// lobby and returns to the club select. A join that gives no answer within the waiting time
// counts as a lost room; a refused join tells why, by the matching object's last room error.
class InternetClubMatchingTask final : public MatchingWaitScreen {
public:
    static constexpr uint32_t kMenuId = 32;
    static constexpr uint32_t kClubStandbyMenuId = 34;
    static constexpr int32_t kTimeoutFrames = 3000;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetClubMatchingTask(qel::fnd::IAllocator* allocator);

    // The words of the window that tells why a join failed, by the matching object's last
    // room error: a wrong password, a connection the room's level refuses, the service out of
    // reach; any other reason reads as a lost room.
    [[nodiscard]] static const char* JoinErrorKey(int32_t code);

    void OnAddedToGame(rk::game::GameManager* manager) override;

private:
    void StepWaiting() override;
    void FinishJoin() override;
    [[nodiscard]] bool ShouldLeaveRoom(const net::MatchingInet_Win& matching) const override;
    void FinishLeaving(bool succeeded) override;
    [[nodiscard]] int32_t PickTipIndex() override;

    int32_t waitedFrames_ = 0;
};

}  // namespace app::ui
