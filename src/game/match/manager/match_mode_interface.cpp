#include "src/game/match/manager/match_mode_interface.h"

namespace Gumo::GameMode {
namespace {
IMatchMode* g_current = nullptr;
}

IMatchMode* IMatchMode::GetCurrent() { return g_current; }
void IMatchMode::SetCurrent(IMatchMode* mode) { g_current = mode; }

}  // namespace Gumo::GameMode
