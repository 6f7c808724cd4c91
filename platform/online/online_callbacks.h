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

}  // namespace platform::online
