#include "src/game/gumo/game_mode_interface.h"

namespace Gumo::GameMode {
namespace {
IMode* g_current = nullptr;
}

IMode* IMode::GetCurrent() { return g_current; }
void IMode::SetCurrent(IMode* mode) { g_current = mode; }

}  // namespace Gumo::GameMode
