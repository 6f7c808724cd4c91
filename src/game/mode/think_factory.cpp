#include "src/game/mode/think_factory.h"

#include "src/game/mode/mode_context.h"

namespace Gumo::Think {

void SetThinkMakers(const ThinkMakers& makers) { ModeContext::Current().thinkMakers = makers; }
const ThinkMakers& GetThinkMakers() { return ModeContext::Current().thinkMakers; }

}  // namespace Gumo::Think
