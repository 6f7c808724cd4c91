// Fuzz target of the lobby readers: what a lobby list hands back about each lobby (its host
// id and room record in base64, its league rate and rule as text) is read as the league
// search and the room search read it. The input is the searcher's rating and search mask,
// then per lobby four fields, each ended by a zero byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/network/base64.h"
#include "src/network/league/league_rating.h"
#include "src/network/matching/room_record.h"

namespace {

constexpr size_t kFieldsPerLobby = 4;
constexpr size_t kMostLobbies = 64;

// The next field up to a zero byte (or the end).
std::string_view NextField(const uint8_t*& at, const uint8_t* end) {
    const uint8_t* start = at;
    while (at < end && *at != 0) ++at;
    const std::string_view field(reinterpret_cast<const char*>(start), static_cast<size_t>(at - start));
    if (at < end) ++at;
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace app::net;
    if (size < 6) return 0;
    const auto rating = static_cast<uint16_t>(data[0] | data[1] << 8);
    const uint32_t mask = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                          static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
    const uint8_t* at = data + 6;
    const uint8_t* end = data + size;
    std::vector<FoundLeagueRoom> rooms;
    std::vector<uint64_t> refusing;
    while (at < end && rooms.size() < kMostLobbies) {
        std::string_view fields[kFieldsPerLobby];
        for (std::string_view& field : fields) field = NextField(at, end);
        uint8_t id[8] = {};
        const bool hasHost = DecodeBase64Exact(std::string(fields[0]), id, sizeof id);
        uint64_t host = 0;
        for (int i = 7; i >= 0; --i) host = host << 8 | id[i];
        rooms.push_back(FoundLeagueRoom{fields[1], fields[2], hasHost ? host : 0});
        if (hasHost && (id[0] & 1) != 0) refusing.push_back(host);
        RoomRecord record{};
        if (DecodeBase64Exact(std::string(fields[3]), record.bytes, sizeof record.bytes)) {
            // The room search's fullness test reads these bytes of any record it decodes.
            (void)(record.bytes[room::kSpectators] >= record.bytes[room::kMaxSpectators]);
            (void)(record.bytes[room::kPlayers] >= record.bytes[room::kMaxPlayers]);
        }
    }
    const int32_t chosen = ChooseLeagueRoom(rooms, rating, MakeLeagueSearch(mask), refusing);
    if (chosen < -1 || chosen >= static_cast<int32_t>(rooms.size())) __builtin_trap();
    return 0;
}
