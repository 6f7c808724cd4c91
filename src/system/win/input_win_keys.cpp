// The key sets of matches, their configuration, key capture and key names.
#include <cstring>
#include <string_view>

#include "engine/hid/device_manager.h"
#include "engine/hid/mouse.h"
#include "platform/input/dik_key.h"
#include "platform/input/input_backend.h"
#include "src/game/param/input_param.h"
#include "src/system/win/input_win.h"

namespace Input {
namespace {

constexpr uint8_t kDefaultKeySets[InputPf::kKeySetCount][Platform::kCustomKeyBytes] = {
    {203, 75, 254, 205, 77, 255, 57, 0, 251, 208, 47, 248, 45, 200, 252, 44, 29,
     0,   46, 42, 253, 1,  59, 0,   30, 16, 0,   31, 17, 0,   32, 18, 0},
    {203, 75, 254, 205, 77, 255, 200, 42, 46, 208, 47, 29, 45, 252, 0, 44, 251,
     0,   57, 0,  253, 1,  59,  0,   30, 16, 0,  31, 17, 0,  32, 18, 0},
    {},
};

constexpr uint8_t kFixedKeys[InputPf::kFixedKeyCount] = {28, 42, 29, 57, 1, 83, 181, 2, 3,  4,  5,
                                                         6,  7,  8,  9,  10, 11, 78, 55, 74, 125, 43};
// Numeric-pad keys of the digits 0 to 9.
constexpr uint8_t kNumpadDigits[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
constexpr uint32_t kLastCaptureKey = 239;
constexpr uint32_t kLanguageChineseSimplified = 6;
constexpr uint32_t kLanguageChineseTraditional = 7;

struct LanguageIndex {
    uint8_t primary;
    int32_t index;
};
constexpr LanguageIndex kLanguages[] = {{0x09, 0}, {0x0C, 1}, {0x10, 2}, {0x07, 3}, {0x0A, 4}, {0x12, 5}};

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<uint8_t>(text[i]);
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            code = ((byte & 0x1Fu) << 6) | (static_cast<uint8_t>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((byte & 0xF0) == 0xE0 && i + 2 < text.size()) {
            code = ((byte & 0x0Fu) << 12) | ((static_cast<uint8_t>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<uint8_t>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((byte & 0xF8) == 0xF0 && i + 3 < text.size()) {
            code = ((byte & 0x07u) << 18) | ((static_cast<uint8_t>(text[i + 1]) & 0x3Fu) << 12) |
                   ((static_cast<uint8_t>(text[i + 2]) & 0x3Fu) << 6) | (static_cast<uint8_t>(text[i + 3]) & 0x3Fu);
            length = 4;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00u);
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// The digit put where the data's format has its one integer field; everything else of the
// format is text. Data files never choose what gets formatted.
std::string FormatDigit(std::string_view format, uint32_t digit) {
    std::string out;
    bool placed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[i + 1];
            if (next == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (!placed && (next == 'd' || next == 'i' || next == 'u')) {
                out.push_back(static_cast<char>('0' + digit));
                placed = true;
                ++i;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    return out;
}

}  // namespace

void InputPf::GetDefaultKeySet(uint8_t (&out)[Platform::kCustomKeyBytes], uint32_t index) {
    if (index >= kKeySetCount) {
        std::memset(out, 0, sizeof(out));
        return;
    }
    std::memcpy(out, kDefaultKeySets[index], sizeof(out));
}

void InputPf::GetCustomKeySet(Platform::InputConfig* config) const {
    std::memcpy(config->customKeys, keySets_[2], Platform::kCustomKeyBytes);
}

void InputPf::ReloadKeyConfig() {
    Platform::InputConfig config;
    Platform::GetInputConfig(&config);
    std::memcpy(keySets_[2], config.customKeys, Platform::kCustomKeyBytes);
    configuredKeySet_ = config.keySet;
    ComputeMouseThresholds(config);
}

void InputPf::AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) {
    for (auto& keys : keySets_[2]) {
        for (uint8_t& held : keys) {
            if (held == key) held = 0;
        }
    }
    if (action < kActionCount && slot < kKeysPerAction) keySets_[2][action][slot] = key;
}

uint8_t InputPf::GetFirstAssignedKey(uint32_t action) const {
    if (configuredKeySet_ >= kKeySetCount || action >= kActionCount) return 0;
    for (uint8_t key : keySets_[configuredKeySet_][action]) {
        if (key != 0) return key;
    }
    return 0;
}

int32_t InputPf::GetKeyboardLanguage() const {
    const uint16_t id = platform::input::GetBackend().GetKeyboardLanguageId();
    const uint8_t primary = static_cast<uint8_t>(id & 0xFF);
    for (const LanguageIndex& language : kLanguages) {
        if (language.primary == primary) return language.index;
    }
    if (primary == 0x04) {
        const uint8_t region = static_cast<uint8_t>(id >> 8);
        const bool traditional = region == 0x04 || region == 0x0C || region == 0x14 || region == 0x7C;
        return static_cast<int32_t>(traditional ? kLanguageChineseTraditional : kLanguageChineseSimplified);
    }
    return static_cast<int32_t>(kLanguageOther);
}

bool InputPf::GetKeyName(uint32_t key, std::u16string* out) const {
    out->clear();
    if (inputParam_ != nullptr) {
        const auto language = static_cast<uint32_t>(GetKeyboardLanguage());
        for (const app::rfl::KeyboardKeyParamOne& entry : inputParam_->keyParams) {
            if (entry.diKey[0] != key && entry.diKey[1] != key) continue;
            const char* name = entry.keyNames[language].GetCString();
            if (name == nullptr || name[0] == '\0') continue;
            *out = Utf8ToUtf16(name);
            return true;
        }
        const char* format = inputParam_->numericKeyPadFormats[language].GetCString();
        if (format != nullptr && format[0] != '\0') {
            for (uint32_t digit = 0; digit < 10; ++digit) {
                if (kNumpadDigits[digit] != key) continue;
                *out = Utf8ToUtf16(FormatDigit(format, digit));
                return true;
            }
        }
    }
    char name[256];
    if (key >= 256 || !platform::input::GetBackend().GetKeyName(key, name, sizeof(name))) return false;
    *out = Utf8ToUtf16(name);
    if (*out == u"\u00E1") *out = u"A";
    return true;
}

bool InputPf::GetKeyAssignLabel(std::string* out, uint32_t action, uint32_t slot, uint32_t set) {
    if (action >= kActionCount || slot >= kKeysPerAction || set >= kKeySetCount) return false;
    std::u16string name;
    if (!GetKeyName(keySets_[set][action][slot], &name)) return false;
    *out = Utf16ToUtf8(name);
    return true;
}

bool InputPf::GetFixedKeyName(std::string* out, uint32_t index) {
    if (index >= kFixedKeyCount) return false;
    std::u16string name;
    if (!GetKeyName(kFixedKeys[index], &name)) return false;
    *out = Utf16ToUtf8(name);
    return true;
}

uint32_t InputPf::CaptureKey() {
    int32_t x = 0;
    int32_t y = 0;
    ReadCursor(&x, &y);
    const int32_t move = x - captureBaselineX_;
    captureBaselineX_ = x;
    captureBaselineY_ = y;
    if (cursorRequestPending_ != 0) {
        cursorRequestPending_ = 0;
        return 0;
    }
    namespace dik = platform::input::dik;
    for (uint32_t key = 1; key <= kLastCaptureKey; ++key) {
        if (!IsKeyPressed(key)) continue;
        if (key == dik::kRightShift) return dik::kLeftShift;
        if (key == dik::kRightControl) return dik::kLeftControl;
        if (key == dik::kNumpadEnter) return dik::kReturn;
        return key;
    }
    if (positiveWheelStep_ != 0) return 247;
    if (negativeWheelStep_ != 0) return 246;
    static constexpr uint8_t kClickKeys[kMouseButtonCount][2] = {{251, 248}, {252, 249}, {253, 250}, {242, 243},
                                                                  {244, 245}};
    for (uint32_t b = 0; b < kMouseButtonCount; ++b) {
        if (mouseButtons_[b].click != 0) return kClickKeys[b][0];
        if (mouseButtons_[b].longPress != 0) return kClickKeys[b][1];
    }
    const int32_t threshold =
        inputParam_ != nullptr ? inputParam_->optionAdimitMouseMoveThreshould : moveThreshold_;
    if (move < -threshold) return 254;
    if (move > threshold) return 255;
    return 0;
}

}  // namespace Input
