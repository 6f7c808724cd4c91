#include "src/game/gumo/fire_manager_interface.h"

#include "src/game/rules/match_context.h"

namespace Gumo::Fire {
namespace {
}
IManager* IManager::GetCurrent() { return MatchContext::Current().fireManager; }
void IManager::SetCurrent(IManager* manager) { MatchContext::Current().fireManager = manager; }
}  // namespace Gumo::Fire
