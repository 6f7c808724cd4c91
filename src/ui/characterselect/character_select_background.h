#pragma once
#include <cstdint>

namespace Gumo::P2P {
class PreGameSettingBg;
}
namespace rk::game {
class GameObject;
}

namespace app::ui {

// The stage character select shows behind itself, chosen as the pre-game settings screen
// chooses it: the game kind's settings record first forgets its last random pick, then its
// stage (or a random one from the stages that may be chosen) is taken, else the game kind's.
// `randomIndex` draws below a count.
[[nodiscard]] int32_t ChooseCharacterSelectStage(uint32_t (*randomIndex)(uint32_t count));

// Starts the stage background task of `stage` as a child task of `screen`, which kills it
// when the screen goes. Null, starting nothing, for an id outside the stage table.
Gumo::P2P::PreGameSettingBg* StartCharacterSelectBackground(rk::game::GameObject* screen, int32_t stage);

}  // namespace app::ui
