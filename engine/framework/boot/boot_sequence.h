#pragma once
#include <cstdint>

namespace rk::fw {

// What the program's boot function gives the boot: its identity and paths, and how its
// memory is set up before anything else and torn down after the run.
struct BootDescription {
    const char* title = "";
    const char* fileName = "";
    const char* imageRoot = "";
    const char* configFolder = "";
    const char* savedConfigFolder = "";
    const char* programCacheFolder = "";  // where compiled GPU programs are kept; empty: nowhere
    bool deviceAtFirstPaint = false;      // the graphics device is made when a frame is first painted
    void (*initializeMemory)() = nullptr;
    void (*destroyAppHeapManager)() = nullptr;
};

// The boot: memory, the set-up record and the command line, the machine check, then the
// framework's run. Answers the process exit code: the run's result, or -1 after a message
// box when the machine misses a requirement (the framework is then never built).
int32_t RunBoot(const BootDescription& description, int32_t argc, char** argv);

}  // namespace rk::fw
