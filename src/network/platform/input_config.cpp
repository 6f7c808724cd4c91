#include "src/network/platform/input_config.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/os/replace_file.h"

namespace Platform {
namespace {

constexpr std::string_view kSection = "[Input]";
constexpr const char* kPadKeys[kConfigPadFlags] = {"Pad0", "Pad1", "Pad2", "Pad3"};
constexpr const char* kMouseKeys[kMouseSettingCount] = {"MouseMove", "MouseWheel", "MouseHold"};
// The custom keys start as the first preset.
constexpr uint8_t kDefaultCustomKeys[kCustomKeyBytes] = {
    203, 75, 254, 205, 77, 255, 57, 0, 251, 208, 47, 248, 45, 200, 252, 44, 29,
    0,   46, 42, 253, 1,  59, 0,   30, 16, 0,   31, 17, 0,   32, 18, 0};

std::string g_path = "config.ini";

std::string_view Trim(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

bool ParseUnsigned(std::string_view text, uint32_t maximum, uint32_t* value) {
    const std::string copy(Trim(text));
    if (copy.empty() || copy.size() > 10) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(copy.c_str(), &end, 10);
    if (errno != 0 || end == copy.c_str() || *end != '\0' || copy[0] == '-' || parsed > maximum) return false;
    *value = static_cast<uint32_t>(parsed);
    return true;
}

bool ParseUnit(std::string_view text, float* value) {
    const std::string copy(Trim(text));
    char* end = nullptr;
    const float parsed = std::strtof(copy.c_str(), &end);
    if (copy.empty() || *end != '\0' || !(parsed >= 0.0f && parsed <= 1.0f)) return false;
    *value = parsed;
    return true;
}

bool ParseKeys(std::string_view text, uint8_t (&keys)[kCustomKeyBytes]) {
    uint8_t parsed[kCustomKeyBytes];
    uint32_t count = 0;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        uint32_t value = 0;
        if (count == kCustomKeyBytes || !ParseUnsigned(text.substr(0, comma), 255, &value)) return false;
        parsed[count++] = static_cast<uint8_t>(value);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    if (count != kCustomKeyBytes) return false;
    std::copy(std::begin(parsed), std::end(parsed), keys);
    return true;
}

void Note(std::string* problem, const std::string& text) {
    if (problem != nullptr && problem->empty()) *problem = g_path + ": " + text;
}

void ApplyEntry(std::string_view key, std::string_view value, InputConfig* config, std::string* problem) {
    uint32_t number = 0;
    if (key == "KeySet") {
        if (ParseUnsigned(value, 0xFFFFFFFFu, &number)) config->keySet = number;
        else Note(problem, "KeySet is not a number");
        return;
    }
    if (key == "CustomKeys") {
        if (!ParseKeys(value, config->customKeys)) Note(problem, "CustomKeys needs 33 key numbers from 0 to 255");
        return;
    }
    for (uint32_t i = 0; i < kConfigPadFlags; ++i) {
        if (key != kPadKeys[i]) continue;
        if (ParseUnsigned(value, 1, &number)) config->padFlags[i] = number;
        else Note(problem, std::string(kPadKeys[i]) + " must be 0 or 1");
        return;
    }
    for (uint32_t i = 0; i < kMouseSettingCount; ++i) {
        if (key != kMouseKeys[i]) continue;
        if (!ParseUnit(value, &config->mouse[i])) Note(problem, std::string(kMouseKeys[i]) + " must lie in 0 to 1");
        return;
    }
}

}  // namespace

void SetInputConfigPath(const std::string& path) { g_path = path; }
const std::string& GetInputConfigPath() { return g_path; }

bool GetInputConfig(InputConfig* config, std::string* problem) {
    *config = InputConfig{};
    std::copy(std::begin(kDefaultCustomKeys), std::end(kDefaultCustomKeys), config->customKeys);
    std::ifstream file(g_path);
    if (!file.is_open()) return true;
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        const std::string_view text = Trim(line);
        if (!text.empty() && text.front() == '[') {
            inSection = text == kSection;
            continue;
        }
        const size_t equals = text.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        ApplyEntry(Trim(text.substr(0, equals)), text.substr(equals + 1), config, problem);
    }
    if (file.bad()) {
        Note(problem, "could not be read");
        return false;
    }
    return true;
}

bool SaveInputConfig(const InputConfig& config) {
    std::vector<std::string> kept;
    {
        std::ifstream file(g_path);
        bool inSection = false;
        std::string line;
        while (std::getline(file, line)) {
            const std::string_view text = Trim(line);
            if (!text.empty() && text.front() == '[') inSection = text == kSection;
            if (!inSection) kept.push_back(line);
        }
    }
    std::ostringstream out;
    for (const std::string& line : kept) out << line << '\n';
    out << kSection << '\n' << "KeySet=" << config.keySet << '\n' << "CustomKeys=";
    for (uint32_t i = 0; i < kCustomKeyBytes; ++i) out << (i != 0 ? "," : "") << static_cast<unsigned>(config.customKeys[i]);
    out << '\n';
    for (uint32_t i = 0; i < kConfigPadFlags; ++i) out << kPadKeys[i] << '=' << (config.padFlags[i] != 0 ? 1 : 0) << '\n';
    for (uint32_t i = 0; i < kMouseSettingCount; ++i) out << kMouseKeys[i] << '=' << config.mouse[i] << '\n';

    return platform::os::ReplaceFileContents(g_path, out.str());
}

}  // namespace Platform
