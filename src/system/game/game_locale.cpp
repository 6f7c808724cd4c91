#include "src/system/game/game_locale.h"

#include <cstring>

#include "engine/core/config/config_store.h"

namespace app::game {
namespace {

struct LanguageRow {
    const char* code;
    const char* region;
};

constexpr LanguageRow kLanguages[] = {
    {"en", "US"}, {"fr", "EU"}, {"it", "EU"}, {"de", "EU"}, {"es", "EU"}, {"pl", "EU"},
    {"ru", "EU"}, {"ja", "JP"}, {"zh", "JP"}, {"zhs", "JP"}, {"ko", "JP"},
};

GameLocale::PlatformLanguageQuery g_platformLanguage = nullptr;

}  // namespace

GameLocale& GameLocale::GetInstance() {
    static GameLocale instance;
    return instance;
}

void GameLocale::SetPlatformLanguageQuery(PlatformLanguageQuery query) { g_platformLanguage = query; }

bool GameLocale::SetLanguageCode(const char* code) {
    if (code == nullptr) return false;
    for (uint8_t i = 0; i < sizeof(kLanguages) / sizeof(kLanguages[0]); ++i) {
        if (std::strcmp(kLanguages[i].code, code) == 0) {
            language_ = i;
            std::memset(region_, 0, sizeof(region_));
            std::memcpy(region_, kLanguages[i].region, 2);
            return true;
        }
    }
    return false;
}

const char* GameLocale::GetLanguageCode() const {
    return language_ < sizeof(kLanguages) / sizeof(kLanguages[0]) ? kLanguages[language_].code : kLanguages[0].code;
}

void GameLocale::DetectLanguage() {
    const char* code = g_platformLanguage != nullptr ? g_platformLanguage() : nullptr;
    bool set = code != nullptr && SetLanguageCode(code);
    if (!set) set = SetLanguageCode(rk::fnd::GetConfigString("app_localize", "lang", "en"));
    flags_ = std::strcmp(region_, "JP") == 0 ? 0x1 : 0x0;
}

void GameLocale::GetRegionCode(char out[4]) const { std::memcpy(out, region_, 4); }

int32_t GameLocale::GetRegionNumber() const {
    if (std::strcmp(region_, "JP") == 0) return 1;
    if (std::strcmp(region_, "US") == 0) return 2;
    if (std::strcmp(region_, "EU") == 0) return 3;
    return 0;
}

void GameLocale::Reset() {
    language_ = 0;
    std::memset(region_, 0, sizeof(region_));
    flags_ = 0;
}

}  // namespace app::game
