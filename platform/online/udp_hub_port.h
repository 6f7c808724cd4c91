#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/hub_port.h"
#include "platform/online/hub_wire.h"
#include "platform/online/udp_socket.h"
#include "platform/online/user_secret.h"

namespace platform::online {

// How long the port waits for the hub, on the clock: one call is asked again until its
// answer comes or `callMs` pass; once calls have failed for `lostMs` without one answered,
// the hub counts as lost and every later call fails at once.
struct HubTimeouts {
    int32_t callMs = 2000;
    int32_t lostMs = 10000;
};

// A hub in another process, reached over UDP. Every call is a request answered by the hub
// server; a lost datagram is asked for again. A call whose answer never comes fails: getters
// answer empty or zero, operations false. The port signs its user out when it goes.
class UdpHubPort final : public IHubPort {
public:
    UdpHubPort() : answer_(kMaxDatagram) {}
    ~UdpHubPort() override;
    UdpHubPort(const UdpHubPort&) = delete;
    UdpHubPort& operator=(const UdpHubPort&) = delete;

    // Opens a socket and signs the user in at the hub with its secret. False when the hub
    // does not answer or refuses the user (another secret holds the id).
    [[nodiscard]] bool Connect(const UdpAddress& hub, UserId user, const std::string& personaName,
                               const UserSecret& secret, const HubTimeouts& timeouts = {});
    // Ends the user's session at the hub (its lobbies are left); the port calls nothing after.
    void SignOut();
    // True once the hub has not answered for the lost time-out (or refused to hear us).
    [[nodiscard]] bool IsHubLost() const { return lost_; }
    // Whether the last call was answered (served or refused) rather than met by silence.
    [[nodiscard]] bool WasLastCallAnswered() const { return failingSinceMs_ < 0; }
    // Whether the last answered call was refused because another writer held the hub's
    // database (the same call may pass later).
    [[nodiscard]] bool WasLastAnswerBusy() const { return lastAnswer_ == hubwire::kAnswerBusy; }
    // True once the hub said that the user signed in from another address, which ended this
    // port's session: every later call is refused.
    [[nodiscard]] bool IsSessionReplaced() const { return replaced_; }

    [[nodiscard]] std::string GetPersonaName(UserId user) const override;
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
    [[nodiscard]] bool SendLobbyChat(UserId user, LobbyId lobby, const void* bytes, uint32_t size) override;
    [[nodiscard]] uint32_t GetLobbyChat(LobbyId lobby, uint32_t index, UserId* sender, void* buffer,
                                        uint32_t capacity) const override;
    void RequestLobbyList(UserId user, const std::vector<LobbyListFilter>& filters,
                          uint32_t maxResults) override;
    [[nodiscard]] LobbyId GetLobbyListEntry(UserId user, uint32_t index) const override;
    [[nodiscard]] bool SendPacket(UserId from, UserId to, const void* bytes, uint32_t size,
                                  SendType type) override;
    [[nodiscard]] bool PeekPacket(UserId user, uint32_t* size) const override;
    [[nodiscard]] bool ReadPacket(UserId user, void* buffer, uint32_t capacity, uint32_t* size,
                                  UserId* from) override;
    void AcceptSession(UserId user, UserId peer) override;
    void CloseSession(UserId user, UserId peer) override;
    void SetRichPresence(UserId user, const std::string& key, const std::string& value) override;
    [[nodiscard]] std::string GetRichPresence(UserId user, const std::string& key) const override;
    [[nodiscard]] uint32_t GetFriendCount(UserId user) const override;
    [[nodiscard]] UserId GetFriendByIndex(UserId user, uint32_t index) const override;
    [[nodiscard]] bool InviteUserToLobby(UserId user, LobbyId lobby, UserId invitee) override;
    [[nodiscard]] bool SetStat(UserId user, const std::string& name, int32_t value) override;
    [[nodiscard]] bool SetStats(UserId user, std::span<const StatValue> values) override;
    [[nodiscard]] bool GetStat(UserId user, const std::string& name, int32_t* value) const override;
    [[nodiscard]] bool SetAchievement(UserId user, const std::string& name, bool unlocked) override;
    [[nodiscard]] bool GetAchievement(UserId user, const std::string& name) const override;
    [[nodiscard]] BoardId FindBoard(const std::string& name) const override;
    [[nodiscard]] bool UploadBoardScore(UserId user, BoardId board, int32_t score,
                                        std::span<const int32_t> details) override;
    // A page carries at most 100 entries (the datagram's room); `total` is the board's.
    [[nodiscard]] bool DownloadBoard(UserId user, BoardId board, BoardRequest request, int32_t first,
                                     int32_t last, BoardPage* out) const override;
    // Sent in chunks; the hub writes the file only when the last chunk has arrived.
    [[nodiscard]] bool WriteUserFile(UserId user, const std::string& name,
                                     std::span<const uint8_t> bytes) override;
    [[nodiscard]] bool DeleteUserFile(UserId user, const std::string& name) override;
    [[nodiscard]] SharedFileId ShareUserFile(UserId user, const std::string& name) override;
    [[nodiscard]] bool AttachBoardFile(UserId user, BoardId board, SharedFileId file) override;
    // Read in chunks; fails when the file's size changes on the way or passes the limit.
    [[nodiscard]] bool DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const override;
    void TakeEvents(UserId user, std::vector<HubEvent>* out) override;

private:
    // A request is sent again after this long without its answer.
    static constexpr int32_t kResendMs = 50;
    // Pages of events one callback run takes at most; the rest wait for the next run.
    static constexpr uint32_t kMaxEventPagesPerRun = 8;

    // Sends one request and waits for its answer; the answer's body (empty when refused or
    // lost) goes to `body`. The port is logically constant: a getter is a round trip.
    bool Call(uint8_t op, UserId user, const std::vector<uint8_t>& args, std::vector<uint8_t>* body) const;
    // One request until answered, refused or `waitMs` pass: 1 served, 0 refused by the hub,
    // -1 no answer.
    int32_t Exchange(const std::vector<uint8_t>& request, int32_t waitMs, std::vector<uint8_t>* body) const;
    void NoteAnswered(bool answered, int64_t startMs) const;

    mutable UdpSocket socket_;
    UdpAddress hub_{};
    UserId user_ = kNoUser;  // the user this port signed in; asks the user-less getters
    mutable uint32_t sequence_ = 0;
    mutable std::vector<uint8_t> answer_;
    HubTimeouts timeouts_;
    // When the calls began failing without an answer; -1 while the hub answers.
    mutable int64_t failingSinceMs_ = -1;
    mutable bool lost_ = false;
    mutable bool replaced_ = false;
    mutable uint8_t lastAnswer_ = hubwire::kAnswerServed;
};

}  // namespace platform::online
