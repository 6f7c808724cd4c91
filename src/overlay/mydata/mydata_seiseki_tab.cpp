#include "src/overlay/mydata/mydata_seiseki_tab.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "src/game/character_info.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/network/league/league_rank_keys.h"
#include "src/network/league/league_records.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/record_format.h"

namespace app::ui {
namespace {

constexpr const char* kSeisekiInfoLayer = "info_panel";
constexpr const char* kSeisekiTabLayer = "tab_Seiseki";
constexpr const char* kSeisekiHeaderLayer = "setting_panel";
constexpr const char* kSeisekiTitleKey = "mydata_seiseki_text00";
constexpr const char* kSeisekiSubIndex = "sysf_panel";
constexpr const char* kSeisekiScoreKey = "mydata_seiseki_score";
constexpr const char* kSeisekiScoreVariable = "tokoton_bestscore_NUM";
constexpr const char* kSeisekiTimeKey = "mydata_seiseki_time";

constexpr const char* kSeisekiPanelTitles[MydataSeiseki_SeisekiTab::kPanelCount] = {
    "mydata_seiseki_text04",  "mydata_seiseki_gumoleague", "mydata_seiseki_skillleague", "mydata_seiseki_text06",
    "mydata_seiseki_text07",  "mydata_seiseki_text08",     "mydata_seiseki_kloleague",   "mydata_seiseki_text05",
    "mydata_seiseki_text09",  "mydata_seiseki_text10",     "mydata_seiseki_text11",
};

// The long panel on top, the left column 1 to 5 and the right column 6 to 10.
struct SeisekiLink {
    int16_t up, down, left, right;
};
constexpr SeisekiLink kSeisekiLinks[MydataSeiseki_SeisekiTab::kPanelCount] = {
    {Mydata_TabBase::kLeaveUpward, 1, -1, -1}, {0, 2, -1, 6}, {1, 3, -1, 7}, {2, 4, -1, 8}, {3, 5, -1, 9},
    {4, -1, -1, 10}, {0, 7, 1, -1}, {6, 8, 2, -1}, {7, 9, 3, -1}, {8, 10, 4, -1}, {9, -1, 5, -1},
};

// The network record's league fields: four records of 18 bytes from byte 90 (the rating, the
// level word two bytes on, the class index six bytes on), the club counts per league from
// byte 162 and the club totals at bytes 178 and 180.
constexpr size_t kSeisekiLeagueFirst = 90;
constexpr size_t kSeisekiLeagueSize = 18;
constexpr size_t kSeisekiLevelOffset = 2;
constexpr size_t kSeisekiClassOffset = 6;
constexpr size_t kSeisekiClubFirst = 162;
constexpr size_t kSeisekiClubTotalWins = 178;
constexpr size_t kSeisekiClubTotalMatches = 180;
static_assert(offsetof(SaveNetworkBlock, leagues) == kSeisekiLeagueFirst);
static_assert(offsetof(SaveNetworkBlock, unused162) == kSeisekiClubFirst);

// The endless-record area: three blob-type modes of five 24-byte entries (one per handicap,
// of which the first, third and fifth are shown), then the four-block records.
constexpr size_t kSeisekiEndlessFirst[3] = {144, 264, 384};
constexpr size_t kSeisekiBlobEntrySize = 24;
constexpr size_t kSeisekiMarathon = 504;
constexpr size_t kSeisekiBlockEndless = 524;
constexpr size_t kSeisekiFortyLines = 544;
constexpr size_t kSeisekiUltra = 564;
constexpr uint32_t kSeisekiHandicapLevels = 5;
constexpr uint32_t kSeisekiShownLevels[3] = {0, 2, 4};
// A play time of this marks a run that was played though it scored nothing.
constexpr uint32_t kSeisekiTimeMark = 0x7FFFFFFF;

constexpr const char* kSeisekiThirdLabels[3] = {"mydata_seiseki_erased", "mydata_seiseki_seeds",
                                                "mydata_seiseki_maxchain"};
constexpr int32_t kSeisekiLeagueOfPanel[MydataSeiseki_SeisekiTab::kPanelCount] = {0, 1, 3, -1, -1, -1, 2, -1, -1, -1, -1};
// The level bars light above these percents.
constexpr uint32_t kSeisekiBarSteps[10] = {5, 15, 25, 35, 45, 54, 64, 74, 84, 94};
constexpr int32_t kSeisekiBarCount = 10;

constexpr const char* kSeisekiClassKeys[] = {
    "league_bigginer03", "league_bigginer03", "league_bigginer02", "league_bigginer01", "league_amateur03",
    "league_amateur02",  "league_amateur01",  "league_pro03",      "league_pro02",      "league_pro01",
    "league_starB",      "league_starA",      "league_starS",      "league_gold",       "league_platinum",
    "league_grand",
};

uint32_t SeisekiU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t SeisekiU16(const uint8_t* bytes) { return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8; }

const uint8_t* SeisekiNetworkBytes(RecordsSource& source) {
    return reinterpret_cast<const uint8_t*>(source.Network());
}

bool IsPlayedBlobEntry(const uint8_t* entry) { return SeisekiU32(entry) != 0 || SeisekiU32(entry + 12) == kSeisekiTimeMark; }

bool IsPlayedBlockEntry(const uint8_t* entry) { return SeisekiU32(entry) != 0 || SeisekiU32(entry + 4) == kSeisekiTimeMark; }

std::string SeisekiElement(const char* name, int32_t slot) { return std::string(name) + "_" + std::to_string(slot); }

}  // namespace

const SaveNetworkBlock* ProgramRecordsSource::Network() { return GetPrimarySaveSecond(); }

const uint8_t* ProgramRecordsSource::EndlessRecords() {
    const SaveMainBlock* record = GetPrimarySaveMain();
    return record != nullptr ? record->endlessRecords : nullptr;
}

MydataSeiseki_SeisekiTab::MydataSeiseki_SeisekiTab(SeisekiScreenState& screen, MydataView& view, RecordsSource& source)
    : screen_(screen), view_(view), source_(source) {}

const char* MydataSeiseki_SeisekiTab::TitleKey() const { return kSeisekiTitleKey; }

const char* MydataSeiseki_SeisekiTab::LeagueClassKey(uint32_t classIndex) {
    return classIndex < std::size(kSeisekiClassKeys) ? kSeisekiClassKeys[classIndex] : kSeisekiClassKeys[0];
}

// The blob league names its ranks in the blob column and the skill league in the four-block
// one; the mixed and four-block leagues' column follows how far the league's level has come.
int32_t MydataSeiseki_SeisekiTab::RankColumnOf(int32_t record, uint32_t levelPercent) {
    constexpr int32_t kBlobLeague = 1;
    constexpr int32_t kSkillLeague = 2;
    if (record == kBlobLeague) return static_cast<int32_t>(net::RankColumn::kBlob);
    if (record == kSkillLeague) return static_cast<int32_t>(net::RankColumn::kFourBlock);
    return net::GetRateTier(static_cast<uint8_t>(levelPercent));
}

int32_t MydataSeiseki_SeisekiTab::LitBars(uint32_t percent) {
    int32_t bars = 0;
    for (const uint32_t step : kSeisekiBarSteps) bars += percent > step ? 1 : 0;
    return bars;
}

void MydataSeiseki_SeisekiTab::Show() {
    view_.Play(kSeisekiHeaderLayer, "next_on0");
    view_.SetLayerVisible(kSeisekiTabLayer, true);
    firstShow_ = true;
    inItems_ = false;
    (void)SetCursor(0);
}

void MydataSeiseki_SeisekiTab::Leave() {
    view_.SetLayerVisible(kSeisekiTabLayer, false);
    inItems_ = false;
}

void MydataSeiseki_SeisekiTab::Focus() {
    inItems_ = true;
    (void)SetCursor(0);
    view_.Play(kSeisekiHeaderLayer, "off0");
}

void MydataSeiseki_SeisekiTab::Unfocus() {
    inItems_ = false;
    firstShow_ = true;
    (void)SetCursor(0);
    view_.Play(kSeisekiHeaderLayer, "on0");
}

bool MydataSeiseki_SeisekiTab::SetCursor(int32_t index) {
    if (index >= kLeaveUpward) {
        screen_.backRequest = true;
        screen_.cursor = 0;
        return true;
    }
    if (index < 0 || index >= kPanelCount) return false;
    screen_.cursor = index;
    ShowPanelCursor();
    RefreshInfo();
    return true;
}

int32_t MydataSeiseki_SeisekiTab::Neighbour(int32_t item, MydataDirection direction) const {
    if (item < 0 || item >= kPanelCount) return -1;
    const SeisekiLink& link = kSeisekiLinks[item];
    switch (direction) {
        case MydataDirection::kUp: return link.up;
        case MydataDirection::kDown: return link.down;
        case MydataDirection::kLeft: return link.left;
        case MydataDirection::kRight: return link.right;
    }
    return -1;
}

void MydataSeiseki_SeisekiTab::ShowPanelCursor() {
    for (int32_t panel = 0; panel < kPanelCount; ++panel) {
        const std::string cast = SeisekiElement("seiseki_cursor", panel);
        view_.SetCastVisible(kSeisekiTabLayer, cast.c_str(), inItems_ && screen_.cursor == panel);
    }
}

void MydataSeiseki_SeisekiTab::RefreshInfo() {
    const int32_t panel = screen_.cursor;
    if (kSeisekiLeagueOfPanel[panel] >= 0) ShowLeagueInfo(kSeisekiLeagueOfPanel[panel]);
    else if (panel >= 3 && panel <= 5) ShowEndlessInfo(panel - 3);
    else if (panel == 7) view_.Play(kSeisekiInfoLayer, "club");
    else if (panel == 8) ShowMarathonInfo();
    else if (panel == 9) ShowFortyLineInfo();
    else ShowUltraInfo();
    view_.SetText(kSeisekiSubIndex, firstShow_ ? kSeisekiTitleKey : kSeisekiPanelTitles[panel]);
    firstShow_ = false;
}

void MydataSeiseki_SeisekiTab::SetValue(const char* element, uint32_t kind, uint32_t value, bool padded) {
    std::string text;
    (void)FormatRecordValue(&text, kind, value, padded);
    view_.SetTextVariable(element, kSeisekiScoreVariable, text);
    view_.SetText(element, kSeisekiScoreKey);
}

void MydataSeiseki_SeisekiTab::SetTime(const char* element, uint32_t frames) {
    std::string minutes;
    std::string seconds;
    std::string hundredths;
    FormatFrameTime(&minutes, &seconds, &hundredths, frames);
    view_.SetTextVariable(element, "replay_TIME_m", minutes);
    view_.SetTextVariable(element, "replay_TIME_s", seconds);
    view_.SetTextVariable(element, "replay_TIME_ms", hundredths);
    view_.SetText(element, kSeisekiTimeKey);
}

// A character id past the character list (a damaged record) keeps the picture shown before.
void MydataSeiseki_SeisekiTab::SetCharacterPicture(const char* icon, uint8_t character, uint32_t skin) {
    if (character >= CharacterInfo::kCharacterCount) return;
    view_.SetCastPattern(kSeisekiInfoLayer, icon, CharacterInfo::PortraitCrop(character, skin != 0));
}

// A character id past the character list (a damaged record) keeps the placeholder name.
void MydataSeiseki_SeisekiTab::SetCharacterName(const char* element, uint8_t character) {
    constexpr uint8_t kSeisekiCharacterCount = 42;
    if (character >= kSeisekiCharacterCount) return;
    char key[24];
    std::snprintf(key, sizeof(key), "chara_name_%02d", static_cast<int>(character));
    view_.SetText(element, key);
}

void MydataSeiseki_SeisekiTab::ShowLeagueInfo(int32_t record) {
    view_.Play(kSeisekiInfoLayer, "league");
    const uint8_t* network = SeisekiNetworkBytes(source_);
    if (network == nullptr) return;
    const uint8_t* league = network + kSeisekiLeagueFirst + kSeisekiLeagueSize * static_cast<size_t>(record);
    const uint32_t percent = net::GetLeagueLevelPercent(static_cast<uint8_t>(SeisekiU16(league + kSeisekiLevelOffset)));
    const int32_t lit = LitBars(percent);
    for (int32_t bar = 0; bar < kSeisekiBarCount; ++bar) {
        const std::string cast = SeisekiElement("graph_on", bar);
        view_.SetCastVisible(kSeisekiInfoLayer, cast.c_str(), bar < lit);
    }
    std::string wins;
    std::string matches;
    const uint8_t* club = network + kSeisekiClubFirst + 4 * static_cast<size_t>(record);
    (void)FormatRecordValue(&wins, static_cast<uint32_t>(RecordKind::kCount9999), SeisekiU16(club), true);
    (void)FormatRecordValue(&matches, static_cast<uint32_t>(RecordKind::kCount9999), SeisekiU16(club + 2), true);
    view_.SetTextVariable("sysf_wartime_career_cp", "club_wincount_NUM", wins);
    view_.SetTextVariable("sysf_wartime_career_cp", "club_matchcount_NUM", matches);
    view_.SetText("sysf_wartime_career_cp", "mydata_seiseki_text12");
    const uint16_t rating = SeisekiU16(league);
    view_.SetText("sysf_rank_info", net::GetRankEntry(RankColumnOf(record, percent), rating).c_str());
    const auto ratingKind = static_cast<uint32_t>(record == 0 ? RecordKind::kCount99999999 : RecordKind::kCount9999);
    SetValue("sysf_rating_info", ratingKind, rating, false);
    view_.SetText("sysf_league_info", LeagueClassKey(league[kSeisekiClassOffset]));
}

void MydataSeiseki_SeisekiTab::ShowEndlessInfo(int32_t mode) {
    const uint8_t* area = source_.EndlessRecords();
    const uint8_t* entries = area != nullptr ? area + kSeisekiEndlessFirst[mode] : nullptr;
    bool played = false;
    for (uint32_t level = 0; entries != nullptr && level < kSeisekiHandicapLevels; ++level) {
        played = played || IsPlayedBlobEntry(entries + kSeisekiBlobEntrySize * level);
    }
    if (!played) {
        view_.Play(kSeisekiInfoLayer, "untouched_play_gumo");
        return;
    }
    view_.Play(kSeisekiInfoLayer, "tokoton");
    view_.SetText("sysf_third_label", kSeisekiThirdLabels[mode]);
    for (int32_t slot = 0; slot < 3; ++slot) {
        const uint8_t* entry = entries + kSeisekiBlobEntrySize * kSeisekiShownLevels[slot];
        const bool shown = IsPlayedBlobEntry(entry);
        const std::string name = SeisekiElement("sysf_chara_name", slot);
        const std::string icon = SeisekiElement("info_tokoton_chara_icon", slot);
        view_.SetCastVisible(kSeisekiInfoLayer, name.c_str(), shown);
        view_.SetCastVisible(kSeisekiInfoLayer, icon.c_str(), shown);
        const std::string score = SeisekiElement("sysf_score_info", slot);
        const std::string level = SeisekiElement("sysf_level_info", slot);
        const std::string third = SeisekiElement("sysf_third_info", slot);
        const std::string time = SeisekiElement("sysf_playtime_info", slot);
        if (!shown) {
            // An unplayed handicap keeps the placeholders.
            for (const std::string* element : {&score, &level, &third}) {
                view_.SetTextVariable(element->c_str(), kSeisekiScoreVariable, "0");
                view_.SetText(element->c_str(), kSeisekiScoreKey);
            }
            for (const char* variable : {"replay_TIME_m", "replay_TIME_s", "replay_TIME_ms"}) {
                view_.SetTextVariable(time.c_str(), variable, "--");
            }
            view_.SetText(time.c_str(), kSeisekiTimeKey);
            continue;
        }
        SetCharacterName(name.c_str(), entry[16]);
        SetCharacterPicture(icon.c_str(), entry[16], SeisekiU16(entry + 18));
        SetValue(score.c_str(), static_cast<uint32_t>(RecordKind::kCount99999999), SeisekiU32(entry), false);
        SetValue(level.c_str(), static_cast<uint32_t>(RecordKind::kCount99), SeisekiU32(entry + 4), false);
        SetValue(third.c_str(), static_cast<uint32_t>(RecordKind::kCount9999), SeisekiU32(entry + 8), false);
        SetTime(time.c_str(), SeisekiU32(entry + 12));
    }
}

void MydataSeiseki_SeisekiTab::ShowMarathonInfo() {
    const uint8_t* area = source_.EndlessRecords();
    const bool marathon = area != nullptr && IsPlayedBlockEntry(area + kSeisekiMarathon);
    const bool endless = area != nullptr && IsPlayedBlockEntry(area + kSeisekiBlockEndless);
    if (!marathon && !endless) {
        view_.Play(kSeisekiInfoLayer, "untouched_play_klot");
        return;
    }
    view_.Play(kSeisekiInfoLayer, "marathon");
    struct BlockRun {
        size_t offset;
        bool played;
        const char* prefix;
        const char* icon;
        RecordKind linesKind;
    };
    const BlockRun runs[] = {{kSeisekiMarathon, marathon, "sysf_marathon", "info_marathon_chara_icon", RecordKind::kCount999},
                             {kSeisekiBlockEndless, endless, "sysf_endless", "info_marathon_endless_chara_icon",
                              RecordKind::kCount9999}};
    for (const BlockRun& run : runs) {
        const std::string name = std::string(run.prefix) + "_chara_name";
        view_.SetCastVisible(kSeisekiInfoLayer, name.c_str(), run.played);
        view_.SetCastVisible(kSeisekiInfoLayer, run.icon, run.played);
        if (!run.played) continue;
        const uint8_t* entry = area + run.offset;
        SetCharacterName(name.c_str(), entry[12]);
        SetCharacterPicture(run.icon, entry[12], SeisekiU16(entry + 14));
        SetValue((std::string(run.prefix) + "_score_info").c_str(), static_cast<uint32_t>(RecordKind::kCount99999999),
                 SeisekiU32(entry), false);
        SetValue((std::string(run.prefix) + "_line_info").c_str(), static_cast<uint32_t>(run.linesKind),
                 SeisekiU32(entry + 8), false);
        SetTime((std::string(run.prefix) + "_playtime_info").c_str(), SeisekiU32(entry + 4));
    }
}

void MydataSeiseki_SeisekiTab::ShowFortyLineInfo() {
    const uint8_t* area = source_.EndlessRecords();
    if (area == nullptr || !IsPlayedBlockEntry(area + kSeisekiFortyLines)) {
        view_.Play(kSeisekiInfoLayer, "untouched_play_klot");
        return;
    }
    const uint8_t* entry = area + kSeisekiFortyLines;
    view_.Play(kSeisekiInfoLayer, "40line");
    SetCharacterName("sysf_40line_chara_name", entry[12]);
    SetCharacterPicture("info_40line_chara_icon", entry[12], SeisekiU16(entry + 14));
    SetValue("sysf_40line_score_info", static_cast<uint32_t>(RecordKind::kCount99999999), SeisekiU32(entry), false);
    SetValue("sysf_40line_line_info", static_cast<uint32_t>(RecordKind::kCount99), SeisekiU32(entry + 8), false);
    SetTime("sysf_40line_playtime_info", SeisekiU32(entry + 4));
}

// The ultra run has no play time: only its score says it was played.
void MydataSeiseki_SeisekiTab::ShowUltraInfo() {
    const uint8_t* area = source_.EndlessRecords();
    if (area == nullptr || SeisekiU32(area + kSeisekiUltra) == 0) {
        view_.Play(kSeisekiInfoLayer, "untouched_play_klot");
        return;
    }
    const uint8_t* entry = area + kSeisekiUltra;
    view_.Play(kSeisekiInfoLayer, "ultra");
    SetCharacterName("sysf_ultra_chara_name", entry[8]);
    SetCharacterPicture("info_ultra_chara_icon", entry[8], SeisekiU16(entry + 10));
    SetValue("sysf_ultra_score_info", static_cast<uint32_t>(RecordKind::kCount99999999), SeisekiU32(entry), false);
    SetValue("sysf_ultra_line_info", static_cast<uint32_t>(RecordKind::kCount9999), SeisekiU32(entry + 4), false);
}

void MydataSeiseki_SeisekiTab::SetDefaultTexts() {
    const uint8_t* network = SeisekiNetworkBytes(source_);
    std::string wins = "0000";
    std::string matches = "0000";
    if (network != nullptr) {
        (void)FormatRecordValue(&wins, static_cast<uint32_t>(RecordKind::kCount9999), SeisekiU16(network + kSeisekiClubTotalWins),
                                true);
        (void)FormatRecordValue(&matches, static_cast<uint32_t>(RecordKind::kCount9999),
                                SeisekiU16(network + kSeisekiClubTotalMatches), true);
    }
    view_.SetTextVariable("sysf_wartime_career_club", "club_matchcount_NUM", matches);
    view_.SetTextVariable("sysf_wartime_career_club", "club_wincount_NUM", wins);
    view_.SetText("sysf_wartime_career_club", "mydata_seiseki_text12");
    view_.SetTextVariable("sysf_rating_info", kSeisekiScoreVariable, "00000");
    view_.SetText("sysf_rating_info", kSeisekiScoreKey);
    for (const char* element : {"sysf_marathon_score_info", "sysf_marathon_line_info", "sysf_endless_score_info",
                                "sysf_endless_line_info", "sysf_40line_score_info", "sysf_40line_line_info",
                                "sysf_ultra_score_info", "sysf_ultra_line_info"}) {
        view_.SetTextVariable(element, kSeisekiScoreVariable, "0");
        view_.SetText(element, kSeisekiScoreKey);
    }
    for (const char* element : {"sysf_marathon_playtime_info", "sysf_endless_playtime_info", "sysf_40line_playtime_info"}) {
        for (const char* variable : {"replay_TIME_m", "replay_TIME_s", "replay_TIME_ms"}) {
            view_.SetTextVariable(element, variable, "--");
        }
        view_.SetText(element, kSeisekiTimeKey);
    }
}

}  // namespace app::ui
