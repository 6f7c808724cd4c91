#include "src/game/match/manager/match_mode_interface.h"

#include "src/game/rules/match_context.h"

namespace Gumo::GameMode {
namespace {
}

void IMatchMode::SetCurrent(IMatchMode* mode) { MatchContext::Current().matchMode = mode; }

}  // namespace Gumo::GameMode
