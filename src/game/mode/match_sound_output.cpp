#include "src/game/mode/match_sound_output.h"

namespace Gumo {
namespace {
// One per process: the sound front end drives the machine's one sound device; the cues a match
// has played this frame are its own (its context's).
IMatchSoundOutput* g_output = nullptr;
}  // namespace

void SetMatchSoundOutput(IMatchSoundOutput* output) { g_output = output; }
IMatchSoundOutput* GetMatchSoundOutput() { return g_output; }

}  // namespace Gumo
