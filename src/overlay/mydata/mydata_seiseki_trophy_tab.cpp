#include "src/overlay/mydata/mydata_seiseki_trophy_tab.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "src/system/trophy_system.h"
#include "src/ui/outgameobject/record_format.h"

namespace app::ui {
namespace {

constexpr const char* kTrophyInfoLayer = "info_panel";
constexpr const char* kTrophyHeaderLayer = "setting_panel";
constexpr const char* kTrophyConditionElement = "sysf_toro_conditions2";
constexpr const char* kTrophyWords[3] = {"yarikomi", "gumo", "klo"};
constexpr const char* kTrophyTitleKeys[3] = {"mydata_seiseki_text01", "mydata_seiseki_text02", "mydata_seiseki_text03"};
constexpr int32_t kTrophyColumns = 5;

// Three rows of five, five and four; up from the top row leaves for the tab row, keeping the
// column the cursor left.
struct TrophyLink {
    int16_t up, down, left, right;
};
constexpr TrophyLink kTrophyLinks[MydataSeiseki_TrophyTab::kSlotCount] = {
    {1027, 5, -1, 1}, {1028, 6, 0, 2}, {1029, 7, 1, 3}, {1030, 8, 2, 4}, {1031, 9, 3, -1},
    {0, 10, -1, 6},   {1, 11, 5, 7},   {2, 12, 6, 8},   {3, 13, 7, 9},   {4, -1, 8, -1},
    {5, -1, -1, 11},  {6, -1, 10, 12}, {7, -1, 11, 13}, {8, -1, 12, -1},
};

// How a locked trophy's condition reads, by its kind: the record format of its numbers, the
// names of the variables they fill and the text that shows them (none: the text alone).
struct TrophyCondition {
    RecordKind format;
    const char* target;
    const char* progress;
    const char* key;
};
constexpr const char* kTrophyPlainCondition = "collection_other_text01";

bool TrophyConditionOf(uint32_t kind, uint32_t threshold, TrophyCondition* condition) {
    switch (kind) {
        case 1:
        case 3:
        case 4:
            *condition = {RecordKind::kCount99, "collection_rule_target", "collection_rule", "collection_other_text03"};
            return true;
        case 2:
            *condition = {RecordKind::kCount99, "collection_people_target", "collection_people", "collection_other_text08"};
            return true;
        case 6:
            *condition = {RecordKind::kCount999, "collection_adv_target", "collection_adv", "collection_other_text04"};
            return true;
        case 7:
            if (threshold == 1) break;
            *condition = {RecordKind::kCount99, "collection_win_target", "collection_win", "collection_other_text07"};
            return true;
        case 9:
        case 18:
            *condition = {RecordKind::kCount99999999, "collection_delete_target", "collection_delete",
                          "collection_other_text05"};
            return true;
        case 10: case 11: case 12: case 13: case 14: case 17: case 19: case 20:
            *condition = {RecordKind::kCount999, "collection_action_target", "collection_action", "collection_other_text06"};
            return true;
        case 22:
            if (threshold == 1) break;
            *condition = {RecordKind::kCount999, "collection_action_target", "collection_action", "collection_other_text06"};
            return true;
        default: break;
    }
    *condition = {RecordKind::kCount99, nullptr, nullptr, nullptr};
    return false;
}

// Kinds whose condition is the text alone.
bool IsPlainTrophyCondition(uint32_t kind, uint32_t threshold) {
    return kind == 5 || kind == 8 || kind == 15 || kind == 16 || kind == 21 || ((kind == 7 || kind == 22) && threshold == 1);
}

std::string TrophyNumber(RecordKind kind, uint32_t value, bool padded) {
    std::string text;
    (void)FormatRecordValue(&text, static_cast<uint32_t>(kind), value, padded);
    return text;
}

std::string TrophyLayerOf(int32_t category) { return "tab_Trophy" + std::to_string(category); }

}  // namespace

const uint8_t* ProgramTrophySource::UnlockFlags() {
    TrophySystem* trophies = TrophySystem::GetInstance();
    if (trophies == nullptr) return nullptr;
    trophies->Sync();
    return trophies->GetUnlockedFlags();
}

uint32_t ProgramTrophySource::Kind(uint32_t trophy) { return TrophySystem::GetKind(trophy); }

uint32_t ProgramTrophySource::Threshold(uint32_t trophy) { return TrophySystem::GetThreshold(trophy); }

uint32_t ProgramTrophySource::Progress(uint32_t trophy) { return TrophySystem::GetProgress(trophy); }

bool ProgramTrophySource::UnlockDate(uint32_t trophy, Date* date) {
    const TrophySystem* trophies = TrophySystem::GetInstance();
    if (trophies == nullptr || date == nullptr) return false;
    const TrophySystem::Date stored = trophies->GetUnlockDate(trophy);
    *date = {stored.year, stored.month, stored.day, stored.hour, stored.minute};
    return true;
}

MydataSeiseki_TrophyTab::MydataSeiseki_TrophyTab(SeisekiScreenState& screen, MydataView& view, TrophySource& source,
                                                 int32_t category)
    : screen_(screen), view_(view), source_(source), category_(std::clamp(category, 0, 2)) {}

const char* MydataSeiseki_TrophyTab::CategoryWord() const { return kTrophyWords[category_]; }

const char* MydataSeiseki_TrophyTab::TitleKey() const { return kTrophyTitleKeys[category_]; }

bool MydataSeiseki_TrophyTab::IsUnlocked(int32_t slot) const {
    const uint8_t* flags = source_.UnlockFlags();
    return flags != nullptr && slot >= 0 && slot < kSlotCount && flags[TrophyIndex(category_, slot)] != 0;
}

void MydataSeiseki_TrophyTab::Show() {
    char animation[16];
    std::snprintf(animation, sizeof(animation), "next_on%d", static_cast<int>(category_ + 1));
    view_.Play(kTrophyHeaderLayer, animation);
    view_.SetLayerVisible(TrophyLayerOf(category_).c_str(), true);
    RefreshTrophyIcons();
    firstShow_ = true;
    inItems_ = false;
    (void)SetCursor(0);
}

void MydataSeiseki_TrophyTab::Leave() {
    view_.SetLayerVisible(TrophyLayerOf(category_).c_str(), false);
    inItems_ = false;
}

void MydataSeiseki_TrophyTab::Focus() {
    inItems_ = true;
    (void)SetCursor(0);
    char animation[16];
    std::snprintf(animation, sizeof(animation), "off%d", static_cast<int>(category_ + 1));
    view_.Play(kTrophyHeaderLayer, animation);
}

void MydataSeiseki_TrophyTab::Unfocus() {
    inItems_ = false;
    firstShow_ = true;
    (void)SetCursor(0);
    char animation[16];
    std::snprintf(animation, sizeof(animation), "on%d", static_cast<int>(category_ + 1));
    view_.Play(kTrophyHeaderLayer, animation);
}

// Up from the top row gives the cursor back to the tab row at the column it left.
bool MydataSeiseki_TrophyTab::SetCursor(int32_t index) {
    if (index >= kLeaveUpward) {
        screen_.backRequest = true;
        screen_.cursor = std::clamp(index - kLeaveUpward - 3, 0, kTrophyColumns - 1);
        return true;
    }
    if (index < 0 || index >= kSlotCount) return false;
    screen_.cursor = index;
    ShowCursor();
    ShowTrophyInfo();
    return true;
}

int32_t MydataSeiseki_TrophyTab::Neighbour(int32_t item, MydataDirection direction) const {
    if (item < 0 || item >= kSlotCount) return -1;
    const TrophyLink& link = kTrophyLinks[item];
    switch (direction) {
        case MydataDirection::kUp: return link.up;
        case MydataDirection::kDown: return link.down;
        case MydataDirection::kLeft: return link.left;
        case MydataDirection::kRight: return link.right;
    }
    return -1;
}

// Each slot has its picture "trophy_on_<word>_<slot>" over the locked one.
void MydataSeiseki_TrophyTab::RefreshTrophyIcons() {
    const std::string layer = TrophyLayerOf(category_);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const std::string cast = std::string("trophy_on_") + CategoryWord() + "_" + std::to_string(slot);
        view_.SetCastVisible(layer.c_str(), cast.c_str(), IsUnlocked(slot));
    }
}

void MydataSeiseki_TrophyTab::ShowCursor() {
    const std::string layer = TrophyLayerOf(category_);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const std::string cast = std::string("trophy_cursor_") + CategoryWord() + "_" + std::to_string(slot);
        view_.SetCastVisible(layer.c_str(), cast.c_str(), inItems_ && screen_.cursor == slot);
    }
}

void MydataSeiseki_TrophyTab::ShowTrophyInfo() {
    const int32_t slot = screen_.cursor;
    view_.Play(kTrophyInfoLayer, "trophy");
    // Inside the trophies the sub-index shows the trophy's number; on the tab row the category.
    if (inItems_ && !firstShow_) {
        view_.SetTextVariable("sysf_panel", "trophy_NUM", TrophyNumber(RecordKind::kCount99, static_cast<uint32_t>(slot + 1), true));
        view_.SetText("sysf_panel", "mydata_seiseki_trophy_no");
    } else {
        view_.SetText("sysf_panel", TitleKey());
    }
    firstShow_ = false;
    // The info panel shows the category's own picture of a won trophy.
    for (int32_t category = 0; category < 3; ++category) {
        const std::string icon = "info_trophy_icon_on_" + std::to_string(category);
        view_.SetCastVisible(kTrophyInfoLayer, icon.c_str(), category == category_ && IsUnlocked(slot));
    }
    char key[40];
    std::snprintf(key, sizeof(key), "collection_%s_text%02d", CategoryWord(), static_cast<int>(slot));
    view_.SetText("sysf_trophy_name", key);
    std::snprintf(key, sizeof(key), "collection_%s_help%02d", CategoryWord(), static_cast<int>(slot));
    view_.SetText("sysf_toro_conditions1", key);
    ShowTrophyCondition(slot);
}

void MydataSeiseki_TrophyTab::ShowTrophyCondition(int32_t slot) {
    const uint32_t trophy = TrophyIndex(category_, slot);
    if (IsUnlocked(slot)) {
        TrophySource::Date date{};
        if (!source_.UnlockDate(trophy, &date)) return;
        view_.SetTextVariable(kTrophyConditionElement, "collection_year", TrophyNumber(RecordKind::kCount9999, date.year, true));
        view_.SetTextVariable(kTrophyConditionElement, "collection_month", TrophyNumber(RecordKind::kCount99, date.month, true));
        view_.SetTextVariable(kTrophyConditionElement, "collection_day", TrophyNumber(RecordKind::kCount99, date.day, true));
        view_.SetTextVariable(kTrophyConditionElement, "collection_hour", TrophyNumber(RecordKind::kCount99, date.hour, true));
        view_.SetTextVariable(kTrophyConditionElement, "collection_minute",
                              TrophyNumber(RecordKind::kCount99, date.minute, true));
        view_.SetText(kTrophyConditionElement, "collection_other_text02");
        return;
    }
    const uint32_t kind = source_.Kind(trophy);
    const uint32_t target = source_.Threshold(trophy);
    if (IsPlainTrophyCondition(kind, target)) {
        view_.SetText(kTrophyConditionElement, kTrophyPlainCondition);
        return;
    }
    TrophyCondition condition{};
    if (!TrophyConditionOf(kind, target, &condition)) return;
    const uint32_t progress = std::min(source_.Progress(trophy), target);
    view_.SetTextVariable(kTrophyConditionElement, condition.target, TrophyNumber(condition.format, target, false));
    view_.SetTextVariable(kTrophyConditionElement, condition.progress, TrophyNumber(condition.format, progress, false));
    view_.SetText(kTrophyConditionElement, condition.key);
}

}  // namespace app::ui
