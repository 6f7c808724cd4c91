#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/online/hub_port.h"
#include "platform/online/hub_store.h"
#include "platform/online/lossy_link.h"
#include "platform/online/online_types.h"

namespace platform::online {

// The online services kept in one object: users, lobbies with their data and chat,
// peer-to-peer messages, friends and rich presence, statistics and achievements. Clients
// (OnlineClient) reach it in-process; results and notifications queue per user and reach a
// client only when it runs its callbacks. Single-threaded: every client of one hub runs on
// the hub's thread.
class OnlineHub final : public IHubPort {
public:
    OnlineHub();
    ~OnlineHub() override;
    OnlineHub(const OnlineHub&) = delete;
    OnlineHub& operator=(const OnlineHub&) = delete;

    // Signs a user in (the id and name come from the user's settings). False when the id is
    // not an individual id or is already signed in.
    [[nodiscard]] bool SignIn(UserId user, const std::string& personaName);
    // Signs the user out: leaves its lobbies (as a disconnect) and drops its messages.
    void SignOut(UserId user);
    [[nodiscard]] bool IsSignedIn(UserId user) const;
    [[nodiscard]] std::string GetPersonaName(UserId user) const override;
    // Individual ids are nonzero and below the reserved top value.
    [[nodiscard]] static bool IsIndividualId(UserId user);

    // Unreliable packets to every user cross a link with these conditions from now on; each
    // receiver draws from its own stream seeded from the conditions' seed and its id.
    void SetLinkConditions(const LinkConditions& conditions);
    // Keeps statistics and achievements in the store from now on: a user's are loaded when
    // it signs in and every change is written before the call returns. The store must
    // outlive the hub.
    void AttachStore(HubStore* store) { store_ = store; }
    // Serves leaderboards and shared files from `boards` from now on (it must outlive the
    // hub); without them every board request fails.
    void AttachBoards(HubBoards* boards) { boards_ = boards; }
    void MakeFriends(UserId a, UserId b);

    using Event = HubEvent;

    // --- the services a client forwards to (user = the calling client) ---
    void RequestCreateLobby(UserId user, LobbyType type, uint32_t memberLimit) override;
    void RequestJoinLobby(UserId user, LobbyId lobby) override;
    void LeaveLobby(UserId user, LobbyId lobby) override;
    [[nodiscard]] bool SetLobbyData(UserId user, LobbyId lobby, const std::string& key,
                                    const std::string& value) override;
    [[nodiscard]] std::string GetLobbyData(LobbyId lobby, const std::string& key) const override;
    void SetLobbyMemberData(UserId user, LobbyId lobby, const std::string& key,
                            const std::string& value) override;
    [[nodiscard]] std::string GetLobbyMemberData(LobbyId lobby, UserId member,
                                                 const std::string& key) const override;
    [[nodiscard]] uint32_t GetMemberCount(LobbyId lobby) const override;
    [[nodiscard]] UserId GetMemberByIndex(LobbyId lobby, uint32_t index) const override;
    [[nodiscard]] UserId GetLobbyOwner(LobbyId lobby) const override;
    [[nodiscard]] bool SetLobbyOwner(UserId user, LobbyId lobby, UserId newOwner) override;
    [[nodiscard]] bool SetLobbyJoinable(UserId user, LobbyId lobby, bool joinable) override;
    [[nodiscard]] bool SetLobbyMemberLimit(UserId user, LobbyId lobby, uint32_t limit) override;
    [[nodiscard]] uint32_t GetLobbyMemberLimit(LobbyId lobby) const override;
    [[nodiscard]] bool SetLobbyType(UserId user, LobbyId lobby, LobbyType type);
    [[nodiscard]] bool SendLobbyChat(UserId user, LobbyId lobby, const void* bytes, uint32_t size) override;
    // Copies chat entry `index` into buffer (at most capacity bytes) override; its full size, 0 when
    // there is no such entry.
    [[nodiscard]] uint32_t GetLobbyChat(LobbyId lobby, uint32_t index, UserId* sender, void* buffer,
                                        uint32_t capacity) const override;

    using ListFilter = LobbyListFilter;
    // Public and invisible joinable lobbies with a free place that pass every filter, oldest first, at
    // most maxResults of them.
    void RequestLobbyList(UserId user, const std::vector<ListFilter>& filters, uint32_t maxResults) override;
    [[nodiscard]] LobbyId GetLobbyListEntry(UserId user, uint32_t index) const override;

    [[nodiscard]] bool SendPacket(UserId from, UserId to, const void* bytes, uint32_t size,
                                  SendType type) override;
    [[nodiscard]] bool PeekPacket(UserId user, uint32_t* size) const override;
    // Takes the oldest readable packet into buffer; false when none is ready or it does not
    // fit (the packet then stays).
    [[nodiscard]] bool ReadPacket(UserId user, void* buffer, uint32_t capacity, uint32_t* size,
                                  UserId* from) override;
    void AcceptSession(UserId user, UserId peer) override;
    void CloseSession(UserId user, UserId peer) override;

    void SetRichPresence(UserId user, const std::string& key, const std::string& value) override;
    [[nodiscard]] std::string GetRichPresence(UserId user, const std::string& key) const override;
    [[nodiscard]] uint32_t GetFriendCount(UserId user) const override;
    [[nodiscard]] UserId GetFriendByIndex(UserId user, uint32_t index) const override;
    [[nodiscard]] bool InviteUserToLobby(UserId user, LobbyId lobby, UserId invitee) override;

    void SetStat(UserId user, const std::string& name, int32_t value) override;
    [[nodiscard]] bool GetStat(UserId user, const std::string& name, int32_t* value) const override;
    void SetAchievement(UserId user, const std::string& name, bool unlocked) override;
    [[nodiscard]] bool GetAchievement(UserId user, const std::string& name) const override;

    [[nodiscard]] BoardId FindBoard(const std::string& name) const override;
    [[nodiscard]] bool UploadBoardScore(UserId user, BoardId board, int32_t score,
                                        std::span<const int32_t> details) override;
    [[nodiscard]] bool DownloadBoard(UserId user, BoardId board, BoardRequest request, int32_t first,
                                     int32_t last, BoardPage* out) const override;
    [[nodiscard]] bool WriteUserFile(UserId user, const std::string& name,
                                     std::span<const uint8_t> bytes) override;
    [[nodiscard]] bool DeleteUserFile(UserId user, const std::string& name) override;
    [[nodiscard]] SharedFileId ShareUserFile(UserId user, const std::string& name) override;
    [[nodiscard]] bool AttachBoardFile(UserId user, BoardId board, SharedFileId file) override;
    [[nodiscard]] bool DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const override;

    // Moves the user's delayed packets one run closer and hands back its queued events.
    void TakeEvents(UserId user, std::vector<Event>* out) override;

private:
    struct Packet;
    struct UserState;
    struct Lobby;

    [[nodiscard]] UserState* FindUser(UserId user);
    [[nodiscard]] const UserState* FindUser(UserId user) const;
    [[nodiscard]] Lobby* FindLobby(LobbyId lobby);
    [[nodiscard]] const Lobby* FindLobby(LobbyId lobby) const;
    [[nodiscard]] Lobby* FindOwnedLobby(UserId user, LobbyId lobby);
    void Post(UserId user, const Event& event);
    void PostToMembers(const Lobby& lobby, const Event& event);
    void RemoveMember(Lobby& lobby, UserId member, uint32_t change);
    void DeliverPacket(UserState& receiver, Packet packet);

    std::map<UserId, std::unique_ptr<UserState>> users_;
    std::map<LobbyId, std::unique_ptr<Lobby>> lobbies_;
    LinkConditions conditions_{};
    HubStore* store_ = nullptr;
    HubBoards* boards_ = nullptr;
    LobbyId nextLobby_ = 0x0186000000000001ull;
};

}  // namespace platform::online
