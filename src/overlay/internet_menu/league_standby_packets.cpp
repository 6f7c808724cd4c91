#include "src/overlay/internet_menu/league_standby_packets.h"

#include <cstring>

#include "src/overlay/internet_menu/online_text_keys.h"
#include "src/overlay/internet_menu/standby_greetings.h"

namespace app::ui {
namespace {

using Record = LeagueStandbyRecord;
using Command = LeagueStandbyCommand;

Record MakeLeagueStandbyBase(bool localReady) {
    Record record{};
    record.readyFlag = localReady ? 1 : 0;
    record.byteOrder = Record::kNativeOrder;
    return record;
}

// Every field within what a sender of the room ever writes.
bool IsLeagueStandbyRecordInRange(const Record& record) {
    const bool timeValid = record.time <= league_standby::kLongestTime + 1 || record.time == Record::kStartCommand;
    const bool reservedClear = record.reserved13[0] == 0 && record.reserved13[1] == 0 && record.reserved13[2] == 0;
    return record.readyFlag <= 1 && record.greeting <= static_cast<uint32_t>(kGreetingCount) && timeValid &&
           record.readyMark <= Record::kReadyMarkReady &&
           record.leagueType < Record::kFirstShownType + league_standby::kLeagueTypeCount &&
           record.startAcknowledged <= 1 && reservedClear;
}

}  // namespace

namespace league_standby {

LeagueStandbyRecord MakeReadyState(bool localReady) {
    Record record = MakeLeagueStandbyBase(localReady);
    record.readyMark = localReady ? Record::kReadyMarkReady : Record::kReadyMarkNotReady;
    return record;
}

LeagueStandbyRecord MakeLeagueType(bool localReady, int32_t shownType) {
    Record record = MakeLeagueStandbyBase(localReady);
    const bool shown = shownType >= 0 && shownType < kLeagueTypeCount;
    record.leagueType = shown ? static_cast<uint8_t>(shownType + Record::kFirstShownType) : Record::kLeagueTypeHidden;
    return record;
}

LeagueStandbyRecord MakeGreeting(bool localReady, int32_t greeting) {
    Record record = MakeLeagueStandbyBase(localReady);
    if (greeting >= 0 && greeting < kGreetingCount) record.greeting = static_cast<uint32_t>(greeting + 1);
    return record;
}

LeagueStandbyRecord MakeTime(bool localReady, int32_t time) {
    Record record = MakeLeagueStandbyBase(localReady);
    if (time >= 0 && time <= kLongestTime) record.time = static_cast<uint8_t>(time + 1);
    return record;
}

LeagueStandbyRecord MakeStart(bool localReady) {
    Record record = MakeLeagueStandbyBase(localReady);
    record.time = Record::kStartCommand;
    return record;
}

LeagueStandbyRecord MakeStartAcknowledgement(bool localReady) {
    Record record = MakeLeagueStandbyBase(localReady);
    record.startAcknowledged = 1;
    return record;
}

void WriteRecord(const LeagueStandbyRecord& record, uint8_t (&bytes)[LeagueStandbyRecord::kSize]) {
    std::memcpy(bytes, &record, sizeof record);
}

}  // namespace league_standby

bool ReadLeagueStandbyCommand(int32_t sender, const uint8_t* bytes, uint32_t length, LeagueStandbyCommand* out) {
    if (bytes == nullptr || out == nullptr || length != Record::kSize) return false;
    if (sender < 0 || sender >= league_standby::kPlayerCount) return false;
    uint8_t raw[Record::kSize];
    std::memcpy(raw, bytes, sizeof raw);
    ByteSwapRecordOnce(raw);
    Record record;
    std::memcpy(&record, raw, sizeof record);
    if (!IsLeagueStandbyRecordInRange(record)) return false;
    Command command;
    if (record.greeting != 0) {
        command = {Command::Kind::kGreeting, static_cast<int32_t>(record.greeting) - 1};
    } else if (record.readyMark != 0) {
        command = {Command::Kind::kReadyMark, record.readyMark == Record::kReadyMarkReady ? 1 : 0};
    } else if (record.leagueType != 0) {
        const bool shown = record.leagueType >= Record::kFirstShownType;
        command = {Command::Kind::kLeagueType, shown ? record.leagueType - Record::kFirstShownType : -1};
    } else if (record.startAcknowledged != 0) {
        command = {Command::Kind::kStartAcknowledged, 1};
    } else if (record.time == Record::kStartCommand) {
        command = {Command::Kind::kStart, 0};
    } else if (record.time != 0) {
        command = {Command::Kind::kTime, record.time - 1};
    } else {
        return false;
    }
    *out = command;
    return true;
}

void LeagueStandbyCountdown::Start(int32_t time) {
    running_ = time > 0;
    time_ = time > 0 ? time : 0;
    frames_ = 0;
}

void LeagueStandbyCountdown::SetTime(int32_t time) {
    if (time >= 0 && time <= league_standby::kLongestTime) time_ = time;
}

LeagueStandbyCountdown::Tick LeagueStandbyCountdown::Advance(bool isHost) {
    Tick tick;
    if (!running_ || ++frames_ <= kFramesPerStep) return tick;
    frames_ = 0;
    if (time_ > 0) {
        --time_;
        tick.shown = true;
        tick.send = isHost && time_ > 1;
        return tick;
    }
    running_ = false;
    tick.stopped = true;
    return tick;
}

}  // namespace app::ui
