#pragma once
#include <cstdint>

namespace app::game {

// The game's language and region, fixed at start.
class GameLocale {
public:
    [[nodiscard]] static GameLocale& GetInstance();

    // From the platform's language when it has a code for it, else the configuration key
    // "lang" of section "app_localize" (default "en").
    void DetectLanguage();
    // Sets a language code of the table ("en", "fr", ... "ko"); false, changing nothing, for
    // any other code.
    bool SetLanguageCode(const char* code);

    [[nodiscard]] uint8_t GetLanguage() const { return language_; }
    // The code of the language set ("en" before any was).
    [[nodiscard]] const char* GetLanguageCode() const;
    // The two-letter region followed by zero bytes ("US", "EU" or "JP"); empty before a code
    // was set.
    void GetRegionCode(char out[4]) const;
    [[nodiscard]] bool IsJapaneseRegion() const { return (flags_ & 0x1) != 0; }
    // "JP" 1, "US" 2, "EU" 3, 0 without a region.
    [[nodiscard]] int32_t GetRegionNumber() const;

    // The platform's language code, or null; registered by the platform layer.
    using PlatformLanguageQuery = const char* (*)();
    static void SetPlatformLanguageQuery(PlatformLanguageQuery query);

    void Reset();

private:
    uint8_t language_ = 0;
    char region_[4] = {};
    uint8_t flags_ = 0;
};

}  // namespace app::game
