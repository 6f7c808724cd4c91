#include "src/game/match/manager/match_sound_interface.h"

namespace Gumo {
namespace {
IMatchSound* g_current = nullptr;
}

IMatchSound* IMatchSound::GetCurrent() { return g_current; }
void IMatchSound::SetCurrent(IMatchSound* sound) { g_current = sound; }

}  // namespace Gumo
