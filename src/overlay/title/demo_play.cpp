#include "src/overlay/title/demo_play.h"

#include "src/game/match_setup_presets.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/system/random.h"
#include "src/ui/outgame_context.h"

namespace {

constexpr uint8_t kMainScreen = 0;

uint32_t QuickRandomBelow(uint32_t n) {
    uint32_t* word = &app::ui::OutgameContext::Current().demoWord;
    return static_cast<uint32_t>(StateQuickRandom(word, static_cast<uint16_t>(n)));
}

// The session's demo index sits in the low byte of the title state's third word.
uint32_t CurrentDemoIndex() { return GetSessionTitleState()->word & 0xFF; }

}  // namespace

DemoPlay::DemoPlay(TaskBase* parent) : TaskBase(kGroup, parent) {
    MatchSetupPresets::SetupDemoMatch(CurrentDemoIndex(), &QuickRandomBelow);
}

void DemoPlay::Update() {
    (void)ScreenFade::StepToNormal(kMainScreen, kFadeFrames);
    if (started_ != 0) return;
    started_ = 1;
    const uint32_t index = CurrentDemoIndex();
    MatchSetupPresets::SetupDemoMatch(index, &QuickRandomBelow);
    GameState::SessionValue* session = GetSessionTitleState();
    session->word = TitleFlow::AdvanceDemoIndex(session->word);
    SceneSequence::ChangeSceneUnwind(TitleFlow::DemoMatchScene(TitleFlow::GetDemoEntry(index).gameKind));
}

void SeedDemoPlay(uint32_t seed) { app::ui::OutgameContext::Current().demoWord = seed; }

TaskBase* CreateDemoPlay(TaskBase* parent, rk::game::GameManager* /*manager*/) { return new DemoPlay(parent); }
