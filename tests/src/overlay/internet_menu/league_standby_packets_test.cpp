#include "src/overlay/internet_menu/league_standby_packets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace app::ui {
namespace {

using Record = LeagueStandbyRecord;
using Command = LeagueStandbyCommand;
using Kind = Command::Kind;

std::array<uint8_t, Record::kSize> LeagueBytesOf(const Record& record) {
    uint8_t bytes[Record::kSize];
    league_standby::WriteRecord(record, bytes);
    std::array<uint8_t, Record::kSize> out{};
    std::memcpy(out.data(), bytes, out.size());
    return out;
}

TEST(LeagueStandbyPacketsTest, EachSentRecordReadsBackAsItsCommand) {
    struct Case {
        Record record;
        Kind kind;
        int32_t value;
    };
    const Case cases[] = {
        {league_standby::MakeReadyState(true), Kind::kReadyMark, 1},
        {league_standby::MakeReadyState(false), Kind::kReadyMark, 0},
        {league_standby::MakeLeagueType(false, 1), Kind::kLeagueType, 1},
        {league_standby::MakeLeagueType(false, 5), Kind::kLeagueType, 5},
        {league_standby::MakeLeagueType(true, -1), Kind::kLeagueType, -1},
        {league_standby::MakeGreeting(false, 0), Kind::kGreeting, 0},
        {league_standby::MakeGreeting(true, 154), Kind::kGreeting, 154},
        {league_standby::MakeTime(false, 29), Kind::kTime, 29},
        {league_standby::MakeTime(false, 0), Kind::kTime, 0},
        {league_standby::MakeStart(true), Kind::kStart, 0},
        {league_standby::MakeStartAcknowledgement(true), Kind::kStartAcknowledged, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record.byteOrder, Record::kNativeOrder);
        const auto bytes = LeagueBytesOf(c.record);
        Command command;
        ASSERT_TRUE(ReadLeagueStandbyCommand(1, bytes.data(), Record::kSize, &command));
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.value, c.value);
    }
}

TEST(LeagueStandbyPacketsTest, TheFirstFieldSetWinsAndBigEndianWordsAreTurned) {
    // Only the league type field: 3 is type 1 shown.
    uint8_t typeOnly[Record::kSize] = {};
    typeOnly[10] = 3;
    typeOnly[12] = 1;
    Command command;
    ASSERT_TRUE(ReadLeagueStandbyCommand(0, typeOnly, Record::kSize, &command));
    EXPECT_EQ(command.kind, Kind::kLeagueType);
    EXPECT_EQ(command.value, 1);

    // A greeting of id 9 sent big-endian, with a ready mark too: the greeting counts.
    uint8_t greeting[Record::kSize] = {0, 0, 0, 1, 0, 0, 0, 10};
    greeting[9] = 2;
    ASSERT_TRUE(ReadLeagueStandbyCommand(0, greeting, Record::kSize, &command));
    EXPECT_EQ(command.kind, Kind::kGreeting);
    EXPECT_EQ(command.value, 9);
    EXPECT_EQ(greeting[7], 10) << "the caller's bytes stay as they came";
}

TEST(LeagueStandbyPacketsTest, BadRecordsAreRefusedAndWriteNothing) {
    const auto good = LeagueBytesOf(league_standby::MakeReadyState(true));
    struct Case {
        const char* what;
        size_t byte;
        uint8_t value;
    };
    const Case cases[] = {
        {"ready flag 2", 0, 2},        {"greeting past the last", 4, 156}, {"time past 30", 8, 33},
        {"ready mark 3", 9, 3},        {"league type 8", 10, 8},           {"acknowledgement 2", 11, 2},
        {"reserved byte set", 14, 1},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.byte] = c.value;
        Command command{Kind::kTime, 77};
        EXPECT_FALSE(ReadLeagueStandbyCommand(0, bytes.data(), Record::kSize, &command)) << c.what;
        EXPECT_EQ(command.value, 77) << c.what;
    }
    Command command{Kind::kTime, 77};
    const uint8_t empty[Record::kSize] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_FALSE(ReadLeagueStandbyCommand(0, empty, Record::kSize, &command)) << "a record asking nothing";
    EXPECT_FALSE(ReadLeagueStandbyCommand(0, good.data(), Record::kSize - 1, &command)) << "short";
    EXPECT_FALSE(ReadLeagueStandbyCommand(0, good.data(), 0, &command)) << "empty";
    EXPECT_FALSE(ReadLeagueStandbyCommand(0, nullptr, Record::kSize, &command));
    EXPECT_FALSE(ReadLeagueStandbyCommand(2, good.data(), Record::kSize, &command)) << "no third player";
    EXPECT_FALSE(ReadLeagueStandbyCommand(-1, good.data(), Record::kSize, &command));
    EXPECT_EQ(command.value, 77);
}

TEST(LeagueStandbyPacketsTest, OutOfRangeValuesAreNeverSent) {
    EXPECT_EQ(league_standby::MakeGreeting(false, 155).greeting, 0u);
    EXPECT_EQ(league_standby::MakeGreeting(false, -1).greeting, 0u);
    EXPECT_EQ(league_standby::MakeTime(false, 31).time, 0);
    EXPECT_EQ(league_standby::MakeLeagueType(false, 6).leagueType, Record::kLeagueTypeHidden);
}

TEST(LeagueStandbyCountdownTest, StepsEverySixtyOneFramesAndStopsOneStepAfterZero) {
    LeagueStandbyCountdown countdown;
    countdown.Start(30);
    for (uint32_t frame = 0; frame < LeagueStandbyCountdown::kFramesPerStep; ++frame) {
        EXPECT_FALSE(countdown.Advance(true).shown);
    }
    const LeagueStandbyCountdown::Tick first = countdown.Advance(true);
    EXPECT_TRUE(first.shown);
    EXPECT_TRUE(first.send);
    EXPECT_EQ(countdown.GetTime(), 29);
    int32_t sends = 1;
    LeagueStandbyCountdown::Tick tick;
    uint32_t frames = 0;
    while (!tick.stopped && frames < 40 * 61) {
        tick = countdown.Advance(true);
        sends += tick.send ? 1 : 0;
        ++frames;
    }
    EXPECT_TRUE(tick.stopped);
    EXPECT_FALSE(countdown.IsRunning());
    EXPECT_EQ(frames, 30u * 61u) << "29 more steps down to 0, then one to stop";
    EXPECT_EQ(sends, 28) << "the host sends the times 29 down to 2";
    EXPECT_FALSE(countdown.Advance(true).shown) << "a stopped countdown stays still";

    LeagueStandbyCountdown guest;
    guest.Start(3);
    for (int i = 0; i < 61; ++i) EXPECT_FALSE(guest.Advance(false).send) << "only the host sends";
    guest.SetTime(31);
    EXPECT_EQ(guest.GetTime(), 2) << "a time past the longest is not taken";
    guest.Start(0);
    EXPECT_FALSE(guest.IsRunning());
}

}  // namespace
}  // namespace app::ui
