#include "engine/ui/element/ui_state_animation.h"

#include <array>

#include "engine/ui/orvanite/layer.h"

namespace rk::ui {
namespace {

constexpr size_t kStates = static_cast<size_t>(UIVisualState::kCount);
constexpr size_t kConventions = 4;
using NameTable = std::array<std::array<const char*, kConventions>, kStates>;

// Per state, the names under each convention in the order they are tried.
constexpr NameTable kNames = {{
    {"ANM_in", nullptr, "in", "in"},
    {"ANM_loop", nullptr, "loop", "loop"},
    {"ANM_out", nullptr, "out", "out"},
    {"ANM_active_in", nullptr, "over", "act_in"},
    {"ANM_active_loop", nullptr, "loop_act", "act_loop"},
    {"ANM_active_out", nullptr, "go_away", "act_out"},
    {"ANM_press", "ANM_press_in", "press", "press_in"},
    {"ANM_press_loop", nullptr, nullptr, "press_loop"},
    {nullptr, nullptr, nullptr, "press_out"},
    {"ANM_move_in", nullptr, "move_in", "move_in"},
    {"ANM_move_loop", nullptr, "move_loop", "move_loop"},
    {"ANM_move_out", nullptr, "move_out", "move_out"},
    {"ANM_loop_non", nullptr, "loop_non", "disable"},
    {nullptr, nullptr, nullptr, nullptr},
}};

}  // namespace

const char* GetStateAnimationName(const Orvanite::Layer& layer, UIVisualState state) {
    const auto index = static_cast<size_t>(state);
    if (index >= kStates) return nullptr;
    for (const char* name : kNames[index]) {
        if (name != nullptr && layer.GetAnimationIndex(name) >= 0) return name;
    }
    return nullptr;
}

}  // namespace rk::ui
