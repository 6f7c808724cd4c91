#pragma once
#include <cstdint>
#include <string>

// The user's input settings as the input section of config.ini keeps them: the chosen key
// set, the custom keys (eleven match actions with three keys each, by classic key number so
// that saved files stay valid), each player's pad setting (0: the keyboard) and three mouse
// settings. They are read and written through the process's settings holder (config_ini.h).
namespace Platform {

inline constexpr uint32_t kCustomKeyBytes = 33;
inline constexpr uint32_t kConfigPadFlags = 4;
inline constexpr uint32_t kMouseSettingCount = 3;

struct InputConfig {
    uint32_t keySet = 0;  // as stored; readers check it
    uint8_t customKeys[kCustomKeyBytes] = {};
    uint32_t padFlags[kConfigPadFlags] = {1, 1, 1, 1};
    float mouse[kMouseSettingCount] = {0.5f, 0.5f, 0.5f};  // movement, wheel, hold; 0 to 1
};

// The settings file; "config.ini" in the working folder unless set.
void SetInputConfigPath(const std::string& path);
[[nodiscard]] const std::string& GetInputConfigPath();
// Reads the file again and copies the settings; a file that cannot be read, or a mouse
// setting outside 0 to 1, leaves the defaults and is reported in `problem` when given. False
// when the file could not be read.
bool GetInputConfig(InputConfig* config, std::string* problem = nullptr);
// Replaces the input section of the file, keeping the other sections; the file is written
// whole to a temporary name first so that a failure leaves the old one. False when it could
// not be written.
bool SaveInputConfig(const InputConfig& config);

}  // namespace Platform
