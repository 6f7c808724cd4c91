#include "src/game/gumo/game_mode_interface.h"

#include "src/game/rules/match_context.h"

namespace Gumo::GameMode {
namespace {
}

IMode* IMode::GetCurrent() { return MatchContext::Current().modeInterface; }
void IMode::SetCurrent(IMode* mode) { MatchContext::Current().modeInterface = mode; }

}  // namespace Gumo::GameMode
