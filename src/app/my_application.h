#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/framework/game/game_application.h"
#include "engine/render/gfx/engine/shader_package_loader.h"
#include "src/app/frame_capture.h"
#include "src/app/frame_stats.h"
#include "src/app/game_image.h"
#include "src/app/headless_run_limit.h"
#include "src/app/legacy_render_bridge.h"
#include "src/app/replay_save_thread.h"
#include "src/app/screen_tour.h"
#include "src/app/start_up_scenes.h"
#include "src/app/ui_modules.h"
#include "src/app/ui_text_adapter.h"
#include "src/network/platform/config_window_store.h"
#include "src/system/game/framework_bridge.h"
#include "src/ui/outgame_context.h"

class TaskBase;

namespace app {

class OnlineServices;

namespace game {
class GameSequence;
}
class ComputerMatch;
class MenuHubConnection;
class OnlineMatch;

// The program's application: chooses the sound modules, starts the platform layer, builds
// the graphics object, and at start-up configures the renderer and sound, sets the frame
// rate, creates the game-step runner with its update groups and starts the top-level game
// sequence, which it advances every frame before the game step. Once the sequence runs the
// legacy frame, the scene sequence plays the computer-versus-computer match.
class MyApplication final : public rk::game::GameApplication {
public:
    static constexpr uint32_t kIconResourceId = 103;

    MyApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context);
    ~MyApplication() override;

    void Startup() override;
    void Shutdown() override;
    void ConfigureModules(rk::fw::ModuleList& list) override;
    void CreateRenderer() override;
    // Advances the game sequence, then runs the game application's update (messages, the
    // game step), whose answer is the exit code.
    int32_t Update() override;

    [[nodiscard]] game::GameSequence* GetGameSequence() const { return sequence_; }
    [[nodiscard]] ComputerMatch* GetComputerMatch() const { return match_; }
    // The renderer's resource package, held from start-up until shut-down.
    [[nodiscard]] const rk::gfx::ShaderPackageLoader& GetShaderPackage() const { return shaderPackage_; }
    [[nodiscard]] const UiModules& GetUiModules() const { return uiModules_; }
    // Frames the game sequence gets to reach the match before the run gives up.
    static constexpr uint32_t kMatchStartLimit = 600;
    // The legacy display's size when the renderer has no view yet.
    static constexpr uint32_t kLegacyScreenWidth = 1920;
    static constexpr uint32_t kLegacyScreenHeight = 1080;

private:
    // The legacy frame's scene step: the scene sequence, then the runs the command line asked for.
    static void RunSceneSequence(rk::game::GameManager* manager, void* application);
    void RunScenes(rk::game::GameManager* manager);
    // Reads the services settings and starts the crash reporter and telemetry they turn on.
    void StartOnlineServices();
    // The match against another copy of the program that the online options ask for; false
    // (with a message) when the hub or this machine's identity there is missing.
    [[nodiscard]] bool MakeOnlineMatch(bool headless);
    // Loads the renderer's resource package from beside the built shader containers, so the
    // rendering engine binds its default textures and shader lists; without it (a message
    // says why) the program draws on without them.
    void LoadShaderPackage();
    // What drawing needs of the device once it is there: the renderer's settings and package,
    // the shared quad resources, and the textures loaded before it (a headless run makes the
    // device only when it first paints).
    static void OnDeviceMade(void* application);
    void PrepareDevice();
    // Writes the frames --capture asks for; a folder that cannot be made is said and skipped.
    void StartCapture();
    // The screen tour --tour asks for, in place of the match; a folder that cannot be made
    // ends the run with 2.
    void StartTour();
    void StartLegacyGraphics(rk::gfx::Graphics* graphics);
    // The UI's collision world (the pointer's hit tests, and the pointer blocks the input
    // layer takes) and its manager (action names and defaults of the screens' UI objects).
    void StartUiServices(rk::game::GameManager* manager);
    void LoadFontGroup(rk::game::GameManager* manager);
    void StopLegacyGraphics();
    // The system start-up task the legacy framework makes (the tour and the matches answer the
    // save's questions on the log and begin their own scenes; a person with a display answers
    // in the window and meets the scenes from the attention notice on) and its end.
    static TaskBase* MakeStartupTask(void* application);
    static void EndStartupTasks(void* application);
    static void OnStartupFinished(void* application);
    // The runs the command line asked for and the scenes a person meets, once started up.
    void RunShownScenes();
    // Waits for the match's replay save, which says where the replay went.
    void FinishReplaySave();

    qel::fnd::IAllocator* allocator_;
    // The out-game screens' state of this run, installed for the application's life (declared
    // first: it goes after everything that reads it).
    ui::OutgameContext outgame_;
    ui::OutgameContextScope outgameScope_{&outgame_};
    game::GameSequence* sequence_ = nullptr;
    HeadlessRunLimit* headlessLimit_ = nullptr;
    std::unique_ptr<FrameStatsListener> frameStats_;
    // The frames --capture asks for, written as pictures while the program runs.
    std::unique_ptr<FrameCapture> capture_;
    std::unique_ptr<ScreenTour> tour_;
    // The legacy frame's services, this application's scene step among them.
    game::FrameworkBridge::Services bridgeServices_{};
    // The scenes a person with a display meets, from the start-up notices on.
    std::unique_ptr<StartUpScenes> scenes_;
    // The start-up task has brought the save in (or made it) and ended.
    bool startupDone_ = false;
    // The log's answers have said Yes to damaged data once.
    bool saveAnsweredYes_ = false;
    // The crash reporter and telemetry, when the services settings turn them on.
    OnlineServices* onlineServices_ = nullptr;
    ComputerMatch* match_ = nullptr;
    // The match's replay save while the program shuts down around it.
    std::unique_ptr<ReplaySaveThread> replaySave_;
    OnlineMatch* onlineMatch_ = nullptr;
    // The menus' connection to the hub the services settings name, made when an online
    // screen first asks for it and kept for the run.
    std::unique_ptr<MenuHubConnection> menuHub_;
    // The hub settings of the services file, for an online match.
    std::string hubAddress_;
    uint64_t hubUserId_ = 0;
    std::string hubUserName_;
    std::string scoreCheckKey_;
    // The folder services.ini came from: it keeps the user's hub secret too.
    std::string servicesFolder_;
    uint32_t hubTimeoutSeconds_ = 10;
    uint32_t framesWithoutMatch_ = 0;
    bool quadBatchHeld_ = false;
    // The legacy 2D layer's way to the GL device, registered while the renderer runs.
    std::unique_ptr<app::LegacyRenderBridge> legacyBridge_;
    // The settings file's window settings, which the window fit reads and keeps; only a
    // program with a display has them.
    std::unique_ptr<Platform::ConfigWindowStore> windowSettings_;
    bool graphicsContextMade_ = false;
    rk::gfx::ShaderPackageLoader shaderPackage_;
    GameImage gameImage_;
    // Given to the match of a run that leaves the stage packs on disk at start.
    GameImageStagePacks stagePacks_{&gameImage_, allocator_, kImageRoot};
    // And its game kinds' own packs, which such a run leaves on disk too.
    GameImageMatchPacks gameKindPacks_{&gameImage_, allocator_, kImageRoot};
    // The UI manager's layout programs and text database, from start-up until the UI
    // service goes.
    UiModules uiModules_;
    // The legacy text lookups read the UI text database for the application's whole life.
    ScopedUiTextAdapter uiTexts_;
};

// The program's application factory.
rk::fw::Application* CreateMyApplication(rk::fw::FrameworkContext* context,
                                         qel::fnd::IAllocator* allocator);

}  // namespace app
