#include "src/game/klotan/klotan_manager.h"

#include "src/game/rules/match_context.h"

namespace Klotan {

Manager::Manager(TaskBase* parent) : TaskBase(1, parent) { Gumo::MatchContext::Current().klotanManager = this; }

Manager::~Manager() {
    Gumo::MatchContext& context = Gumo::MatchContext::Current();
    if (context.klotanManager == this) context.klotanManager = nullptr;
}

Manager* Manager::GetCurrent() { return Gumo::MatchContext::Current().klotanManager; }

}  // namespace Klotan
