#include "src/app/start_up_scenes.h"

#include <cstdio>

#include "src/game/scene_sequence.h"
#include "src/overlay/main_menu/main_menu_seq.h"

namespace app {

void StartUpScenes::Frame() {
    ++frames_;
    ReportScene();
    ReportMenuScreen();
}

void StartUpScenes::ReportScene() {
    if (SceneSequence::GetState() != SceneSequence::kStateRunning) return;
    const uint32_t scene = SceneSequence::GetCurrentScene();
    if (scene == reportedScene_) return;
    reportedScene_ = scene;
    std::printf("scene: %u (frame %u)\n", scene, frames_);
    std::fflush(stdout);
}

void StartUpScenes::ReportMenuScreen() {
    const MainMenuSeq* menus = MainMenuSeq::GetInstance();
    const uint32_t count = menus != nullptr ? menus->GetHistoryCount() : 0;
    const uint32_t screen = count != 0 ? menus->GetHistoryEntry(count - 1) : kNoMenuScreen;
    if (screen == reportedMenuScreen_) return;
    reportedMenuScreen_ = screen;
    if (screen != kNoMenuScreen) std::printf("menu: %u (frame %u)\n", screen, frames_);
    std::fflush(stdout);
}

}  // namespace app
