#include "src/ui/adventure/ui_adventure_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <span>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/game_config.h"
#include "src/game/state/game_state.h"
#include "src/system/input.h"
#include "src/ui/adventure/adventure_field_messages.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/guide_icon_shapes.h"
#include "src/ui/outgameobject/obj_footer.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
using MsgButtons = app::adventure::MsgInputHelpTouch;

constexpr const char* kFieldProject = "ui_adv_map";
constexpr const char* kFieldScene = "ui_adv_map";
constexpr uint8_t kFieldPriority = 40;
constexpr const char* kFieldActions[] = {"MenuAdvance",
                                         "MenuBack",
                                         "MenuUp",
                                         "MenuDown",
                                         "MenuLeft",
                                         "MenuRight",
                                         "AdventureMapAreaChangeBack",
                                         "AdventureMapAreaChangeAdvance",
                                         "AdventureMapTop",
                                         "AdventureMapLeft",
                                         "AdventureMapDispStageInfo"};
// The dots of the road from the point before, each a child of the point's cast.
constexpr int32_t kRoadDots = 3;
// A point's crops: closed, open, cleared.
constexpr int32_t kPointCropOf[] = {0, 0, 1, 2};

// The help guide: its layer (a group of the composition) and text, and its texts by kind.
constexpr const char* kHelpLayer = "help";
constexpr const char* kHelpText = "sysf_help";
constexpr const char* kHelpTextKeys[] = {"operationguide_27", "operationguide_27b"};
constexpr const char* kKeyboardSuffix = "_pc";
constexpr uint32_t kHelpShapePriority = 1;
// The buttons each guide names, in the order of its text: the stage list, the newest stage,
// back, decide; the guide without the jump names the three others.
constexpr uint32_t kHelpButtonsWithJump[] = {MsgButtons::kButtonShortcut, MsgButtons::kButtonLatestStage,
                                             MsgButtons::kButtonBack, MsgButtons::kButtonDecide};
constexpr uint32_t kHelpButtonsWithoutJump[] = {MsgButtons::kButtonShortcut, MsgButtons::kButtonBack,
                                                MsgButtons::kButtonDecide};
// The completion figure beside the guide.
constexpr const char* kCompletionText = "sysf_num_achieve";
// The panel's texts it waits for before it shows; the best record's words are not waited for.
constexpr const char* kPanelInfoLayer = "stage_info";
constexpr const char* kPanelWaitedTexts[] = {"sysf_info_stage", "sysf_info_mode", "sysf_info_rival",
                                             "sysf_info_record_label"};
// The virtual screen the pointer reports in.
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
// A point's stars hang below it: a click on them counts for the point.
constexpr float kPointStarsReach = 50.0f / kScreenHeight;

const rk::game::GameObjectClass kFieldClass("UIAdventureField", sizeof(UIAdventureField), &UIAdventureField::Create);

Orvanite::Cast* FieldCast(rk::ui::LayerController* layer, const char* name) {
    return layer != nullptr ? layer->FindCastDeep(name) : nullptr;
}

void SetFieldCrop(rk::ui::LayerController* layer, const char* name, int32_t crop) {
    if (Orvanite::Cast* cast = FieldCast(layer, name)) (void)cast->SetCropIndex(crop);
}

}  // namespace

rk::game::GameObject* UIAdventureField::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAdventureField(allocator);
}

const rk::game::GameObjectClass* UIAdventureField::GetStaticClass() { return &kFieldClass; }

// The field lives beside the map object, which hears what it asks and reports.
UIAdventureField::UIAdventureField(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(app::adventure::kAdventureScreenLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

// The footer goes with the field, whoever removes it first.
UIAdventureField::~UIAdventureField() { KillFooter(); }

void UIAdventureField::OnRemovedFromGame(rk::game::GameManager* manager) {
    KillFooter();
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void UIAdventureField::SetupArea(const InitialRecord& record) {
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    SetupArea(record, config != nullptr ? config->GetAdventureMapParam() : nullptr);
}

void UIAdventureField::SetupArea(const InitialRecord& record, const app::rfl::AdventureMapParam* map) {
    initial_ = record;
    map_ = map;
    areaLinks_.clear();
    if (map_ != nullptr) {
        const auto& links = map_->allStageData.linkParam;
        for (int32_t row = 0; row < static_cast<int32_t>(std::size(links)); ++row) {
            if (links[row].areaType == record.area) areaLinks_.push_back(row);
        }
    }
    LinkAreaToPoints();
    // Without joint casts a start joint finds nothing: the cursor starts on the stage's point.
    onJoint_ = false;
    for (int32_t index = 0; index < kPointCount; ++index) {
        if (states_[index] != PointState::kHidden && pointStages_[index] == record.stage) SetCursor(index);
    }
}

// Each of the area's links goes to the point that shows its stage.
void UIAdventureField::LinkAreaToPoints() {
    areaLinkPoints_.assign(areaLinks_.size(), -1);
    if (map_ == nullptr) return;
    for (size_t i = 0; i < areaLinks_.size(); ++i) {
        const app::rfl::StageLinkParam& link = map_->allStageData.linkParam[areaLinks_[i]];
        const StageKey stage{static_cast<int32_t>(link.chapterNo), static_cast<int32_t>(link.stageNo), link.stageType};
        for (int32_t index = 0; index < kPointCount; ++index) {
            if (states_[index] != PointState::kHidden && pointStages_[index] == stage) {
                areaLinkPoints_[i] = index;
                break;
            }
        }
    }
}

const app::rfl::StageLinkParam* UIAdventureField::CurrentLink() const {
    const int32_t row = GetCurrentLinkIndex();
    return row >= 0 && map_ != nullptr ? &map_->allStageData.linkParam[row] : nullptr;
}

int32_t UIAdventureField::GetCurrentLinkIndex() const {
    if (onJoint_) return -1;
    for (size_t i = 0; i < areaLinkPoints_.size(); ++i) {
        if (areaLinkPoints_[i] == cursor_) return areaLinks_[i];
    }
    return -1;
}

int32_t UIAdventureField::GetCurrentJointIndex() const { return -1; }

int32_t UIAdventureField::GetCurrentBgType() const {
    const app::rfl::StageLinkParam* link = CurrentLink();
    return link != nullptr ? link->bgType : 0;
}

void UIAdventureField::MakeFooter(rk::game::GameManager* manager) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(manager->GetAllocator()));
    if (footer == nullptr) return;
    ObjFooter::Labels labels;
    labels.dialogueVariant = 0;
    labels.whiteBoxVisible = 0;
    labels.menuVisible = 0;
    labels.keepShapes = 1;
    labels.deviceFollow = 1;
    labels.label = kFooterLabel;
    labels.drawPriority = kFooterPriority;
    footer->SetLabels(labels);
    manager->AddGameObject(footer);
    AddChild(footer);
    footer_ = rk::game::GameObjectHandle(footer);
}

void UIAdventureField::KillFooter() {
    if (rk::game::GameObject* footer = footer_.Get()) footer->Kill();
    footer_ = rk::game::GameObjectHandle();
}

ObjFooter* UIAdventureField::GetFooter() const { return static_cast<ObjFooter*>(footer_.Get()); }

void UIAdventureField::ShowCompletion() {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(GetAdventureStarPercentage()));
    completionText_ = text;
    layers::SetLiteralPreferIn(composition_, kHelpLayer, kCompletionText, completionText_);
}

void UIAdventureField::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kFieldProject, kFieldPriority);
    base_ = layers::MakeLayer(sprite_, kFieldScene, "map_base", 0, true);
    points_ = layers::MakeLayer(sprite_, kFieldScene, "map_points", 1, true);
    cursorLayer_ = layers::MakeLayer(sprite_, kFieldScene, "map_cursor", 2, true);
    infoLayer_ = layers::MakeLayer(sprite_, kFieldScene, "stage_info", 3, true);
    // The guide shows once its text is laid out (OpenHelp).
    helpLayer_ = layers::MakeLayer(sprite_, kFieldScene, kHelpLayer, 4, false);
    layers::Play(base_, "in");
    layers::PlaySequence(cursorLayer_, "in", "loop");
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    input_ = layers::MakeInput(this, kFieldActions, static_cast<uint32_t>(std::size(kFieldActions)), true);
    collider_ = layers::MakeCollider(this);
    if (collider_ != nullptr && infoLayer_ != nullptr) {
        if (Orvanite::Cast* panel = infoLayer_->FindCastDeep("info_panel")) {
            panelShape_ = collider_->AddCastQuadShape(0, panel);
            if (panelShape_ != nullptr) panelShape_->SetKindId(kPanelShape);
        }
    }
    // What was set before the field was in the game is shown now.
    SetHeader(titleKey_.c_str(), areaKey_.c_str());
    for (int32_t i = 0; i < kPointCount; ++i) SetPoint(i, states_[i], stars_[i]);
    SetCursor(cursor_);
    FillStageInfo(StageInfo(info_));
    // The panel shows once its texts are laid out, when it was asked for.
    const bool panelAsked = IsStageInfoShown();
    HideStageInfo();
    if (panelAsked) ShowStageInfo();
    if (!helpTextKey_.empty()) SetCompositionTextKey(composition_, kHelpLayer, kHelpText, helpTextKey_);
    ShowCompletion();
    if (manager != nullptr) MakeFooter(manager);
    helpOpened_ = false;
}

void UIAdventureField::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (waitingForTexts_) WaitForStageTexts();
    if (helpButtonsPending_ && layers::IsCurrent(helpLayer_, "loop")) MakeHelpButtons();
    if (!IsTouchInputActive() || !::Input::IsInitialized()) return;
    PointerFrame pointer;
    pointer.pressed = ::Input::IsRepeat(0, ::Input::button::kMouseDecide);
    pointer.held = ::Input::IsHold(0, ::Input::button::kMouseDecide);
    ::Input::GetPointerPosition(&pointer.x, &pointer.y);
    HandlePointer(pointer);
}

bool UIAdventureField::DispatchMessage(rk::fnd::Message& message) {
    const uint32_t id = message.GetId();
    if (id != rk::ui::UIPointerMessage::kTapped && id != rk::ui::UIPointerMessage::kEntered &&
        id != rk::ui::UIPointerMessage::kLeft) {
        return rk::game::GameObject::DispatchMessage(message);
    }
    HandleShapeMessage(id, static_cast<const rk::ui::UIPointerMessage&>(message).GetKindId());
    return true;
}

void UIAdventureField::SetHeader(const char* titleKey, const char* areaKey) {
    titleKey_ = titleKey != nullptr ? titleKey : "";
    areaKey_ = areaKey != nullptr ? areaKey : "";
    if (titleKey_.empty()) return;
    layers::SetText(composition_, "sysf_chapter_title", titleKey_.c_str());
    layers::SetText(composition_, "sysf_area_name", areaKey_.c_str());
}

void UIAdventureField::SetPoint(int32_t index, PointState state, int32_t stars) {
    if (!IsPoint(index)) return;
    states_[index] = state;
    stars_[index] = stars;
    if (state == PointState::kHidden && !(pointStages_[index] == StageKey{})) {
        pointStages_[index] = StageKey{};
        LinkAreaToPoints();
    }
    char name[32];
    std::snprintf(name, sizeof(name), "point_%02d", index);
    layers::SetCastVisible(points_, name, state != PointState::kHidden);
    SetFieldCrop(points_, name, kPointCropOf[static_cast<uint8_t>(state)]);
    // The road to a point shows with it (hiding a cast leaves its children shown).
    for (int32_t dot = 1; dot <= kRoadDots; ++dot) {
        char road[32];
        std::snprintf(road, sizeof(road), "road_%02d_%d", index, dot);
        layers::SetCastVisible(points_, road, state != PointState::kHidden);
    }
    std::snprintf(name, sizeof(name), "point_%02d_stars", index);
    layers::SetCastVisible(points_, name, state == PointState::kCleared);
    SetFieldCrop(points_, name, stars < 0 ? 0 : stars > 3 ? 3 : stars);
}

void UIAdventureField::SetPointStage(int32_t index, const StageKey& stage) {
    if (!IsPoint(index)) return;
    pointStages_[index] = stage;
    LinkAreaToPoints();
}

UIAdventureField::PointState UIAdventureField::GetPoint(int32_t index) const {
    return IsPoint(index) ? states_[index] : PointState::kHidden;
}

// The cursor stands over the point: the cursor layer's mark is moved to the point's place
// (the two layers share the scene's origin).
void UIAdventureField::SetCursor(int32_t index) {
    if (!IsPoint(index)) return;
    cursor_ = index;
    char name[32];
    std::snprintf(name, sizeof(name), "point_%02d", index);
    Orvanite::Cast* point = FieldCast(points_, name);
    if (point == nullptr || cursorLayer_ == nullptr) return;
    const auto& at = point->GetTransform().position;
    (void)cursorLayer_->SetCastPosition("map_cursor_mark", {at[0], at[1], at[2]});
}

void UIAdventureField::FillStageInfo(const StageInfo& info) {
    info_ = info;
    layers::SetLiteralPreferIn(composition_, "", "sysf_info_stage", info.label);
    layers::SetText(composition_, "sysf_info_mode", info.modeKey.c_str());
    layers::SetText(composition_, "sysf_info_rival", info.rivalKey.c_str());
    layers::SetText(composition_, "sysf_info_record_label", info.recordKey.c_str());
    layers::SetLiteralPreferIn(composition_, "", "sysf_info_record", info.cleared ? info.record : std::string("-"));
    SetFieldCrop(infoLayer_, "info_stars", info.stars < 0 ? 0 : info.stars > 3 ? 3 : info.stars);
}

void UIAdventureField::RefreshStageInfo(const StageInfo& info, bool hideFirst) {
    FillStageInfo(info);
    if (!hideFirst) return;
    layers::SetVisible(infoLayer_, false);
    if (panelShape_ != nullptr) panelShape_->SetEnabled(false);
    pendingTexts_.assign(std::begin(kPanelWaitedTexts), std::end(kPanelWaitedTexts));
    waitingForTexts_ = true;
}

// A waited text not laid out yet holds the panel back a frame; a text the layout lacks has
// nothing to wait for. The panel's hit shape follows it, so that a pointer over the panel
// holds back the clicks on the points beneath it.
void UIAdventureField::WaitForStageTexts() {
    for (const std::string& name : pendingTexts_) {
        const rk::ui::UITextElement* text = FindTextCast(composition_, kPanelInfoLayer, name);
        if (text != nullptr && !text->IsReady()) return;
    }
    waitingForTexts_ = false;
    pendingTexts_.clear();
    layers::SetVisible(infoLayer_, true);
    if (panelShape_ != nullptr) panelShape_->SetEnabled(true);
    if (infoShown_) layers::Play(infoLayer_, "refresh_out");
    else layers::PlaySequence(infoLayer_, "in", "loop");
    infoShown_ = true;
}

// The panel shows once its texts are laid out.
void UIAdventureField::ShowStageInfo() {
    if (infoShown_ || waitingForTexts_) return;
    RefreshStageInfo(StageInfo(info_), true);
}

// A panel waiting for its texts stays hidden.
void UIAdventureField::HideStageInfo() {
    infoShown_ = false;
    waitingForTexts_ = false;
    pendingTexts_.clear();
    layers::SetVisible(infoLayer_, false);
    if (panelShape_ != nullptr) panelShape_->SetEnabled(false);
}

void UIAdventureField::ToggleStageInfo() {
    if (IsStageInfoShown()) HideStageInfo();
    else ShowStageInfo();
}

void UIAdventureField::PlayCursorPress() { layers::PlaySequence(cursorLayer_, "press", "loop"); }

void UIAdventureField::SetInputEnabled(bool enabled) { layers::SetInputEnabled(input_, enabled); }

uint32_t UIAdventureField::PressedKeys() const { return layers::PressedSlots(input_); }

bool UIAdventureField::IsReady() const { return composition_ == nullptr || composition_->AreElementsReady(); }

// Without the application's input the device last told stays.
void UIAdventureField::SetHelpGuide(int32_t kind) {
    SetHelpGuide(kind, ::Input::IsInitialized() ? ::Input::GetLastInputDevice() : keyboardHelp_);
}

void UIAdventureField::SetHelpGuide(int32_t kind, bool keyboard) {
    keyboardHelp_ = keyboard;
    if (kind == kHelpAskMap) {
        app::adventure::MsgIsEnableLatestStageSkip question;
        SendToMap(question);
        kind = question.enabled ? kHelpWithLatestStage : kHelpWithoutLatestStage;
    }
    if (kind != kHelpWithLatestStage && kind != kHelpWithoutLatestStage) return;
    helpKind_ = kind;
    helpTextKey_ = kHelpTextKeys[kind];
    if (keyboard) helpTextKey_ += kKeyboardSuffix;
    SetCompositionTextKey(composition_, kHelpLayer, kHelpText, helpTextKey_);
    // The new words stand elsewhere: the buttons are made again once they are laid out.
    RemoveHelpButtons();
    helpButtonsPending_ = true;
}

bool UIAdventureField::OpenHelp() {
    if (!helpOpened_) {
        ShowStageInfo();
        SetHelpGuide(kHelpAskMap);
        helpOpened_ = true;
        return false;
    }
    if (helpShown_) return true;
    if (!IsHelpTextLaidOut()) return false;
    layers::SetVisible(helpLayer_, true);
    layers::PlaySequence(helpLayer_, "in", "loop");
    helpShown_ = true;
    return true;
}

// A field without its layout has no guide to wait for.
bool UIAdventureField::IsHelpTextLaidOut() const {
    rk::ui::UITextElement* text = FindTextCast(composition_, kHelpLayer, kHelpText);
    return text == nullptr || !LaidOutText(*text).empty();
}

void UIAdventureField::MakeHelpButtons() {
    if (collider_ == nullptr) {
        helpButtonsPending_ = false;
        return;
    }
    const std::span<const uint32_t> ids = helpKind_ == kHelpWithLatestStage ? std::span<const uint32_t>(kHelpButtonsWithJump)
                                                                           : std::span<const uint32_t>(kHelpButtonsWithoutJump);
    if (AddTextHitShape(this, &helpShapes_, ids, kHelpLayer, kHelpText, kHelpShapePriority, false, composition_)) {
        helpButtonsPending_ = false;
    }
}

void UIAdventureField::RemoveHelpButtons() {
    if (collider_ != nullptr) {
        for (rk::ui::UIShape* shape : helpShapes_) collider_->RemoveShape(shape);
    }
    helpShapes_.clear();
}

void UIAdventureField::SetTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    layers::SetColliderEnabled(collider_, enabled);
    if (!enabled) pressed_ = false;
}

void UIAdventureField::HandleShapeMessage(uint32_t messageId, uint32_t kindId) {
    switch (messageId) {
        case rk::ui::UIPointerMessage::kTapped:
            if (kindId <= MsgButtons::kButtonDecide) {
                app::adventure::MsgInputHelpTouch touch(kindId);
                SendToMap(touch);
            }
            return;
        // While the pointer is over the guide or the panel, the points beneath take no click.
        case rk::ui::UIPointerMessage::kEntered: touchSuspended_ = true; return;
        case rk::ui::UIPointerMessage::kLeft: touchSuspended_ = false; return;
        default: return;
    }
}

// A press is followed while it is held; its release is a click when the pointer stayed near
// where the press began.
void UIAdventureField::HandlePointer(const PointerFrame& pointer) {
    if (!IsTouchInputActive()) return;
    if (pointer.pressed) {
        pressed_ = true;
        pressX_ = pointerX_ = pointer.x;
        pressY_ = pointerY_ = pointer.y;
        return;
    }
    if (pointer.held) {
        pointerX_ = pointer.x;
        pointerY_ = pointer.y;
        return;
    }
    const bool click = pressed_ && std::hypot(pointerX_ - pressX_, pointerY_ - pressY_) <= kClickSlop;
    pressed_ = false;
    if (click) Click(pointerX_, pointerY_);
}

int32_t UIAdventureField::FindPointAt(float x, float y) const {
    const rk::ui::UIPoint at{x / kScreenWidth, y / kScreenHeight};
    for (int32_t index = 0; index < kPointCount; ++index) {
        if (states_[index] == PointState::kHidden) continue;
        char name[32];
        std::snprintf(name, sizeof(name), "point_%02d", index);
        Orvanite::Cast* point = FieldCast(points_, name);
        std::array<rk::ui::UIPoint, 4> quad{};
        if (point == nullptr || !rk::ui::GetCastQuad(*point, &quad)) continue;
        float left = quad[0].x, right = quad[0].x, top = quad[0].y, bottom = quad[0].y;
        for (const rk::ui::UIPoint& corner : quad) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
        if (at.x >= left && at.x <= right && at.y >= top && at.y <= bottom + kPointStarsReach) return index;
    }
    return -1;
}

// Another open point asks the map to move there, the cursor's own point to play it; a closed
// point refuses.
void UIAdventureField::Click(float x, float y) {
    const int32_t index = FindPointAt(x, y);
    if (index < 0) return;
    if (index == cursor_) {
        app::adventure::MsgTouchDecideStage decide;
        SendToMap(decide);
        return;
    }
    if (states_[index] == PointState::kClosed) {
        (void)PlayMenuCue(sounds_, kCueRefuse);
        return;
    }
    app::adventure::MsgTouchMoveRequest move(false, index);
    SendToMap(move);
}

void UIAdventureField::SendToMap(rk::fnd::Message& message) {
    if (rk::game::GameManager* manager = GetManager()) manager->SendMessageToLayer(app::adventure::kAdventureScreenLayer, message);
}

}  // namespace app::ui
