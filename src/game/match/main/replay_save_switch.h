#pragma once

namespace Gumo::Main {

// The save's switch that has a decided game's replay saved by itself as its result menu opens
// (on in a new save); with it off the result menu offers the save.
[[nodiscard]] bool IsAutomaticReplaySaveOn();
void SetAutomaticReplaySave(bool on);

}  // namespace Gumo::Main
