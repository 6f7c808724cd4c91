#include "src/app/boot_main.h"

#include <cstdlib>
#include <cstring>

#include "engine/framework/app/application.h"
#include "engine/framework/boot/boot_sequence.h"
#include "engine/framework/heap/app_memory.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/app_static_registrations.h"
#include "platform/window/window.h"
#include "src/app/file_services.h"
#include "src/app/my_application.h"

namespace app {
namespace {

// The program's identity and paths, as the boot hands them to the framework.
constexpr const char kApplicationTitle[] = "Marravelle";
constexpr const char kEmptyText[] = "";
constexpr const char kImageRoot[] = "./image/x64/raw";

// Set to anything but "0" to stay headless where a display is present.
constexpr const char kHeadlessVariable[] = "FALLBLOCK_HEADLESS";

rk::fw::BootRecord g_bootRecord{&BootMain, 0, nullptr};

// The framework makes the program's application through this factory.
const bool g_factoryPreset = [] {
    rk::fw::SetApplicationFactory(&CreateMyApplication);
    return true;
}();

bool HeadlessAsked() {
    const char* value = std::getenv(kHeadlessVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

rk::fw::BootRecord& GetBootRecord() { return g_bootRecord; }

int32_t BootMain(int32_t argc, char** argv) {
    LinkApplicationStatics();
    fnd::InstallAppMemoryFunctions();
    platform::window::WindowSystemOptions options;
    options.forceHeadless = HeadlessAsked();
    platform::window::InitializeWindowSystem(options);
    platform::window::InstallMessageBoxPresenter();

    FileServices::Install();

    rk::fw::BootDescription description;
    description.title = kApplicationTitle;
    description.fileName = kEmptyText;
    description.imageRoot = kImageRoot;
    description.configFolder = kEmptyText;
    description.savedConfigFolder = kEmptyText;
    description.initializeMemory = &rk::fw::InitAppMemory;
    description.destroyAppHeapManager = &rk::fw::DestroyAppHeapManager;
    const int32_t exitCode = rk::fw::RunBoot(description, argc, argv);

    platform::window::ShutdownWindowSystem();
    return exitCode;
}

}  // namespace app
