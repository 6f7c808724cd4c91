#include "src/ui/title/title_screen.h"

#include "src/game/scene_sequence.h"
#include "src/ui/title/title_object.h"

namespace app::ui {

void RegisterTitleScreen() { (void)SceneSequence::SetSceneObjectClass(SceneSequence::kSceneTitle, TitleObject::GetStaticClass()); }

}  // namespace app::ui
