#include "src/game/gumo/gumo_manager_interface.h"

namespace Gumo {
namespace {
IManager* g_current = nullptr;
}

IManager* IManager::GetCurrent() { return g_current; }
void IManager::SetCurrent(IManager* manager) { g_current = manager; }

}  // namespace Gumo
