#include "src/ui/topmenu/auto_difficulty_question.h"

namespace app::ui {
namespace {
const rk::game::GameObjectClass* g_autoDifficultyQuestionClass = nullptr;
}  // namespace

void SetAutoDifficultyQuestionClass(const rk::game::GameObjectClass* objectClass) {
    g_autoDifficultyQuestionClass = objectClass;
}

const rk::game::GameObjectClass* GetAutoDifficultyQuestionClass() { return g_autoDifficultyQuestionClass; }

}  // namespace app::ui
