#include "src/ui/popup/person_com_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui {
namespace {

namespace parts = menu_layers;
namespace button = Input::button;

// Through the layer's own switch, which also sets the cast's display flag (menu_layers only hides it).
void ShowCast(rk::ui::LayerController* layer, const char* cast, bool visible) {
    if (layer != nullptr) (void)layer->SetCastVisible(cast, visible);
}

constexpr uint32_t kKeyPlayer = 0;
constexpr uint32_t kDecideMask = button::kDecide | button::kStart;
// Controller ids of the selector and arrow copies, clear of the player's own.
constexpr uint16_t kFirstCopyId = 0x7E00;

constexpr const char* kModeWindowLayer = "window_mode_select";
constexpr const char* kSelectorLayer = "selector";
constexpr const char* kArrowLayer = "arrow";
constexpr const char* kOkLayer = "window02_button";
constexpr const char* kOkShadow = "window02_button_shadow";
constexpr const char* kHelpCast = "sysf_select_help";
constexpr const char* kSubCast = "sysf_select_sub";
constexpr const char* kCountCast = "sysf_select_count";
constexpr const char* kSelectorBack = "set_bg";
constexpr const char* kLeftArrow = "tab_arrow_left_shadow0";
constexpr const char* kRightArrow = "tab_arrow_right_shadow0";
constexpr std::array<const char*, PersonComDialog::kSelectorCount> kSubKeys = {"arcade_popup_member",
                                                                               "arcade_popup_COM"};
// By help variant, then selector.
constexpr std::array<std::array<const char*, PersonComDialog::kSelectorCount>, 2> kHelpKeys = {{
    {"arcade_popup_note_member", "arcade_popup_note_COM"},
    {"arcade_popup_tournamentmenber", "arcade_popup_tournamentcom"},
}};
constexpr std::array<const char*, 2> kWindowCasts = {"popup_window_solo", "popup_window_multi"};

const rk::game::GameObjectClass kDialogClass("PersonComDialog", sizeof(PersonComDialog), &PersonComDialog::Create);

std::string_view LayerName(const rk::ui::LayerController* layer) {
    return layer != nullptr && layer->GetLayer() != nullptr ? std::string_view(layer->GetLayer()->GetName())
                                                            : std::string_view();
}

rk::ui::LayerController* CopyLayer(rk::ui::GOCSprite* sprite, rk::ui::LayerController* source, uint16_t id,
                                   const std::string& name) {
    rk::ui::LayerController* copy =
        sprite != nullptr && source != nullptr ? sprite->DuplicateLayerOf(source, id) : nullptr;
    if (copy != nullptr && copy->GetLayer() != nullptr) copy->GetLayer()->SetName(name);
    return copy;
}

}  // namespace

bool PersonComDialog::Selector::Set(int32_t next) {
    const auto clamped = static_cast<int8_t>(std::clamp<int32_t>(next, minimum, std::max(minimum, maximum)));
    if (clamped == value) return false;
    value = clamped;
    changed = 1;
    return true;
}

bool PersonComDialog::Selector::Step(int32_t direction, bool wrap) {
    const int32_t next = value + direction;
    if (next < minimum) return wrap && Set(maximum);
    if (next > maximum) return wrap && Set(minimum);
    return Set(next);
}

rk::game::GameObject* PersonComDialog::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) PersonComDialog(allocator);
}

const rk::game::GameObjectClass* PersonComDialog::GetStaticClass() { return &kDialogClass; }

PersonComDialog::PersonComDialog(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

PersonComDialog::~PersonComDialog() = default;

const char* PersonComDialog::StyleAnimation() const {
    return setup_.style == kStyleMulti ? "PRM_multi" : "PRM_solo";
}

void PersonComDialog::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    callback_ = setup_.callback;
    context_ = setup_.context;
    scene_ = std::make_unique<OrvaniteScenePlayer>(this, rk::ui::GetProjectResource(kProject), kProject, true);
    if (setup_.drawPriority != 0) scene_->SetDrawPriority(setup_.drawPriority);
    window_ = scene_->GetLayerController(kModeWindowLayer);
    for (uint32_t i = 0; i < kSelectorCount; ++i) BuildSelector(i);
    okButton_ = scene_->GetLayerController(kOkLayer);
    parts::SetVisible(scene_->GetLayerController(kSelectorLayer), false);
    parts::SetVisible(scene_->GetLayerController(kArrowLayer), false);
    scene_->SetVisibleAll(false);
    BuildCollider();
    scene_->CreateComposition();
    for (Selector& selector : selectors_) {
        parts::SetTextPreferIn(scene_->GetComposition(), LayerName(selector.selector), kSubCast,
                               kSubKeys[selector.kind]);
    }
}

void PersonComDialog::OnRemovedFromGame(rk::game::GameManager* manager) {
    for (Selector& selector : selectors_) selector.window = selector.selector = selector.arrow = nullptr;
    window_ = nullptr;
    okButton_ = nullptr;
    collider_ = nullptr;
    scene_.reset();
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void PersonComDialog::BuildSelector(uint32_t index) {
    Selector& selector = selectors_[index];
    selector.index = static_cast<uint8_t>(index);
    selector.kind = index;
    selector.style = setup_.style;
    selector.window = window_;
    rk::ui::GOCSprite* sprite = scene_->GetSprite();
    const auto id = static_cast<uint16_t>(kFirstCopyId + 2 * index);
    selector.selector = CopyLayer(sprite, scene_->GetLayerController(kSelectorLayer), id,
                                  std::string(kSelectorLayer) + "_" + std::to_string(index));
    selector.arrow = CopyLayer(sprite, scene_->GetLayerController(kArrowLayer), static_cast<uint16_t>(id + 1),
                               std::string(kArrowLayer) + "_" + std::to_string(index));
    parts::SetVisible(selector.selector, true);
    if (selector.selector != nullptr) (void)selector.selector->ApplyAnimationAtIntFrame(StyleAnimation(), 0);
    parts::SetVisible(selector.arrow, false);
    parts::SetVisible(selector.selector, false);
    ShowCast(selector.selector, kCountCast, false);
}

void PersonComDialog::BuildCollider() {
    collider_ = parts::MakeCollider(this);
    (void)parts::AddCastShape(collider_, window_, "mode_select_box_black", kShapeOutside);
    (void)parts::AddCastShape(collider_, window_, kWindowCasts[setup_.style == kStyleMulti ? 1 : 0], kShapeWindow);
    (void)parts::AddCastShape(collider_, selectors_[kItemMember].selector, kSelectorBack, kShapeMember);
    (void)parts::AddCastShape(collider_, selectors_[kItemCom].selector, kSelectorBack, kShapeCom);
    (void)parts::AddCastShape(collider_, okButton_, kOkShadow, kShapeOk);
}

void PersonComDialog::Open(const ValueRecord& member, const ValueRecord& com, uint32_t helpVariant) {
    helpVariant_ = helpVariant == kHelpTournament ? kHelpTournament : kHelpNormal;
    parts::SetVisible(window_, true);
    const ValueRecord records[kSelectorCount] = {member, com};
    for (uint32_t i = 0; i < kSelectorCount; ++i) {
        Selector& selector = selectors_[i];
        selector.available = records[i].available;
        selector.minimum = records[i].minimum;
        selector.maximum = std::max(records[i].minimum, records[i].maximum);
        (void)selector.Set(selector.value);
        (void)selector.Set(records[i].value);
    }
    result_ = kResultCancelled;
    uint32_t first = kItemOk;
    for (uint32_t i = 0; i < kSelectorCount && first == kItemOk; ++i) {
        if (selectors_[i].available != 0) first = i;
    }
    SetCursor(first);
    if (window_ != nullptr) {
        (void)window_->ApplyAnimationAtIntFrame(StyleAnimation(), 0);
        parts::Play(window_, "in");
    }
    parts::SetVisible(okButton_, true);
    if (okButton_ != nullptr) (void)okButton_->ApplyAnimationAtIntFrame(StyleAnimation(), 0);
    parts::Play(okButton_, okSelected_ != 0 ? "in_on" : "in_off");
    okReady_ = 1;
    for (Selector& selector : selectors_) {
        parts::SetVisible(selector.selector, true);
        parts::SetTextPreferIn(scene_ != nullptr ? scene_->GetComposition() : nullptr, LayerName(selector.selector),
                               kSubCast, kSubKeys[selector.kind]);
        parts::Play(selector.arrow, "in");
        parts::SetVisible(selector.arrow, selector.selected != 0);
        selector.changed = 1;
        UpdateSelector(selector);
    }
    NotifyChange();
    state_ = kStateOpening;
}

void PersonComDialog::SetMemberValue(int32_t value) {
    if (selectors_[kItemMember].Set(value)) UpdateSelector(selectors_[kItemMember]);
}

void PersonComDialog::SetComValue(int32_t value) {
    if (selectors_[kItemCom].Set(value)) UpdateSelector(selectors_[kItemCom]);
}

void PersonComDialog::SetComRange(int32_t minimum, int32_t maximum) {
    Selector& selector = selectors_[kItemCom];
    selector.minimum = static_cast<int8_t>(std::clamp<int32_t>(minimum, INT8_MIN, INT8_MAX));
    selector.maximum = static_cast<int8_t>(std::clamp<int32_t>(std::max(minimum, maximum), INT8_MIN, INT8_MAX));
    (void)selector.Set(selector.value);
    UpdateSelector(selector);
}

void PersonComDialog::SetCursor(uint32_t item) {
    cursor_ = item <= kItemOk ? item : kItemOk;
    const uint8_t okSelected = cursor_ == kItemOk ? 1 : 0;
    if (okSelected != okSelected_ && okReady_ != 0) parts::Play(okButton_, okSelected != 0 ? "on" : "off");
    okSelected_ = okSelected;
    for (Selector& selector : selectors_) {
        selector.selected = selector.index == cursor_ ? 1 : 0;
        parts::SetVisible(selector.arrow, selector.selected != 0 && state_ != kStateClosed);
    }
    helpKey_ = cursor_ == kItemOk ? nullptr : kHelpKeys[helpVariant_][cursor_];
    rk::ui::LayerController* helpLayer = window_;
    ShowCast(helpLayer, kHelpCast, helpKey_ != nullptr);
    if (helpKey_ != nullptr) parts::SetText(scene_ != nullptr ? scene_->GetComposition() : nullptr, kHelpCast, helpKey_);
}

void PersonComDialog::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    switch (state_) {
        case kStateOpening:
            if (parts::IsEnded(window_)) state_ = kStateEnabling;
            break;
        case kStateEnabling:
            parts::SetColliderEnabled(collider_, true);
            state_ = kStateInput;
            break;
        case kStateInput: {
            const int32_t member = GetMemberCount();
            const int32_t com = GetComCount();
            if (!StepPointer()) StepKeys();
            if (member != GetMemberCount() || com != GetComCount()) NotifyChange();
            break;
        }
        case kStateDecided:
            if (parts::IsCurrent(okButton_, "press") ? parts::IsEnded(okButton_) : okButton_ == nullptr) Close();
            break;
        case kStateClosing:
            if (!parts::IsEnded(window_)) break;
            if (scene_ != nullptr) scene_->SetVisibleAll(false);
            state_ = kStateClosed;
            break;
        default:
            break;
    }
    for (Selector& selector : selectors_) UpdateSelector(selector);
    UpdateOkButton();
}

void PersonComDialog::StepKeys() {
    if (input_->IsPressed(kKeyPlayer, button::kUp)) MoveCursor(-1);
    else if (input_->IsPressed(kKeyPlayer, button::kDown)) MoveCursor(1);
    if (cursor_ < kSelectorCount) {
        Selector& selector = selectors_[cursor_];
        if (input_->IsRepeated(kKeyPlayer, button::kLeft)) {
            ChangeValue(selector, -1, input_->IsPressed(kKeyPlayer, button::kLeft), "press_l");
        } else if (input_->IsRepeated(kKeyPlayer, button::kRight)) {
            ChangeValue(selector, 1, input_->IsPressed(kKeyPlayer, button::kRight), "press_r");
        }
    }
    if (input_->IsPressed(kKeyPlayer, kDecideMask)) {
        if (cursor_ == kItemOk) {
            DecideOk();
        } else {
            PlayMenuCue(sounds_, kCueDecide);
            SetCursor(kItemOk);
        }
    } else if (input_->IsPressed(kKeyPlayer, button::kCancel)) {
        Cancel();
    }
}

bool PersonComDialog::StepPointer() {
    if (!input_->IsPressed(kKeyPlayer, button::kMouseDecide)) return false;
    bool acted = false;
    for (Selector& selector : selectors_) {
        if (selector.available == 0) continue;
        const bool arrowShown = parts::IsVisible(selector.arrow);
        if (arrowShown && PointerHits(selector.arrow, kLeftArrow)) {
            ChangeValue(selector, -1, true, "press_l");
            acted = true;
        } else if (arrowShown && PointerHits(selector.arrow, kRightArrow)) {
            ChangeValue(selector, 1, true, "press_r");
            acted = true;
        } else if (PointerHits(selector.selector, kSelectorBack)) {
            PlayMenuCue(sounds_, kCueCursor);
            SetCursor(selector.index);
            acted = true;
        }
    }
    if (PointerHits(okButton_, kOkShadow)) {
        DecideOk();
        return true;
    }
    // A click that moved a value or the cursor is the whole of this frame's input: the click
    // also reads as a decide press, which would otherwise jump to the OK button.
    return acted;
}

bool PersonComDialog::PointerHits(rk::ui::LayerController* layer, const char* cast) const {
    if (layer == nullptr || !layer->IsVisible()) return false;
    Orvanite::Cast* found = layer->FindCastDeep(cast);
    if (found == nullptr) return false;
    const float pointer[2] = {static_cast<float>(input_->GetPointerX()), static_cast<float>(input_->GetPointerY())};
    return OrvaniteCastRef(found).HitTestPointer(pointer);
}

void PersonComDialog::MoveCursor(int32_t direction) {
    uint32_t item = cursor_;
    for (uint32_t tries = 0; tries <= kItemOk; ++tries) {
        item = direction < 0 ? (item == 0 ? kItemOk : item - 1) : (item == kItemOk ? 0 : item + 1);
        if (item == kItemOk || selectors_[item].available != 0) break;
    }
    PlayMenuCue(sounds_, kCueCursor);
    if (item != cursor_) SetCursor(item);
}

void PersonComDialog::ChangeValue(Selector& selector, int32_t direction, bool wrap, const char* pressAnimation) {
    if (!selector.Step(direction, wrap)) return;
    parts::Play(selector.arrow, pressAnimation);
    PlayMenuCue(sounds_, kCueCursor);
}

void PersonComDialog::DecideOk() {
    result_ = kResultDecided;
    parts::Play(okButton_, "press");
    PlayMenuCue(sounds_, kCueDecide);
    parts::SetColliderEnabled(collider_, false);
    state_ = kStateDecided;
}

void PersonComDialog::Cancel() {
    result_ = kResultCancelled;
    PlayMenuCue(sounds_, kCueCancel);
    parts::SetColliderEnabled(collider_, false);
    Close();
}

void PersonComDialog::Close() {
    parts::Play(window_, "out");
    parts::Play(okButton_, okSelected_ != 0 ? "out_on" : "out_off");
    okReady_ = 0;
    for (Selector& selector : selectors_) parts::Play(selector.arrow, "out");
    state_ = kStateClosing;
}

void PersonComDialog::NotifyChange() {
    if (callback_ != nullptr) callback_(this, context_);
}

void PersonComDialog::UpdateSelector(Selector& selector) {
    const char* style = selector.available == 0 ? "style_not" : selector.selected != 0 ? "style_exist_on" : "style_exist_off";
    if (selector.selector != nullptr && !parts::IsCurrent(selector.selector, style)) {
        // Playing shows a layer: the rows of a closed dialog stay hidden.
        const bool shown = parts::IsVisible(selector.selector);
        parts::Play(selector.selector, style);
        parts::SetVisible(selector.selector, shown);
    }
    const bool arrowIdle = parts::IsCurrent(selector.arrow, "in") || parts::IsCurrent(selector.arrow, "press_l") ||
                           parts::IsCurrent(selector.arrow, "press_r");
    if (arrowIdle && parts::IsEnded(selector.arrow)) parts::Play(selector.arrow, "loop");
    if (window_ != nullptr) {
        rk::ui::LayerController::Vector3 at{};
        const std::string number = std::to_string(selector.index + 1);
        if (selector.selector != nullptr && window_->GetCastWorldPosition("null_selector" + number, &at)) {
            selector.selector->SetLayerPosition(at);
        }
        if (selector.arrow != nullptr && window_->GetCastWorldPosition("null_arrow" + number, &at)) {
            selector.arrow->SetLayerPosition(at);
        }
    }
    if (selector.changed == 0) return;
    ShowCast(selector.selector, kCountCast, true);
    parts::SetLiteralPreferIn(scene_ != nullptr ? scene_->GetComposition() : nullptr, LayerName(selector.selector),
                              kCountCast, std::to_string(selector.value));
    selector.changed = 0;
}

void PersonComDialog::UpdateOkButton() {
    if (okReady_ == 0 || okButton_ == nullptr || !okButton_->IsAnimationEnd()) return;
    if (okSelected_ == 0 && (okButton_->IsCurrentAnimation("in_off") || okButton_->IsCurrentAnimation("off"))) {
        parts::Play(okButton_, "loop_off");
    } else if (okSelected_ != 0 && (okButton_->IsCurrentAnimation("in_on") || okButton_->IsCurrentAnimation("on"))) {
        parts::Play(okButton_, "loop_on");
    }
}

bool PersonComDialog::DispatchMessage(rk::fnd::Message& message) {
    uint32_t kind = 0;
    if (!ReadPointerShape(message, &kind)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), kind);
    return true;
}

// The pointer moves the cursor over the selectors that can change and the OK button; the OK
// button's own press test decides it, so a tap on an item does nothing more.
void PersonComDialog::HandlePointer(uint32_t messageId, uint32_t kind) {
    if (state_ != kStateInput) return;
    static_assert(kShapeCom - kShapeMember == kItemCom && kShapeOk - kShapeMember == kItemOk, "shapes follow the items");
    EntryPointer items{kItemOk + 1, kShapeMember, kShapeOutside, 1u << kItemOk};
    for (const uint32_t item : {kItemMember, kItemCom}) {
        if (selectors_[item].available != 0) items.enabled |= 1u << item;
    }
    const EntryPointer::Step step = items.Read(messageId, kind, cursor_);
    if (step.action == EntryPointer::kCancel) Cancel();
    if (step.action != EntryPointer::kFocus) return;
    PlayMenuCue(sounds_, kCueCursor);
    SetCursor(step.entry);
}

}  // namespace app::ui
