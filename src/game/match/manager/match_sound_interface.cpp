#include "src/game/match/manager/match_sound_interface.h"

#include "src/game/rules/match_context.h"

namespace Gumo {
namespace {
}

IMatchSound* IMatchSound::GetCurrent() { return MatchContext::Current().matchSound; }
void IMatchSound::SetCurrent(IMatchSound* sound) { MatchContext::Current().matchSound = sound; }

}  // namespace Gumo
