#pragma once
#include <cstdint>

class TaskBase;

namespace app::ui {
class LegacyLayout;
}

namespace Gumo::P2P {

// The winning streak's displays (the record and the win pop-ups) all draw scenes of one
// project, centred on the screen, with their numbers written in one format.
inline constexpr const char* kStreakProject = "ui_tournament";

// Makes the scene of the streak's project, placed at the screen's centre and drawn at the
// priority; false when the project is not loaded.
bool MakeStreakLayout(app::ui::LegacyLayout* layout, TaskBase* owner, const char* scene, const char* layer,
                      uint8_t priority);

// Writes a win count into a cast of a layer of the layout, when the layout was made.
void SetStreakNumber(const app::ui::LegacyLayout& layout, const char* layer, const char* cast, int64_t value);

}  // namespace Gumo::P2P
