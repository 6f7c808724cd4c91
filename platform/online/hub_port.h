#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/online_types.h"

namespace platform::online {

// A result or notification waiting for a client's callback run.
struct HubEvent {
    enum class Kind : uint8_t {
        kLobbyCreated, kLobbyEntered, kLobbyList, kLobbyData, kLobbyMembers, kLobbyChat,
        kSessionRequest, kLobbyJoinRequested
    };
    static constexpr Kind kLastKind = Kind::kLobbyJoinRequested;
    Kind kind = Kind::kLobbyCreated;
    bool ok = false;
    LobbyId lobby = kNoLobby;
    UserId member = kNoUser;
    UserId changedBy = kNoUser;
    uint32_t value = 0;  // change flags, list count or chat index
};

struct LobbyListFilter {
    std::string key;
    std::string value;
    FilterCompare compare = FilterCompare::kEqual;
    bool numeric = false;
};

// Which entries of a board a download asks for: ranks first..last, offsets around the
// caller's own rank, the caller and its friends, or the caller alone.
enum class BoardRequest : uint8_t { kGlobal = 0, kAroundUser = 1, kFriends = 2, kOwn = 3 };

// A download's entries and the board's total entry count at that moment.
struct BoardPage {
    std::vector<BoardEntry> entries;
    int32_t total = 0;
};

// The services of the hub as one user calls them (the first argument). The hub itself is
// one; a remote hub reached over UDP is another.
class IHubPort {
public:
    virtual ~IHubPort() = default;
    [[nodiscard]] virtual std::string GetPersonaName(UserId user) const = 0;
    virtual void RequestCreateLobby(UserId user, LobbyType type, uint32_t memberLimit) = 0;
    virtual void RequestJoinLobby(UserId user, LobbyId lobby) = 0;
    virtual void LeaveLobby(UserId user, LobbyId lobby) = 0;
    [[nodiscard]] virtual bool SetLobbyData(UserId user, LobbyId lobby, const std::string& key,
                                            const std::string& value) = 0;
    [[nodiscard]] virtual std::string GetLobbyData(LobbyId lobby, const std::string& key) const = 0;
    virtual void SetLobbyMemberData(UserId user, LobbyId lobby, const std::string& key,
                                    const std::string& value) = 0;
    [[nodiscard]] virtual std::string GetLobbyMemberData(LobbyId lobby, UserId member,
                                                         const std::string& key) const = 0;
    [[nodiscard]] virtual uint32_t GetMemberCount(LobbyId lobby) const = 0;
    [[nodiscard]] virtual UserId GetMemberByIndex(LobbyId lobby, uint32_t index) const = 0;
    [[nodiscard]] virtual UserId GetLobbyOwner(LobbyId lobby) const = 0;
    [[nodiscard]] virtual bool SetLobbyOwner(UserId user, LobbyId lobby, UserId newOwner) = 0;
    [[nodiscard]] virtual bool SetLobbyJoinable(UserId user, LobbyId lobby, bool joinable) = 0;
    [[nodiscard]] virtual bool SetLobbyMemberLimit(UserId user, LobbyId lobby, uint32_t limit) = 0;
    [[nodiscard]] virtual uint32_t GetLobbyMemberLimit(LobbyId lobby) const = 0;
    [[nodiscard]] virtual bool SendLobbyChat(UserId user, LobbyId lobby, const void* bytes,
                                             uint32_t size) = 0;
    [[nodiscard]] virtual uint32_t GetLobbyChat(LobbyId lobby, uint32_t index, UserId* sender,
                                                void* buffer, uint32_t capacity) const = 0;
    virtual void RequestLobbyList(UserId user, const std::vector<LobbyListFilter>& filters,
                                  uint32_t maxResults) = 0;
    [[nodiscard]] virtual LobbyId GetLobbyListEntry(UserId user, uint32_t index) const = 0;
    [[nodiscard]] virtual bool SendPacket(UserId from, UserId to, const void* bytes, uint32_t size,
                                          SendType type) = 0;
    [[nodiscard]] virtual bool PeekPacket(UserId user, uint32_t* size) const = 0;
    [[nodiscard]] virtual bool ReadPacket(UserId user, void* buffer, uint32_t capacity,
                                          uint32_t* size, UserId* from) = 0;
    virtual void AcceptSession(UserId user, UserId peer) = 0;
    virtual void CloseSession(UserId user, UserId peer) = 0;
    virtual void SetRichPresence(UserId user, const std::string& key, const std::string& value) = 0;
    [[nodiscard]] virtual std::string GetRichPresence(UserId user, const std::string& key) const = 0;
    [[nodiscard]] virtual uint32_t GetFriendCount(UserId user) const = 0;
    [[nodiscard]] virtual UserId GetFriendByIndex(UserId user, uint32_t index) const = 0;
    // The user invites a friend into a lobby it is in; the friend hears it as a request to
    // join that lobby. False when the user is not in the lobby or the invitee is not its friend.
    [[nodiscard]] virtual bool InviteUserToLobby(UserId user, LobbyId lobby, UserId invitee) = 0;
    // False when the hub could not keep the value (its store refused the write).
    [[nodiscard]] virtual bool SetStat(UserId user, const std::string& name, int32_t value) = 0;
    // Related statistics in one write: all are kept or none (false), at most
    // kMaxStatsPerWrite of them.
    [[nodiscard]] virtual bool SetStats(UserId user, std::span<const StatValue> values) = 0;
    [[nodiscard]] virtual bool GetStat(UserId user, const std::string& name, int32_t* value) const = 0;
    [[nodiscard]] virtual bool SetAchievement(UserId user, const std::string& name, bool unlocked) = 0;
    [[nodiscard]] virtual bool GetAchievement(UserId user, const std::string& name) const = 0;
    // Leaderboards and the user's remote files. Boards are found by name, never created.
    [[nodiscard]] virtual BoardId FindBoard(const std::string& name) const = 0;
    [[nodiscard]] virtual bool UploadBoardScore(UserId user, BoardId board, int32_t score,
                                                std::span<const int32_t> details) = 0;
    [[nodiscard]] virtual bool DownloadBoard(UserId user, BoardId board, BoardRequest request,
                                             int32_t first, int32_t last, BoardPage* out) const = 0;
    [[nodiscard]] virtual bool WriteUserFile(UserId user, const std::string& name,
                                             std::span<const uint8_t> bytes) = 0;
    [[nodiscard]] virtual bool DeleteUserFile(UserId user, const std::string& name) = 0;
    [[nodiscard]] virtual SharedFileId ShareUserFile(UserId user, const std::string& name) = 0;
    [[nodiscard]] virtual bool AttachBoardFile(UserId user, BoardId board, SharedFileId file) = 0;
    [[nodiscard]] virtual bool DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const = 0;
    // Moves the user's delayed packets one run closer and hands back its queued events.
    virtual void TakeEvents(UserId user, std::vector<HubEvent>* out) = 0;
};

}  // namespace platform::online
