#include "src/network/platform/platform_tables.h"

#include <array>

namespace Platform {
namespace {

// Codes of each region group in table order; a group's run of entries follows the previous.
struct GroupRun {
    uint8_t group;
    const char* codes;  // two letters each, no separators
};

constexpr GroupRun kRuns[] = {
    {0, "CCHMIOKMMGMVRESCTFYT"},
    {1, "ASAUCKCXFJFMGUKIMHMPNCNFNRNUNZPFPGPNPWSBTKTOTVUMVUWFWS"},
    {2, "RU"},
    {3, "BFBJCICVEHGHGMGNGWLRMLMRSHSLSNTG"},
    {4, "DEGBBENLADBECHDEESFRGBGGGIGRIEIMITJELILUMCNLPTSMVA"},
    {5, "CYMT"},
    {6, "KGKZTJTMUZ"},
    {7, "BICDCFCGCMGAGQNENGRWSTTDUG"},
    {8, "AGAIANAWBBBMBSBZCRCUDMDOGDGPGTHNHTJMKNKYLCMQMSMXNIPAPRSVTCTTVCVGVI"},
    {9, "AEAFBHILIQIRJOKWLBOMPSQASASYTRYE"},
    {10, "CNHKJPKPKRMNMOTW"},
    {11, "DJERETKESDSOTZ"},
    {12, "ALAMATAZBABGBYCZEEGEHRHULTLVMDMEMKPLRORSSISKUA"},
    {13, "BNIDKHLAMMMYPHSGTHTLVN"},
    {14, "BDBTINLKNPPK"},
    {15, "AOBWLSMUMWMZNASZZAZMZW"},
    {16, "ARBOBRCLCOECFKGFGSGYPEPYSRUYVE"},
    {17, "AQBV"},
    {18, "DZEGLYMATN"},
    {19, "USCAPMUS"},
    {20, "AXDKFIFOGLISNOSESJ"},
};

constexpr std::array<CountryEntry, kCountryCount> BuildCountries() {
    std::array<CountryEntry, kCountryCount> table{};
    uint32_t index = 0;
    for (const GroupRun& run : kRuns) {
        for (const char* c = run.codes; c[0] != '\0' && c[1] != '\0'; c += 2) {
            if (index < kCountryCount) table[index++] = CountryEntry{run.group, {c[0], c[1], '\0'}};
        }
    }
    return table;
}

constexpr std::array<CountryEntry, kCountryCount> kCountries = BuildCountries();

constexpr uint32_t CountCountries() {
    uint32_t count = 0;
    for (const GroupRun& run : kRuns) {
        for (const char* c = run.codes; c[0] != '\0'; c += 2) ++count;
    }
    return count;
}
static_assert(CountCountries() == kCountryCount);

struct LanguageName {
    const char* platform;
    const char* code;
};
constexpr LanguageName kLanguages[] = {
    {"japanese", "ja"}, {"english", "en"}, {"tchinese", "zh"}, {"koreana", "ko"}, {"french", "fr"},
    {"german", "de"},   {"spanish", "es"}, {"schinese", "zhs"}, {"italian", "it"},
};
constexpr const char* kBranches[] = {"beta", "develop", "alpha", "reldbg"};
constexpr char16_t kEllipsis = u'\u2026';
constexpr float kTitleWidth = 1920.0f;
constexpr float kTitleHeight = 1080.0f;

}  // namespace

const CountryEntry& GetCountryEntry(uint32_t index) { return kCountries[index < kCountryCount ? index : 0]; }

uint32_t FindCountryIndex(std::string_view code) {
    if (code.size() != 2) return 0;
    for (uint32_t i = 0; i < kCountryCount; ++i) {
        if (code[0] == kCountries[i].code[0] && code[1] == kCountries[i].code[1]) return i;
    }
    return 0;
}

bool IsSameRegion(uint32_t a, uint32_t b) {
    return a == b || GetCountryEntry(a).group == GetCountryEntry(b).group;
}

const char* GetLanguageCode(std::string_view platformLanguage) {
    for (const LanguageName& language : kLanguages) {
        if (platformLanguage == language.platform) return language.code;
    }
    return "en";
}

const char* GetBranchName(std::string_view platformBranch) {
    for (const char* branch : kBranches) {
        if (!platformBranch.empty() && platformBranch.starts_with(branch)) return branch;
    }
    return "public";
}

std::u16string MakeShownName(const std::u16string& personaName) {
    if (personaName.size() <= kShownNameUnits) return personaName;
    std::u16string shown = personaName.substr(0, kShownNameUnits);
    shown.push_back(kEllipsis);
    return shown;
}

float NormalizeWindowX(float x) { return x / kTitleWidth; }
float NormalizeWindowY(float y) { return y / kTitleHeight; }

bool Connectivity::Check(bool connected, bool boardsPending) {
    if (!connected) {
        wasOffline_ = true;
        if (offlineChecks_ < kOfflineChecks) ++offlineChecks_;
        return false;
    }
    const bool leave = wasOffline_;
    wasOffline_ = false;
    offlineChecks_ = boardsPending ? kOfflineChecks : 0;
    return leave;
}

}  // namespace Platform
