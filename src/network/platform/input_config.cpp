#include "src/network/platform/input_config.h"

#include <cstring>

#include "src/network/platform/config_ini.h"

namespace Platform {
namespace {

static_assert(sizeof(ConfigInput::bindings) == kCustomKeyBytes);
static_assert(kConfigPadFlags == kInputDeviceCount);

constexpr float kDefaultMouseSetting = 0.5f;
constexpr const char* kMouseNames[kMouseSettingCount] = {"Sensitivity", "Wheel", "Hold"};

// A mouse setting outside 0 to 1 (or not a number) would turn the input layer's thresholds
// into nonsense: it is read as its default and reported.
float CheckedMouseSetting(float value, uint32_t index, std::string* problem) {
    if (value >= 0.0f && value <= 1.0f) return value;
    if (problem != nullptr && problem->empty()) {
        *problem = GetConfigFile() + ": the mouse " + kMouseNames[index] + " must lie in 0 to 1";
    }
    return kDefaultMouseSetting;
}

}  // namespace

void SetInputConfigPath(const std::string& path) { UseConfigFile(path); }
const std::string& GetInputConfigPath() { return GetConfigFile(); }

bool GetInputConfig(InputConfig* config, std::string* problem) {
    ConfigIni& store = RefreshConfigStore();
    const ConfigInput& record = store.GetInputConfig();
    if (problem != nullptr) *problem = store.GetReadProblem();
    *config = InputConfig{};
    config->keySet = record.Mode;
    std::memcpy(config->customKeys, record.bindings, kCustomKeyBytes);
    for (uint32_t i = 0; i < kConfigPadFlags; ++i) config->padFlags[i] = record.devices[i];
    const float mouse[kMouseSettingCount] = {record.Sensitivity, record.Wheel, record.Hold};
    for (uint32_t i = 0; i < kMouseSettingCount; ++i) config->mouse[i] = CheckedMouseSetting(mouse[i], i, problem);
    return store.GetReadProblem().empty();
}

bool SaveInputConfig(const InputConfig& config) {
    ConfigIni& store = GetConfigStore();
    ConfigInput record = store.GetInputConfig();
    record.Mode = config.keySet;
    std::memcpy(record.bindings, config.customKeys, kCustomKeyBytes);
    for (uint32_t i = 0; i < kConfigPadFlags; ++i) record.devices[i] = config.padFlags[i];
    record.Sensitivity = config.mouse[0];
    record.Wheel = config.mouse[1];
    record.Hold = config.mouse[2];
    return store.SetInputConfig(record);
}

}  // namespace Platform
