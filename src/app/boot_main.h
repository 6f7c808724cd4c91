#pragma once
#include <cstdint>

#include "engine/framework/boot/boot_record.h"

namespace app {

// The program's boot function: chooses the display, sets up memory, fills in the framework
// set-up, parses the command line, checks the machine and runs the framework. Answers the
// process exit code.
int32_t BootMain(int32_t argc, char** argv);

// The static record through which main reaches BootMain.
[[nodiscard]] rk::fw::BootRecord& GetBootRecord();

}  // namespace app
