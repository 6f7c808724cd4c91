#include "src/app/boot_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/app/application.h"
#include "engine/framework/boot/boot_sequence.h"
#include "engine/framework/heap/app_memory.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/app_static_registrations.h"
#include "platform/gpu/gl_error_report.h"
#include "platform/window/end_request.h"
#include "platform/window/window.h"
#include "src/app/computer_match_options.h"
#include "src/app/file_services.h"
#include "src/app/framework_option_check.h"
#include "src/app/game_image.h"
#include "src/app/headless_run_limit.h"
#include "src/app/my_application.h"
#include "src/app/online_match_options.h"
#include "src/app/tour_save_folder.h"
#include "src/system/input.h"
#include "src/system/save/storage.h"
#include "src/system/user_entry_manager.h"

namespace app {
namespace {

// The program's identity and paths, as the boot hands them to the framework.
constexpr const char kApplicationTitle[] = "Marravelle";
constexpr const char kEmptyText[] = "";

// Set to anything but "0" to stay headless where a display is present.
constexpr const char kHeadlessVariable[] = "FALLBLOCK_HEADLESS";

rk::fw::BootRecord g_bootRecord{&BootMain, 0, nullptr};

// The framework makes the program's application through this factory.
const bool g_factoryPreset = [] {
    rk::fw::SetApplicationFactory(&CreateMyApplication);
    return true;
}();

// The user's cache folder for the program: compiled GPU programs live there, and losing
// them costs one slower start. Empty when the user has no home to keep them in.
std::string ProgramCacheFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome != nullptr && cacheHome[0] == '/') return std::string(cacheHome) + "/fallblock/gl-programs/";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return {};
    return std::string(home) + "/.cache/fallblock/gl-programs/";
}

// The tour's pictures are 640 x 360 unless the command line sizes the window itself: small
// enough to compare quickly, and the legacy layer's fit scales every screen to it.
constexpr const char* kTourSize[] = {"--res_x=640", "--res_y=360"};

void AddTourFrameworkArguments(std::vector<std::string>* args) {
    const bool sized = std::any_of(args->begin(), args->end(), [](const std::string& arg) {
        return arg.rfind("--res_x=", 0) == 0 || arg.rfind("--res_y=", 0) == 0;
    });
    if (!sized) args->insert(args->end(), std::begin(kTourSize), std::end(kTourSize));
}

bool HeadlessAsked() {
    const char* value = std::getenv(kHeadlessVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

rk::fw::BootRecord& GetBootRecord() { return g_bootRecord; }

int32_t BootMain(int32_t argc, char** argv) {
    // The match options are the program's own; the rest go to the framework's parser.
    std::vector<std::string> args;
    for (int32_t i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ComputerMatchOptions matchOptions;
    std::vector<std::string> rest;
    std::string error;
    if (!ExtractComputerMatchOptions(args, &matchOptions, &rest, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), GetComputerMatchUsage());
        return 2;
    }
    if (matchOptions.help) {
        std::fputs(GetComputerMatchUsage(), stdout);
        std::printf("save folder (data.bin, services.ini): %s\n",
                    Storage::DefaultSaveFolder(UserIdManagerWin::UserIdOf(0)).c_str());
        return 0;
    }
    SetComputerMatchOptions(matchOptions);
    OnlineMatchOptions onlineOptions;
    std::vector<std::string> frameworkRest;
    if (!ExtractOnlineMatchOptions(rest, &onlineOptions, &frameworkRest, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), GetComputerMatchUsage());
        return 2;
    }
    // The invitation "+connect_lobby N" is the online options' own; it stays in the framework's
    // arguments, where the platform layer reads it, but is no typo.
    std::vector<std::string> unclaimed;
    for (size_t i = 0; i < frameworkRest.size(); ++i) {
        if (onlineOptions.connectLobby && frameworkRest[i] == "+connect_lobby") {
            ++i;
            continue;
        }
        unclaimed.push_back(frameworkRest[i]);
    }
    if (!CheckFrameworkArguments(unclaimed, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), GetComputerMatchUsage());
        return 2;
    }
    // The environment's frame limit is refused as a bad option is, before anything starts.
    uint32_t headlessFrames = 0;
    if (!HeadlessRunLimit::ReadFramesFromEnvironment(&headlessFrames, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    SetOnlineMatchOptions(onlineOptions);
    rest = std::move(frameworkRest);
    const bool touring = !matchOptions.tourFolder.empty();
    if (touring) AddTourFrameworkArguments(&rest);
    // Kept until the program is done: the save writes into it to the end.
    TourSaveFolder tourSave;
    if (touring && !tourSave.Make(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<char*> frameworkArgs;
    if (argc > 0) {
        frameworkArgs.push_back(argv[0]);
        for (std::string& arg : rest) frameworkArgs.push_back(arg.data());
        frameworkArgs.push_back(nullptr);
        argc = static_cast<int32_t>(frameworkArgs.size() - 1);
        argv = frameworkArgs.data();
    }

    LinkApplicationStatics();
    Input::InstallLayer();
    fnd::InstallAppMemoryFunctions();
    platform::window::WindowSystemOptions options;
    // The tour always runs headless, and every GL error counts against it.
    options.forceHeadless = HeadlessAsked() || touring;
    if (touring) platform::gpu::ReportGlErrors(nullptr, nullptr);
    platform::window::InitializeWindowSystem(options);
    // A termination signal ends the run the way closing the window does, saves and all.
    if (!platform::window::InstallEndSignalHandlers()) {
        std::fprintf(stderr, "the program could not take SIGTERM and SIGINT; they end it at once\n");
    }
    platform::window::InstallMessageBoxPresenter();

    FileServices::Install();

    rk::fw::BootDescription description;
    description.title = kApplicationTitle;
    description.fileName = kEmptyText;
    description.imageRoot = kImageRoot;
    description.configFolder = kEmptyText;
    description.savedConfigFolder = kEmptyText;
    const std::string programCacheFolder = ProgramCacheFolder();
    description.programCacheFolder = programCacheFolder.c_str();
    // Without a display only a listener asking for a frame's picture paints it; a run that
    // never asks never loads the GL driver. A capture or the tour paints from the start.
    description.deviceAtFirstPaint = platform::window::IsHeadless() && matchOptions.captureFolder.empty() && !touring;
    description.initializeMemory = &rk::fw::InitAppMemory;
    description.destroyAppHeapManager = &rk::fw::DestroyAppHeapManager;
    const int32_t exitCode = rk::fw::RunBoot(description, argc, argv);

    platform::window::ShutdownWindowSystem();
    return exitCode;
}

}  // namespace app
