#pragma once
#include <cstdint>

namespace rk::fw {

// The record through which the process entry reaches the framework: the boot function to
// run, and the command line the entry stores before it hands over.
struct BootRecord {
    int32_t (*entry)(int32_t argc, char** argv) = nullptr;
    int32_t argc = 0;
    char** argv = nullptr;
};

// Runs the record's boot function with the record's command line and answers its result,
// the process exit code (0 when the record has no boot function).
int32_t LaunchFramework(const BootRecord& record, char** argv, char** envp);

}  // namespace rk::fw
