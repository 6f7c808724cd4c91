#include "src/network/platform/config_ini.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/os/replace_file.h"
#include "platform/window/window.h"
#include "src/game/rules/match_context.h"
#include "src/network/platform/utf_convert.h"

namespace Platform {

namespace {
constexpr char kFileName[] = "config.ini";
constexpr int32_t kLargestWidth = 1920;
constexpr int32_t kLargestHeight = 1080;
constexpr int32_t kStandardSizeCount = 14;
constexpr int32_t kStandardStepWidth = 80;
constexpr int32_t kStandardStepHeight = 45;
constexpr int32_t kStartDistance = 50000;
constexpr float kDefaultVolume = 1.0f;
constexpr float kDefaultMouse = 0.5f;
constexpr uint8_t kPauseFirstKey = 1;
constexpr uint32_t kPauseAction = 7;
const char16_t kDefaultText[] = u"Default";

const char* const kActionNames[kInputActionCount] = {
    "Left", "Right", "HardDrop", "SoftDrop", "RotateRight", "RotateLeft",
    "Hold", "Pause", "Skill1", "Skill2", "Skill3"};
constexpr uint8_t kDefaultBindings[kInputActionCount][kKeysPerAction] = {
    {203, 75, 254}, {205, 77, 255}, {57, 0, 251}, {208, 47, 248}, {45, 200, 252}, {44, 29, 0},
    {46, 42, 253},  {1, 59, 0},     {30, 16, 0},  {31, 17, 0},    {32, 18, 0}};
const char* const kKeyAttributes[kKeysPerAction] = {"B0", "B1", "B2"};
const char* const kDeviceAttributes[kInputDeviceCount] = {"D0", "D1", "D2", "D3"};

std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", static_cast<double>(value));
    return text;
}

void ReadText(const tinyxml2::XMLElement* parent, const char* name, std::u16string* out) {
    const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    const char* text = child != nullptr ? child->GetText() : nullptr;
    if (text != nullptr && text[0] != '\0') *out = Utf8StringToWide(text);
}

void AddText(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, const char* name,
             const std::u16string& text) {
    tinyxml2::XMLElement* child = doc.NewElement(name);
    child->SetText(WideStringToUtf8(text).c_str());
    parent->InsertEndChild(child);
}

void ReadFlag(const tinyxml2::XMLElement* element, const char* name, uint8_t* out) {
    int value = 0;
    if (element->QueryIntAttribute(name, &value) == tinyxml2::XML_SUCCESS) *out = value != 0 ? 1 : 0;
}

void ReadFloat(const tinyxml2::XMLElement* element, const char* name, float* out) {
    float value = 0.0f;
    if (element->QueryFloatAttribute(name, &value) == tinyxml2::XML_SUCCESS) *out = value;
}

void ReadUnsigned(const tinyxml2::XMLElement* element, const char* name, uint32_t* out) {
    int value = 0;
    if (element->QueryIntAttribute(name, &value) == tinyxml2::XML_SUCCESS) *out = static_cast<uint32_t>(value);
}

// A size the window or the monitor could take: at least a pixel, at most this many a side.
constexpr int32_t kLargestSide = 16384;

// One named pair of sizes, taken only when both read as numbers within 1 to kLargestSide; a
// pair that is there but cannot be used is said so in `problem`, and the defaults stay.
bool ReadSizePair(const tinyxml2::XMLElement* e, const char* widthName, const char* heightName, const char* what,
                  int32_t* width, int32_t* height, std::string* problem) {
    int w = 0;
    int h = 0;
    const tinyxml2::XMLError readWidth = e->QueryIntAttribute(widthName, &w);
    const tinyxml2::XMLError readHeight = e->QueryIntAttribute(heightName, &h);
    if (readWidth == tinyxml2::XML_NO_ATTRIBUTE || readHeight == tinyxml2::XML_NO_ATTRIBUTE) return false;
    if (readWidth == tinyxml2::XML_SUCCESS && readHeight == tinyxml2::XML_SUCCESS && w >= 1 && w <= kLargestSide &&
        h >= 1 && h <= kLargestSide) {
        *width = w;
        *height = h;
        return true;
    }
    const char* shownWidth = e->Attribute(widthName);
    const char* shownHeight = e->Attribute(heightName);
    if (!problem->empty()) *problem += "; ";
    *problem += std::string("the ") + what + " " + shownWidth + " x " + shownHeight + " is not 1 to " +
                std::to_string(kLargestSide) + " pixels a side, and " + std::to_string(*width) + " x " +
                std::to_string(*height) + " is used";
    return false;
}

void ReadGraphics(const tinyxml2::XMLElement* e, GraphicsConfig* g, std::string* problem) {
    int x = 0, y = 0;
    int32_t w = g->Width, h = g->Height;
    const bool sized = ReadSizePair(e, "Width", "Height", "window size", &w, &h, problem);
    if (sized && e->QueryIntAttribute("X", &x) == tinyxml2::XML_SUCCESS &&
        e->QueryIntAttribute("Y", &y) == tinyxml2::XML_SUCCESS) {
        g->X = x;
        g->Y = y;
        g->Width = w;
        g->Height = h;
    }
    (void)ReadSizePair(e, "FullScreenWidth", "FullScreenHeight", "full-screen size", &g->FullScreenWidth,
                       &g->FullScreenHeight, problem);
    ReadFlag(e, "FullScreen", &g->FullScreen);
    ReadFlag(e, "Borderless", &g->Borderless);
    ReadFlag(e, "VSync", &g->VSync);
    ReadText(e, "Description", &g->Description);
}

void ReadAudio(const tinyxml2::XMLElement* e, AudioConfig* a) {
    ReadText(e, "DeviceID", &a->DeviceID);
    ReadText(e, "Description", &a->Description);
    ReadFloat(e, "BGMVolume", &a->BGMVolume);
    ReadFloat(e, "SFXVolume", &a->SFXVolume);
    ReadFloat(e, "VOVolume", &a->VOVolume);
    int jp = 0;
    if (e->QueryIntAttribute("JPAudio", &jp) == tinyxml2::XML_SUCCESS) a->JPAudio = jp > 0 ? 1 : 0;
}

void ReadInput(const tinyxml2::XMLElement* e, ConfigInput* input) {
    ReadUnsigned(e, "Mode", &input->Mode);
    for (uint32_t action = 0; action < kInputActionCount; ++action) {
        const tinyxml2::XMLElement* child = e->FirstChildElement(kActionNames[action]);
        if (child == nullptr) continue;
        for (uint32_t key = 0; key < kKeysPerAction; ++key) {
            int value = 0;
            if (child->QueryIntAttribute(kKeyAttributes[key], &value) == tinyxml2::XML_SUCCESS) {
                input->bindings[action][key] = static_cast<uint8_t>(value);
            }
        }
    }
    // Pause always opens with the first key, whatever the file says.
    input->bindings[kPauseAction][0] = kPauseFirstKey;
    if (const tinyxml2::XMLElement* devices = e->FirstChildElement("Devices")) {
        for (uint32_t i = 0; i < kInputDeviceCount; ++i) ReadUnsigned(devices, kDeviceAttributes[i], &input->devices[i]);
    }
    if (const tinyxml2::XMLElement* mouse = e->FirstChildElement("Mouse")) {
        ReadFloat(mouse, "Sensitivity", &input->Sensitivity);
        ReadFloat(mouse, "Wheel", &input->Wheel);
        ReadFloat(mouse, "Hold", &input->Hold);
    }
}
}  // namespace

void ComputeAspectSizeFromWidth(int32_t width, int32_t* outWidth, int32_t* outHeight) {
    int32_t w = width;
    auto h = static_cast<int32_t>(static_cast<float>(width) * 0.5625f);
    if (w < kLargestWidth && h < kLargestHeight) {
        int32_t best = kStartDistance;
        int32_t bestW = w, bestH = h;
        for (int32_t i = 1; i <= kStandardSizeCount; ++i) {
            const int32_t sw = kLargestWidth - i * kStandardStepWidth;
            const int32_t sh = kLargestHeight - i * kStandardStepHeight;
            const int32_t distance = std::abs((sw + sh) - (w + h));
            if (distance < best) {
                best = distance;
                bestW = sw;
                bestH = sh;
            }
        }
        w = bestW;
        h = bestH;
    }
    *outWidth = w;
    *outHeight = h;
}

void ConfigIni::SetGraphicsDefaults() {
    graphics_ = GraphicsConfig{};
    graphics_.X = desktop_.width / 2;
    graphics_.Y = desktop_.height / 2;
    ComputeAspectSizeFromWidth(desktop_.width / 2, &graphics_.Width, &graphics_.Height);
    graphics_.FullScreenWidth = std::min(desktop_.width, kLargestWidth);
    graphics_.FullScreenHeight = std::min(desktop_.height, kLargestHeight);
    graphics_.Description = kDefaultText;
    // A first start opens a window; full screen is the player's choice.
    graphics_.FullScreen = 0;
}

void ConfigIni::SetAudioDefaults() {
    audio_ = AudioConfig{kDefaultText, kDefaultText, kDefaultVolume, kDefaultVolume, kDefaultVolume, 0};
}

void ConfigIni::ResetInputConfig() {
    input_.Mode = 0;
    std::copy(&kDefaultBindings[0][0], &kDefaultBindings[0][0] + sizeof kDefaultBindings, &input_.bindings[0][0]);
}

void ConfigIni::ResetInputDevices() {
    for (uint32_t i = 0; i < kInputDeviceCount; ++i) input_.devices[i] = i;
}

void ConfigIni::SetMouseDefaults() {
    input_.Sensitivity = kDefaultMouse;
    input_.Wheel = kDefaultMouse;
    input_.Hold = kDefaultMouse;
}

void ConfigIni::Read() {
    SetGraphicsDefaults();
    SetAudioDefaults();
    ResetInputConfig();
    ResetInputDevices();
    SetMouseDefaults();
    readProblem_.clear();
    graphicsProblem_.clear();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError loaded = doc.LoadFile(path_.c_str());
    // A file is made only where there is none (a first start, or one moved aside as
    // unreadable); a file that reads is the player's and stays as it is until a setting changes.
    if (loaded != tinyxml2::XML_SUCCESS) {
        if (loaded != tinyxml2::XML_ERROR_FILE_NOT_FOUND && !KeepUnreadableFile(doc)) return;
        (void)Write();
        return;
    }
    if (const tinyxml2::XMLElement* g = doc.FirstChildElement("GraphicsConfig")) {
        ReadGraphics(g, &graphics_, &graphicsProblem_);
        if (!graphicsProblem_.empty()) {
            graphicsProblem_ = path_ + ": " + graphicsProblem_;
            std::fprintf(stderr, "%s\n", graphicsProblem_.c_str());
        }
    }
    if (const tinyxml2::XMLElement* a = doc.FirstChildElement("AudioConfig")) ReadAudio(a, &audio_);
    if (const tinyxml2::XMLElement* i = doc.FirstChildElement("InputConfig")) ReadInput(i, &input_);
}

// The user's settings the program cannot read are kept, not written over: the file is moved
// aside and the defaults go on. False (the file stays and is not written) when it cannot be
// moved.
bool ConfigIni::KeepUnreadableFile(const tinyxml2::XMLDocument& doc) {
    const std::string reason = doc.ErrorStr() != nullptr ? doc.ErrorStr() : "unknown error";
    std::string aside;
    if (!platform::os::SetFileAside(path_, &aside)) {
        readProblem_ = path_ + " cannot be read (" + reason + ") nor moved aside; the settings start from their defaults";
        std::fprintf(stderr, "%s\n", readProblem_.c_str());
        return false;
    }
    readProblem_ = path_ + " cannot be read (" + reason + "); it is kept as " + aside +
                   " and the settings start from their defaults";
    std::fprintf(stderr, "%s\n", readProblem_.c_str());
    return true;
}

bool ConfigIni::Write() const {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));

    tinyxml2::XMLElement* g = doc.NewElement("GraphicsConfig");
    g->SetAttribute("X", graphics_.X);
    g->SetAttribute("Y", graphics_.Y);
    g->SetAttribute("Width", graphics_.Width);
    g->SetAttribute("Height", graphics_.Height);
    g->SetAttribute("FullScreen", graphics_.FullScreen != 0 ? 1 : 0);
    g->SetAttribute("Borderless", graphics_.Borderless != 0 ? 1 : 0);
    g->SetAttribute("FullScreenWidth", graphics_.FullScreenWidth);
    g->SetAttribute("FullScreenHeight", graphics_.FullScreenHeight);
    g->SetAttribute("VSync", graphics_.VSync != 0 ? 1 : 0);
    AddText(doc, g, "Description", graphics_.Description);
    doc.InsertEndChild(g);

    tinyxml2::XMLElement* a = doc.NewElement("AudioConfig");
    AddText(doc, a, "DeviceID", audio_.DeviceID);
    AddText(doc, a, "Description", audio_.Description);
    a->SetAttribute("BGMVolume", FormatFloat(audio_.BGMVolume).c_str());
    a->SetAttribute("SFXVolume", FormatFloat(audio_.SFXVolume).c_str());
    a->SetAttribute("VOVolume", FormatFloat(audio_.VOVolume).c_str());
    a->SetAttribute("JPAudio", audio_.JPAudio != 0 ? 1 : 0);
    doc.InsertEndChild(a);

    tinyxml2::XMLElement* in = doc.NewElement("InputConfig");
    in->SetAttribute("Mode", static_cast<int>(input_.Mode));
    for (uint32_t action = 0; action < kInputActionCount; ++action) {
        tinyxml2::XMLElement* child = doc.NewElement(kActionNames[action]);
        for (uint32_t key = 0; key < kKeysPerAction; ++key) {
            child->SetAttribute(kKeyAttributes[key], static_cast<int>(input_.bindings[action][key]));
        }
        in->InsertEndChild(child);
    }
    tinyxml2::XMLElement* devices = doc.NewElement("Devices");
    for (uint32_t i = 0; i < kInputDeviceCount; ++i) {
        devices->SetAttribute(kDeviceAttributes[i], static_cast<int>(input_.devices[i]));
    }
    in->InsertEndChild(devices);
    tinyxml2::XMLElement* mouse = doc.NewElement("Mouse");
    mouse->SetAttribute("Sensitivity", FormatFloat(input_.Sensitivity).c_str());
    mouse->SetAttribute("Wheel", FormatFloat(input_.Wheel).c_str());
    mouse->SetAttribute("Hold", FormatFloat(input_.Hold).c_str());
    in->InsertEndChild(mouse);
    doc.InsertEndChild(in);

    // Written whole beside the file, synced, then moved over it, so that a failed write or a
    // crash keeps the settings the file had.
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return platform::os::ReplaceFileContents(path_, std::string_view(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)));
}

bool ConfigIni::SetGraphicsConfig(const GraphicsConfig& config) {
    graphics_ = config;
    return Write();
}

bool ConfigIni::SetAudioConfig(const AudioConfig& config) {
    audio_ = config;
    return Write();
}

bool ConfigIni::SetInputConfig(const ConfigInput& config) {
    input_ = config;
    return Write();
}

bool ConfigIni::ResetGraphicsConfig() {
    SetGraphicsDefaults();
    return Write();
}

void ConfigIni::ResetAudioConfig() {
    SetAudioDefaults();
    (void)Write();
}

void ConfigIni::ResetInputConfigAndSave() {
    ResetInputConfig();
    (void)Write();
}

void ConfigIni::ResetMouseConfig() {
    SetMouseDefaults();
    (void)Write();
}

// The settings file a context reads: its path, the store once read, and whether the store was
// read and nobody has asked for it since.
struct SettingsFileHolder {
    std::string file = kFileName;
    std::unique_ptr<ConfigIni> store;
    bool fresh = false;
};

namespace {
// A match given no settings file of its own reads the program's.
SettingsFileHolder& Holder() {
    Gumo::MatchContext& current = Gumo::MatchContext::Current();
    Gumo::MatchContext& owner = current.settingsFile != nullptr ? current : Gumo::MatchContext::Process();
    if (owner.settingsFile == nullptr) owner.settingsFile = std::make_shared<SettingsFileHolder>();
    return *owner.settingsFile;
}

DesktopSize FirstMonitorSize() {
    DesktopSize desktop;
    platform::window::Rect monitor;
    if (platform::window::GetMonitorRect(0, &monitor) && monitor.Width() > 0 && monitor.Height() > 0) {
        desktop = {monitor.Width(), monitor.Height()};
    }
    return desktop;
}
}  // namespace

ConfigIni& GetConfigStore(const std::string& saveFolder, std::optional<DesktopSize> desktop) {
    SettingsFileHolder& holder = Holder();
    if (holder.store == nullptr) {
        if (!saveFolder.empty()) holder.file = saveFolder + kFileName;
        holder.store = std::make_unique<ConfigIni>(holder.file, desktop.value_or(FirstMonitorSize()));
        holder.store->Read();
        holder.fresh = true;
    }
    return *holder.store;
}

ConfigIni& RefreshConfigStore() {
    ConfigIni& store = GetConfigStore();
    SettingsFileHolder& holder = Holder();
    if (!holder.fresh) store.Read();
    holder.fresh = false;
    return store;
}

void UseConfigFile(const std::string& path) {
    SettingsFileHolder& holder = Holder();
    if (path == holder.file) return;
    holder.file = path;
    holder.store.reset();
    holder.fresh = false;
}

const std::string& GetConfigFile() { return Holder().file; }

}  // namespace Platform
