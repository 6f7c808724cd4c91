#pragma once

#include "src/network/league/network_invite_checker_task.h"

namespace app::ui::test {

// An invitation the checker is accepting while this lives (until End): the screens hand over
// to it. The checker task itself goes with the fixture's task clean-up.
class AcceptedInvitation {
public:
    AcceptedInvitation() : checker_(app::net::NetworkInviteCheckerTask::Create(nullptr, kRequestSize)) {
        if (checker_ != nullptr) checker_->Update();  // its first step starts accepting
    }
    [[nodiscard]] bool IsAccepting() const { return app::net::NetworkInviteCheckerTask::IsAccepting(); }
    // The running mode has left: the checker goes on with the join, no longer accepting.
    void End() { app::net::NetworkInviteCheckerTask::LeaveCurrentMode(checker_); }
    [[nodiscard]] app::net::NetworkInviteCheckerTask* GetChecker() const { return checker_; }

private:
    static constexpr uint32_t kRequestSize = app::net::NetworkInviteCheckerTask::kRequestSize;
    app::net::NetworkInviteCheckerTask* checker_;
};

}  // namespace app::ui::test
