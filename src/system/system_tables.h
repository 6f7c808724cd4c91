#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Fixed tables of the legacy layer (key prompts, developer captions, dates) and the lookups
// of UI texts by key as plain text.

// One key prompt: the out-game button bits it stands for and its keyboard key numbers (two
// numbers packed as low and high byte where both keys apply).
struct KeyButtonRecord {
    uint32_t buttons;
    uint32_t keyCode;
};
static_assert(sizeof(KeyButtonRecord) == 8);

inline constexpr uint32_t kKeyButtonRecordCount = 45;

// The record of the index; indexes past the table give {0, 0}.
[[nodiscard]] KeyButtonRecord GetKeyButtonRecord(uint32_t index);

// Captions of the developer editor's enumeration values; "???" outside the table.
void GetLanguageCaption(std::string* out, int32_t index);
void GetKeyNameCaption(std::string* out, int32_t index);

enum class DateYearWidth : uint32_t { kTwoDigits = 0, kFourDigits = 1 };

// The date in the order and separators of the current data language; the length written, or
// -1 when it does not fit. The year is printed as given (callers of the two-digit width pass
// the year's last two digits).
int32_t FormatLocalizedDate(char* buffer, uint64_t size, int32_t year, int32_t month, int32_t day,
                            DateYearWidth width);

// Where UI texts come from: the text system registers one when it exists.
class UiTextSource {
public:
    virtual ~UiTextSource() = default;
    // The raw text (with markup) of the key; false when no text has it.
    virtual bool FindText(std::string_view key, std::u16string* out) = 0;
    // The text as shown: variables rewritten and markup tags removed.
    virtual void MakePlain(std::u16string_view text, std::u16string* out) = 0;
};

// The source the lookups use (null: no text system; texts pass through unchanged).
void SetUiTextSource(UiTextSource* source);
[[nodiscard]] UiTextSource* GetUiTextSource();

// The plain text of a UI text.
void ResolveText(const char16_t* text, uint64_t length, std::u16string* out);
// The same in UTF-8 into the buffer (always terminated when size >= 1); the bytes written
// without the terminator.
uint64_t ResolveTextUtf8(const char16_t* text, uint64_t length, char* buffer, uint64_t size);

// The plain text of the UI text named key, cut to size units with the terminator. False with
// an empty buffer when no text has the key.
bool GetUIText(std::string_view key, char16_t* buffer, uint64_t size);
// The same in UTF-8; empty when no text has the key.
void GetUITextUtf8(std::string_view key, std::string* out);

// The texts "com_numNN" and "player_numNN".
bool GetComNumberText(int32_t number, char16_t* buffer, uint64_t size);
bool GetPlayerNumberText(int32_t number, char16_t* buffer, uint64_t size);
