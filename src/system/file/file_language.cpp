#include "src/system/file/file_language.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "src/system/file/file_input_stream.h"

namespace File {
namespace {

constexpr const char* kSuffixes[kLanguageCount] = {"", "_en", "_tc", "_kr", "_fr", "_it", "_de", "_es", "_sc"};
constexpr const char* kNames[kLanguageCount] = {"Japanese", "English", "TradChinese", "Korean", "French",
                                                "Italian",  "German",  "Spanish",     "SimpChinese"};
constexpr std::string_view kTextFolder = "/text/";
constexpr std::string_view kNativeWord = "Japanese";

// Paths whose files are the same in every language.
constexpr const char* kNeutralPrefixes[] = {
    "adventure/staffroll/chara_texture/", "common/chara_", "common/info_", "common/menu_",
    "common/playericon_", "common/window_", "cutin/cutin_2p/cutin_chara_", "cutin/cutin_4p/cutin_chara_",
    "ingame_bg/bg_000", "ingame_bg/bg_001", "ingame_bg/bg_002", "ingame_bg/bg_0031", "ingame_bg/bg_0032",
    "ingame_bg/bg_0033", "ingame_bg/bg_0034", "ingame_bg/bg_0036", "ingame_bg/bg_0037", "ingame_bg/bg_0038",
    "ingame_bg/bg_0039", "ingame_bg/bg_0040", "ingame_bg/bg_0041", "ingame_bg/bg_0043", "ingame_bg/bg_0044",
    "ingame_bg/bg_0045", "internet/clubp", "internet/loading_", "internet/gumot", "logo/", "menu/pregame_ch",
    "gumo/field_bg2p/", "gumo/result/result_01_chara_tex/", "gumo/sousai_2p/", "gumo/sousai_4p/",
    "sound/bgm/", "sound/se/snd_m", "sound/se/snd_n", "sound/se/snd_s", "test_mode/",
};
static_assert(sizeof(kNeutralPrefixes) / sizeof(kNeutralPrefixes[0]) == 38);

struct Languages {
    uint32_t current = 0;
    uint32_t fallback[kLanguageCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
};

Languages& GetLanguages() {
    static Languages languages;
    return languages;
}

bool IsNeutral(std::string_view path) {
    for (const char* prefix : kNeutralPrefixes) {
        if (path.substr(0, std::strlen(prefix)) == prefix) return true;
    }
    return false;
}

// Splits the path at the first dot of its file name.
void Split(std::string_view path, std::string_view* stem, std::string_view* extension) {
    const size_t nameStart = path.find_last_of("/\\:");
    const size_t from = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    const size_t dot = path.find('.', from);
    *stem = dot == std::string_view::npos ? path : path.substr(0, dot);
    *extension = dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
}

// The languages to try, in order: the current one, then the fallback list.
template <typename Try>
const char* ForEachLanguage(Try&& attempt) {
    const Languages& languages = GetLanguages();
    if (languages.current < kLanguageCount) {
        if (const char* found = attempt(languages.current)) return found;
    }
    for (const uint32_t language : languages.fallback) {
        if (language >= kLanguageCount) break;
        if (language == languages.current) continue;
        if (const char* found = attempt(language)) return found;
    }
    return nullptr;
}

const char* Offer(const std::string& candidate, char* buffer, size_t bufferSize, uint32_t pathMode) {
    if (bufferSize == 0) return nullptr;
    std::snprintf(buffer, bufferSize, "%s", candidate.c_str());
    return Exists(buffer, pathMode) ? buffer : nullptr;
}

}  // namespace

void SetLanguage(uint32_t index) {
    Languages& languages = GetLanguages();
    languages.current = index;
    for (uint32_t i = 0; i < kLanguageCount; ++i) languages.fallback[i] = i;
    languages.fallback[0] = index;
}

void SetLanguageFallback(uint32_t entry, uint32_t index) {
    if (entry < kLanguageCount) GetLanguages().fallback[entry] = index;
}

uint32_t GetLanguage() { return GetLanguages().current; }

const char* GetLanguageSuffix(uint32_t index) { return index < kLanguageCount ? kSuffixes[index] : ""; }

const char* GetLanguageName(uint32_t index) { return index < kLanguageCount ? kNames[index] : ""; }

bool Exists(const char* path, uint32_t pathMode) {
    FileInputStream stream(pathMode);
    return stream.OpenAndGetResultCode(path);
}

const char* LocalizePath(const char* path, char* buffer, size_t bufferSize, uint32_t pathMode) {
    const std::string_view view(path);
    if (view.find(kTextFolder) != std::string_view::npos || IsNeutral(view)) return path;
    std::string_view stem;
    std::string_view extension;
    Split(view, &stem, &extension);
    const char* found = ForEachLanguage([&](uint32_t language) {
        const std::string candidate = std::string(stem) + kSuffixes[language] + std::string(extension);
        return Offer(candidate, buffer, bufferSize, pathMode);
    });
    return found != nullptr ? found : path;
}

const char* LocalizeLanguageName(const char* path, char* buffer, size_t bufferSize, uint32_t pathMode) {
    const std::string_view view(path);
    if (IsNeutral(view)) return path;
    std::string_view stem;
    std::string_view extension;
    Split(view, &stem, &extension);
    if (stem.size() < kNativeWord.size() || stem.substr(stem.size() - kNativeWord.size()) != kNativeWord) return path;
    const std::string_view base = stem.substr(0, stem.size() - kNativeWord.size());
    const char* found = ForEachLanguage([&](uint32_t language) {
        const std::string candidate = std::string(base) + kNames[language] + std::string(extension);
        return Offer(candidate, buffer, bufferSize, pathMode);
    });
    return found != nullptr ? found : path;
}

}  // namespace File
