#include "src/game/mode/think_factory.h"

namespace Gumo::Think {
namespace {
ThinkMakers g_makers;
}

void SetThinkMakers(const ThinkMakers& makers) { g_makers = makers; }
const ThinkMakers& GetThinkMakers() { return g_makers; }

}  // namespace Gumo::Think
