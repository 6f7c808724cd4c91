#include "src/overlay/adventure/adventure_scenes.h"

#include "src/game/scene_sequence.h"
#include "src/overlay/adventure/adventure_manzai_mode.h"
#include "src/overlay/adventure/adventure_map_mode.h"

namespace app::adventure {

void RegisterAdventureScenes() {
    (void)SceneSequence::SetSceneObjectClass(18, AdventureMapMode::GetStaticClass());
    (void)SceneSequence::SetSceneObjectClass(19, AdventureManzaiMode::GetStaticClass());
}

}  // namespace app::adventure
