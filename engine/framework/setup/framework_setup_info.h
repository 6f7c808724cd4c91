#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/framework/setup/console_option_parser.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fw {

// Where and how large the window opens. x and y of kSystemPlaced let the system place it.
struct WindowLayout {
    static constexpr int32_t kSystemPlaced = static_cast<int32_t>(0x80000000u);

    int32_t x = kSystemPlaced;
    int32_t y = kSystemPlaced;
    int32_t width = 1280;
    int32_t height = 720;
    int32_t clientWidth = 1280;
    int32_t clientHeight = 720;
    int32_t renderWidth = 1280;
    int32_t renderHeight = 720;
    uint32_t words[2] = {0, 0};
    qel::ut::DynamicString name;
};

// What the boot function and the command line tell the framework: title, pacing, paths,
// configuration folders, window and render size, controller port map and developer
// switches. The constructor fills the defaults and registers the framework options on the
// record's own parser; ParseFrameworkOptions copies the parsed values in.
struct FrameworkSetupInfo {
    // A controller port map gives each port (port 0 in the lowest nibble) a 4-bit user
    // index; this user index means "no user".
    static constexpr uint32_t kNoUser = 0xF;
    static constexpr uint32_t kDefaultPortMap = 0x76543210u;

    // The options' parser takes its memory from `allocator`, the default allocator when null.
    explicit FrameworkSetupInfo(qel::fnd::IAllocator* allocator = nullptr);
    ~FrameworkSetupInfo() = default;

    FrameworkSetupInfo(const FrameworkSetupInfo&) = delete;
    FrameworkSetupInfo& operator=(const FrameworkSetupInfo&) = delete;

    const char* applicationTitle = "app";  // also the window caption
    uint8_t showWindow = 1;                // show the window as soon as it is made
    float targetFrameRate = 60.0f;
    int32_t drawInterval = 1;              // a frame draws when its number is a multiple of this
    uint8_t reservedByte = 0;
    uint8_t haltWhilePaused = 0;           // skip whole frames, but the message pump, while paused
    qel::ut::DynamicString launcherAppName;
    qel::ut::DynamicString hostIpAddress;
    const char* imageRoot = nullptr;       // added to the default device's search roots
    const char* configFolder = nullptr;
    uint8_t useConfigFolders = 0;
    const char* savedConfigFolder = nullptr;
    const char* fileName = "ini.lua";
    const char* debugFontPackPath = "tarvenol/font/dbg_font.pac";
    const char* shaderFolder = nullptr;    // null: "shader"
    const char* programCacheFolder = nullptr;  // compiled GPU programs; null or empty: none kept
    uint8_t deviceAtFirstPaint = 0;        // the renderer makes its device when it first paints
    uint64_t rendererWords[3] = {0, 0, 0}; // handed to the graphics object unchanged
    int32_t argc = 0;
    char** argv = nullptr;
    uint64_t crashReporterWord = 0;
    uint8_t disableDialog = 0;
    uint8_t disableCrashReporter = 0;
    uint32_t controllerPortMap = kDefaultPortMap;
    uint8_t outputToStdout = 0;
    qel::ut::DynamicString userInfo;
    qel::ut::DynamicString windowLayoutFileName;
    qel::ut::DynamicString screenSettingFileName;
    WindowLayout windowLayout;
    ConsoleOptionParser optionParser;
};

// Parses the command line with the record's parser and copies the values into the record.
// False, with every field left at its default, when argc is 0 or the parser rejects the
// command line (it has printed why).
bool ParseFrameworkOptions(FrameworkSetupInfo* setup, int32_t argc, char** argv);

// Appends the search paths of one configuration file name, using the record's
// configuration folders when it asks for them.
bool BuildConfigFileList(const FrameworkSetupInfo& setup, const char* fileName,
                         qel::ut::Array<qel::ut::DynamicString>& list);

}  // namespace rk::fw
