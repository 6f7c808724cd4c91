#include "src/game/gumo/game_mode_interface.h"

#include "src/game/rules/match_context.h"

namespace Gumo::GameMode {
namespace {
}

void IMode::SetCurrent(IMode* mode) { MatchContext::Current().modeInterface = mode; }

}  // namespace Gumo::GameMode
