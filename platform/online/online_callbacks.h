#pragma once
#include <cstdint>

#include "platform/online/online_types.h"

namespace platform::online {

// What a client hears of the hub. Every call arrives inside OnlineClient::RunCallbacks, on
// the thread that runs it, never inside the request that caused it. Empty defaults let a
// listener take only what it needs.
class IOnlineCallbacks {
public:
    virtual ~IOnlineCallbacks() = default;
    // A lobby creation finished; lobby is kNoLobby when it failed.
    virtual void OnLobbyCreated(bool /*ok*/, LobbyId /*lobby*/) {}
    // A join (or the creator's own entry) finished.
    virtual void OnLobbyEntered(bool /*ok*/, LobbyId /*lobby*/) {}
    // The lobby list request finished; the ids stay readable through GetLobbyListEntry
    // until the next request.
    virtual void OnLobbyList(uint32_t /*count*/) {}
    // The lobby's own data (member = kNoUser) or a member's data changed.
    virtual void OnLobbyDataChanged(LobbyId /*lobby*/, UserId /*member*/) {}
    // A member entered or left (MemberChange flags); changedBy is who caused it.
    virtual void OnLobbyMembersChanged(LobbyId /*lobby*/, UserId /*member*/, UserId /*changedBy*/,
                                       uint32_t /*change*/) {}
    // A chat message was posted; its bytes stay readable through GetLobbyChatMessage.
    virtual void OnLobbyChatMessage(LobbyId /*lobby*/, UserId /*sender*/, uint32_t /*index*/) {}
    // A user sent this client a first packet; it waits until the session is accepted.
    virtual void OnP2PSessionRequest(UserId /*peer*/) {}
};

// The platform's own answer to a friend's invitation: the player asks to join the lobby the
// friend invited it to. It goes to whoever stands for the platform in the program, not to
// the lobby matching.
class ILobbyJoinRequestListener {
public:
    virtual ~ILobbyJoinRequestListener() = default;
    virtual void OnLobbyJoinRequested(LobbyId lobby, UserId friendId) = 0;
};

// The platform overlay's invitation dialog, where the player picks the friends to invite to a
// lobby. Choosing belongs to the program's UI; without one no dialog can open.
class IInviteOverlay {
public:
    virtual ~IInviteOverlay() = default;
    // Opens the dialog for the lobby; false when it cannot be shown.
    virtual bool OpenInviteDialog(LobbyId lobby) = 0;
};

}  // namespace platform::online
