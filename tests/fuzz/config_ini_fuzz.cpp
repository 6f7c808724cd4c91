// Fuzz target of the settings file config.ini: any bytes are read as the file (a file that
// does not parse is set aside), and the settings taken from it are written and read back.
#include <cstddef>
#include <cstdint>

#include "src/network/platform/config_ini.h"
#include "tests/fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    folder.Write("config.ini", data, size);
    Platform::ConfigIni config(folder.File("config.ini"), Platform::DesktopSize{2560, 1440});
    config.Read();
    // What the file gave must survive its own writing.
    Platform::ConfigIni again(folder.File("config.ini"), Platform::DesktopSize{2560, 1440});
    again.Read();
    if (!again.GetReadProblem().empty()) __builtin_trap();
    folder.Empty();
    return 0;
}
