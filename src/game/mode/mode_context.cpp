#include "src/game/mode/mode_context.h"

#include "src/game/rules/match_context.h"

namespace Gumo {
namespace {
ModeContext g_processPart;
}  // namespace

ModeContext& ModeContext::Current() {
    ModeContext* part = MatchContext::Current().mode;
    return part != nullptr ? *part : g_processPart;
}

ModeContext& ModeContext::Process() { return g_processPart; }

}  // namespace Gumo
