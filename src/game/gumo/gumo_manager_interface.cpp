#include "src/game/gumo/gumo_manager_interface.h"

#include "src/game/rules/match_context.h"

namespace Gumo {
namespace {
}

void IManager::SetCurrent(IManager* manager) { MatchContext::Current().manager = manager; }

}  // namespace Gumo
