#pragma once

#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/platform/platform_tables.h"
#include "src/ui/outgame_context.h"

namespace app::ui::test {

// A platform counted offline, installed on the out-game context, over an internet connection.
class OfflineUser {
public:
    OfflineUser() {
        manager_.Start(app::net::NetworkManager::kModeInternet);
        OutgameContext::Current().onlineConnectivity = &link_;
        for (int i = 0; i < Platform::Connectivity::kOfflineChecks; ++i) (void)link_.Check(false, false);
    }
    OfflineUser(const OfflineUser&) = delete;
    OfflineUser& operator=(const OfflineUser&) = delete;
    ~OfflineUser() {
        OutgameContext::Current().onlineConnectivity = nullptr;
        manager_.StopAndWait();
    }
    void ComeOnline() { (void)link_.Check(true, false); }
    // Whether a lost connection was reported since the last call.
    bool TakeReport() {
        app::net::NetworkResult* result = manager_.GetResult();
        if (result == nullptr || !result->HasPending()) return false;
        const bool lost = result->GetShownEntry().code == -1;
        for (int i = 0; i < app::net::NetworkResult::kEntryCount && result->HasPending(); ++i) result->Dismiss();
        return lost;
    }

private:
    Platform::Connectivity link_;
    app::net::NetworkManager manager_{nullptr, nullptr};
};

}  // namespace app::ui::test
