#include "engine/framework/boot/boot_record.h"
#include "src/app/boot_main.h"

int main(int argc, char** argv, char** envp) {
    rk::fw::BootRecord& record = app::GetBootRecord();
    record.argc = argc;
    record.argv = argv;
    return rk::fw::LaunchFramework(record, argv, envp);
}
