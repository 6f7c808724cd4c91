#include "src/graphic/tarvenol/display.h"
#include "src/ui/outgameobject/obj_common_menu_ov.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/input.h"
#include "src/ui/outgameobject/obj_return.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace app::ui {

void ToCentredPoint(const float pointer[2], float out[2]) {
    out[0] = pointer[0] - kVirtualPictureWidth / 2.0f;
    out[1] = kVirtualPictureHeight / 2.0f - pointer[1];
}

namespace {

namespace button = Input::button;

constexpr int32_t kMenuWidgetLayer = 3;
constexpr uint32_t kReturnParamSlot = 0;
constexpr int32_t kReturnButtonDecide = 1;
constexpr int32_t kReturnButtonCancel = 2;

const rk::game::GameObjectClass kMenuClass("ObjCommonMenuOV", sizeof(ObjCommonMenuOV), &ObjCommonMenuOV::Create);

template <typename Message>
void SendToWidgets(rk::game::GameManager* manager, Message message) {
    if (manager != nullptr) manager->SendMessageToLayer(kMenuWidgetLayer, message);
}

}  // namespace

OrvaniteScenePlayerWithObserver::OrvaniteScenePlayerWithObserver(rk::game::GameObject* owner,
                                                                 rk::ui::ResOrvaniteProject* project,
                                                                 const char* sceneName, bool deferComposition,
                                                                 OVCObserverProtocol* observer)
    : OrvaniteScenePlayer(owner, project, sceneName, deferComposition), observer_(observer) {}

void OrvaniteScenePlayerWithObserver::UpdateHook(void* /*argument*/) {
    if (observer_ == nullptr) return;
    observer_->OnScenePlayerUpdate(this);
    if (GetScene() != nullptr) GetScene()->Update(0.0f);
}

rk::game::GameObject* ObjCommonMenuOV::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjCommonMenuOV(allocator);
}

const rk::game::GameObjectClass* ObjCommonMenuOV::GetStaticClass() { return &kMenuClass; }

ObjCommonMenuOV::ObjCommonMenuOV(qel::fnd::IAllocator* allocator) : MainMenuBaseObject(allocator) {
    SetState(kStateFadeInToStart);
    SceneSequence::SetParam(1, kReturnParamSlot);
    DrawList::ClearDepths();
    SetLayer(kMenuWidgetLayer);
}

ObjCommonMenuOV::~ObjCommonMenuOV() {
    if (auto* button = dynamic_cast<ObjReturn*>(returnButton_.Get())) button->UnregisterDelegate(this);
}

bool ObjCommonMenuOV::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgSetTouchState::kId) {
        const int32_t value = static_cast<MsgSetTouchState&>(message).value;
        if (value != kIgnoredTouchState) pointerState_ = value;
        return true;
    }
    return MainMenuBaseObject::DispatchMessage(message);
}

void ObjCommonMenuOV::BeginMenuFrame() {
    if (!frameGuard_) {
        const bool arrows = GetInput()->GetArrowPressCount(0) != 0;
        if (throttle_.BeginFrame(arrows)) OnCursorSettled(GetCursor());
        frameGuard_ = true;
    }
    decidedByButton_ = false;
}

void ObjCommonMenuOV::UpdateScreen(float dt) {
    BeginMenuFrame();
    RunMenuUpdate(dt);
    OnMenuFrameEnd();
    frameGuard_ = false;
}

void ObjCommonMenuOV::RunMenuUpdate(float dt) {
    if (GetState() == kStateStart) {
        SetState(kStateInput);
        OnMenuStart();
        return;
    }
    if (GetState() != kStateInput) {
        RunBaseUpdate(dt);
        return;
    }
    if (UpdatePendingAnimation() || !inputEnabled_ || !pointerEnabled_) return;
    StepPointerAndButtons(dt);
}

void ObjCommonMenuOV::StepPointerAndButtons(float dt) {
    CommonInput* input = GetInput();
    float point[2];
    if (pointerState_ == kPointerBegan || pointerState_ == kPointerHeldDown) {
        input->GetPointerPosition(point);
        if (input->IsHold(0, button::kMouseDecide)) {
            PointerStep(point);
            clickGuard_.Hold(point[0], point[1], dt);
            if (!clickGuard_.ClicksOnRelease()) clickCancelled_ = true;
            return;
        }
        if (!clickCancelled_) {
            pointerState_ = kPointerReleased;
            PointerStep(point);
            pointerState_ = kPointerIdle;
            return;
        }
        pointerState_ = kPointerIdle;
    } else {
        clickCancelled_ = false;
        input->GetPointerPosition(point);
        if (input->IsPressed(0, button::kMouseDecide)) {
            pointerState_ = kPointerIdle;
            PointerStep(point);
            return;
        }
        if (input->IsHold(0, button::kMouseDecide)) return;
        if (input->IsMouseActive()) {
            const int32_t item = FindItemAt(point, hitMaskMode_);
            if (item >= 0) SetCursor(item, kModeHover);
        }
    }
    int32_t action = -1;
    if (IsDecideInput()) {
        decidedByButton_ = true;
        action = kActionDecide;
    } else if (input->IsPressed(0, button::kCancel)) {
        action = kActionCancel;
    } else {
        constexpr struct {
            uint32_t mask;
            int32_t action;
        } kExtraButtons[] = {{button::kFaceTop, kActionTopButton},
                             {button::kFaceLeft, kActionLeftButton},
                             {button::kLeftShoulder, kActionLeftShoulder},
                             {button::kRightShoulder, kActionRightShoulder}};
        for (const auto& extra : kExtraButtons) {
            if (input->IsPressed(0, extra.mask)) {
                OnAction(extra.action, GetCursor());
                return;
            }
        }
        RunBaseUpdate(dt);
        if (moved) {
            if (!OnCursorMove(GetCursor())) SetCursorValue(GetPreviousCursor());
            moved = false;
        }
        return;
    }
    OnAction(action, GetCursor());
    CutSettleCountdown();
}

void ObjCommonMenuOV::PointerStep(const float point[2]) {
    if (pointerState_ == kPointerIdle) {
        pointerState_ = kPointerBegan;
        holdRepeat_ = HoldRepeat{};
        clickGuard_.Press(point[0], point[1]);
    } else if (pointerState_ == kPointerBegan) {
        // The first held frame: no time has been counted yet, only the place moves.
        pointerState_ = kPointerHeldDown;
        clickGuard_.Press(point[0], point[1]);
    }
    OnPointer(point, pointerState_);
}

bool ObjCommonMenuOV::UpdateItemHoldRepeat(int32_t item, int32_t* kind) {
    const MenuItem* entry = ItemAt(item);
    if (entry == nullptr || !entry->holdRepeats) return true;
    const int32_t before = *kind;
    *kind = holdRepeat_.Step(before, entry->longFirstDelay);
    return *kind != kPointerNone;
}

void ObjCommonMenuOV::OnPointer(const float point[2], int32_t kind) {
    const int32_t item = FindItemAt(point, hitMaskMode_);
    if (item < 0) {
        if (GetCursor() != -1) clickCancelled_ = true;
        return;
    }
    itemPressed_ = false;
    const bool pressOrHeld = kind == kPointerPress || kind == kPointerHeld;
    if (pressOrHeld || kind == kPointerClick) {
        if (!UpdateItemHoldRepeat(item, &kind)) return;
    }
    if (kind == kPointerPress || kind == kPointerHeld) itemPressed_ = true;
    SetCursor(item, kind);
}

void ObjCommonMenuOV::SetCursor(int32_t item, int32_t mode) {
    switch (mode) {
        case kModePress:
        case kModeHover:
            if (item != GetCursorIndex()) {
                SetCursorValue(item);
                SetPreviousCursor(item);
                moved = false;
                (void)OnCursorMove(item);
                if (mode == kModeHover) clickCancelled_ = true;
            }
            break;
        case kModeClick:
            OnAction(kActionDecide, item);
            ZeroSettleCountdown();
            break;
        case kModeHoldEnded:
            OnCursorSettled(item);
            break;
        default:
            break;
    }
}

bool ObjCommonMenuOV::UpdatePendingAnimation() {
    if (!pending_) return false;
    if (IsPendingAnimationEnded() && !OnAnimationEnd(pendingName_, pendingKind_)) {
        pendingPlayer_ = nullptr;
        pending_ = false;
    }
    return true;
}

bool ObjCommonMenuOV::IsPendingAnimationEnded() {
    if (pendingByReference_) {
        pendingName_[0] = '\0';
        return pendingLayer_.IsAnimationEnded();
    }
    if (pendingPlayer_ == nullptr) return true;
    const SceneLayerRef layer = pendingPlayer_->GetLayer(pendingName_);
    return layer.IsAnimationEnded();
}

void ObjCommonMenuOV::RequestAnimationByName(OrvaniteScenePlayer* player, const char* layerName, int32_t kind) {
    const size_t length = layerName != nullptr ? strnlen(layerName, kPendingNameCapacity) : 0;
    std::memcpy(pendingName_, layerName, std::min(length, kPendingNameCapacity - 1));
    pendingName_[std::min(length, kPendingNameCapacity - 1)] = '\0';
    pendingByReference_ = false;
    if (length >= kPendingNameCapacity) return;  // too long to wait for
    pendingPlayer_ = player;
    pendingKind_ = kind;
    pending_ = true;
}

void ObjCommonMenuOV::RequestAnimationByScene(SceneLayerRef layer, int32_t kind) {
    pendingLayer_ = std::move(layer);
    pendingByReference_ = true;
    pendingKind_ = kind;
    pending_ = true;
}

bool ObjCommonMenuOV::IsButtonInputEnabled() { return inputEnabled_ && !pending_ && pointerEnabled_; }

void ObjCommonMenuOV::OnButtonEvent(int32_t buttonId, int32_t kind) {
    if (kind == kEventPress && buttonId < kMenuButtonLimit) {
        clickCancelled_ = true;
        if (pointerState_ != kPointerBegan && pointerState_ != kPointerHeldDown) {
            pointerState_ = kPointerBegan;
            holdRepeat_ = HoldRepeat{};
        }
        return;
    }
    if (kind != kEventDecide) return;
    if (buttonId == kReturnButtonDecide) decidedByButton_ = true;
    if (buttonId == kReturnButtonCancel) OnButtonDecide(0, kActionCancel);
}

void ObjCommonMenuOV::OnButtonDecide(int32_t /*ignored*/, int32_t action) {
    if (MainMenuSeq::GetCurrentScreen() != nullptr) DecideCurrent(action);
}

MenuItem* ObjCommonMenuOV::ItemAt(int32_t item) {
    return item >= 0 && item < itemCount_ ? &items_[static_cast<size_t>(item)] : nullptr;
}

void ObjCommonMenuOV::InitItems(int32_t count) {
    if (itemCount_ != 0 || !items_.empty() || count <= 0) return;
    hitMaskMode_ = false;
    itemCount_ = count;
    items_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        items_[static_cast<size_t>(i)] = MenuItem{};
        items_[static_cast<size_t>(i)].index = i;
    }
}

void ObjCommonMenuOV::InitItemsWithHitMask(ResDat* data, int32_t count) {
    InitItems(count);
    LoadItemHitMask(data);
}

void ObjCommonMenuOV::LoadItemHitMask(ResDat* data) {
    (void)itemHitMask_.Load(data, kVirtualWidth, kVirtualHeight);
    hitMaskMode_ = true;
}

void ObjCommonMenuOV::ClearItems() {
    itemCount_ = 0;
    items_.clear();
}

void ObjCommonMenuOV::SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats) {
    if (MenuItem* entry = ItemAt(item)) entry->Place(topLeft, size, holdRepeats);
}

void ObjCommonMenuOV::SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats) {
    if (MenuItem* entry = ItemAt(item)) entry->Place(cast, holdRepeats);
}

// The drawn quad is the item whichever pivot the cast has.
void ObjCommonMenuOV::SetItemLayerEx(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats, bool /*usePivot*/) {
    SetItemLayer(item, cast, holdRepeats);
}

void ObjCommonMenuOV::SetItemId(int32_t item, int32_t id, bool holdRepeats) {
    MenuItem* entry = ItemAt(item);
    if (entry == nullptr) return;
    entry->enabled = true;
    entry->holdRepeats = holdRepeats;
    entry->longFirstDelay = true;
    entry->id = id;
}

void ObjCommonMenuOV::SetItemEnabled(int32_t item, bool enabled) {
    if (MenuItem* entry = ItemAt(item)) entry->enabled = enabled;
}

void ObjCommonMenuOV::SetItemRepeatDelay(int32_t item, bool longFirstDelay) {
    if (MenuItem* entry = ItemAt(item)) entry->longFirstDelay = longFirstDelay;
}

int32_t ObjCommonMenuOV::DisableAllItems() {
    for (int32_t i = 0; i < itemCount_; ++i) items_[static_cast<size_t>(i)].enabled = false;
    return itemCount_;
}

int32_t ObjCommonMenuOV::FindItemAt(const float point[2], bool useMask) const {
    if (useMask) {
        const auto id = static_cast<int32_t>(itemHitMask_.GetValue(static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1])));
        for (int32_t i = 0; i < itemCount_; ++i) {
            const MenuItem& item = items_[static_cast<size_t>(i)];
            if (item.enabled && item.id == id) return i;
        }
        return -1;
    }
    for (int32_t i = 0; i < itemCount_; ++i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        if (item.enabled && item.HoldsPointer(point)) return i;
    }
    return -1;
}

std::array<float, 2> ObjCommonMenuOV::GetCastAnchorOffset(const float size[2], int32_t anchorKind) {
    const float w = size[0];
    const float h = size[1];
    switch (anchorKind) {
        case 1: return {0.0f, h / 2};
        case 2: return {0.0f, h};
        case 3: return {-w / 2, 0.0f};
        case 4: return {-w / 2, h / 2};
        case 5: return {-w / 2, h};
        case 6: return {-w, 0.0f};
        case 7: return {-w, h / 2};
        case 8: return {-w, h};
        default: return {0.0f, 0.0f};
    }
}

std::array<float, 2> ObjCommonMenuOV::GetCastOriginOffset(const OrvaniteCastRef& cast) {
    float corner[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};
    float world[2] = {0.0f, 0.0f};
    float scale[2] = {0.0f, 0.0f};
    cast.GetScreenRect(corner, size);
    cast.GetWorldTransform(world, scale);
    return {corner[0] - world[0], corner[1] - world[1]};
}

void ObjCommonMenuOV::SetCursorIndex(int32_t item) {
    SetCursorValue(item);
    SetPreviousCursor(item);
    moved = false;
}

void ObjCommonMenuOV::CancelPointerClick(int32_t mode) {
    if (mode == kModeHover) clickCancelled_ = true;
}

bool ObjCommonMenuOV::IsItemHoldRepeating(int32_t item) const {
    const bool repeats = item >= 0 && item < itemCount_ && items_[static_cast<size_t>(item)].holdRepeats;
    return repeats && holdRepeat_.IsRepeating();
}

bool ObjCommonMenuOV::IsPointerActive() {
    if (pointerState_ >= kPointerBegan && pointerState_ <= kPointerReleased) return true;
    return GetInput()->IsPressed(0, button::kMouseDecide) || GetInput()->IsHold(0, button::kMouseDecide);
}

void ObjCommonMenuOV::ShowReturnButton() {
    if (returnButtonRegistered_ || MainMenuSeq::GetCurrentScreen() == nullptr) return;
    if (GetManager() != nullptr) {
        for (rk::game::GameObject* object : GetManager()->GetObjects()) {
            auto* button = dynamic_cast<ObjReturn*>(object);
            if (button == nullptr || button->IsKilled()) continue;
            button->RegisterDelegate(this);
            returnButton_ = rk::game::GameObjectHandle(object);
            break;
        }
    }
    returnButtonRegistered_ = true;
    SetReturnButtonState(true);
}

void ObjCommonMenuOV::SetReturnButtonState(bool on) {
    SendToWidgets(GetManager(), MsgObjReturnSetEnableInput(on));
    SendToWidgets(GetManager(), MsgObjReturnSetVisible(on));
}

void ObjCommonMenuOV::PlayReturnButtonAnim() { SendToWidgets(GetManager(), MsgObjReturnPlayAnim(false)); }

void ObjCommonMenuOV::RequestMenuScreen(uint32_t id, bool keepHistory) {
    MainMenuSeq::RequestScreen(id);
    if (!keepHistory) MainMenuSeq::PopHistory();
}

void ObjCommonMenuOV::RequestMenuBack() { MainMenuSeq::RequestScreen(kScreenBack); }

std::unique_ptr<OrvaniteScenePlayer> ObjCommonMenuOV::CreateScenePlayer(rk::game::GameObject* owner,
                                                                        rk::ui::ResOrvaniteProject* project,
                                                                        const char* sceneName, bool deferComposition) {
    return std::make_unique<OrvaniteScenePlayerWithObserver>(owner, project, sceneName, deferComposition, this);
}

bool ObjCommonMenuOV::AcceptRepeatMove() { return throttle_.AcceptRepeatMove(movedByRepeat); }

}  // namespace app::ui
