#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/online/hub_port.h"
#include "platform/online/hub_store.h"
#include "platform/online/lossy_link.h"
#include "platform/online/online_types.h"
#include "platform/online/user_secret.h"

namespace platform::online {

// What the hub keeps per user and per lobby at most, so that no client can grow it without
// bound: packets waiting for one receiver (a sender is refused beyond them), packets of one
// peer whose session the receiver has not accepted, events waiting for a callback run (the
// oldest go), chat entries of a lobby (the oldest go) and lobbies one user is in.
inline constexpr uint64_t kMaxQueuedBytesPerUser = 8u << 20;
inline constexpr uint32_t kMaxQueuedPacketsPerUser = 4096;
inline constexpr uint64_t kMaxHeldBytesPerPeer = 256u << 10;
inline constexpr uint32_t kMaxQueuedEvents = 4096;
inline constexpr uint32_t kMaxChatEntries = 256;
inline constexpr uint32_t kMaxLobbiesPerUser = 4;
// How long an id claimed by a first sign-in stays claimed while no later sign-in has used its
// secret: then another secret may claim it, so that ids taken in bulk and never used come free.
inline constexpr int64_t kUnusedClaimLifetimeSeconds = 60 * 60;

// How a sign-in with a secret went.
enum class SignInResult : uint8_t {
    kSignedIn,
    // The user was signed in already (its program ended without signing out): that session
    // was signed out and this one took its place.
    kReplaced,
    kRefused,
    // The id could not be claimed because another writer held the hub's database: the same
    // sign-in may pass later.
    kBusy,
};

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
    // Signs a user in that proves itself with its secret. The first secret an id signs in
    // with is kept as a salted hash (in the store when one is attached); from then on only
    // that secret signs the id in, so an id cannot be taken over. A claim whose secret signed
    // in only that once, and that is not signed in, is let go after
    // kUnusedClaimLifetimeSeconds: the next secret then claims the id.
    [[nodiscard]] SignInResult SignInWithSecret(UserId user, const std::string& personaName,
                                                std::span<const uint8_t> secret);
    // True when the id is claimed by a secret that another one cannot take from it now: a
    // sign-in with a new secret for any other id claims a new one.
    [[nodiscard]] bool HoldsClaim(UserId user) const;
    // The wall clock that dates claims, in seconds since the epoch (tests move it on).
    void SetWallClock(std::function<int64_t()> clock) { wallClock_ = std::move(clock); }
    // Signs the user out: leaves its lobbies (as a disconnect) and drops its messages.
    void SignOut(UserId user);
    [[nodiscard]] bool IsSignedIn(UserId user) const;
    [[nodiscard]] std::string GetPersonaName(UserId user) const override;
    // The top id, which no individual user holds.
    static constexpr UserId kReservedId = ~UserId{0};
    // Individual ids are nonzero and below the reserved top value. Inline: the client side
    // asks it too, and a call into this file would link the hub and its store with the client.
    [[nodiscard]] static bool IsIndividualId(UserId user) { return user != kNoUser && user != kReservedId; }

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

    // False, with the value unchanged, when the store cannot write it.
    [[nodiscard]] bool SetStat(UserId user, const std::string& name, int32_t value) override;
    [[nodiscard]] bool SetStats(UserId user, std::span<const StatValue> values) override;
    [[nodiscard]] bool GetStat(UserId user, const std::string& name, int32_t* value) const override;
    [[nodiscard]] bool SetAchievement(UserId user, const std::string& name, bool unlocked) override;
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

    // Who may see what of a lobby from outside the process: its data to members, to users it
    // was listed to and to invited users; its member data and chat to members alone.
    [[nodiscard]] bool IsLobbyMember(UserId user, LobbyId lobby) const;
    [[nodiscard]] bool MayReadLobbyData(UserId user, LobbyId lobby) const;
    // The bytes of packets and chat the hub holds for everyone, and the number of lobbies.
    [[nodiscard]] uint64_t GetHeldBytes() const;
    [[nodiscard]] size_t GetLobbyCount() const { return lobbies_.size(); }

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
    [[nodiscard]] bool MayEnter(const Lobby& lobby, UserId user) const;
    [[nodiscard]] bool HasRoomFor(const UserState& receiver, UserId from, uint64_t bytes) const;
    [[nodiscard]] uint32_t CountLobbiesOf(UserId user) const;
    [[nodiscard]] LobbyId MakeLobbyId() const;
    [[nodiscard]] bool CheckSecret(UserId user, std::span<const uint8_t> secret);
    [[nodiscard]] bool FindCredential(UserId user, StoredCredential* credential) const;
    [[nodiscard]] bool ClaimCanBeTaken(UserId user, const StoredCredential& credential) const;
    [[nodiscard]] bool Claim(UserId user, std::span<const uint8_t> secret);
    void ReleaseClaim(UserId user);

    std::map<UserId, std::unique_ptr<UserState>> users_;
    std::map<LobbyId, std::unique_ptr<Lobby>> lobbies_;
    LinkConditions conditions_{};
    HubStore* store_ = nullptr;
    HubBoards* boards_ = nullptr;
    // Secrets of users seen by a hub without a store: they last as long as the hub.
    std::map<UserId, StoredCredential> credentials_;
    std::function<int64_t()> wallClock_;
    uint64_t nextLobbySerial_ = 0;
};

}  // namespace platform::online
