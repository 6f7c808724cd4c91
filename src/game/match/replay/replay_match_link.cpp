#include "src/game/match/replay/replay_match_link.h"

#include "platform/os/local_time.h"
#include "platform/os/time.h"
#include "src/game/rules/match_context.h"
#include "src/system/random.h"

namespace Gumo::Replay {
namespace {

}  // namespace

MatchLink* MatchLink::GetCurrent() { return MatchContext::Current().replayMatchLink; }
void MatchLink::SetCurrent(MatchLink* link) { MatchContext::Current().replayMatchLink = link; }

ReplayStamp ReadClockStamp() {
    ReplayStamp stamp;
    stamp.millisecondClock = platform::os::TimeGetTime();
    stamp.randomValue = static_cast<uint16_t>(GlobalQuickRandom(0));
    platform::os::LocalTime now;
    if (platform::os::GetLocalTime(&now)) {
        stamp.year = static_cast<uint16_t>(now.year);
        stamp.month = static_cast<uint8_t>(now.month);
        stamp.day = static_cast<uint8_t>(now.day);
        stamp.hour = static_cast<uint8_t>(now.hour);
        stamp.minute = static_cast<uint8_t>(now.minute);
        stamp.second = static_cast<uint8_t>(now.second);
    }
    return stamp;
}

ReplayStamp MatchLink::TakeStamp() { return ReadClockStamp(); }

}  // namespace Gumo::Replay
