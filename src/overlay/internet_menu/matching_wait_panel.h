#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"

namespace qel::fnd {
class IAllocator;
}  // namespace qel::fnd
namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::net {
class MatchingInet_Win;
}  // namespace app::net

namespace app::ui::matching_wait_panel {

// The waiting window the club join and the league search both show while the matching object
// works: its sprite, its text composition, its looping panel, and the message window where a
// character says a tip while the player waits.
struct MatchingWaitPanel {
    rk::ui::GOCSprite* sprite = nullptr;
    rk::ui::GOCUIComposition* composition = nullptr;
    rk::ui::LayerController* panel = nullptr;
    rk::ui::LayerController* messageWindow = nullptr;
    rk::ui::LayerController* character = nullptr;
};

// Makes the waiting window on `owner` and starts its way in; `textKey`, when given, is the
// line the window shows while it waits.
[[nodiscard]] MatchingWaitPanel OpenMatchingWaitPanel(rk::game::GameObject* owner, const char* textKey);

// Shows the tip's words in the message window and poses its speaker.
void ShowTip(const MatchingWaitPanel& window, const char* key, int32_t pattern);
// The message window and its speaker go out with the panel.
void PlayTipOut(const MatchingWaitPanel& window);

// The running connection's internet matching; null without a connection or with another kind.
[[nodiscard]] net::MatchingInet_Win* RunningInternetMatching();

// The matching object an online screen works with: the one it was given (a test's, or one its
// caller owns and keeps alive), else the running connection's internet matching, looked up on
// each ask so that a connection made or dropped meanwhile is seen.
class MatchingSource {
public:
    void Give(net::MatchingInet_Win* matching) {
        given_ = matching;
        isGiven_ = true;
    }
    [[nodiscard]] net::MatchingInet_Win* Get() const { return isGiven_ ? given_ : RunningInternetMatching(); }

private:
    net::MatchingInet_Win* given_ = nullptr;
    bool isGiven_ = false;
};

// The window the handle holds while it is still alive; null once it has gone.
[[nodiscard]] rk::game::GameObject* LivePopup(const rk::game::GameObjectHandle& handle);

// The lost room's words.
inline constexpr const char* kRoomLostKey = "error_room_lost";
// A room was joined but its host never took the player in.
inline constexpr const char* kJoinTimedOutKey = "error_join_timeout";

}  // namespace app::ui::matching_wait_panel
