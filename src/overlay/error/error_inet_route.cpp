#include "src/overlay/error/error_inet_route.h"

#include "src/game/scene_sequence.h"

namespace app::ui {
namespace {

constexpr uint32_t kBossRoomRule = 7;
constexpr uint32_t kBossMessageKind = 1;
constexpr uint32_t kLostRoomKind = 8;

constexpr ErrorInetRoute kRoutes[kErrorKindCount] = {
    {"network_error_exit_2", kErrorStateLeaveSession, true},   // 0
    {"network_error_exit_1", kErrorStateNotifyRoom, true},     // 1
    {"network_error", kErrorStateLeaveQuietly, false},         // 2
    {"error_room_lost", kErrorStateBackToMenu, true},          // 3
    {"network_error", kErrorStateLeaveSession, true},          // 4
    {"club_no_room", kErrorStateBackToMenu, true},             // 5
    {"club_password_miss", kErrorStateBackToMenu, true},       // 6
    {"club_no_room", kErrorStateBackToMenu, true},             // 7
    {"network_error", kErrorStateBackToMenu, true},            // 8
    {"network_error", kErrorStateBackToMenu, true},            // 9
    {"error_party_roommax", kErrorStateBackToMenu, true},      // 10
    {"room_player_kicked", kErrorStateBackToMenu, true},       // 11
    {"network_error", kErrorStateNotifyRoom, true},            // 12
    // Kind 13 has no message of its own; it is handled as the network error it is, so the
    // screen shows that error and leaves the session instead of waiting for ever.
    {"network_error", kErrorStateLeaveQuietly, false},         // 13
    {"network_error", kErrorStateBackToMenu, true},            // 14
    {"error_league_matching", kErrorStateBackToMenu, true},    // 15
    {"watching_lostroom", kErrorStateBackToMenu, true},        // 16
    {"watching_lostroom", kErrorStateBackToMenu, true},        // 17
    {"watching_lostroom", kErrorStateBackToMenu, true},        // 18
};

}  // namespace

ErrorInetRoute GetErrorInetRoute(uint32_t kind, uint32_t roomRule) {
    if (kind >= kErrorKindCount) return kRoutes[2];
    ErrorInetRoute route = kRoutes[kind];
    if (kind == kBossMessageKind && roomRule == kBossRoomRule) route.messageKey = "network_error_exit_boss";
    return route;
}

uint32_t ChooseErrorReturnScene(uint32_t kind, bool hasMatching, uint32_t roomKind, uint8_t clubFlag) {
    if (kind == kLostRoomKind || !hasMatching) return SceneSequence::kSceneOnlineMenu;
    if (roomKind == 0) return SceneSequence::kScenePuzzleLeagueMenu;
    return SceneSequence::kSceneClubSelect + (clubFlag != 0 ? 1 : 0);
}

}  // namespace app::ui
