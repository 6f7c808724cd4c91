#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/hub_port.h"
#include "platform/online/udp_socket.h"

namespace platform::online {

// A hub in another process, reached over UDP. Every call is a request answered by the hub
// server; a lost datagram is asked for again. A call whose answer never comes (the hub is
// gone) fails: getters answer empty or zero, operations false.
class UdpHubPort final : public IHubPort {
public:
    UdpHubPort() : answer_(kMaxDatagram) {}

    // Opens a socket and signs the user in at the hub. False when the hub does not answer
    // or refuses the user.
    [[nodiscard]] bool Connect(const UdpAddress& hub, UserId user, const std::string& personaName);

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
    void SetStat(UserId user, const std::string& name, int32_t value) override;
    [[nodiscard]] bool GetStat(UserId user, const std::string& name, int32_t* value) const override;
    void SetAchievement(UserId user, const std::string& name, bool unlocked) override;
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
    static constexpr int32_t kWaitMs = 50;
    static constexpr uint32_t kAttempts = 40;

    // Sends one request and waits for its answer; the answer's body (empty when refused or
    // lost) goes to `body`. The port is logically constant: a getter is a round trip.
    bool Call(uint8_t op, UserId user, const std::vector<uint8_t>& args, std::vector<uint8_t>* body) const;

    mutable UdpSocket socket_;
    UdpAddress hub_{};
    UserId user_ = kNoUser;  // the user this port signed in; asks the user-less getters
    mutable uint32_t sequence_ = 0;
    mutable std::vector<uint8_t> answer_;
};

}  // namespace platform::online
