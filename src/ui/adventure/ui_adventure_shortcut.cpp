#include "src/ui/adventure/ui_adventure_shortcut.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kShortcutProject = "ui_adv_shortcut";
constexpr const char* kShortcutScene = "ui_adv_shortcut";
constexpr const char* kShortcutListLayer = "stage_list";
constexpr const char* kShortcutPanelCast = "ref_stage_info";
constexpr uint8_t kShortcutPriority = 106;
constexpr const char* kShortcutActions[] = {"UICursorUp", "UICursorDown", "UIPageUp", "UIPageDown", "UIDecide", "UICancel"};
constexpr uint32_t kShortcutActionCount = static_cast<uint32_t>(std::size(kShortcutActions));
// The rows' hit shapes: the first row's id, the others' following it.
constexpr uint32_t kShortcutFirstRowShape = 1100;
constexpr const char* kShortcutNewKey = "ADV_shortcut_NEW";
// Chapter 8 has no items: chapter 9's follow chapter 7's.
constexpr int32_t kShortcutLastListedChapter = 7;
constexpr int32_t kShortcutSkippedChapter = 8;
// A row's plate crops.
constexpr int32_t kShortcutPlateOpen = 0;
constexpr int32_t kShortcutPlateDisabled = 1;

const rk::game::GameObjectClass kShortcutClass("UIAdventureShortcut", sizeof(UIAdventureShortcut),
                                               &UIAdventureShortcut::Create);

bool ShortcutHas(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

void SetShortcutCrop(rk::ui::LayerController* layer, const char* name, int32_t crop) {
    if (layer == nullptr) return;
    if (Orvanite::Cast* cast = layer->FindCastDeep(name)) (void)cast->SetCropIndex(crop);
}

std::string ShortcutRowName(const char* stem, int32_t row) {
    char name[48];
    std::snprintf(name, sizeof(name), "%s_%d", stem, row);
    return name;
}

}  // namespace

rk::game::GameObject* UIAdventureShortcut::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAdventureShortcut(allocator);
}

const rk::game::GameObjectClass* UIAdventureShortcut::GetStaticClass() { return &kShortcutClass; }

int32_t UIAdventureShortcut::ChapterOfItem(int32_t item) {
    if (item < 0 || item >= kItemCount) return 0;
    const int32_t chapter = item / kItemsPerChapter + 1;
    return chapter >= kShortcutSkippedChapter ? chapter + 1 : chapter;
}

int32_t UIAdventureShortcut::SlotOfItem(int32_t item) { return item < 0 ? 0 : item % kItemsPerChapter; }

int32_t UIAdventureShortcut::ItemOf(int32_t chapter, int32_t slot) {
    if (slot < 0 || slot >= kItemsPerChapter) return -1;
    if (chapter >= 1 && chapter <= kShortcutLastListedChapter) return (chapter - 1) * kItemsPerChapter + slot;
    if (chapter == kShortcutSkippedChapter + 1) return kShortcutLastListedChapter * kItemsPerChapter + slot;
    return -1;
}

UIAdventureShortcut::UIAdventureShortcut(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(3);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

UIAdventureShortcut::~UIAdventureShortcut() = default;

void UIAdventureShortcut::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kShortcutActions, kShortcutActionCount, false);
    sprite_ = layers::MakeSprite(this, kShortcutProject, kShortcutPriority);
    layers_[kListLayer] = layers::MakeLayer(sprite_, kShortcutScene, kShortcutListLayer, kListLayer, false);
    layers_[kPanelLayer] = layers::MakeRefCastLayer(sprite_, layers_[kListLayer], kShortcutPanelCast, kPanelLayer);
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    AddShapes();
    ShowRows();
}

void UIAdventureShortcut::AddShapes() {
    if (collider_ == nullptr || shapesAdded_) return;
    shapesAdded_ = true;
    for (int32_t row = 0; row < kVisibleRows; ++row) {
        (void)layers::AddCastShape(collider_, layers_[kListLayer], ShortcutRowName("row_bg", row).c_str(),
                                   kShortcutFirstRowShape + static_cast<uint32_t>(row));
    }
    (void)layers::AddCastShape(collider_, layers_[kPanelLayer], "img_bg", kShapePanel);
    (void)layers::AddCastShape(collider_, layers_[kListLayer], "mask_bg", kShapeListBack);
    (void)layers::AddCastShape(collider_, layers_[kListLayer], "img_screenbg", kShapeScreen);
}

void UIAdventureShortcut::SetItems(std::vector<Item> items) {
    for (size_t i = 0; i < items_.size(); ++i) items_[i] = i < items.size() ? std::move(items[i]) : Item{};
    ShowRows();
}

bool UIAdventureShortcut::IsSelectable(int32_t item) const {
    return item >= 0 && item < kItemCount && items_[static_cast<size_t>(item)].state == ItemState::kOpen;
}

std::vector<int32_t> UIAdventureShortcut::ShownItems() const {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (items_[static_cast<size_t>(i)].state != ItemState::kHidden) shown.push_back(i);
    }
    return shown;
}

void UIAdventureShortcut::Open(int32_t startItem) {
    flags_ = static_cast<uint8_t>((flags_ | kFlagOpenRequested) & ~kFlagClosed);
    startItem_ = startItem;
}

void UIAdventureShortcut::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    HandleInput(layers::PressedSlots(input_));
    Step();
}

bool UIAdventureShortcut::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), shape);
    return true;
}

void UIAdventureShortcut::HandleInput(uint32_t pressedSlots) {
    if (!IsAccepting() || result_ != kResultNone) return;
    if (ShortcutHas(pressedSlots, kSlotCancel)) {
        result_ = kResultCancelled;
        return;
    }
    if (ShortcutHas(pressedSlots, kSlotDecide)) {
        Decide(cursor_);
        return;
    }
    if (ShortcutHas(pressedSlots, kSlotUp)) StepCursor(-1);
    if (ShortcutHas(pressedSlots, kSlotDown)) StepCursor(1);
    if (ShortcutHas(pressedSlots, kSlotPageUp)) StepCursor(-kVisibleRows);
    if (ShortcutHas(pressedSlots, kSlotPageDown)) StepCursor(kVisibleRows);
}

// A click on a row chooses its stage, beside the list cancels; the pointer over a row moves
// the cursor there.
void UIAdventureShortcut::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (!IsAccepting() || result_ != kResultNone) return;
    const std::vector<int32_t> shown = ShownItems();
    int32_t item = -1;
    if (shape >= kShortcutFirstRowShape && shape < kShortcutFirstRowShape + kVisibleRows) {
        const size_t at = static_cast<size_t>(top_) + (shape - kShortcutFirstRowShape);
        if (at < shown.size()) item = shown[at];
    }
    if (messageId == rk::ui::UIPointerMessage::kTapped) {
        if (shape == kShapeScreen) result_ = kResultCancelled;
        if (item >= 0 && IsSelectable(item)) {
            MoveCursorTo(item, false);
            Decide(item);
        }
        return;
    }
    if (messageId == rk::ui::UIPointerMessage::kEntered && item >= 0 && item != cursor_ && IsSelectable(item)) {
        MoveCursorTo(item, true);
    }
}

void UIAdventureShortcut::Decide(int32_t item) {
    if (!IsSelectable(item)) {
        PlayMenuCue(sounds_, kCueRefuse);
        return;
    }
    result_ = kResultChosen;
    PlayMenuCue(sounds_, kCueDecide);
}

// The cursor walks the selectable items in list order; at either end it stays.
void UIAdventureShortcut::StepCursor(int32_t rows) {
    std::vector<int32_t> selectable;
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (IsSelectable(i)) selectable.push_back(i);
    }
    const auto here = std::find(selectable.begin(), selectable.end(), cursor_);
    if (here == selectable.end()) return;
    const int64_t at = std::clamp<int64_t>((here - selectable.begin()) + rows, 0,
                                           static_cast<int64_t>(selectable.size()) - 1);
    const int32_t next = selectable[static_cast<size_t>(at)];
    if (next != cursor_) MoveCursorTo(next, true);
}

void UIAdventureShortcut::MoveCursorTo(int32_t item, bool sound) {
    cursor_ = item;
    chapter_ = ChapterOfItem(item);
    slot_ = SlotOfItem(item);
    // The cursor's row stays inside the visible rows.
    const std::vector<int32_t> shown = ShownItems();
    const auto at = static_cast<int32_t>(std::find(shown.begin(), shown.end(), item) - shown.begin());
    if (at < top_) top_ = at;
    if (at >= top_ + kVisibleRows) top_ = at - kVisibleRows + 1;
    ShowRows();
    ShowPanel();
    if (sound) PlayMenuCue(sounds_, kCueCursor);
}

void UIAdventureShortcut::ShowRows() {
    rk::ui::LayerController* list = layers_[kListLayer];
    const std::vector<int32_t> shown = ShownItems();
    for (int32_t row = 0; row < kVisibleRows; ++row) {
        const size_t at = static_cast<size_t>(top_ + row);
        const bool filled = at < shown.size();
        layers::SetCastVisible(list, ShortcutRowName("row", row).c_str(), filled);
        if (!filled) continue;
        const Item& item = items_[static_cast<size_t>(shown[at])];
        const std::string label =
            (item.chapterIsKey ? std::string("EX") : item.chapterText) + "-" + item.stageText;
        layers::SetLiteralPreferIn(composition_, kShortcutListLayer, ShortcutRowName("sysf_num_stage", row).c_str(),
                                   label);
        layers::SetTextPreferIn(composition_, kShortcutListLayer, ShortcutRowName("sysf_rule", row).c_str(),
                                item.panel.ruleKey.c_str());
        const bool isNew = item.isNew && item.state == ItemState::kOpen;
        layers::SetCastVisible(list, ShortcutRowName("sysf_new", row).c_str(), isNew);
        if (isNew) {
            layers::SetTextPreferIn(composition_, kShortcutListLayer, ShortcutRowName("sysf_new", row).c_str(),
                                    kShortcutNewKey);
        }
        SetShortcutCrop(list, ShortcutRowName("row_bg", row).c_str(),
                        item.state == ItemState::kOpen ? kShortcutPlateOpen : kShortcutPlateDisabled);
        SetShortcutCrop(list, ShortcutRowName("row_area", row).c_str(), item.areaSlot);
        SetShortcutCrop(list, ShortcutRowName("row_stars", row).c_str(), std::clamp(item.stars, 0, 3));
        layers::SetCastVisible(list, ShortcutRowName("row_star4", row).c_str(), item.fourthStar);
        SetShortcutCrop(list, ShortcutRowName("row_star4", row).c_str(), item.fourthStarEarned ? 1 : 0);
        if (shown[at] == cursor_ && list != nullptr) {
            if (Orvanite::Cast* rowCast = list->FindCastDeep(ShortcutRowName("row", row).c_str())) {
                const auto& place = rowCast->GetTransform().position;
                (void)list->SetCastPosition("list_cursor", {place[0], place[1], place[2]});
            }
        }
    }
}

void UIAdventureShortcut::ShowPanel() {
    const Panel& panel = items_[Clamped(cursor_)].panel;
    rk::ui::LayerController* layer = layers_[kPanelLayer];
    const std::string_view group = kShortcutPanelCast;
    layers::SetTextPreferIn(composition_, group, "sysf_chapter_name", panel.chapterNameKey.c_str());
    layers::SetLiteralPreferIn(composition_, group, "sysf_stage_num", panel.stageLabel);
    layers::SetTextPreferIn(composition_, group, "sysf_rule_name", panel.ruleKey.c_str());
    layers::SetTextPreferIn(composition_, group, "sysf_area_name", panel.areaKey.c_str());
    layers::SetTextPreferIn(composition_, group, "sysf_rival_name", panel.rivalKey.c_str());
    layers::SetTextPreferIn(composition_, group, "sysf_record_title", panel.recordLabelKey.c_str());
    layers::SetLiteralPreferIn(composition_, group, "sysf_record", panel.record);
    SetShortcutCrop(layer, "panel_stars", std::clamp(panel.stars, 0, 3));
    layers::SetCastVisible(layer, "panel_star4", panel.fourthStar);
    SetShortcutCrop(layer, "panel_star4", panel.fourthStarEarned ? 1 : 0);
}

void UIAdventureShortcut::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kIdle: break;
        case State::kOpening: {
            // The result of the last opening stays readable until the next one starts.
            result_ = kResultNone;
            flags_ = static_cast<uint8_t>(flags_ & ~(kFlagOpenRequested | kFlagClosed));
            for (rk::ui::LayerController* layer : layers_) {
                layers::SetVisible(layer, true);
                layers::PlaySequence(layer, "in", "loop");
            }
            int32_t start = startItem_;
            if (!IsSelectable(start)) {
                start = -1;
                for (int32_t i = 0; i < kItemCount && start < 0; ++i) {
                    if (IsSelectable(i)) start = i;
                }
            }
            // The list opens with the cursor's row in the middle where the list allows.
            const std::vector<int32_t> shown = ShownItems();
            const auto at = static_cast<int32_t>(std::find(shown.begin(), shown.end(), start) - shown.begin());
            const int32_t lastTop = std::max(static_cast<int32_t>(shown.size()) - kVisibleRows, 0);
            top_ = std::clamp(at - kVisibleRows / 2, 0, lastTop);
            MoveCursorTo(start < 0 ? 0 : start, false);
            break;
        }
        case State::kActive:
            layers::SetInputEnabled(input_, true);
            flags_ = static_cast<uint8_t>(flags_ | kFlagAccepting);
            layers::SetColliderEnabled(collider_, true);
            break;
        case State::kClosing:
            for (rk::ui::LayerController* layer : layers_) layers::Play(layer, "out");
            break;
        case State::kClosed:
            for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
            flags_ = static_cast<uint8_t>(flags_ | kFlagClosed);
            break;
    }
}

void UIAdventureShortcut::Step() {
    switch (state_) {
        case State::kIdle:
            if ((flags_ & kFlagOpenRequested) != 0) Enter(State::kOpening);
            return;
        case State::kOpening:
            if (layers::IsEnded(layers_[kListLayer]) || layers::IsCurrent(layers_[kListLayer], "loop")) {
                Enter(State::kActive);
            }
            return;
        case State::kActive:
            if (result_ == kResultNone) return;
            if (result_ == kResultCancelled) PlayMenuCue(sounds_, kCueCancel);
            layers::SetInputEnabled(input_, false);
            flags_ = static_cast<uint8_t>(flags_ & ~kFlagAccepting);
            layers::SetColliderEnabled(collider_, false);
            Enter(State::kClosing);
            return;
        case State::kClosing:
            if (layers::IsEnded(layers_[kListLayer])) Enter(State::kClosed);
            return;
        case State::kClosed: Enter(State::kIdle); return;
    }
}

}  // namespace app::ui
