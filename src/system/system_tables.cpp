#include "src/system/system_tables.h"

#include <array>

#include "src/system/app_string.h"
#include "src/system/file/file_language.h"

namespace {

// Out-game button bits.
constexpr uint32_t kDecide = 0x1;
constexpr uint32_t kCancel = 0x2;
constexpr uint32_t kStart = 0x8;
constexpr uint32_t kRightShoulder = 0x100;
constexpr uint32_t kLeftShoulder = 0x200;
constexpr uint32_t kTopFace = 0x400;
constexpr uint32_t kLeftFace = 0x800;

// Keyboard key numbers.
constexpr uint32_t kEscape = 0x01;
constexpr uint32_t kEnterBoth = 0x9C1C;  // Enter and keypad Enter
constexpr uint32_t kSpace = 0x39;

constexpr std::array<KeyButtonRecord, kKeyButtonRecordCount> kKeyButtons = {{
    {kCancel, kEscape},        {kDecide, kEnterBoth},     {kDecide, kEnterBoth},     {kDecide, kEnterBoth},
    {kTopFace, 0x2F},          {kTopFace, 0x13},          {kStart, kSpace},          {kLeftFace, 0x19},
    {kTopFace, 0x13},          {kLeftFace, 0x20},         {kTopFace, 0x21},          {kLeftFace, 0x23},
    {kTopFace, 0x13},          {kStart, kSpace},          {kTopFace, 0x22},          {kLeftFace, 0x26},
    {kLeftFace, 0x2E},         {kTopFace, 0x13},          {kStart, kSpace},          {kLeftFace, 0x2E},
    {kTopFace, 0x13},          {kLeftShoulder, 0x25},     {kTopFace, 0x21},          {kLeftShoulder, 0x1F},
    {kTopFace, 0x20},          {kStart, kSpace},          {kTopFace, 0x1F},          {kLeftFace, 0x31},
    {kStart, kSpace},          {kLeftFace, 0x1E},         {kDecide, kEnterBoth},     {kLeftFace, 0x1E},
    {kTopFace, 0x21},          {kRightShoulder, 0x23},    {kLeftShoulder, 0x2E},     {kRightShoulder, 0x12},
    {kCancel, kEscape},        {kLeftFace, 0x1F},         {kTopFace, 0x00},          {kLeftShoulder, 0x1E},
    {kRightShoulder, 0x20},    {0, 0},                    {kLeftShoulder, 0xCB},     {kRightShoulder, 0xCD},
    {kRightShoulder, 0x1F},
}};

constexpr const char* kLanguageCaptions[] = {"English", "French",       "Italian",      "German",  "Spanish",
                                             "Korean",  "Chinese_Hans", "Chinese_Hant", "Japanese"};
constexpr const char* kKeyNameCaptions[] = {
    "Enter", "Shift", "Ctrl",  "Space", "Esc",   "NumPad_Period", "NumPad_Slash", "Key_1",
    "Key_2", "Key_3", "Key_4", "Key_5", "Key_6", "Key_7",         "Key_8",        "Key_9",
    "Key_0", "NumPad_Add", "NumPad_Multiplay", "NumPad_Subtract", "YenMark", "backSlash"};
constexpr const char* kUnknownCaption = "???";

template <size_t N>
void WriteCaption(std::string* out, const char* const (&table)[N], int32_t index) {
    if (out == nullptr) return;
    *out = index >= 0 && static_cast<size_t>(index) < N ? table[index] : kUnknownCaption;
}

// Date formats by year width (rows) and field order (columns).
enum DateColumn : uint32_t { kYearFirst = 0, kSlashedDayOrMonthFirst = 1, kDotted = 2 };
constexpr const char* kDateFormats[2][3] = {
    {"%02d/%02d/%02d", "%02d/%02d/%02d", "%02d.%02d.%02d"},
    {"%04d/%02d/%02d", "%02d/%02d/%04d", "%02d.%02d.%02d"},
};

// Data languages (the file layer's numbering).
constexpr uint32_t kEnglish = 1;
constexpr uint32_t kFrench = 4;
constexpr uint32_t kItalian = 5;
constexpr uint32_t kGerman = 6;
constexpr uint32_t kSpanish = 7;

UiTextSource* g_uiTextSource = nullptr;

// UTF-8 of a UTF-16 text, stopping at a terminator.
std::string ToUtf8(const std::u16string& text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    WideToMultiByte(bytes.data(), bytes.size(), text.c_str());
    bytes.resize(std::char_traits<char>::length(bytes.c_str()));
    return bytes;
}

bool GetNumberedText(const char* format, int32_t number, char16_t* buffer, uint64_t size) {
    char key[32];
    FormatString(key, sizeof(key), format, number);
    return GetUIText(key, buffer, size);
}

}  // namespace

KeyButtonRecord GetKeyButtonRecord(uint32_t index) {
    return index < kKeyButtonRecordCount ? kKeyButtons[index] : KeyButtonRecord{0, 0};
}

void GetLanguageCaption(std::string* out, int32_t index) { WriteCaption(out, kLanguageCaptions, index); }

void GetKeyNameCaption(std::string* out, int32_t index) { WriteCaption(out, kKeyNameCaptions, index); }

int32_t FormatLocalizedDate(char* buffer, uint64_t size, int32_t year, int32_t month, int32_t day,
                            DateYearWidth width) {
    const uint32_t row = width == DateYearWidth::kTwoDigits ? 0 : 1;
    const int32_t y = year;
    switch (File::GetLanguage()) {
    case kEnglish:
        return FormatString(buffer, size, kDateFormats[row][kSlashedDayOrMonthFirst], month, day, y);
    case kFrench:
    case kItalian:
    case kSpanish:
        return FormatString(buffer, size, kDateFormats[row][kSlashedDayOrMonthFirst], day, month, y);
    case kGerman:
        return FormatString(buffer, size, kDateFormats[row][kDotted], day, month, y);
    default:
        return FormatString(buffer, size, kDateFormats[row][kYearFirst], y, month, day);
    }
}

void SetUiTextSource(UiTextSource* source) { g_uiTextSource = source; }

UiTextSource* GetUiTextSource() { return g_uiTextSource; }

void ResolveText(const char16_t* text, uint64_t length, std::u16string* out) {
    out->clear();
    if (text == nullptr) return;
    const std::u16string_view raw(text, length);
    if (g_uiTextSource == nullptr) {
        out->assign(raw);
        return;
    }
    g_uiTextSource->MakePlain(raw, out);
}

uint64_t ResolveTextUtf8(const char16_t* text, uint64_t length, char* buffer, uint64_t size) {
    if (buffer == nullptr || size == 0) return 0;
    std::u16string plain;
    ResolveText(text, length, &plain);
    if (!WideToMultiByte(buffer, size, plain.c_str())) return 0;
    return std::char_traits<char>::length(buffer);
}

bool GetUIText(std::string_view key, char16_t* buffer, uint64_t size) {
    if (buffer == nullptr || size == 0) return false;
    buffer[0] = 0;
    std::u16string raw;
    if (g_uiTextSource == nullptr || !g_uiTextSource->FindText(key, &raw)) return false;
    std::u16string plain;
    ResolveText(raw.data(), raw.size(), &plain);
    WStrCopyN(buffer, size, plain.c_str(), plain.size());
    return true;
}

void GetUITextUtf8(std::string_view key, std::string* out) {
    out->clear();
    std::u16string raw;
    if (g_uiTextSource == nullptr || !g_uiTextSource->FindText(key, &raw)) return;
    std::u16string plain;
    ResolveText(raw.data(), raw.size(), &plain);
    *out = ToUtf8(plain);
}

bool GetComNumberText(int32_t number, char16_t* buffer, uint64_t size) {
    return GetNumberedText("com_num%02d", number, buffer, size);
}

bool GetPlayerNumberText(int32_t number, char16_t* buffer, uint64_t size) {
    return GetNumberedText("player_num%02d", number, buffer, size);
}
