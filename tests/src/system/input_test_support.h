#pragma once
#include <cstdio>
#include <string>

#include "src/network/platform/input_config.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "tests/engine/hid/hid_test_support.h"

namespace test {

// The application's input over virtual devices, with a configuration file of the test's own.
class AppInputFixture {
public:
    // Pads 0 and 1 are plugged in before the devices open, so they read slots 0 and 1.
    explicit AppInputFixture(const std::string& configText = "", uint32_t padCount = 2) {
        for (uint32_t pad = 0; pad < padCount; ++pad) hid.backend.ConnectPad(pad);
        configPath_ = "app_input_test_config_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".ini";
        if (!configText.empty()) {
            std::FILE* file = std::fopen(configPath_.c_str(), "w");
            std::fputs(configText.c_str(), file);
            std::fclose(file);
        }
        Platform::SetInputConfigPath(configPath_);
        hid.Frame();
        Input::Initialize();
    }
    ~AppInputFixture() {
        Input::Terminate();
        std::remove(configPath_.c_str());
        Platform::SetInputConfigPath("config.ini");
    }
    AppInputFixture(const AppInputFixture&) = delete;
    AppInputFixture& operator=(const AppInputFixture&) = delete;

    void Frame() {
        hid.Frame();
        Input::Update();
    }
    Input::InputPf& Pf() { return *Input::InputPf::GetPlatformInstance(); }
    const std::string& ConfigPath() const { return configPath_; }

    HidFixture hid;

private:
    std::string configPath_;
};

}  // namespace test
