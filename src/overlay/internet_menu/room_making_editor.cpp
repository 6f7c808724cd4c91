#include "src/overlay/internet_menu/room_making_editor.h"

#include <algorithm>
#include <cstring>

#include "src/overlay/main_menu/online_menu_state.h"

namespace app::ui {
namespace {

constexpr int32_t kRoomPeopleRows = 3;
constexpr int32_t kRoomTagRows = 5;
constexpr int32_t kBossRoomTagRows = 3;
constexpr int32_t kFourPlayers = 2;
constexpr int32_t kPlayersAboveCount = 2;
constexpr int32_t kLeastConnection = 2;
constexpr int32_t kMostConnection = 4;
constexpr uint8_t kConnectionShift = 4;

}  // namespace

uint8_t ConnectionFlagsFor(int32_t connection) {
    if (connection < kLeastConnection || connection > kMostConnection) return 0;
    return static_cast<uint8_t>((connection - 1) << kConnectionShift);
}

void FillNewRoomSettings(const RoomMakingSettings& settings, const RoomRuleItems& rules, const RoomHostValues& host,
                         OnlineRoomSettings* room) {
    if (room == nullptr) return;
    *room = OnlineRoomSettings{};
    for (uint32_t i = 0; i < RoomMakingSettings::kNameLimit && settings.name[i] != u'\0'; ++i) {
        room->hostName[i] = settings.name[i];
    }
    const uint8_t kind = StoredSettingsKind(settings.settingsKind);
    room->settingsKind = kind;
    room->playerLimit = static_cast<uint8_t>(std::clamp(settings.people, 0, kFourPlayers) + kPlayersAboveCount);
    room->players = 1;
    room->spectatorLimit = SpectatorLimitFor(room->playerLimit, settings.spectateFlag != 0);
    room->creationTime = host.creationTime;
    room->hostIconCharacter = host.iconCharacter;
    room->hostIconFrame = host.iconFrame;
    room->hostIconBackground = host.iconBackground;
    room->flags = ConnectionFlagsFor(settings.connection);
    room->style = static_cast<uint8_t>(settings.style);
    room->passwordFlag = settings.keyFlag != 0 ? 1 : 0;
    room->hostCountry = host.countryIndex;
    room->roomTag = static_cast<uint8_t>(std::clamp(settings.roomTag, 0, kRoomTagRows - 1) + 1);
    (void)rules.PackRoomSettingValues(kind, settings.slots, room);
}

void RoomMakingEditor::Start(int32_t roomRule, std::u16string_view hostName) {
    settings_ = RoomMakingSettings{};
    const size_t units = std::min<size_t>(hostName.size(), RoomMakingSettings::kNameLimit);
    std::copy_n(hostName.begin(), units, settings_.name);
    settings_.settingsKind = RoomRuleToSettingsKind(roomRule);
    settings_.people = GetKind() == kSkillKind ? 0 : kFourPlayers;
    rules_.InitRuleItems(GetKind(), true);
    ResetRuleSlots();
    tab_ = kTabMatchRules;
    cursor_.fill(kHeader);
    chosen_.fill(0);
    chosen_[kTabPeople] = GetKind() == kSkillKind ? 0 : kFourPlayers;
    if (OnlineMenuState::GetRoomMakingReturn() != 0) RestoreEdits();
}

// Every item starts at its reference value within its definition's bounds.
void RoomMakingEditor::ResetRuleSlots() {
    settings_.slots = {};
    for (int32_t i = 0; i < rules_.GetRuleItemCount(); ++i) {
        RuleItemDef def{};
        if (!rules_.GetRuleItemDef(&def, rules_.GetRuleItemTable()[i].id)) continue;
        RuleValueSlot& slot = settings_.slots[static_cast<size_t>(i)];
        slot = RuleValueSlot{def.lower, def.lower, def.upper, def.step};
        if (def.reference != RuleItemDef::kNone) slot.value = def.reference;
    }
}

void RoomMakingEditor::RestoreEdits() {
    tab_ = std::clamp(OnlineMenuState::GetRoomMakingWordC(), 0, kTabCount - 1);
    RoomMakingBlock block{};
    const int32_t kind = OnlineMenuState::LoadRoomMakingBlock(&block);
    settings_.settingsKind = kind;
    rules_.InitRuleItems(GetKind(), true);
    std::copy(std::begin(block.slots), std::end(block.slots), settings_.slots.begin());
    rules_.SetRuleItems(block.values, block.ids, static_cast<int32_t>(block.itemCount));
    // The chosen row, not the player count, is what was kept: the boss battle's one row is
    // four players.
    const int32_t peopleRow = std::clamp(OnlineMenuState::GetRoomMakingWordA(), 0, RowCount(kTabPeople) - 1);
    settings_.people = GetKind() == kBossKind ? kFourPlayers : peopleRow;
    chosen_[kTabPeople] = peopleRow;
    const int32_t tag = std::clamp(OnlineMenuState::GetRoomMakingWordB(), 0, RowCount(kTabRoomTag) - 1);
    settings_.roomTag = tag;
    chosen_[kTabRoomTag] = tag;
}

void RoomMakingEditor::SaveEdits() const {
    OnlineMenuState::SetRoomMakingWordC(0);
    OnlineMenuState::SetRoomMakingWordA(chosen_[kTabPeople]);
    RoomMakingBlock block{};
    std::copy(settings_.slots.begin(), settings_.slots.end(), block.slots);
    block.itemCount = static_cast<uint32_t>(rules_.GetRuleItems(block.values, block.ids));
    OnlineMenuState::SaveRoomMakingBlock(&block, settings_.settingsKind);
    OnlineMenuState::SetRoomMakingWordB(chosen_[kTabRoomTag]);
    OnlineMenuState::SetRoomMakingReturn(1);
}

int32_t RoomMakingEditor::RowCount(int32_t tab) const {
    switch (tab) {
        case kTabMatchRules:
        case kTabGameRules: return CountRuleItems(GetKind(), FilterOf(tab));
        // The skill battle is for two, the boss battle for four: one row each.
        case kTabPeople: return GetKind() == kSkillKind || GetKind() == kBossKind ? 1 : kRoomPeopleRows;
        case kTabRoomTag: return GetKind() == kBossKind ? kBossRoomTagRows : kRoomTagRows;
        default: return 0;
    }
}

int32_t RoomMakingEditor::RuleItemIndex(int32_t tab, int32_t row) const {
    return IsRuleTab(tab) ? FindRuleItemIndex(GetKind(), FilterOf(tab), row) : -1;
}

int32_t RoomMakingEditor::RuleItemId(int32_t tab, int32_t row) const {
    const int32_t index = RuleItemIndex(tab, row);
    return index >= 0 && index < rules_.GetRuleItemCount() ? rules_.GetRuleItemTable()[index].id : -1;
}

int32_t RoomMakingEditor::RuleValue(int32_t itemIndex) const { return RoomRuleItems::GetRuleSlotValue(settings_.slots, itemIndex); }

RoomMakingEditor::Moved RoomMakingEditor::MoveCursor(int32_t direction, bool wrapAllowed) {
    const int32_t rows = GetRowCount();
    switch (direction) {
        case kDirUp:
            // Above the header comes the OK panel.
            Cursor() = Cursor() - 1 < kHeader ? rows : Cursor() - 1;
            return Moved::kCursor;
        case kDirDown:
            Cursor() = Cursor() + 1 > rows ? kHeader : Cursor() + 1;
            return Moved::kCursor;
        case kDirLeft:
        case kDirRight:
            if (Cursor() == kHeader) {
                SwitchTab(direction == kDirRight);
                return Moved::kTabSwitched;
            }
            if (IsRuleTab(tab_) && Cursor() < rows && StepRuleValue(direction == kDirRight, wrapAllowed)) {
                return Moved::kValueStepped;
            }
            return Moved::kNothing;
        default: return Moved::kNothing;
    }
}

void RoomMakingEditor::SwitchTab(bool right) { tab_ = (tab_ + (right ? 1 : kTabCount - 1)) % kTabCount; }

void RoomMakingEditor::PointAt(int32_t cursor) { Cursor() = std::clamp(cursor, kHeader, GetRowCount()); }

bool RoomMakingEditor::StepRuleValue(bool up, bool wrapAllowed) {
    const int32_t index = RuleItemIndex(tab_, Cursor());
    if (index >= 0 && index < kRuleSlotCount) {
        RuleValueSlot& slot = settings_.slots[static_cast<size_t>(index)];
        const int32_t stepped = up ? slot.value + slot.step : slot.value - slot.step;
        if (stepped >= slot.lower && stepped <= slot.upper) {
            slot.value = stepped;
            return true;
        }
        slot.value = std::clamp(stepped, slot.lower, slot.upper);
    }
    if (rules_.StepRuleItem(index, !up)) {
        RuleItemDef def{};
        (void)rules_.GetRuleItemDef(&def, rules_.GetRuleItemTable()[index].id);
        settings_.slots[static_cast<size_t>(index)].value = up ? def.lower : def.upper;
        return true;
    }
    if (!wrapAllowed) return false;
    RuleItemDef def{};
    return rules_.StepRuleItemDef(&settings_.slots, &def, index, !up);
}

RoomMakingEditor::Decided RoomMakingEditor::Decide() {
    const int32_t cursor = Cursor();
    if (cursor == kHeader) {
        Cursor() = 0;
        return Decided::kHeaderEntered;
    }
    if (cursor == GetRowCount()) return Decided::kOkPanel;
    if (tab_ == kTabPeople) {
        // The boss battle is always four players; its one row shows them.
        settings_.people = GetKind() == kBossKind ? kFourPlayers : cursor;
        chosen_[kTabPeople] = cursor;
        return Decided::kPeople;
    }
    if (tab_ == kTabRoomTag) {
        settings_.roomTag = cursor;
        chosen_[kTabRoomTag] = cursor;
        return Decided::kRoomTag;
    }
    return Decided::kNothing;
}

RoomMakingEditor::Cancelled RoomMakingEditor::Cancel() {
    const int32_t cursor = Cursor();
    if (cursor == kHeader || cursor == GetRowCount()) return Cancelled::kAskToLeave;
    Cursor() = kHeader;
    return Cancelled::kToHeader;
}

}  // namespace app::ui
