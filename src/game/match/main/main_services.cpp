#include "src/game/match/main/main_services.h"

#include "engine/core/config/config_store.h"
#include "src/game/rules/match_context.h"

namespace Gumo::Main {
namespace {
// One per process: the built-in services hold no state (every answer is a constant or the
// configuration's), so every match without services of its own may share them.
Services g_headless;
}  // namespace

Services& Services::Get() { return MatchContext::Current().services != nullptr ? *MatchContext::Current().services : g_headless; }
void Services::SetCurrent(Services* services) { MatchContext::Current().services = services; }

bool Services::PausesWhenWindowInactive() const {
    return rk::fnd::GetConfigBool("app", "opne_pause_menu_window_nonactive", true);
}

}  // namespace Gumo::Main
