#include "src/app/tour_hub.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_server.h"
#include "platform/online/udp_socket.h"
#include "platform/os/replace_file.h"
#include "src/app/online_services.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/wire.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_records.h"
#include "src/network/platform/platform_leaderboard.h"

namespace app {
namespace {

namespace online = platform::online;

// How long one wait for requests lasts: the time the hub takes to notice it is to stop.
constexpr int32_t kTourHubPollMs = 20;

// The guest's club room: the first club family's rules (settings kind 0), the first room tag,
// two players of whom the host is one, and two spectator seats. Its league room: two players,
// no spectators, a rule every puzzle-league search takes.
constexpr uint8_t kGuestClubRule = 0;
constexpr uint8_t kGuestClubTag = 1;
constexpr uint8_t kGuestClubSpectators = 2;
constexpr uint8_t kGuestLeagueRule = 0;
constexpr uint8_t kGuestRoomPlayers = 2;

void PutGuestName(uint8_t* out) {
    const std::string_view name = TourHub::kGuestUserName;
    for (size_t i = 0; i < name.size() && i + 1 < app::net::user::kNameUnits; ++i) {
        app::net::wire::PutU16(out + 2 * i, static_cast<uint16_t>(name[i]));
    }
}

app::net::RoomRecord MakeGuestRoomRecord(uint8_t rule, uint8_t tag, uint8_t spectators) {
    namespace room = app::net::room;
    app::net::RoomRecord record{};
    PutGuestName(record.bytes + room::kHostName);
    record.bytes[room::kRule] = rule;
    record.bytes[room::kMaxPlayers] = kGuestRoomPlayers;
    record.bytes[room::kPlayers] = 1;
    record.bytes[room::kMaxSpectators] = spectators;
    record.bytes[room::kTag] = tag;
    record.bytes[room::kByteOrder] = 1;
    record.bytes[room::kPublishedPlayers] = 1;
    PutGuestName(record.bytes + room::kUserRecords);
    return record;
}

// The hub's other player is on the puzzle league's board too, ahead of the tour's user, and has
// completed the league: the rate ranking shows the league-complete mark in the window of that
// entry.
constexpr const char kRivalBoard[] = "LeaguePuzzle";
constexpr uint64_t kRivalUser = TourHub::kGuestUserId;
constexpr uint16_t kRivalRating = 1500;
constexpr uint8_t kRivalCompleteKind = 2;
constexpr uint8_t kRivalCharacter = 3;
constexpr char16_t kRivalName[] = u"Rival";
constexpr size_t kProfileNameOffset = 74;
constexpr size_t kProfileCharacterOffset = 110;

bool AddRival(online::HubBoards* boards) {
    app::net::LeagueBlock block{};
    app::net::InitLeagueBlock(block);
    app::net::LeagueRecord& record = block.records[0];
    record.SetRating(kRivalRating);
    record.bytes[app::net::league::kTopClass] = 1;
    record.bytes[app::net::league::kBestTier] = kRivalCompleteKind;
    std::array<uint8_t, app::net::kProfileRecordSize> profile{};
    static_assert(sizeof block <= kProfileNameOffset);
    std::memcpy(profile.data(), &block, sizeof block);
    for (size_t i = 0; kRivalName[i] != 0; ++i) {
        profile[kProfileNameOffset + 2 * i] = static_cast<uint8_t>(kRivalName[i] & 0xFF);
        profile[kProfileNameOffset + 2 * i + 1] = static_cast<uint8_t>(kRivalName[i] >> 8);
    }
    profile[kProfileCharacterOffset] = kRivalCharacter;
    std::array<int32_t, app::net::kProfileRecordSize / sizeof(int32_t)> details{};
    std::memcpy(details.data(), profile.data(), profile.size());
    return boards->UploadScore(boards->FindBoard(kRivalBoard), kRivalUser, kRivalRating, details);
}

}  // namespace

TourHub::TourHub() = default;

TourHub::~TourHub() { Stop(); }

bool TourHub::Start(std::string* error) {
    if (IsServing()) return true;
    hub_ = std::make_unique<online::OnlineHub>();
    boards_ = std::make_unique<online::HubBoards>();
    if (!boards_->Open(":memory:", error)) return false;
    // The leaderboards the online screens look for: a hub's boards are its configuration, which
    // the games find and never make. A board two holders share is defined once.
    for (uint32_t index = 0; index < Platform::PlatformBoards::kBoardCount; ++index) {
        const char* board = Platform::PlatformBoards::GetBoardName(index);
        if (!boards_->DefineBoard(board)) {
            *error = std::string("tour: the hub's board ") + board + " cannot be made";
            return false;
        }
    }
    if (!AddRival(boards_.get())) {
        *error = std::string("tour: the hub's board ") + kRivalBoard + " cannot take its other player";
        return false;
    }
    hub_->AttachBoards(boards_.get());
    server_ = std::make_unique<online::UdpHubServer>(hub_.get());
    if (!server_->Open(online::UdpAddress{online::kLoopbackIp, 0})) {
        *error = "tour: the hub cannot listen on a loopback UDP port";
        return false;
    }
    port_ = server_->GetAddress().port;
    stopping_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void TourHub::Serve() {
    while (!stopping_) {
        ServeGuest();
        (void)server_->Poll(kTourHubPollMs);
    }
}

void TourHub::AskForGuestRooms() {
    GuestRooms expected = GuestRooms::kNone;
    (void)guestRooms_.compare_exchange_strong(expected, GuestRooms::kAsked);
}

void TourHub::AskGuestToLeaveLeagueRoom() {
    GuestRooms expected = GuestRooms::kOpen;
    (void)guestRooms_.compare_exchange_strong(expected, GuestRooms::kLeaveAsked);
}

// On the hub's thread, between the clients' requests.
void TourHub::ServeGuest() {
    switch (guestRooms_) {
        case GuestRooms::kAsked:
            guestRooms_ = OpenGuestRooms() ? GuestRooms::kOpen : GuestRooms::kFailed;
            return;
        case GuestRooms::kLeaveAsked:
            hub_->LeaveLobby(kGuestUserId, guestLeagueRoom_);
            guestRooms_ = GuestRooms::kLeagueRoomLeft;
            return;
        case GuestRooms::kNone:
        case GuestRooms::kOpen:
        case GuestRooms::kFailed:
        case GuestRooms::kLeagueRoomLeft:
            return;
    }
}

bool TourHub::OpenGuestRooms() {
    using Matching = app::net::MatchingInet_Win;
    if (!hub_->SignIn(kGuestUserId, kGuestUserName)) return false;
    const app::net::RoomRecord club = MakeGuestRoomRecord(kGuestClubRule, kGuestClubTag, kGuestClubSpectators);
    if (OpenGuestRoom(Matching::ClubRoomLobbyData(club, kGuestUserId, nullptr),
                      kGuestRoomPlayers + kGuestClubSpectators) == online::kNoLobby) {
        return false;
    }
    const app::net::RoomRecord league = MakeGuestRoomRecord(kGuestLeagueRule, 0, 0);
    guestLeagueRoom_ = OpenGuestRoom(Matching::LeagueRoomLobbyData(league, kGuestUserId, kGuestLeagueRating, nullptr),
                                     kGuestRoomPlayers);
    return guestLeagueRoom_ != online::kNoLobby;
}

uint64_t TourHub::OpenGuestRoom(const std::vector<std::pair<std::string, std::string>>& data, uint32_t memberLimit) {
    hub_->RequestCreateLobby(kGuestUserId, online::LobbyType::kPublic, memberLimit);
    std::vector<online::HubEvent> events;
    hub_->TakeEvents(kGuestUserId, &events);
    online::LobbyId lobby = online::kNoLobby;
    for (const online::HubEvent& event : events) {
        if (event.kind == online::HubEvent::Kind::kLobbyCreated && event.ok) lobby = event.lobby;
    }
    if (lobby == online::kNoLobby) return online::kNoLobby;
    for (const auto& [key, value] : data) {
        if (!hub_->SetLobbyData(kGuestUserId, lobby, key, value)) return online::kNoLobby;
    }
    return lobby;
}

void TourHub::Stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    thread_.join();
}

std::string TourHub::GetAddress() const { return "127.0.0.1:" + std::to_string(port_); }

std::string TourHub::ServicesSettings() const {
    return "hub_address=" + GetAddress() + "\nhub_user_id=" + std::to_string(kTourUserId) +
           "\nhub_user_name=" + kTourUserName + "\n";
}

bool TourHub::WriteServicesFile(const std::string& saveFolder, std::string* error) const {
    const std::string path = (std::filesystem::path(saveFolder) / kOnlineServicesFileName).string();
    if (!platform::os::ReplaceFileContents(path, ServicesSettings())) {
        *error = "tour: the services settings " + path + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace app
