#include "engine/framework/boot/boot_record.h"
#include "src/app/boot_main.h"

#if defined(ENGINE_ASAN)
// The software GL driver's shader compiler keeps a few objects past the end of its display;
// they are not ours, and the GPU layer keeps the driver mapped so that they can be named.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\nleak:libLLVM\n"; }
#endif

int main(int argc, char** argv, char** envp) {
    rk::fw::BootRecord& record = app::GetBootRecord();
    record.argc = argc;
    record.argv = argv;
    return rk::fw::LaunchFramework(record, argv, envp);
}
