#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::GameMode {
class Base;

// Creates the game mode of a game kind as the two-player scene does, under the scene task
// (null is allowed for a headless match), and makes it the current mode:
//   0 fever (with the displays' three operations left empty),
//   1 blob against four-block: each player plays the rule set of its setup (bit 14 of the
//     rule-set word, PlayerSetup::klotLevel, marks a four-block player),
//   3 big bang (players of either rule set; attacks land without displays),
//   4 party (players of either rule set play for the time; knock-outs instead of losses),
//   10 small field, 11 normal (blob players only),
//   12 marathon, 13 forty lines, 14 three minutes (four-block players only).
// Answers null for the kinds whose modes are not made here. The mode is a task: it dies with
// its parent, or by TaskBase::Kill.
[[nodiscard]] Base* CreateGameMode(TaskBase* parent, int32_t gameKind);

// True when CreateGameMode makes a mode for the kind.
[[nodiscard]] bool HasGameMode(int32_t gameKind);

}  // namespace Gumo::GameMode
