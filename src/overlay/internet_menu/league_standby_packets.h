#pragma once
#include <cstddef>
#include <cstdint>

namespace app::ui {

// The league standby room's record between its two players, carried as a game-data message:
// the sender's ready flag and greeting in two words (byte 12 says whether the receiver may
// read them as they are, else they are big-endian) and one byte for each other command.
struct LeagueStandbyRecord {
    static constexpr uint32_t kSize = 16;
    static constexpr uint8_t kNativeOrder = 1;
    // The time byte's start command; any other non-zero value is a countdown time + 1.
    static constexpr uint8_t kStartCommand = 0xF7;
    static constexpr uint8_t kReadyMarkNotReady = 1;
    static constexpr uint8_t kReadyMarkReady = 2;
    static constexpr uint8_t kLeagueTypeHidden = 1;
    // League types shown are stored as type + 2.
    static constexpr uint8_t kFirstShownType = 2;

    uint32_t readyFlag;
    // Greeting id + 1; 0 none.
    uint32_t greeting;
    uint8_t time;
    uint8_t readyMark;
    uint8_t leagueType;
    uint8_t startAcknowledged;
    uint8_t byteOrder;
    uint8_t reserved13[3];
};
static_assert(sizeof(LeagueStandbyRecord) == LeagueStandbyRecord::kSize);
static_assert(offsetof(LeagueStandbyRecord, readyFlag) == 0);
static_assert(offsetof(LeagueStandbyRecord, greeting) == 4);
static_assert(offsetof(LeagueStandbyRecord, time) == 8);
static_assert(offsetof(LeagueStandbyRecord, readyMark) == 9);
static_assert(offsetof(LeagueStandbyRecord, leagueType) == 10);
static_assert(offsetof(LeagueStandbyRecord, startAcknowledged) == 11);
static_assert(offsetof(LeagueStandbyRecord, byteOrder) == 12);
static_assert(offsetof(LeagueStandbyRecord, reserved13) == 13);

// The records this machine sends, each with the local ready flag, its words in our order and
// marked so, every field but its own 0.
namespace league_standby {
inline constexpr int32_t kPlayerCount = 2;
// The league types the type icon shows (0 to 5).
inline constexpr int32_t kLeagueTypeCount = 6;
// The longest countdown the room runs, in seconds.
inline constexpr int32_t kLongestTime = 30;

[[nodiscard]] LeagueStandbyRecord MakeReadyState(bool localReady);
// The type shown (0 to 5), or no type shown for a negative type.
[[nodiscard]] LeagueStandbyRecord MakeLeagueType(bool localReady, int32_t shownType);
[[nodiscard]] LeagueStandbyRecord MakeGreeting(bool localReady, int32_t greeting);
[[nodiscard]] LeagueStandbyRecord MakeTime(bool localReady, int32_t time);
[[nodiscard]] LeagueStandbyRecord MakeStart(bool localReady);
[[nodiscard]] LeagueStandbyRecord MakeStartAcknowledgement(bool localReady);
void WriteRecord(const LeagueStandbyRecord& record, uint8_t (&bytes)[LeagueStandbyRecord::kSize]);
}  // namespace league_standby

// What one received record asks of the room: the first of its fields that is set, in the
// order greeting, ready mark, league type, start acknowledgement, time.
struct LeagueStandbyCommand {
    enum class Kind : uint8_t { kGreeting, kReadyMark, kLeagueType, kStartAcknowledged, kTime, kStart };
    Kind kind = Kind::kGreeting;
    // The greeting id, the ready mark (1 ready), the league type (-1 none shown) or the time.
    int32_t value = 0;
};

// Reads a record from the opponent: false, and nothing written, unless the sender is one of
// the two players and the bytes are exactly one record whose every field is in its range
// and which asks something. Words sent big-endian are put into our order.
[[nodiscard]] bool ReadLeagueStandbyCommand(int32_t sender, const uint8_t* bytes, uint32_t length,
                                            LeagueStandbyCommand* out);

// The room's ready countdown: a step every 61 frames; each step shows the time one lower,
// and the step after 0 stops it. Player 0 tells the opponent each new time above 1.
class LeagueStandbyCountdown {
public:
    static constexpr uint32_t kFramesPerStep = 60;

    // What one frame did.
    struct Tick {
        bool shown = false;    // a new time is to be shown
        bool send = false;     // and sent to the opponent
        bool stopped = false;  // the countdown has just run out
    };

    void Start(int32_t time);
    void Stop() { running_ = false; }
    // A time the host sent; taken only while the countdown runs.
    void SetTime(int32_t time);
    [[nodiscard]] Tick Advance(bool isHost);
    [[nodiscard]] bool IsRunning() const { return running_; }
    [[nodiscard]] int32_t GetTime() const { return time_; }

private:
    bool running_ = false;
    int32_t time_ = 0;
    uint32_t frames_ = 0;
};

}  // namespace app::ui
