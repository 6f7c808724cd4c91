#include "src/overlay/internet_menu/room_options.h"

#include "src/overlay/internet_menu/room_making_editor.h"

namespace app::ui {
namespace {

constexpr int32_t kOptionHighest[RoomOptions::kOptionRows] = {1, 2, 3, 1};
constexpr const char* kKeyLabels[] = {"popup_roomsettings_select09", "popup_roomsettings_select10"};
constexpr const char* kStyleLabels[] = {"popup_roomsettings_select04", "popup_roomsettings_select02",
                                        "popup_roomsettings_select03"};
constexpr const char* kSpectatorLabels[] = {"popup_roomsettings_select07", "popup_roomsettings_select08"};
// Style values 0, 1, 2 stand for no style, the blob game and the four-block game.
constexpr int32_t kStyleOf[] = {3, 1, 2};
// Connection values 0 to 3: none, then the least levels 2, 3 and 4.
constexpr int32_t kConnectionOf[] = {0, 2, 3, 4};
constexpr int32_t kClubRule = 1;
constexpr int32_t kBossRule = 7;
constexpr int32_t kFirstGroup8Rule = 8;
constexpr int32_t kLastGroup8Rule = 13;
// The club rule and the skill battle take spectators.
constexpr int32_t kSkillRule = 6;

bool IsFixedRule(int32_t rule) { return rule == kBossRule || (rule >= kFirstGroup8Rule && rule <= kLastGroup8Rule); }

}  // namespace

const char* RoomOptions::LayoutVariant(Network network, int32_t roomRule) {
    const bool watching = roomRule == kClubRule || roomRule == kSkillRule;
    switch (network) {
        case Network::kInternet:
            if (IsFixedRule(roomRule)) return "PRM_normal";
            return watching ? "PRM_normal_watching_on" : "PRM_normal_watching_off";
        case Network::kLan: return "PRM_lan";
        case Network::kNone: return IsFixedRule(roomRule) ? "PRM_boss" : "PRM_local";
    }
    return "PRM_local";
}

// The cursor starts on the first row shown.
RoomOptions::RoomOptions(Network network, int32_t roomRule) : network_(network), roomRule_(roomRule) {
    while (cursor_ < kRowOk && !IsOptionShown(cursor_)) ++cursor_;
}

bool RoomOptions::IsOptionShown(int32_t row) const {
    switch (row) {
        case kRowKey: return network_ != Network::kLan;
        case kRowStyle: return !IsFixedRule(roomRule_);
        case kRowConnection: return network_ == Network::kInternet;
        case kRowSpectators: return network_ == Network::kInternet && (roomRule_ == kClubRule || roomRule_ == kSkillRule);
        case kRowOk: return true;
        default: return false;
    }
}

int32_t RoomOptions::GetValue(int32_t row) const { return row >= 0 && row < kOptionRows ? values_[row] : 0; }

int32_t RoomOptions::GetHighest(int32_t row) { return row >= 0 && row < kOptionRows ? kOptionHighest[row] : 0; }

const char* RoomOptions::GetOptionLabelKey(int32_t row, int32_t value) {
    if (value < 0 || value > GetHighest(row)) return "";
    switch (row) {
        case kRowKey: return kKeyLabels[value];
        case kRowStyle: return kStyleLabels[value];
        case kRowSpectators: return kSpectatorLabels[value];
        default: return nullptr;
    }
}

bool RoomOptions::StepOption(bool forward) {
    if (cursor_ >= kOptionRows || !IsOptionShown(cursor_)) return false;
    int32_t& value = values_[cursor_];
    value += forward ? 1 : -1;
    if (value < 0) value = kOptionHighest[cursor_];
    if (value > kOptionHighest[cursor_]) value = 0;
    return true;
}

void RoomOptions::MoveCursor(int32_t step) {
    int32_t row = cursor_;
    for (int32_t tries = 0; tries < kRowCount; ++tries) {
        row = (row + step + kRowCount) % kRowCount;
        if (IsOptionShown(row)) break;
    }
    cursor_ = row;
}

void RoomOptions::SetCursor(int32_t row) {
    if (IsRow(row) && IsOptionShown(row)) cursor_ = row;
}

int32_t RoomOptions::ShownPlace(int32_t row) const {
    int32_t place = 0;
    for (int32_t r = 0; r < row && r < kRowCount; ++r) {
        if (IsOptionShown(r)) ++place;
    }
    return place;
}

// Value 0 of the key row is the room with a key, and value 0 of the spectators row the room
// that takes them.
void RoomOptions::Apply(RoomMakingSettings* settings) const {
    if (settings == nullptr) return;
    settings->keyFlag = IsOptionShown(kRowKey) && values_[kRowKey] == 0 ? 1 : 0;
    settings->style = IsOptionShown(kRowStyle) ? kStyleOf[values_[kRowStyle]] : RoomMakingSettings::kStyleNone;
    settings->connection = IsOptionShown(kRowConnection) ? kConnectionOf[values_[kRowConnection]] : 0;
    settings->spectateFlag = IsOptionShown(kRowSpectators) && values_[kRowSpectators] == 0 ? 1 : 0;
}

}  // namespace app::ui
