#include "src/ui/gamesetting/one_point_tutorial_window.h"

namespace app::ui {
namespace {
const rk::game::GameObjectClass* g_onePointTutorialClass = nullptr;
}  // namespace

void SetOnePointTutorialClass(const rk::game::GameObjectClass* objectClass) { g_onePointTutorialClass = objectClass; }

const rk::game::GameObjectClass* GetOnePointTutorialClass() { return g_onePointTutorialClass; }

}  // namespace app::ui
