#include "src/ui/outgameobject/obj_common_menu_ov.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/ui/outgameobject/menu_screen_requests.h"
#include "src/system/input.h"
#include "src/ui/outgameobject/obj_return.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {

namespace {

namespace button = Input::button;

constexpr int32_t kMenuWidgetLayer = 3;
constexpr uint32_t kReturnParamSlot = 0;

const rk::game::GameObjectClass kMenuClass("ObjCommonMenuOV", sizeof(ObjCommonMenuOV), &ObjCommonMenuOV::Create);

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

ObjCommonMenuOV::ObjCommonMenuOV(qel::fnd::IAllocator* allocator)
    : MainMenuBaseObject(allocator), CommonMenuOVCore(itemHitMask_, false) {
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
        if (value != kIgnoredTouchState) SetPointerState(value);
        return true;
    }
    return MainMenuBaseObject::DispatchMessage(message);
}

void ObjCommonMenuOV::UpdateScreen(float dt) {
    BeginMenuFrame();
    RunMenuUpdate(dt);
    OnMenuFrameEnd();
    ClearFrameGuard();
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
    if (UpdatePendingAnimation() || !IsInputEnabled() || !IsPointerEnabled()) return;
    StepPointerAndButtons(dt);
}

void ObjCommonMenuOV::StepPointerAndButtons(float dt) {
    CommonInput* input = GetInput();
    float point[2];
    if (GetPointerState() == kPointerBegan || GetPointerState() == kPointerHeldDown) {
        input->GetPointerPosition(point);
        if (input->IsHold(0, button::kMouseDecide)) {
            PointerStep(point);
            GetClickGuard().Hold(point[0], point[1], dt);
            if (!GetClickGuard().ClicksOnRelease()) SetClickCancelled(true);
            return;
        }
        if (!IsClickCancelled()) {
            SetPointerState(kPointerReleased);
            PointerStep(point);
            SetPointerState(kPointerIdle);
            return;
        }
        SetPointerState(kPointerIdle);
    } else {
        SetClickCancelled(false);
        input->GetPointerPosition(point);
        if (input->IsPressed(0, button::kMouseDecide)) {
            SetPointerState(kPointerIdle);
            PointerStep(point);
            return;
        }
        if (input->IsHold(0, button::kMouseDecide)) return;
        if (input->IsMouseActive()) {
            const int32_t item = FindItemAt(point, IsHitMaskMode());
            if (item >= 0) SetCursor(item, kModeHover);
        }
    }
    int32_t action = -1;
    if (IsDecideInput()) {
        SetDecidedByButton(true);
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

bool ObjCommonMenuOV::IsPendingAnimationEnded() {
    if (IsPendingByReference()) {
        ClearPendingName();
        return pendingLayer_.IsAnimationEnded();
    }
    if (pendingPlayer_ == nullptr) return true;
    const SceneLayerRef layer = pendingPlayer_->GetLayer(GetPendingName());
    return layer.IsAnimationEnded();
}

void ObjCommonMenuOV::RequestAnimationByName(OrvaniteScenePlayer* player, const char* layerName, int32_t kind) {
    if (MarkPendingByName(layerName, kind)) pendingPlayer_ = player;
}

void ObjCommonMenuOV::RequestAnimationByScene(SceneLayerRef layer, int32_t kind) {
    pendingLayer_ = std::move(layer);
    MarkPendingByReference(kind);
}

void ObjCommonMenuOV::OnButtonDecide(int32_t /*ignored*/, int32_t action) {
    if (::GetCurrentMenuScreen() != nullptr) DecideCurrent(action);
}

void ObjCommonMenuOV::InitItemsWithHitMask(ResDat* data, int32_t count) {
    InitItems(count);
    LoadItemHitMask(data);
}

void ObjCommonMenuOV::LoadItemHitMask(ResDat* data) {
    (void)itemHitMask_.Load(data, kVirtualWidth, kVirtualHeight);
    SetHitMaskMode(true);
}

// The drawn quad is the item whichever pivot the cast has.
void ObjCommonMenuOV::SetItemLayerEx(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats, bool /*usePivot*/) {
    SetItemLayer(item, cast, holdRepeats);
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

void ObjCommonMenuOV::PlaceMenuCursor(int32_t item) {
    SetCursorValue(item);
    SetPreviousCursor(item);
    moved = false;
}

void ObjCommonMenuOV::ShowReturnButton() {
    if (returnButtonRegistered_ || ::GetCurrentMenuScreen() == nullptr) return;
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
    screen_widgets::ShowReturnButton(GetManager(), on, false);
}

void ObjCommonMenuOV::PlayReturnButtonAnim() { screen_widgets::PressReturnButton(GetManager(), false); }

void ObjCommonMenuOV::RequestMenuScreen(uint32_t id, bool keepHistory) {
    ::RequestMenuScreen(id);
    if (!keepHistory) ::PopMenuHistory();
}

void ObjCommonMenuOV::RequestMenuBack() { ::RequestMenuScreen(kScreenBack); }

std::unique_ptr<OrvaniteScenePlayer> ObjCommonMenuOV::CreateScenePlayer(rk::game::GameObject* owner,
                                                                        rk::ui::ResOrvaniteProject* project,
                                                                        const char* sceneName, bool deferComposition) {
    return std::make_unique<OrvaniteScenePlayerWithObserver>(owner, project, sceneName, deferComposition, this);
}

}  // namespace app::ui
