#include "src/overlay/academy/klogumo_tutorial.h"

#include "src/game/mode/tutorial.h"
#include "src/overlay/academy/gumo_tutorial.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/academy/tutorial_bg.h"
#include "src/overlay/academy/tutorial_effect_klogumo.h"
#include "src/overlay/gumo2p/match_part_makers.h"

namespace Gumo::P2P {

cKloGumoTutorial::cKloGumoTutorial() : cKloGumo2P(nullptr, nullptr) { (void)new Gumo::Tutorial(this); }

bool cKloGumoTutorial::GetBgmSelection(int32_t* slot0, int32_t* slot4, int32_t* third) {
    return cGumoTutorial::SelectLessonBgm(slot0, slot4, third);
}

void cKloGumoTutorial::RequestExit(uint32_t code) {
    cKloGumo2P::RequestExit(code);
    if (code == cGumoTutorial::kExitToLessonMenus) {
        SetNextScene(cGumoTutorial::SceneAfterLessonExit(Academy::ReadLessonPlayState().lessonType));
    }
}

Effect::Base* cKloGumoTutorial::CreateEffectManager() { return new TutorialEffectKlogumo(this); }

Bg2P* cKloGumoTutorial::MakeBackground() { return new cTutorialBG(this, CurrentMatchPartMakers().stagePacks); }

void cKloGumoTutorial::LoadFieldBackground(uint32_t player) {
    if (cGumoTutorial::SetLessonFieldPlate(*this, player)) LoadNextMask();
}

void cKloGumoTutorial::CreateField(uint32_t player, int32_t value) {
    KloGumo::P2P::cKloGumo2P::CreateField(player, value);
    cGumoTutorial::ShiftLessonField(*this, player);
}

}  // namespace Gumo::P2P
