// Fuzz target of the input settings in config.ini: any bytes are read as the file, the
// settings are saved (keeping the other sections) and read back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "src/network/platform/input_config.h"
#include "tests/fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    folder.Write("config.ini", data, size);
    Platform::SetInputConfigPath(folder.File("config.ini"));
    Platform::InputConfig config;
    std::string problem;
    if (Platform::GetInputConfig(&config, &problem) && Platform::SaveInputConfig(config)) {
        // The saved section reads back as the settings it was made of.
        Platform::InputConfig again;
        if (!Platform::GetInputConfig(&again, nullptr) || again.keySet != config.keySet ||
            std::memcmp(again.customKeys, config.customKeys, sizeof config.customKeys) != 0 ||
            std::memcmp(again.padFlags, config.padFlags, sizeof config.padFlags) != 0) {
            __builtin_trap();
        }
    }
    folder.Empty();
    return 0;
}
