#include "engine/framework/boot/boot_record.h"

namespace rk::fw {

int32_t LaunchFramework(const BootRecord& record, char** argv, char** envp) {
    (void)argv;
    (void)envp;
    return record.entry != nullptr ? record.entry(record.argc, record.argv) : 0;
}

}  // namespace rk::fw
