#include "src/network/platform/connection_check.h"

#include "src/network/network_manager.h"
#include "src/network/platform/platform_tables.h"

namespace app::net {
namespace {
constexpr int32_t kConnectionLostCode = -1;
}  // namespace

void PostConnectionLost(NetworkManager* manager) {
    NetworkResult* result = manager != nullptr ? manager->GetResult() : nullptr;
    if (result == nullptr) return;
    result->SetHandler(nullptr, nullptr);
    result->Post(kConnectionLostCode, level::kRoomFailed);
}

bool CheckInternetConnection(NetworkManager* manager, const Platform::Connectivity* connectivity) {
    if (connectivity == nullptr || manager == nullptr || !manager->IsInternetMode()) return true;
    if (connectivity->IsOnline()) return true;
    PostConnectionLost(manager);
    return false;
}

bool ReportLostConnection(NetworkManager* manager, const Platform::Connectivity* connectivity) {
    if (connectivity == nullptr || connectivity->IsOnline()) return false;
    PostConnectionLost(manager);
    return true;
}

}  // namespace app::net
