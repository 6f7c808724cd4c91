#include "src/game/match/main/main_services.h"

#include "engine/core/config/config_store.h"

namespace Gumo::Main {
namespace {
Services g_headless;
Services* g_current = nullptr;
}  // namespace

Services& Services::Get() { return g_current != nullptr ? *g_current : g_headless; }
void Services::SetCurrent(Services* services) { g_current = services; }

bool Services::PausesWhenWindowInactive() const {
    return rk::fnd::GetConfigBool("app", "opne_pause_menu_window_nonactive", true);
}

}  // namespace Gumo::Main
