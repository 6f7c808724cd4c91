#include "src/game/mode/match_sound_output.h"

namespace Gumo {
namespace {
IMatchSoundOutput* g_output = nullptr;
}

void SetMatchSoundOutput(IMatchSoundOutput* output) { g_output = output; }
IMatchSoundOutput* GetMatchSoundOutput() { return g_output; }

}  // namespace Gumo
