#pragma once
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/screen_input.h"

class MatchRecorder;

namespace Gumo::P2P {

// What only the program has for the matches its menus start, lent to each match for its life:
// the people at the screen, what the match is drawn with, where its counted results are saved
// and the store its saved replays go into. The calls come in this order for each match:
// MakePeople, GetPartMakers and OpenMatchRecords as it is built; StepReplayStore before each
// of its steps, OnReplaySaved and SaveResults after; RunOutReplayStore while it still lives
// at its end, then SaveResults (retrying a failed write) and CloseMatchRecords once it has gone.
class MenuMatchHost {
public:
    // The keys and pads of the people at the screen, fresh for each match: what they held as
    // the last match ended reads as nothing new.
    [[nodiscard]] virtual std::unique_ptr<ScreenInput> MakePeople() = 0;
    // The displays, menus and windows the match is made of beyond the rules.
    [[nodiscard]] virtual MatchPartMakers GetPartMakers() = 0;
    // Opens what keeps the match's results and replays; the recorder it answers counts the
    // match's results until CloseMatchRecords (null: nothing is counted).
    [[nodiscard]] virtual MatchRecorder* OpenMatchRecords() = 0;
    // One step of the requests the match's replay save queued on the store.
    virtual void StepReplayStore() = 0;
    // Once, when the people's save has put the match's replay into the store.
    virtual void OnReplaySaved() = 0;
    // The results the match counted go into the save when they changed since the last write;
    // `retryFailed` also writes them again after a write that failed.
    virtual void SaveResults(bool retryFailed) = 0;
    // Whatever the store still has queued runs to its end, while the match it reads still lives.
    virtual void RunOutReplayStore() = 0;
    virtual void CloseMatchRecords() = 0;

protected:
    ~MenuMatchHost() = default;
};

}  // namespace Gumo::P2P
