#include "engine/framework/boot/boot_sequence.h"

#include "engine/framework/boot/machine_check.h"
#include "engine/framework/run/framework.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "platform/os/message_box.h"

namespace rk::fw {

int32_t RunBoot(const BootDescription& description, int32_t argc, char** argv) {
    if (description.initializeMemory != nullptr) {
        description.initializeMemory();
    }

    FrameworkSetupInfo setup;
    setup.applicationTitle = description.title;
    setup.fileName = description.fileName;
    setup.imageRoot = description.imageRoot;
    setup.configFolder = description.configFolder;
    setup.savedConfigFolder = description.savedConfigFolder;
    setup.drawInterval = 1;
    setup.shaderFolder = nullptr;
    setup.programCacheFolder = description.programCacheFolder;
    setup.deviceAtFirstPaint = description.deviceAtFirstPaint ? 1 : 0;
    setup.disableCrashReporter = 1;
    // Accepted on the command line; nothing reads it.
    setup.optionParser.AddFlag("viewer_mode", 0, "Boot viewer mode.");
    // A bad command line leaves the defaults in place; the parser has said why.
    (void)ParseFrameworkOptions(&setup, argc, argv);

    if (const char* message = CheckMachineRequirements()) {
        platform::os::MessageBox(message, description.title, platform::os::kMessageBoxOk);
        return -1;
    }

    Framework framework;
    const uint32_t stateWord = 0;
    const int32_t exitCode = framework.Run(&stateWord, &setup);
    if (description.destroyAppHeapManager != nullptr) {
        description.destroyAppHeapManager();
    }
    return exitCode;
}

}  // namespace rk::fw
