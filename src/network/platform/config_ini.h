#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// The user's settings file "config.ini": despite its name an XML document with three
// sections side by side (graphics, audio, input). It is written, in its canonical order with
// missing values filled in, when a setting is stored or reset and when there is no file to
// read; reading a file leaves it as it is.
namespace Platform {

struct GraphicsConfig {
    int32_t X = 0;  // the window's centre, not its corner
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::u16string Description;
    uint8_t FullScreen = 0;
    uint8_t Borderless = 0;
    int32_t FullScreenWidth = 0;
    int32_t FullScreenHeight = 0;
    uint8_t VSync = 1;
};

struct AudioConfig {
    std::u16string DeviceID;
    std::u16string Description;
    float BGMVolume = 1.0f;
    float SFXVolume = 1.0f;
    float VOVolume = 1.0f;
    uint8_t JPAudio = 0;
};

inline constexpr uint32_t kInputActionCount = 11;
inline constexpr uint32_t kKeysPerAction = 3;
inline constexpr uint32_t kInputDeviceCount = 4;

// The input record (68 bytes).
struct ConfigInput {
    uint32_t Mode;
    uint8_t bindings[kInputActionCount][kKeysPerAction];
    uint32_t devices[kInputDeviceCount];
    float Sensitivity;
    float Wheel;
    float Hold;
};
static_assert(sizeof(ConfigInput) == 68);

struct DesktopSize {
    int32_t width = 1920;
    int32_t height = 1080;
};

// The 16:9 size for a width, snapped below 1920 x 1080 to the nearest standard size.
void ComputeAspectSizeFromWidth(int32_t width, int32_t* outWidth, int32_t* outHeight);

// The three records and the file they live in.
class ConfigIni {
public:
    ConfigIni(std::string path, DesktopSize desktop) : path_(std::move(path)), desktop_(desktop) {}

    // Fills the records with defaults and takes what the file holds. Without a file it writes
    // one with the defaults; a file that cannot be parsed is moved aside first (GetReadProblem
    // says where) and the defaults are written in its place.
    void Read();
    // What the last Read could not take from the file; empty when nothing went wrong.
    [[nodiscard]] const std::string& GetReadProblem() const { return readProblem_; }
    // The display settings the last Read refused (a size that is not a number or not 1 to
    // 16384 pixels a side), and what is used instead; empty when it took them all. The file is
    // left as it is.
    [[nodiscard]] const std::string& GetGraphicsProblem() const { return graphicsProblem_; }
    // False when the file could not be written (nothing else is reported).
    bool Write() const;

    [[nodiscard]] const GraphicsConfig& GetGraphicsConfig() const { return graphics_; }
    [[nodiscard]] const AudioConfig& GetAudioConfig() const { return audio_; }
    [[nodiscard]] const ConfigInput& GetInputConfig() const { return input_; }
    // False when the file could not be written (the record is kept all the same).
    bool SetGraphicsConfig(const GraphicsConfig& config);
    // False when the file could not be written (the record is kept all the same).
    bool SetAudioConfig(const AudioConfig& config);
    bool SetInputConfig(const ConfigInput& config);

    void SetGraphicsDefaults();
    void SetAudioDefaults();
    void ResetInputConfig();
    void ResetInputDevices();
    void SetMouseDefaults();
    // False when the file could not be written.
    bool ResetGraphicsConfig();
    void ResetAudioConfig();
    void ResetInputConfigAndSave();
    void ResetMouseConfig();
    [[nodiscard]] const std::string& GetPath() const { return path_; }

private:
    bool KeepUnreadableFile(const tinyxml2::XMLDocument& doc);

    std::string path_;
    std::string readProblem_;
    std::string graphicsProblem_;
    DesktopSize desktop_;
    GraphicsConfig graphics_;
    AudioConfig audio_;
    ConfigInput input_{};
};

// The process's settings, created on first use and read at creation: "config.ini" below the
// save folder, or the file UseConfigFile named (by default "config.ini" in the working
// folder) when no folder is given. Everything that reads or writes the settings file goes
// through this one holder, so that no section is written over with another's stale copy.
// Without a desktop size the defaults take the size of the display's first monitor.
ConfigIni& GetConfigStore(const std::string& saveFolder = "", std::optional<DesktopSize> desktop = std::nullopt);
// The holder with the file read again (a holder made by this call has just read it), so that
// what was changed in the file since is taken.
ConfigIni& RefreshConfigStore();
// The file the holder uses when made without a save folder; a different file drops the holder,
// and the next GetConfigStore reads the new file.
void UseConfigFile(const std::string& path);
[[nodiscard]] const std::string& GetConfigFile();

}  // namespace Platform
