#include "src/overlay/internet_menu/internet_list_owner_base.h"

#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/entry_pointer.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;
using Owner = InternetListOwnerBase;

constexpr const char* kListOwnerBlankKey = "common_blank_text";
constexpr const char* kListOwnerPeopleElement = "sysf_info_panel_people_txt";
constexpr const char* kListOwnerRoomTagElement = "sysf_info_panel_roomtag_txt";
constexpr const char* kListOwnerRuleElement = "sysf_rule_mode";
constexpr const char* kListOwnerDefaultRowCast = "list_black";
constexpr const char* kListOwnerRowFallbacks[] = {"list_panel0_0", "list_panel1"};
constexpr const char* kListOwnerRightArrow = "tab_arrow_right_shadow";
constexpr const char* kListOwnerLeftArrow = "tab_arrow_left_shadow";

constexpr std::array<const char*, Owner::kPeopleKeyCount> kListOwnerPeopleKeys = {"people_two", "people_three",
                                                                                  "people_four"};
constexpr std::array<const char*, Owner::kRoomTagKeyCount> kListOwnerRoomTagKeys = {
    "room_tag00", "room_tag01", "room_tag02", "room_tag03", "room_tag04"};

const char* ListOwnerStyleName(Owner::InfoStyle style) {
    switch (style) {
        case Owner::InfoStyle::kBlob:
            return "gumo";
        case Owner::InfoStyle::kFourBlock:
            return "klot";
        case Owner::InfoStyle::kNone:
            break;
    }
    return "no_icon";
}

// The first of the casts a row's hit area may be.
bool AddListOwnerRowShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* row, const char* castName,
                          uint32_t shape) {
    if (layers::AddCastShape(collider, row, castName, shape)) return true;
    for (const char* fallback : kListOwnerRowFallbacks) {
        if (layers::AddCastShape(collider, row, fallback, shape)) return true;
    }
    return false;
}

}  // namespace

const char* InternetListOwnerBase::GetPeopleKey(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kPeopleKeyCount) ? kListOwnerPeopleKeys[index] : nullptr;
}

const char* InternetListOwnerBase::GetRoomTagKey(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kRoomTagKeyCount) ? kListOwnerRoomTagKeys[index] : nullptr;
}

const std::array<const char*, InternetListOwnerBase::kRoomTagKeyCount>& InternetListOwnerBase::GetRoomTagKeys() {
    return kListOwnerRoomTagKeys;
}

InternetListOwnerBase::InternetListOwnerBase(qel::fnd::IAllocator* allocator, bool hasHintButton)
    : TopMenuScreen(allocator, hasHintButton) {}

void InternetListOwnerBase::SetList(InternetListObject* list) {
    list_ = list;
    if (list_ != nullptr) list_->SetDelegate(this);
}

InternetListOwnerBase::ListMove InternetListOwnerBase::TakeListMove(uint32_t pressedSlots) {
    if (list_ == nullptr || !IsListInputEnabled()) return ListMove::kNone;
    const bool up = action::Pressed(pressedSlots, action::kUp);
    const bool down = action::Pressed(pressedSlots, action::kDown);
    if (up || down) {
        const int32_t before = list_->GetCursorItem();
        (void)list_->MoveCursor(up ? InternetListObject::kMoveUp : InternetListObject::kMoveDown);
        if (list_->GetCursorItem() != before) PlayMenuCue(sounds_, kCueCursor);
        return up ? ListMove::kUp : ListMove::kDown;
    }
    if (action::Pressed(pressedSlots, action::kLeft)) return ListMove::kPageLeft;
    if (action::Pressed(pressedSlots, action::kRight)) return ListMove::kPageRight;
    return ListMove::kNone;
}

// Moving over a row selects it; a press on the cursor row decides it; a press past the rows
// is the screen's.
void InternetListOwnerBase::SetCursor(int32_t item, int32_t mode) {
    if (list_ == nullptr || item < 0 || !IsListInputEnabled()) return;
    const int32_t rows = list_->GetRowCount();
    if (item >= rows) {
        if (mode == kPointerPress) OnPointerExtraItem(item - rows);
        return;
    }
    if (!OnPointerRow(item)) return;
    if (mode == kPointerHover || mode == kPointerMove) {
        const int32_t before = list_->GetCursorRow();
        list_->SelectItemRow(item);
        if (list_->GetCursorRow() != before) PlayMenuCue(sounds_, kCueCursor);
        return;
    }
    if (mode == kPointerPress && pointerDecide_ && item == list_->GetCursorRow() && list_->DecideCursorRow()) {
        PlayMenuCue(sounds_, kCueDecide);
    }
}

void InternetListOwnerBase::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (list_ == nullptr || pointerItems_ == 0) return;
    const EntryPointer pointer{static_cast<uint32_t>(pointerItems_), kFirstShape};
    const auto focused = static_cast<uint32_t>(list_->GetCursorRow());
    const EntryPointer::Step step = pointer.Read(messageId, shape, focused);
    const auto item = static_cast<int32_t>(step.entry);
    switch (step.action) {
        case EntryPointer::kFocus:
            SetCursor(item, kPointerHover);
            return;
        case EntryPointer::kDecide:
            if (step.focusMoves) SetCursor(item, kPointerHover);
            SetCursor(item, kPointerPress);
            return;
        case EntryPointer::kCancel:
        case EntryPointer::kNothing:
            return;
    }
}

bool InternetListOwnerBase::BuildListItems(rk::ui::GOCUICollider* collider,
                                           const std::vector<rk::ui::LayerController*>& rows,
                                           rk::ui::LayerController* arrowLayer, const char* castName) {
    if (pointerItems_ != 0 || list_ == nullptr || !list_->IsShown() || list_->IsAnimating()) return false;
    const int32_t rowCount = list_->GetRowCount();
    const char* rowCast = castName != nullptr ? castName : kListOwnerDefaultRowCast;
    for (int32_t row = 0; row < rowCount && row < static_cast<int32_t>(rows.size()); ++row) {
        (void)AddListOwnerRowShape(collider, rows[static_cast<size_t>(row)], rowCast,
                                   kFirstShape + static_cast<uint32_t>(row));
    }
    const uint32_t firstExtra = kFirstShape + static_cast<uint32_t>(rowCount);
    (void)layers::AddCastShape(collider, arrowLayer, kListOwnerRightArrow, firstExtra + kRightArrowItem);
    (void)layers::AddCastShape(collider, arrowLayer, kListOwnerLeftArrow, firstExtra + kLeftArrowItem);
    const int32_t own = RegisterExtraItems(collider, firstExtra + kOwnExtraItems);
    pointerItems_ = rowCount + kOwnExtraItems + (own > 0 ? own : 0);
    return true;
}

void InternetListOwnerBase::SetInfoPeopleText(rk::ui::GOCUIComposition* composition, int32_t index) const {
    if (const char* key = GetPeopleKey(index); key != nullptr) layers::SetText(composition, kListOwnerPeopleElement, key);
}

void InternetListOwnerBase::SetInfoRoomTagText(rk::ui::GOCUIComposition* composition, int32_t index) const {
    if (const char* key = GetRoomTagKey(index); key != nullptr) layers::SetText(composition, kListOwnerRoomTagElement, key);
}

void InternetListOwnerBase::ClearInfoPeopleText(rk::ui::GOCUIComposition* composition) const {
    layers::SetText(composition, kListOwnerPeopleElement, kListOwnerBlankKey);
}

void InternetListOwnerBase::ClearInfoRoomTagText(rk::ui::GOCUIComposition* composition) const {
    layers::SetText(composition, kListOwnerRoomTagElement, kListOwnerBlankKey);
}

void InternetListOwnerBase::ClearInfoPanel(rk::ui::GOCUIComposition* composition,
                                           const std::vector<std::string>& ruleLineGroups,
                                           rk::ui::LayerController* keyIcon, rk::ui::LayerController* styleIcon) {
    for (const std::string& group : ruleLineGroups) {
        layers::SetTextIn(composition, group.c_str(), kListOwnerRuleElement, kListOwnerBlankKey);
    }
    ClearInfoPeopleText(composition);
    ClearInfoRoomTagText(composition);
    info_.password = false;
    info_.style = InfoStyle::kNone;
    layers::SetVisible(keyIcon, false);
    layers::Play(styleIcon, "in_no_icon");
}

void InternetListOwnerBase::ShowInfoIcons(rk::ui::LayerController* keyIcon, rk::ui::LayerController* styleIcon,
                                          bool entering) const {
    if (entering) {
        layers::SetVisible(keyIcon, info_.password);
        if (info_.password) layers::Play(keyIcon, "in_key");
    } else if (info_.password && !layers::IsCurrent(keyIcon, "out_key")) {
        layers::Play(keyIcon, "out_key");
    }
    layers::SetVisible(styleIcon, true);
    layers::Play(styleIcon, std::string(entering ? "in_" : "out_") + ListOwnerStyleName(info_.style));
}

}  // namespace app::ui
