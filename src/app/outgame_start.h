#pragma once

namespace qel::fnd {
class IAllocator;
}
namespace rk::game {
class GameManager;
}

namespace app::ui {

// Adds the out-game's services to the program's game (the service that announces an
// unplugged pad) and registers what the legacy framework starts once its services run.
void StartOutgameServices(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator);

// What starts with the legacy services, each made once however often this runs: the banner
// object of the pad service, whose notices are then on (the start-up notices turn them off
// again, the title back on), the network connecting icon, the mouse cursor, the command
// message and the colour filter's indicator. The save icon is the start-up task's.
void StartLegacyOutgame(rk::game::GameManager* manager);

}  // namespace app::ui
