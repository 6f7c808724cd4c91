#include "src/ui/gamesetting/adventure_stage_lookups.h"

namespace app::ui {
namespace {
const AdventureStageLookups* g_adventureStageLookups = nullptr;
}  // namespace

void SetAdventureStageLookups(const AdventureStageLookups* lookups) { g_adventureStageLookups = lookups; }

const AdventureStageLookups* GetAdventureStageLookups() { return g_adventureStageLookups; }

}  // namespace app::ui
