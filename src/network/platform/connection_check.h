#pragma once

namespace Platform {
class Connectivity;
}

namespace app::net {

class NetworkManager;

// The online screens' reports of a lost platform connection. Both reach the manager's error
// queue (code -1 at the room level) and do nothing without a manager or a queue.
// Reports the loss at once; the queue's handler is dropped first, so that the error screen,
// not the screen that asked, deals with it.
void PostConnectionLost(NetworkManager* manager);
// False (after reporting the loss) only while the manager runs an internet connection and
// the platform has counted itself offline; true otherwise.
[[nodiscard]] bool CheckInternetConnection(NetworkManager* manager, const Platform::Connectivity* connectivity);
// True (after reporting the loss) whenever the platform has counted itself offline, in any
// connection mode: the screens that ask it do nothing else that frame.
[[nodiscard]] bool ReportLostConnection(NetworkManager* manager, const Platform::Connectivity* connectivity);

}  // namespace app::net
