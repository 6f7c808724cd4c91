#include "src/network/matching/matching_inet_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/base64.h"
#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_match.h"
#include "src/network/league/league_save.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/network/platform/utf_convert.h"
#include "src/network/wire.h"

namespace app::net {

namespace online = platform::online;

namespace {
constexpr char kTrue[] = "TRUE";
constexpr char kKeyRoomInfo[] = "roominfo";
constexpr char kKeyHostId[] = "hostid";
constexpr char kKeyPlayerNo[] = "playerno";
constexpr char kKeyUserData[] = "userdata";
constexpr char kKeyRule[] = "rule";
constexpr char kKeyTag[] = "tag";
constexpr char kKeySpectator[] = "is_spectator";
constexpr char kKeyLeagueRate[] = "LeagueRate";
constexpr uint32_t kLeagueRoomPlayers = 2;
constexpr uint32_t kRoomByteOrderFlag = 88;
constexpr uint32_t kLeagueRuleStarts = 5;
// Bit 14 of a player setup's flag word: the player won.
constexpr uint16_t kInetWinnerBit = 1u << 14;
constexpr uint32_t kKickCommand = 0;
constexpr uint32_t kKickIdOffset = 8;
constexpr uint32_t kKickReasonOffset = 16;
constexpr uint32_t kNumberingIdOffset = 8;
constexpr uint32_t kNumberingNumberOffset = 16;
constexpr uint32_t kNumberingStride = 16;
constexpr uint32_t kUserRecordSize = sizeof(UserRecord);
constexpr uint32_t kLeaveChanges = online::kMemberLeft | online::kMemberDisconnected |
                                   online::kMemberKicked | online::kMemberBanned;

// Writes a UTF-8 name as UTF-16 little-endian into `units` places, the last one the
// terminator; characters outside the basic plane and malformed bytes become '?'.
void PutUtf16Name(const std::string& name, uint8_t* out, uint32_t units) {
    std::memset(out, 0, units * 2);
    uint32_t written = 0;
    for (size_t i = 0; i < name.size() && written + 1 < units;) {
        const auto c = static_cast<uint8_t>(name[i]);
        uint32_t code = '?';
        size_t length = 1;
        if (c < 0x80) code = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < name.size()) {
            code = ((c & 0x1Fu) << 6) | (static_cast<uint8_t>(name[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < name.size()) {
            code = ((c & 0x0Fu) << 12) | ((static_cast<uint8_t>(name[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<uint8_t>(name[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
        }
        wire::PutU16(out + written * 2, static_cast<uint16_t>(code));
        ++written;
        i += length;
    }
}
}  // namespace

std::string MatchingInet_Win::LobbyKeyPrefix(const char* branch) {
    char prefix[128];
    std::snprintf(prefix, sizeof prefix, "GumoKlot2_%s_%08x",
                  branch != nullptr && branch[0] != '\0' ? branch : "unknown", kVersion);
    return prefix;
}

std::vector<MatchingInet_Win::LobbyDataEntry> MatchingInet_Win::ClubRoomLobbyData(const RoomRecord& room,
                                                                                  uint64_t hostId,
                                                                                  const char* branch) {
    uint8_t id[8];
    wire::PutU64(id, hostId);
    std::vector<LobbyDataEntry> data = {
        {kKeyRule, std::to_string(room.bytes[room::kRule])},
        {kKeyTag, std::to_string(room.bytes[room::kTag])},
        {kKeyRoomInfo, EncodeBase64(room.bytes, sizeof room.bytes)},
        {kKeyHostId, EncodeBase64(id, sizeof id)},
        {LobbyKeyPrefix(branch) + "_Club", kTrue},
    };
    if (room.bytes[room::kMaxSpectators] != 0) data.emplace_back(kKeySpectator, kTrue);
    return data;
}

std::vector<MatchingInet_Win::LobbyDataEntry> MatchingInet_Win::LeagueRoomLobbyData(const RoomRecord& room,
                                                                                    uint64_t hostId, uint16_t rating,
                                                                                    const char* branch) {
    std::vector<LobbyDataEntry> data = ClubRoomLobbyData(room, hostId, branch);
    // A league room is no club room: the club searches never find it.
    const std::string prefix = LobbyKeyPrefix(branch);
    data.erase(std::remove_if(data.begin(), data.end(),
                              [&prefix](const LobbyDataEntry& entry) { return entry.first == prefix + "_Club"; }),
               data.end());
    data.emplace_back(prefix + "_League", kTrue);
    data.emplace_back(kKeyLeagueRate, std::to_string(rating));
    return data;
}

MatchingInet_Win::MatchingInet_Win(online::OnlineClient* client, const char* branch)
    : client_(client), receiveBuffer_(kReceiveBufferSize) {
    prefix_ = LobbyKeyPrefix(branch);
    leagueRuleSeed_ = static_cast<uint32_t>(client_->GetUserId());
    client_->SetListener(this);
}

MatchingInet_Win::~MatchingInet_Win() {
    Leave();
    client_->SetListener(nullptr);
}

// --- members ---

const MatchingInet_Win::MemberEntry* MatchingInet_Win::FindByNumber(int32_t playerNo) const {
    if (playerNo < 0) return nullptr;
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].id != 0 && members_[i].playerNo == static_cast<uint32_t>(playerNo)) {
            return &members_[i];
        }
    }
    return nullptr;
}

MatchingInet_Win::MemberEntry* MatchingInet_Win::FindById(uint64_t id) {
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].id == id) return &members_[i];
    }
    return nullptr;
}

bool MatchingInet_Win::IsLobbyMember(uint64_t id) const {
    if (lobby_ == 0) return false;
    const uint32_t count = client_->GetNumLobbyMembers(lobby_);
    for (uint32_t i = 0; i < count; ++i) {
        if (client_->GetLobbyMemberByIndex(lobby_, i) == id) return true;
    }
    return false;
}

int32_t MatchingInet_Win::GetOwnPlayerNo() const {
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].id == client_->GetUserId()) return static_cast<int32_t>(members_[i].playerNo);
    }
    return kNoPlayer;
}

int32_t MatchingInet_Win::GetHostPlayerNo() const {
    const uint64_t owner = client_->GetLobbyOwner(lobby_);
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].id == owner && owner != 0) return static_cast<int32_t>(members_[i].playerNo);
    }
    return kNoPlayer;
}

bool MatchingInet_Win::IsHost() const {
    return lobby_ != 0 && client_->GetLobbyOwner(lobby_) == client_->GetUserId();
}

bool MatchingInet_Win::GetMemberData(int32_t playerNo, UserRecord* out) const {
    const MemberEntry* entry = FindByNumber(playerNo);
    if (entry == nullptr || entry->confirmed == 0) return false;
    if (out != nullptr) *out = entry->record;
    return true;
}

uint64_t MatchingInet_Win::GetMemberPlatformId(int32_t playerNo) const {
    if (playerNo < 0 || playerNo >= static_cast<int32_t>(kMaxMembers)) return ~0ull;
    const MemberEntry* entry = FindByNumber(playerNo);
    return entry != nullptr && entry->confirmed != 0 ? entry->id : ~0ull;
}

bool MatchingInet_Win::ReadUserRecord(uint64_t id, UserRecord* out) const {
    return DecodeBase64Exact(client_->GetLobbyMemberData(lobby_, id, kKeyUserData), out->bytes,
                             kUserRecordSize);
}

void MatchingInet_Win::ClearMembers() {
    members_ = {};
    memberCount_ = 0;
    playerCount_ = 0;
    spectatorCount_ = 0;
    pending_.clear();
}

void MatchingInet_Win::RemovePending(uint64_t id) { std::erase(pending_, id); }

void MatchingInet_Win::AddMember(uint64_t id) {
    if (lobby_ == 0 || FindById(id) != nullptr || memberCount_ >= kMaxMembers) return;
    UserRecord record{};
    if (!ReadUserRecord(id, &record)) {
        if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) pending_.push_back(id);
        return;
    }
    const bool spectator = record.bytes[user::kSpectator] != 0;
    const uint32_t limit = spectator ? room_.bytes[room::kMaxSpectators] : room_.bytes[room::kMaxPlayers];
    uint8_t& poolCount = spectator ? spectatorCount_ : playerCount_;
    const bool host = IsHost();
    MemberEntry& entry = members_[memberCount_];
    entry.record = record;
    entry.id = id;
    if (host && poolCount < limit) {
        entry.playerNo = spectator ? room_.bytes[room::kMaxPlayers] + poolCount : poolCount;
        entry.confirmed = 1;
    } else {
        entry.playerNo = ~static_cast<uint32_t>(memberCount_);
        entry.confirmed = 0;
    }
    RemovePending(id);
    ++memberCount_;
    if (!host) return;
    if (poolCount >= limit) {
        SendAway(id, kRoomFull);
        return;
    }
    ++poolCount;
    NotifyMemberEvent(kNumberTaken, static_cast<int32_t>(entry.playerNo), &entry.record);
}

void MatchingInet_Win::Renumber() {
    playerCount_ = 0;
    spectatorCount_ = 0;
    for (uint32_t i = 0; i < memberCount_; ++i) {
        MemberEntry& entry = members_[i];
        if (entry.id == 0) continue;
        const bool spectator = entry.record.bytes[user::kSpectator] != 0;
        const uint32_t limit = spectator ? room_.bytes[room::kMaxSpectators] : room_.bytes[room::kMaxPlayers];
        uint8_t& poolCount = spectator ? spectatorCount_ : playerCount_;
        if (poolCount >= limit) {
            if (entry.id == client_->GetUserId()) NotifyTimeout();
            else SendAway(entry.id, kRoomFull);
            continue;
        }
        const uint32_t number = spectator ? room_.bytes[room::kMaxPlayers] + poolCount : poolCount;
        if (entry.confirmed == 0 || entry.playerNo != number) {
            if (entry.confirmed != 0 && entry.playerNo < kMaxMembers) {
                NotifyMemberEvent(kNumberGivenUp, static_cast<int32_t>(entry.playerNo), &entry.record);
            }
            entry.playerNo = number;
            entry.confirmed = 1;
            NotifyMemberEvent(kNumberTaken, static_cast<int32_t>(number), &entry.record);
        }
        ++poolCount;
    }
}

void MatchingInet_Win::RemoveMember(uint64_t id) {
    sync_.RemoveMember(id);
    RemovePending(id);
    MemberEntry* entry = FindById(id);
    if (entry == nullptr) return;
    const bool confirmed = entry->confirmed != 0;
    const bool spectator = entry->record.bytes[user::kSpectator] != 0;
    if (confirmed) NotifyMemberEvent(kNumberGivenUp, static_cast<int32_t>(entry->playerNo), &entry->record);
    const auto index = static_cast<uint32_t>(entry - members_.data());
    for (uint32_t i = index; i + 1 < memberCount_; ++i) members_[i] = members_[i + 1];
    members_[memberCount_ - 1] = MemberEntry{};
    --memberCount_;
    if (confirmed) {
        uint8_t& poolCount = spectator ? spectatorCount_ : playerCount_;
        if (poolCount > 0) --poolCount;
        if (matchBegun_ == 0) {
            if (IsHost()) Renumber();
        } else if (!spectator) {
            NotifyTimeout();
        } else {
            NotifyMembersChanged();
        }
    }
    if (IsHost()) PublishAll();
}

void MatchingInet_Win::PutOwnEntryFirst() {
    for (uint32_t i = 1; i < memberCount_; ++i) {
        if (members_[i].id == client_->GetUserId()) {
            std::swap(members_[0], members_[i]);
            return;
        }
    }
}

void MatchingInet_Win::PublishRoomRecord() {
    if (!IsHost()) return;
    room_.bytes[room::kPlayers] = playerCount_;
    room_.bytes[room::kSpectators] = spectatorCount_;
    room_.bytes[room::kHostPlayerNo] = static_cast<uint8_t>(GetOwnPlayerNo());
    room_.bytes[room::kPublishedPlayers] = playerCount_;
    for (uint32_t number = 0; number < room::kUserRecordPlaces; ++number) {
        UserRecord record{};
        if (GetMemberData(static_cast<int32_t>(number), &record)) {
            std::memcpy(room_.bytes + room::kUserRecords + number * kUserRecordSize, record.bytes,
                        kUserRecordSize);
        }
    }
    lastPublished_ = {memberCount_, playerCount_, spectatorCount_};
    (void)client_->SetLobbyData(lobby_, kKeyRoomInfo, EncodeBase64(room_.bytes, sizeof room_.bytes));
    uint8_t id[8];
    wire::PutU64(id, client_->GetUserId());
    (void)client_->SetLobbyData(lobby_, kKeyHostId, EncodeBase64(id, sizeof id));
    publishRequested_ = 0;
}

void MatchingInet_Win::PublishNumbering() {
    if (!IsHost()) return;
    NumberingRecord record{};
    record.bytes[0] = memberCount_;
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].confirmed == 0) continue;
        wire::PutU64(record.bytes + kNumberingIdOffset + i * kNumberingStride, members_[i].id);
        wire::PutU32(record.bytes + kNumberingNumberOffset + i * kNumberingStride, members_[i].playerNo);
    }
    (void)client_->SetLobbyData(lobby_, kKeyPlayerNo, EncodeBase64(record.bytes, sizeof record.bytes));
}

void MatchingInet_Win::PublishAll() {
    PutOwnEntryFirst();
    PublishRoomRecord();
    PublishNumbering();
}

void MatchingInet_Win::ApplyNumbering() {
    NumberingRecord record{};
    if (!DecodeBase64Exact(client_->GetLobbyData(lobby_, kKeyPlayerNo), record.bytes, sizeof record.bytes)) {
        return;
    }
    if (record.bytes[0] != memberCount_) return;
    bool changed = false;
    for (uint32_t i = 0; i < kMaxMembers; ++i) {
        const uint64_t id = wire::GetU64(record.bytes + kNumberingIdOffset + i * kNumberingStride);
        const uint32_t number = wire::GetU32(record.bytes + kNumberingNumberOffset + i * kNumberingStride);
        MemberEntry* entry = id != 0 ? FindById(id) : nullptr;
        if (entry == nullptr || number >= kMaxMembers) continue;
        const bool wasConfirmed = entry->confirmed != 0;
        entry->confirmed = 1;
        if (entry->playerNo == number && wasConfirmed) continue;
        if (entry->playerNo < kMaxMembers) {
            NotifyMemberEvent(kNumberGivenUp, static_cast<int32_t>(entry->playerNo), &entry->record);
        }
        entry->playerNo = number;
        NotifyMemberEvent(kNumberTaken, static_cast<int32_t>(number), &entry->record);
        changed = true;
    }
    if (changed && state_ == kJoining) state_ = kIdle;
}

bool MatchingInet_Win::CheckOwner() {
    if (!IsHost() || hostAtEntry_ != 0) return false;
    UserRecord own{};
    const bool spectator = FillOwnUserRecord(&own) && own.bytes[user::kSpectator] != 0;
    if (!spectator) {
        PutUtf16Name(client_->GetPersonaName(), room_.bytes + room::kHostName, user::kNameUnits);
        hostAtEntry_ = 1;
        if (state_ == kJoining) state_ = kIdle;
        return true;
    }
    for (uint32_t i = 0; i < memberCount_; ++i) {
        const MemberEntry& entry = members_[i];
        if (entry.confirmed != 0 && entry.record.bytes[user::kSpectator] == 0) {
            (void)client_->SetLobbyOwner(lobby_, entry.id);
            return false;
        }
    }
    CheckSpectatorOwner();
    return false;
}

void MatchingInet_Win::SendAway(uint64_t id, SendAwayReason reason) {
    if (!IsHost()) return;
    KickMessage message{};
    wire::PutU32(message.bytes, kKickCommand);
    wire::PutU64(message.bytes + kKickIdOffset, id);
    message.bytes[kKickReasonOffset] = reason;
    (void)client_->SendLobbyChatMsg(lobby_, message.bytes, sizeof message.bytes);
}

void MatchingInet_Win::KickMember(int32_t playerNo) {
    const MemberEntry* entry = FindByNumber(playerNo);
    if (entry != nullptr && entry->id != client_->GetUserId()) SendAway(entry->id, kKickedByHost);
}

void MatchingInet_Win::AnnounceMember(bool add, bool flag) {
    uint8_t message[kAnnouncementSize];
    BuildAnnouncement(client_->GetUserId(), add, flag, message);
    (void)SendReliableToAll(message, kAnnouncementSize);
    ApplyAnnouncement(message, kAnnouncementSize);
}

namespace {
// Where the player card of a member record keeps what a player setup takes from it.
namespace card {
constexpr uint32_t kCharacter = 0;
constexpr uint32_t kOptionFlag = 1;
constexpr uint32_t kLeagueByte = 2;
constexpr uint32_t kRegion = 4;
constexpr uint32_t kClass = 5;
constexpr uint32_t kValueB = 8;
constexpr uint32_t kValueA = 12;
constexpr uint32_t kRating = 16;
constexpr uint32_t kLeagueValue = 18;
constexpr uint32_t kSets = 20;
constexpr uint32_t kHomeRegion = 27;
constexpr uint32_t kNetworkSettings = 29;  // three bytes
}  // namespace card
constexpr uint16_t kSetupOptionFlag = 0x8000;      // in the four-block level word
constexpr uint16_t kSetupLeagueKindBits = 0x0018;  // bits 3 and 4 of the league word
constexpr uint16_t kSetupGradeBits = 0x07E0;       // bits 5 to 10 of the league word
constexpr uint32_t kMaxGrade = 40;

void CopyRecordName(const UserRecord& record, char16_t (&out)[GameState::PlayerSetup::kNameLength]) {
    for (uint32_t i = 0; i < GameState::PlayerSetup::kNameLength; ++i) {
        out[i] = static_cast<char16_t>(wire::GetU16(record.bytes + user::kName + 2 * i));
    }
    out[GameState::PlayerSetup::kNameLength - 1] = u'\0';
}

void ApplyMemberRecord(const UserRecord& record, bool own, GameState::PlayerSetup* setup) {
    const uint8_t* c = record.bytes + kPlayerCardOffset;
    setup->characterId = c[card::kCharacter];
    setup->klotLevel = static_cast<uint16_t>((setup->klotLevel & ~kSetupOptionFlag) |
                                             (c[card::kOptionFlag] != 0 ? kSetupOptionFlag : 0));
    const char16_t* ownName = own ? GetPrimaryUserSaveName(nullptr) : nullptr;
    if (ownName != nullptr) {
        std::copy_n(ownName, GameState::PlayerSetup::kNameLength, setup->name);
    } else {
        CopyRecordName(record, setup->name);
    }
    CopyRecordName(record, setup->secondName);
    setup->rating = wire::GetU16(c + card::kRating);
    setup->setsWon = c[card::kSets];
    setup->networkValueA = wire::GetU32(c + card::kValueA);
    setup->networkValueB = wire::GetU32(c + card::kValueB);
    setup->gamesWon = 0;
    setup->regionCode = c[card::kRegion] != 0 ? c[card::kRegion] : c[card::kHomeRegion];
    setup->leagueValue = wire::GetU16(c + card::kLeagueValue);
    setup->leagueByte = c[card::kClass];
    const uint8_t league = c[card::kLeagueByte];
    const uint32_t grade = std::min<uint32_t>(league & 0x3Fu, kMaxGrade);
    setup->leagueBits = static_cast<uint16_t>((setup->leagueBits & ~(kSetupLeagueKindBits | kSetupGradeBits)) |
                                              ((league >> 6) << 3) | (grade << 5));
    setup->iconChara = c[card::kNetworkSettings];
    setup->iconFrame = c[card::kNetworkSettings + 1];
    setup->iconBg = c[card::kNetworkSettings + 2];
}
}  // namespace

void MatchingInet_Win::ApplyMemberRecordsToSetups() const {
    const int32_t own = GetOwnPlayerNo();
    const uint32_t players = std::min<uint32_t>(GetPlayerCount(), GameState::kPlayerCount);
    for (uint32_t number = 0; number < players; ++number) {
        UserRecord record{};
        if (!GetMemberData(static_cast<int32_t>(number), &record)) continue;
        GameState::PlayerSetup setup = *GetPlayerSetup(&number);
        ApplyMemberRecord(record, static_cast<int32_t>(number) == own, &setup);
        SetPlayerSetup(&number, &setup);
    }
}

void MatchingInet_Win::NotifyTimeout() {
    if (NetworkManager* manager = NetworkManager::GetInstance()) manager->NotifyTimeout();
    else if (GetResult() != nullptr) GetResult()->SetTimeoutFlag();
}

void MatchingInet_Win::PostRoomError(int32_t code) {
    lastRoomError_ = code;
    if (GetResult() != nullptr) {
        GetResult()->SetHandler(nullptr, nullptr);
        GetResult()->Post(code, level::kRoomFailed);
    }
}

// --- rooms ---

bool MatchingInet_Win::FillOwnUserRecord(UserRecord* out) const {
    *out = UserRecord{};
    PutUtf16Name(client_->GetPersonaName(), out->bytes + user::kName, user::kNameUnits);
    out->bytes[user::kSpectator] = GetSpectatorMode();
    // Members of a league room publish their player card for the match kind and the rating.
    if (leagueRoom_ != 0) FillPlayerCard(out->bytes + kPlayerCardOffset, leagueSearch_.ruleIndex);
    return true;
}

void MatchingInet_Win::SearchClubRooms(uint8_t rule, uint8_t tag, bool spectate, bool friendsOnly) {
    found_.clear();
    leagueRoom_ = 0;
    spectateSearch_ = spectate ? 1 : 0;
    friendsOnlySearch_ = friendsOnly ? 1 : 0;
    clubKey_ = prefix_ + "_Club";
    client_->AddRequestLobbyListStringFilter(clubKey_, kTrue, online::FilterCompare::kEqual);
    if (spectate) {
        client_->AddRequestLobbyListStringFilter(kKeySpectator, kTrue, online::FilterCompare::kEqual);
    } else {
        client_->AddRequestLobbyListStringFilter(kKeyRule, std::to_string(rule), online::FilterCompare::kEqual);
        if (tag != 0) {
            client_->AddRequestLobbyListStringFilter(kKeyTag, std::to_string(tag), online::FilterCompare::kEqual);
        }
    }
    client_->RequestLobbyList();
    status_ = 0;
    state_ = kClubSearch;
}

void MatchingInet_Win::SearchLeagueRooms(uint32_t mask, uint16_t ownRating) {
    found_.clear();
    leagueSearch_ = MakeLeagueSearch(mask);
    leagueRating_ = ownRating;
    leagueListWaiting_ = false;
    spectateSearch_ = 0;
    friendsOnlySearch_ = 0;
    client_->AddRequestLobbyListStringFilter(prefix_ + "_League", kTrue, online::FilterCompare::kEqual);
    client_->RequestLobbyList();
    status_ = 0;
    state_ = kLeagueSearch;
}

void MatchingInet_Win::ChooseLeagueRoomFromList(uint32_t count) {
    std::vector<uint64_t> lobbies;
    std::vector<std::string> rates, rules;
    std::vector<uint64_t> hosts;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t lobby = client_->GetLobbyByIndex(i);
        uint8_t id[8] = {};
        const bool hasHost = DecodeBase64Exact(client_->GetLobbyData(lobby, kKeyHostId), id, sizeof id);
        lobbies.push_back(lobby);
        rates.push_back(client_->GetLobbyData(lobby, kKeyLeagueRate));
        rules.push_back(client_->GetLobbyData(lobby, kKeyRule));
        hosts.push_back(hasHost ? wire::GetU64(id) : 0);
    }
    std::vector<FoundLeagueRoom> rooms;
    for (size_t i = 0; i < lobbies.size(); ++i) rooms.push_back(FoundLeagueRoom{rates[i], rules[i], hosts[i]});
    const int32_t chosen = ChooseLeagueRoom(rooms, leagueRating_, leagueSearch_, refusingHosts_);
    if (chosen >= 0) {
        JoinLobby(lobbies[static_cast<size_t>(chosen)]);
        leagueRoom_ = 1;
        return;
    }
    CreateLeagueRoom();
}

void MatchingInet_Win::CreateLeagueRoom() {
    // The first rule tried is drawn per machine, so that two machines searching at once do
    // not both make rooms of the same rule.
    leagueRuleSeed_ = leagueRuleSeed_ * 1103515245u + 12345u;
    const uint32_t start = (leagueRuleSeed_ >> 16) % kLeagueRuleStarts;
    RoomRecord record{};
    record.bytes[room::kRule] = PickNewLeagueRoomRule(leagueSearch_, start);
    record.bytes[room::kMaxPlayers] = kLeagueRoomPlayers;
    record.bytes[room::kMaxSpectators] = 0;
    record.bytes[kRoomByteOrderFlag] = 1;
    const std::u16string name = Platform::Utf8StringToWide(client_->GetPersonaName());
    for (size_t i = 0; i < name.size() && i + 1 < user::kNameUnits; ++i) {
        wire::PutU16(record.bytes + room::kHostName + 2 * i, static_cast<uint16_t>(name[i]));
    }
    CreateRoom(record);
    leagueRoom_ = 1;
}

bool MatchingInet_Win::LeagueChoiceMustWait() const {
    return boards_ != nullptr && boards_->IsAnyBoardBusy() && boards_->NoBoardFailed();
}

void MatchingInet_Win::OnLobbyList(uint32_t count) {
    if (state_ == kLeagueSearch) {
        status_ = 1;
        if (LeagueChoiceMustWait()) {
            pendingLeagueList_ = count;
            leagueListWaiting_ = true;
            return;
        }
        ChooseLeagueRoomFromList(count);
        return;
    }
    status_ = 1;
    found_.clear();
    std::vector<uint64_t> friends;
    if (friendsOnlySearch_ != 0) {
        for (uint32_t i = 0; i < client_->GetFriendCount(); ++i) friends.push_back(client_->GetFriendByIndex(i));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t lobby = client_->GetLobbyByIndex(i);
        if (friendsOnlySearch_ != 0) {
            uint8_t id[8];
            if (!DecodeBase64Exact(client_->GetLobbyData(lobby, kKeyHostId), id, sizeof id) ||
                std::find(friends.begin(), friends.end(), wire::GetU64(id)) == friends.end()) {
                continue;
            }
        }
        RoomRecord record{};
        if (!DecodeBase64Exact(client_->GetLobbyData(lobby, kKeyRoomInfo), record.bytes, sizeof record.bytes)) {
            continue;
        }
        if (record.bytes[room::kMaxSpectators] != 0) {
            const bool full = spectateSearch_ != 0
                                  ? record.bytes[room::kSpectators] >= record.bytes[room::kMaxSpectators]
                                  : record.bytes[room::kPlayers] >= record.bytes[room::kMaxPlayers];
            if (full) continue;
        }
        found_.push_back(lobby);
    }
    state_ = kIdle;
}

bool MatchingInet_Win::GetFoundRoomInfo(uint32_t index, RoomRecord* out) const {
    if (index >= found_.size()) return false;
    RoomRecord record{};
    if (!DecodeBase64Exact(client_->GetLobbyData(found_[index], kKeyRoomInfo), record.bytes, sizeof record.bytes)) {
        return false;
    }
    // Without the region table every other region counts as elsewhere.
    const bool sameRegion = wire::GetU16(record.bytes + room::kRegion) == wire::GetU16(room_.bytes + room::kRegion);
    wire::PutU32(record.bytes + room::kDistanceClass, sameRegion ? 0 : 2);
    if (friendsOnlySearch_ != 0) record.bytes[room::kFoundByFriend] = 1;
    *out = record;
    return true;
}

bool MatchingInet_Win::JoinFoundRoom(uint32_t index) {
    if (index >= found_.size()) return false;
    JoinLobby(found_[index]);
    return true;
}

void MatchingInet_Win::JoinLobby(uint64_t lobby) {
    Leave();
    ClearMembers();
    status_ = 0;
    lastRoomError_ = 0;
    joinFrames_ = 0;
    joiningLobby_ = lobby;
    abandonedLobby_ = 0;
    client_->JoinLobby(lobby);
    state_ = kJoining;
}

void MatchingInet_Win::CreateRoom(const RoomRecord& record) {
    Leave();
    ClearMembers();
    room_ = record;
    const auto type = record.bytes[room::kPrivate] != 0 ? online::LobbyType::kPrivate : online::LobbyType::kPublic;
    client_->CreateLobby(type, record.bytes[room::kMaxPlayers] + record.bytes[room::kMaxSpectators]);
    state_ = kCreating;
    status_ = 0;
}

void MatchingInet_Win::OnLobbyCreated(bool ok, online::LobbyId) {
    if (!ok) {
        PostRoomError(error::kLobbyCreationFailed);
        state_ = kIdle;
        return;
    }
    status_ = 1;
}

void MatchingInet_Win::OnLobbyEntered(bool ok, online::LobbyId lobby) {
    if (abandonedLobby_ != 0 && lobby == abandonedLobby_ && state_ != kJoining) {
        abandonedLobby_ = 0;
        if (ok) client_->LeaveLobby(lobby);
        return;
    }
    if (state_ == kJoining) {
        status_ = ok ? 1 : 0;
        if (!ok && GetInvitationMode() != 0) PostRoomError(error::kInvitedRoomMissing);
    }
    if (!ok || status_ == 0) {
        state_ = kIdle;
        return;
    }
    EnterLobby(lobby);
}

void MatchingInet_Win::EnterLobby(uint64_t lobby) {
    lobby_ = lobby;
    inLobby_ = 1;
    hostAtEntry_ = IsHost() ? 1 : 0;
    if (hostAtEntry_ == 0) {
        RoomRecord record{};
        if (DecodeBase64Exact(client_->GetLobbyData(lobby_, kKeyRoomInfo), record.bytes, sizeof record.bytes)) {
            room_ = record;
        }
    }
    sync_.Reset(room_.bytes[room::kMaxPlayers]);
    sync_.SetOwnId(client_->GetUserId());
    UserRecord own{};
    (void)FillOwnUserRecord(&own);
    client_->SetLobbyMemberData(lobby_, kKeyUserData, EncodeBase64(own.bytes, sizeof own.bytes));
    const uint32_t count = client_->GetNumLobbyMembers(lobby_);
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < count; ++i) ids.push_back(client_->GetLobbyMemberByIndex(lobby_, i));
    for (uint64_t id : ids) {
        if (matchBegun_ == 0) {
            sync_.AddMember(id);
            if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) pending_.push_back(id);
        } else {
            SendAway(id, kRoomFull);
        }
        AddMember(id);
    }
    if (IsHost()) {
        (void)client_->SetLobbyData(lobby_, kKeyRule, std::to_string(room_.bytes[room::kRule]));
        (void)client_->SetLobbyData(lobby_, kKeyTag, std::to_string(room_.bytes[room::kTag]));
        if (room_.bytes[room::kMaxSpectators] != 0) (void)client_->SetLobbyData(lobby_, kKeySpectator, kTrue);
        PublishAll();
        if (leagueRoom_ != 0) {
            (void)client_->SetLobbyData(lobby_, prefix_ + "_League", kTrue);
            (void)client_->SetLobbyData(lobby_, kKeyLeagueRate, std::to_string(leagueRating_));
        } else {
            (void)client_->SetLobbyData(lobby_, prefix_ + "_Club", kTrue);
        }
        client_->SetRichPresence("connect", "");
        state_ = kIdle;
    }
}

void MatchingInet_Win::OnLobbyDataChanged(online::LobbyId lobby, online::UserId member) {
    if (lobby != lobby_ || lobby_ == 0) return;
    if (member == online::kNoUser) {
        if (IsHost()) {
            if (CheckOwner()) {
                PutOwnEntryFirst();
                Renumber();
                PublishAll();
            }
            return;
        }
        ApplyNumbering();
        RoomRecord record{};
        if (DecodeBase64Exact(client_->GetLobbyData(lobby_, kKeyRoomInfo), record.bytes, sizeof record.bytes)) {
            room_ = record;
            playerCount_ = room_.bytes[room::kPlayers];
            spectatorCount_ = room_.bytes[room::kSpectators];
        }
        sync_.AnnounceReady(sync_.IsOwnReady() ? 1 : 0);
        return;
    }
    UserRecord record{};
    if (!ReadUserRecord(member, &record)) return;
    if (std::find(pending_.begin(), pending_.end(), member) != pending_.end()) {
        if (IsHost()) Renumber();
        AddMember(member);
        if (IsHost()) PublishAll();
        return;
    }
    if (MemberEntry* entry = FindById(member)) {
        entry->record = record;
        NotifyMemberEvent(kRecordChanged, static_cast<int32_t>(entry->playerNo), &entry->record);
    } else if (IsHost()) {
        SendAway(member, kRoomFull);
    }
}

void MatchingInet_Win::OnLobbyMembersChanged(online::LobbyId lobby, online::UserId member, online::UserId,
                                             uint32_t change) {
    if (lobby != lobby_ || lobby_ == 0) return;
    if ((change & kLeaveChanges) != 0) {
        RemoveMember(member);
        ForgetPeer(member);
    } else if ((change & online::kMemberEntered) != 0) {
        if (matchBegun_ == 0) {
            sync_.AddMember(member);
            if (std::find(pending_.begin(), pending_.end(), member) == pending_.end()) pending_.push_back(member);
            AddMember(member);
        } else {
            SendAway(member, kRoomFull);
        }
    }
    const bool countsMoved = lastPublished_[1] != playerCount_ || lastPublished_[2] != spectatorCount_;
    if (IsHost() && (CheckOwner() || countsMoved)) {
        PutOwnEntryFirst();
        Renumber();
        PublishAll();
    }
}

void MatchingInet_Win::OnLobbyChatMessage(online::LobbyId lobby, online::UserId sender, uint32_t index) {
    if (lobby != lobby_ || lobby_ == 0 || IsHost()) return;
    // Only the room's owner may send a member away.
    if (sender != client_->GetLobbyOwner(lobby_)) return;
    KickMessage message{};
    online::UserId from = 0;
    if (client_->GetLobbyChatEntry(lobby_, index, &from, message.bytes, sizeof message.bytes) != sizeof message.bytes) {
        return;
    }
    if (wire::GetU32(message.bytes) != kKickCommand ||
        wire::GetU64(message.bytes + kKickIdOffset) != client_->GetUserId()) {
        return;
    }
    refusingHosts_.push_back(sender);
    PostRoomError(message.bytes[kKickReasonOffset] == kKickedByHost ? error::kKicked : error::kRoomFull);
}

void MatchingInet_Win::OnP2PSessionRequest(online::UserId peer) {
    // Sessions are opened only for members of this machine's lobby.
    if (IsLobbyMember(peer)) client_->AcceptP2PSessionWithUser(peer);
}

void MatchingInet_Win::ForgetPeer(uint64_t id) {
    if (std::find(peers_.begin(), peers_.end(), id) == peers_.end()) return;
    client_->CloseP2PSessionWithUser(id);
    std::erase(peers_, id);
}

void MatchingInet_Win::Leave() {
    if (lobby_ != 0) {
        client_->LeaveLobby(lobby_);
        for (uint64_t peer : peers_) client_->CloseP2PSessionWithUser(peer);
        peers_.clear();
    }
    sync_.Clear();
    ClearLocalShareData();
    status_ = 0;
    lobby_ = 0;
    inLobby_ = 0;
    ClearMembers();
}

void MatchingInet_Win::LeaveRoom() {
    playerCount_ = 0;
    spectatorCount_ = 0;
    memberCount_ = 0;
    matchBegun_ = 0;
    state_ = kLeaveRequested;
}

void MatchingInet_Win::OpenRoom() {
    if (IsHost()) (void)client_->SetLobbyJoinable(lobby_, true);
    state_ = kOpened;
}

void MatchingInet_Win::CloseRoom() {
    if (IsHost()) (void)client_->SetLobbyJoinable(lobby_, false);
    state_ = kClosed;
}

void MatchingInet_Win::BeginMatch(uint8_t saveFlag) {
    BaseMatching::BeginMatch(saveFlag);
    const bool rated = leagueRoom_ != 0 && GetClubRoomFlag() == 0;
    rated_ = RatedMatchState{};
    if (rated) BeginRatedMatch(*this, saveFlag != 0, rated_);
    matchBegun_ = 1;
    if (saveFlag != 0 && rated) {
        (void)WriteNetworkSave();
        MarkRatedMatchStatistic(rated_);
        state_ = kBeginSave;
    }
}

bool MatchingInet_Win::IsInRatedLeagueMatch() const {
    return leagueRoom_ != 0 && GetClubRoomFlag() == 0 && matchBegun_ != 0;
}

LeagueMatchKind MatchingInet_Win::GetLeagueStatus(bool afterOneMore) const {
    return GetNextMatchKind(ReadSavedLeagueBlock().records[GetMatchLeagueRuleIndex()], afterOneMore ? 1 : 0);
}

LeagueRecord* MatchingInet_Win::GetSavedLeagueRecord() {
    lentLeagueBlock_ = ReadSavedLeagueBlock();
    leagueRecordLent_ = 1;
    return &lentLeagueBlock_.records[GetMatchLeagueRuleIndex()];
}

void MatchingInet_Win::FinishMatch(uint8_t won, uint8_t keepInMatch, uint8_t lowerCountdown) {
    if (leagueRecordLent_ != 0) {
        StoreLeagueBlock(lentLeagueBlock_);
        leagueRecordLent_ = 0;
    }
    if (!IsInRatedLeagueMatch()) rated_.begun = false;
    RatedMatchEnd end;
    end.counted = won != 0;
    const uint32_t local = GetGameState()->localPlayerIndex;
    const GameState::PlayerSetup* setup = GetPlayerSetup(&local);
    end.won = setup != nullptr && (setup->control & kInetWinnerBit) != 0;
    end.keepInMatch = keepInMatch != 0;
    end.lowerCountdown = lowerCountdown != 0;
    end.spectator = GetSpectatorMode() != 0;
    FinishRatedMatch(*this, rated_, end);
    matchBegun_ = 0;
    if (leagueRoom_ != 0 && dataStore_ != nullptr) (void)dataStore_->UploadCurrentLeagueScore();
    (void)WriteNetworkSave();
    ClearRatedMatchStatistic(rated_);
    state_ = kFinishSave;
}

void MatchingInet_Win::RequestRoomInfoPublish() {
    if (IsHost()) publishRequested_ = 1;
}

void MatchingInet_Win::Stop() {
    HoldDataSharing();
    client_->SetRichPresence("connect", "");
}

// --- transport ---

uint64_t MatchingInet_Win::GetSyncHostId() const { return lobby_ != 0 ? client_->GetLobbyOwner(lobby_) : 0; }

void MatchingInet_Win::OnReceiveMessage(int32_t sender, const uint8_t* message, uint32_t length) {
    const auto type = static_cast<MessageType>(wire::GetU16(message));
    if (type == MessageType::kSyncCommand) {
        const uint64_t id = GetMemberPlatformId(sender);
        if (id != ~0ull) sync_.OnMessage(id, message, length);
        return;
    }
    if (type == MessageType::kIgnored) return;
    BaseMatching::OnReceiveMessage(sender, message, length);
}

bool MatchingInet_Win::Send(int32_t playerNo, const uint8_t* bytes, uint32_t length, bool reliable) {
    const MemberEntry* entry = FindByNumber(playerNo);
    if (entry == nullptr || !online::OnlineHub::IsIndividualId(entry->id) || entry->id == client_->GetUserId()) {
        return true;
    }
    const auto type = reliable ? online::SendType::kReliable : online::SendType::kUnreliable;
    if (!client_->SendP2PPacket(entry->id, bytes, length, type)) return false;
    if (std::find(peers_.begin(), peers_.end(), entry->id) == peers_.end()) peers_.push_back(entry->id);
    return true;
}

bool MatchingInet_Win::SendReliable(int32_t playerNo, const uint8_t* bytes, uint32_t length) {
    return Send(playerNo, bytes, length, true);
}

bool MatchingInet_Win::SendUnreliable(int32_t playerNo, const uint8_t* bytes, uint32_t length) {
    return Send(playerNo, bytes, length, false);
}

void MatchingInet_Win::Update() {
    uint32_t size = 0;
    online::UserId from = 0;
    while (client_->IsP2PPacketAvailable(&size)) {
        if (!client_->ReadP2PPacket(receiveBuffer_.data(), kReceiveBufferSize, &size, &from)) break;
        const MemberEntry* entry = FindById(from);
        if (entry != nullptr && entry->confirmed != 0 && entry->playerNo < kMaxMembers) {
            OnReceivePacket(static_cast<int32_t>(entry->playerNo), receiveBuffer_.data(), size);
        }
    }
    BaseMatching::Update();
    sync_.Update();
    GetDataSharing().Update();
    if (publishRequested_ != 0) PublishRoomRecord();
    switch (state_) {
    case kLeaveRequested:
        Leave();
        state_ = kIdle;
        break;
    case kOpened:
    case kClosed: state_ = kIdle; break;
    case kBeginSave:
        if (!IsNetworkSaveWriting()) state_ = kIdle;
        break;
    case kFinishSave:
        // The ranking object's score hook would run here in a league match; it has nothing to
        // do on the hub.
        if (!IsNetworkSaveWriting()) state_ = kFinishRanking;
        break;
    case kFinishRanking:
        if (ranking_ == nullptr || !ranking_->IsBusy()) state_ = kIdle;
        break;
    case kLeagueSearch:
        if (leagueListWaiting_ && !LeagueChoiceMustWait()) {
            leagueListWaiting_ = false;
            ChooseLeagueRoomFromList(pendingLeagueList_);
        }
        break;
    case kJoining: StepJoining(); break;
    default: break;
    }
}

// The join ends once the host has numbered this member. A host that never does would keep
// every screen waiting on the join: after the time-out the room is left, the reason kept for
// the screen to tell, and the host passed over by later league searches.
void MatchingInet_Win::StepJoining() {
    const int32_t own = GetOwnPlayerNo();
    const MemberEntry* entry = FindByNumber(own);
    if (own >= 0 && own < static_cast<int32_t>(kMaxMembers) && entry != nullptr && entry->confirmed != 0) {
        state_ = kIdle;
        return;
    }
    if (++joinFrames_ > kJoinTimeoutFrames) GiveUpJoin();
}

void MatchingInet_Win::GiveUpJoin() {
    if (lobby_ != 0) {
        const uint64_t owner = client_->GetLobbyOwner(lobby_);
        if (owner != 0 && owner != client_->GetUserId()) AddRefusingHost(owner);
    } else {
        // The hub has not answered the join yet: its answer, should it come, is left.
        abandonedLobby_ = joiningLobby_;
    }
    Leave();
    lastRoomError_ = error::kJoinTimedOut;
    state_ = kIdle;
}

}  // namespace app::net
