#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/online_callbacks.h"
#include "platform/online/hub_port.h"
#include "platform/online/online_types.h"

namespace platform::online {

// One signed-in user's view of the hub: requests go to the hub at once; their results and
// every notification wait until RunCallbacks hands them to the listener.
class OnlineClient {
public:
    OnlineClient(IHubPort* hub, UserId user) : hub_(hub), user_(user) {}

    [[nodiscard]] UserId GetUserId() const { return user_; }
    [[nodiscard]] std::string GetPersonaName() const { return hub_->GetPersonaName(user_); }
    void SetListener(IOnlineCallbacks* listener) { listener_ = listener; }
    // Who hears a friend's invitation as a join request (null: nobody; the request is dropped).
    void SetJoinRequestListener(ILobbyJoinRequestListener* listener) { joinRequestListener_ = listener; }
    // The overlay that shows the invitation dialog; null when the program has none.
    void SetInviteOverlay(IInviteOverlay* overlay) { inviteOverlay_ = overlay; }
    void RunCallbacks();

    void CreateLobby(LobbyType type, uint32_t memberLimit) {
        hub_->RequestCreateLobby(user_, type, memberLimit);
    }
    void JoinLobby(LobbyId lobby) { hub_->RequestJoinLobby(user_, lobby); }
    void LeaveLobby(LobbyId lobby) { hub_->LeaveLobby(user_, lobby); }
    bool SetLobbyData(LobbyId lobby, const std::string& key, const std::string& value) {
        return hub_->SetLobbyData(user_, lobby, key, value);
    }
    [[nodiscard]] std::string GetLobbyData(LobbyId lobby, const std::string& key) const {
        return hub_->GetLobbyData(lobby, key);
    }
    void SetLobbyMemberData(LobbyId lobby, const std::string& key, const std::string& value) {
        hub_->SetLobbyMemberData(user_, lobby, key, value);
    }
    [[nodiscard]] std::string GetLobbyMemberData(LobbyId lobby, UserId member,
                                                 const std::string& key) const {
        return hub_->GetLobbyMemberData(lobby, member, key);
    }
    [[nodiscard]] uint32_t GetNumLobbyMembers(LobbyId lobby) const { return hub_->GetMemberCount(lobby); }
    [[nodiscard]] UserId GetLobbyMemberByIndex(LobbyId lobby, uint32_t index) const {
        return hub_->GetMemberByIndex(lobby, index);
    }
    [[nodiscard]] UserId GetLobbyOwner(LobbyId lobby) const { return hub_->GetLobbyOwner(lobby); }
    bool SetLobbyOwner(LobbyId lobby, UserId owner) { return hub_->SetLobbyOwner(user_, lobby, owner); }
    bool SetLobbyJoinable(LobbyId lobby, bool joinable) {
        return hub_->SetLobbyJoinable(user_, lobby, joinable);
    }
    bool SetLobbyMemberLimit(LobbyId lobby, uint32_t limit) {
        return hub_->SetLobbyMemberLimit(user_, lobby, limit);
    }
    [[nodiscard]] uint32_t GetLobbyMemberLimit(LobbyId lobby) const {
        return hub_->GetLobbyMemberLimit(lobby);
    }
    bool SendLobbyChatMsg(LobbyId lobby, const void* bytes, uint32_t size) {
        return hub_->SendLobbyChat(user_, lobby, bytes, size);
    }
    [[nodiscard]] uint32_t GetLobbyChatEntry(LobbyId lobby, uint32_t index, UserId* sender,
                                             void* buffer, uint32_t capacity) const {
        return hub_->GetLobbyChat(lobby, index, sender, buffer, capacity);
    }

    // The filters gather until the next RequestLobbyList, which takes and clears them.
    void AddRequestLobbyListStringFilter(const std::string& key, const std::string& value,
                                         FilterCompare compare);
    void AddRequestLobbyListNumericalFilter(const std::string& key, int32_t value,
                                            FilterCompare compare);
    void AddRequestLobbyListResultCountFilter(uint32_t maxResults) { maxResults_ = maxResults; }
    void RequestLobbyList();
    [[nodiscard]] LobbyId GetLobbyByIndex(uint32_t index) const {
        return hub_->GetLobbyListEntry(user_, index);
    }

    bool SendP2PPacket(UserId peer, const void* bytes, uint32_t size, SendType type) {
        return hub_->SendPacket(user_, peer, bytes, size, type);
    }
    [[nodiscard]] bool IsP2PPacketAvailable(uint32_t* size) const {
        return hub_->PeekPacket(user_, size);
    }
    bool ReadP2PPacket(void* buffer, uint32_t capacity, uint32_t* size, UserId* from) {
        return hub_->ReadPacket(user_, buffer, capacity, size, from);
    }
    void AcceptP2PSessionWithUser(UserId peer) { hub_->AcceptSession(user_, peer); }
    void CloseP2PSessionWithUser(UserId peer) { hub_->CloseSession(user_, peer); }

    void SetRichPresence(const std::string& key, const std::string& value) {
        hub_->SetRichPresence(user_, key, value);
    }
    [[nodiscard]] std::string GetFriendRichPresence(UserId user, const std::string& key) const {
        return hub_->GetRichPresence(user, key);
    }
    [[nodiscard]] uint32_t GetFriendCount() const { return hub_->GetFriendCount(user_); }
    [[nodiscard]] UserId GetFriendByIndex(uint32_t index) const {
        return hub_->GetFriendByIndex(user_, index);
    }
    // Opens the overlay's dialog to invite friends to the lobby; false when there is no
    // overlay (a headless program) or it cannot show the dialog.
    bool ActivateGameOverlayInviteDialog(LobbyId lobby) {
        return inviteOverlay_ != nullptr && lobby != kNoLobby && inviteOverlay_->OpenInviteDialog(lobby);
    }
    // What the dialog does for each friend the player picks.
    bool InviteUserToLobby(LobbyId lobby, UserId invitee) { return hub_->InviteUserToLobby(user_, lobby, invitee); }
    // False when the hub did not keep the value.
    bool SetStat(const std::string& name, int32_t value) { return hub_->SetStat(user_, name, value); }
    bool SetStats(std::span<const StatValue> values) { return hub_->SetStats(user_, values); }
    bool GetStat(const std::string& name, int32_t* value) const {
        return hub_->GetStat(user_, name, value);
    }
    bool SetAchievement(const std::string& name) { return hub_->SetAchievement(user_, name, true); }
    bool ClearAchievement(const std::string& name) { return hub_->SetAchievement(user_, name, false); }
    [[nodiscard]] bool GetAchievement(const std::string& name) const {
        return hub_->GetAchievement(user_, name);
    }

    // Leaderboards and remote files of this user.
    [[nodiscard]] BoardId FindLeaderboard(const std::string& name) const { return hub_->FindBoard(name); }
    bool UploadLeaderboardScore(BoardId board, int32_t score, std::span<const int32_t> details) {
        return hub_->UploadBoardScore(user_, board, score, details);
    }
    bool DownloadLeaderboardEntries(BoardId board, BoardRequest request, int32_t first, int32_t last,
                                    BoardPage* out) const {
        return hub_->DownloadBoard(user_, board, request, first, last, out);
    }
    bool FileWrite(const std::string& name, std::span<const uint8_t> bytes) {
        return hub_->WriteUserFile(user_, name, bytes);
    }
    bool FileDelete(const std::string& name) { return hub_->DeleteUserFile(user_, name); }
    [[nodiscard]] SharedFileId FileShare(const std::string& name) { return hub_->ShareUserFile(user_, name); }
    bool AttachLeaderboardFile(BoardId board, SharedFileId file) {
        return hub_->AttachBoardFile(user_, board, file);
    }
    bool DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const {
        return hub_->DownloadSharedFile(file, bytes);
    }

private:
    IHubPort* hub_;
    UserId user_;
    IOnlineCallbacks* listener_ = nullptr;
    ILobbyJoinRequestListener* joinRequestListener_ = nullptr;
    IInviteOverlay* inviteOverlay_ = nullptr;
    std::vector<LobbyListFilter> filters_;
    uint32_t maxResults_ = 50;
    std::vector<HubEvent> events_;
};

}  // namespace platform::online
