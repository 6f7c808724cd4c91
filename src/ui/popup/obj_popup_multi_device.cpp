#include "src/ui/popup/obj_popup_multi_device.h"

#include <cstdio>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
using Popup = ObjPopupMultiDevice;

constexpr uint8_t kDeviceDrawPriority = 75;
constexpr const char* kDeviceRowsLayer = "window_mode_bind";
constexpr const char* kDeviceButtonLayer = "window02_button";
constexpr const char* kDeviceActions[] = {"MenuAdvance", "MenuBack", nullptr, "MenuUp", "MenuDown", "MenuLeft", "MenuRight"};
constexpr uint32_t kDeviceActionCount = sizeof(kDeviceActions) / sizeof(kDeviceActions[0]);
// Rows 0 and 1 always seat people; rows 2 and 3 may also seat computers or nobody.
constexpr int32_t kFirstOpenDeviceRow = 2;
constexpr uint32_t kSkillBattleDevicePlayers = 2;

// The device a left or right step leads to, by the current device.
struct DeviceSteps {
    std::array<int32_t, 4> left;
    std::array<int32_t, 4> right;
};
constexpr DeviceSteps kPeopleRowSteps{{Popup::kPad, Popup::kKeyboard, Popup::kPad, Popup::kPad},
                                      {Popup::kPad, Popup::kKeyboard, Popup::kPad, Popup::kPad}};
constexpr DeviceSteps kOpenRowSteps{{Popup::kPad, Popup::kComputer, Popup::kOff, Popup::kKeyboard},
                                    {Popup::kOff, Popup::kKeyboard, Popup::kPad, Popup::kComputer}};
constexpr DeviceSteps kLimitedRowSteps{{Popup::kComputer, Popup::kComputer, Popup::kOff, Popup::kComputer},
                                       {Popup::kOff, Popup::kOff, Popup::kOff, Popup::kComputer}};

// Hit shapes in id order: cast, priority, and whether a skill battle's two rows keep it.
struct DeviceShapeEntry {
    const char* cast;
    int32_t priority;
    bool inSkillBattle;
};
constexpr std::array<DeviceShapeEntry, Popup::kShapeCount> kDeviceShapes = {{
    {"mode_select_box_black", 2, true},
    {"popup_window", 3, true},
    {"Background1", 4, true},
    {"Background2", 4, true},
    {"BackGround3", 4, false},
    {"Background4", 4, false},
    {"Left1", 5, true},
    {"Left2", 5, true},
    {"Left3", 5, false},
    {"Left4", 5, false},
    {"Right1", 5, true},
    {"Right2", 5, true},
    {"Right3", 5, false},
    {"Right4", 5, false},
    {"window02_button_shadow", 5, true},
}};

const rk::game::GameObjectClass kDeviceWindowClass("ObjPopupMultiDevice", sizeof(ObjPopupMultiDevice), &ObjPopupMultiDevice::Create);

bool DeviceSlotPressed(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

// The animation name of a player row: `format` holds one %d for the player number.
void ApplyDeviceRowPattern(rk::ui::LayerController* layer, const char* format, int32_t row) {
    char name[32];
    std::snprintf(name, sizeof(name), format, row + 1);
    layers::ApplyPattern(layer, name);
}

uint32_t InputUserCountPlusOne() { return Input::GetUserCountPlusOne(); }
bool InputPlayerUsesKeyboard(int32_t player) { return Input::IsPlayerUsingKeyboard(player); }

}  // namespace

rk::game::GameObject* ObjPopupMultiDevice::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjPopupMultiDevice(allocator);
}

const rk::game::GameObjectClass* ObjPopupMultiDevice::GetStaticClass() { return &kDeviceWindowClass; }

ObjPopupMultiDevice::ObjPopupMultiDevice(qel::fnd::IAllocator* allocator)
    : rk::game::GameObject(allocator), userCount_(&InputUserCountPlusOne), usesKeyboard_(&InputPlayerUsesKeyboard) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void ObjPopupMultiDevice::SetUserCountSource(UserCountSource source) {
    userCount_ = source != nullptr ? source : &InputUserCountPlusOne;
}

void ObjPopupMultiDevice::SetKeyboardTest(KeyboardTest test) { usesKeyboard_ = test != nullptr ? test : &InputPlayerUsesKeyboard; }

void ObjPopupMultiDevice::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kDeviceActions, kDeviceActionCount, false);
    sprite_ = layers::MakeSprite(this, kProject, kDeviceDrawPriority);
    rows_ = layers::MakeLayer(sprite_, kScene, kDeviceRowsLayer, 0, true);
    button_ = layers::MakeLayer(sprite_, kScene, kDeviceButtonLayer, 1, true);
    DrawHighlight(-1);
    layers::Play(rows_, "in");
    layers::ApplyPattern(rows_, skillBattle_ ? "PRM_skillbattle" : "PRM_normal");
    layers::PlaySequence(button_, "in_on", "loop_on");
    ReadAvailablePlayers();
    ChooseInitialDevices();
    ApplyLabels();
    BuildColliderShapes();
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    Enter(State::kOpening);
}

void ObjPopupMultiDevice::ChooseInitialDevices() {
    devices_ = {kKeyboard, kPad, kComputer, kComputer};
    if (available_ <= 1) return;
    const uint32_t seated = available_ < kPlayers ? available_ : kPlayers;
    if (usesKeyboard_(0)) {
        devices_[0] = kKeyboard;
        for (uint32_t player = 1; player < seated; ++player) devices_[player] = kPad;
        return;
    }
    // The pads take the first seats and the keyboard the seat after them.
    for (uint32_t player = 0; player + 1 < seated; ++player) devices_[player] = kPad;
    devices_[seated - 1] = kKeyboard;
}

void ObjPopupMultiDevice::ReadAvailablePlayers() {
    const uint32_t available = userCount_();
    if (available == available_) return;
    available_ = available;
    layers::ApplyPattern(rows_, available <= 2 ? "2PAvail" : available == 3 ? "3PAvail" : "4PAvail");
    if (available < 3) devices_[2] = kComputer;
    if (available < 4) devices_[3] = kComputer;
}

void ObjPopupMultiDevice::ApplyRules(int32_t keeper) {
    int32_t keyboardOwner = -1;
    if (keeper >= 0 && keeper < static_cast<int32_t>(kPlayers) && devices_[keeper] == kKeyboard) keyboardOwner = keeper;
    for (uint32_t player = 0; player < kPlayers; ++player) {
        if (devices_[player] != kKeyboard) continue;
        if (keyboardOwner < 0) {
            keyboardOwner = static_cast<int32_t>(player);
        } else if (keyboardOwner != static_cast<int32_t>(player)) {
            devices_[player] = kPad;
        }
    }
    // One user is the keyboard, the rest are pads: a pad beyond them takes the keyboard,
    // unless another player already has it (then two players would share it).
    uint32_t padsBefore = 0;
    for (uint32_t player = 0; player < kPlayers; ++player) {
        if (devices_[player] != kPad) continue;
        if (available_ >= 1 && padsBefore + 1 >= available_ && keyboardOwner < 0) {
            devices_[player] = kKeyboard;
            keyboardOwner = static_cast<int32_t>(player);
            continue;
        }
        ++padsBefore;
    }
    // The seats stay contiguous: a computer fourth fills an empty third seat, and no fourth
    // sits beside an empty third.
    if (devices_[3] == kComputer && devices_[2] == kOff) devices_[2] = kComputer;
    if (devices_[2] == kOff) devices_[3] = kOff;
}

void ObjPopupMultiDevice::ApplyLabels() {
    ApplyRules(-1);
    static constexpr const char* kLabels[] = {"KB%d_On", "PAD%d_On", "P%d_CPU", "P%d_OFF"};
    for (uint32_t player = 0; player < kPlayers; ++player) {
        ApplyDeviceRowPattern(rows_, kLabels[devices_[player]], static_cast<int32_t>(player));
    }
}

void ObjPopupMultiDevice::DrawHighlight(int32_t previousRow) {
    for (int32_t row = 0; row < static_cast<int32_t>(kPlayers); ++row) {
        const bool selected = row == selectedRow_;
        ApplyDeviceRowPattern(rows_, selected ? "P%d_Select" : "P%d_Deselect", row);
        ApplyDeviceRowPattern(rows_, selected ? "P%dArrowsOn" : "P%dArrowsOff", row);
    }
    if (selectedRow_ == kRowOk && previousRow != kRowOk) {
        layers::PlaySequence(button_, "on", "loop_on");
    } else if (previousRow == kRowOk && selectedRow_ != kRowOk) {
        layers::PlaySequence(button_, "off", "loop_off");
    }
}

bool ObjPopupMultiDevice::IsLimitedRow(int32_t row) const {
    return (row == 2 && available_ < 3) || (row == 3 && available_ <= 3);
}

void ObjPopupMultiDevice::MoveRow(bool up) {
    int32_t next = selectedRow_;
    if (skillBattle_) {
        // Rows 0, 1 and the OK button only.
        if (up) next = selectedRow_ == 0 ? kRowOk : selectedRow_ == kRowOk ? 1 : 0;
        if (!up) next = selectedRow_ == 0 ? 1 : selectedRow_ == 1 ? kRowOk : 0;
    } else {
        next = up ? (selectedRow_ == 0 ? kRowOk : selectedRow_ - 1) : (selectedRow_ == kRowOk ? 0 : selectedRow_ + 1);
    }
    SelectRow(next);
}

void ObjPopupMultiDevice::SelectRow(int32_t row) {
    if (row == selectedRow_) return;
    const int32_t previous = selectedRow_;
    selectedRow_ = row;
    PlayMenuCue(sounds_, kCueCursor);
    DrawHighlight(previous);
}

void ObjPopupMultiDevice::ChangeDevice(bool right) {
    const int32_t row = selectedRow_;
    if (row < 0 || row >= static_cast<int32_t>(kPlayers)) return;
    const DeviceSteps& steps = row < kFirstOpenDeviceRow ? kPeopleRowSteps : IsLimitedRow(row) ? kLimitedRowSteps : kOpenRowSteps;
    const int32_t current = devices_[row];
    devices_[row] = right ? steps.right[current] : steps.left[current];
    ApplyRules(row);
    char press[32];
    char on[32];
    std::snprintf(press, sizeof(press), right ? "P%dArrowsPress_R" : "P%dArrowsPress_L", row + 1);
    std::snprintf(on, sizeof(on), "P%dArrowsOn", row + 1);
    layers::PlaySequence(rows_, press, on);
    ApplyLabels();
    PlayMenuCue(sounds_, kCueCursor);
}

uint32_t ObjPopupMultiDevice::GetKeyboardPlayer() const {
    for (uint32_t player = 0; player < kPlayers; ++player) {
        if (devices_[player] == kKeyboard) return player;
    }
    return kPlayers;
}

uint32_t ObjPopupMultiDevice::GetPlayerCount() const {
    if (skillBattle_) return kSkillBattleDevicePlayers;
    uint32_t count = 0;
    for (int32_t device : devices_) count += device != kOff ? 1 : 0;
    return count;
}

uint32_t ObjPopupMultiDevice::GetComputerCount() const {
    if (skillBattle_) return 0;
    uint32_t count = 0;
    for (int32_t device : devices_) count += device == kComputer ? 1 : 0;
    return count;
}

void ObjPopupMultiDevice::Decide() {
    if (selectedRow_ != kRowOk) return;
    if (Input::InputPf* input = Input::InputPf::GetPlatformInstance()) input->SetPadAssignMode(1, GetKeyboardPlayer());
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(button_, "press");
    result_ = kDecided;
    Enter(State::kClosing);
}

void ObjPopupMultiDevice::Cancel() {
    PlayMenuCue(sounds_, kCueCancel);
    result_ = kCancelled;
    Enter(State::kClosing);
}

void ObjPopupMultiDevice::Enter(State state) {
    if (state_ == State::kInput && state != State::kInput) {
        layers::SetInputEnabled(input_, false);
        layers::SetColliderEnabled(collider_, false);
    }
    state_ = state;
    switch (state) {
        case State::kInput:
            layers::SetInputEnabled(input_, true);
            layers::SetColliderEnabled(collider_, true);
            break;
        case State::kClosing:
            layers::Play(rows_, "out");
            layers::Play(button_, selectedRow_ == kRowOk ? "out_on" : "out_off");
            break;
        case State::kFinished:
            if (result_ == kDecided) result_ = kConfirmed;
            if (result_ == kCancelled) result_ = kClosedCancelled;
            break;
        case State::kOpening:
            break;
    }
}

void ObjPopupMultiDevice::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void ObjPopupMultiDevice::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (layers::IsEnded(rows_) && (button_ == nullptr || layers::IsCurrent(button_, "loop_on"))) {
                Enter(State::kInput);
            }
            return;
        case State::kInput:
            ReadAvailablePlayers();
            ApplyLabels();
            if (DeviceSlotPressed(pressedSlots, kSlotAdvance)) {
                Decide();
            } else if (DeviceSlotPressed(pressedSlots, kSlotBack)) {
                Cancel();
            } else if (DeviceSlotPressed(pressedSlots, kSlotUp) || DeviceSlotPressed(pressedSlots, kSlotDown)) {
                MoveRow(DeviceSlotPressed(pressedSlots, kSlotUp));
            } else if (DeviceSlotPressed(pressedSlots, kSlotLeft) || DeviceSlotPressed(pressedSlots, kSlotRight)) {
                ChangeDevice(!DeviceSlotPressed(pressedSlots, kSlotLeft));
            }
            return;
        case State::kClosing:
            if (layers::IsEnded(rows_) && layers::IsEnded(button_)) Enter(State::kFinished);
            return;
        case State::kFinished:
            return;
    }
}

void ObjPopupMultiDevice::BuildColliderShapes() {
    collider_ = layers::MakeCollider(this);
    if (collider_ == nullptr) return;
    for (uint32_t id = 0; id < kShapeCount; ++id) {
        const DeviceShapeEntry& entry = kDeviceShapes[id];
        if (skillBattle_ && !entry.inSkillBattle) continue;
        rk::ui::LayerController* layer = id == kShapeOk ? button_ : rows_;
        Orvanite::Cast* cast = layer != nullptr ? layer->FindCastDeep(entry.cast) : nullptr;
        if (cast == nullptr) continue;
        if (rk::ui::UIShape* shape = collider_->AddCastQuadShape(entry.priority, cast)) {
            shape->SetUserValue(reinterpret_cast<const void*>(static_cast<uintptr_t>(id)));
        }
    }
}

void ObjPopupMultiDevice::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kInput || shape >= kShapeCount) return;
    const bool isRowShape = shape >= kShapeFirstRow && shape < kShapeOk && shape != kShapeWindow;
    const auto rowOf = [](uint32_t id) { return static_cast<int32_t>((id - kShapeFirstRow) % kPlayers); };
    if (messageId == rk::ui::UIPointerMessage::kEntered) {
        if (isRowShape) SelectRow(rowOf(shape));
        if (shape == kShapeOk) SelectRow(kRowOk);
        return;
    }
    if (messageId != rk::ui::UIPointerMessage::kTapped) return;
    if (shape == kShapeOutside) {
        Cancel();
    } else if (shape >= kShapeFirstLeft && shape < kShapeFirstRight) {
        ChangeDevice(false);
    } else if (shape >= kShapeFirstRight && shape < kShapeOk) {
        ChangeDevice(true);
    } else if (shape == kShapeOk) {
        SelectRow(kRowOk);
        Decide();
    }
}

bool ObjPopupMultiDevice::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (ReadPointerShape(message, &shape)) {
        HandlePointer(message.GetId(), shape);
        return true;
    }
    return rk::game::GameObject::DispatchMessage(message);
}

}  // namespace app::ui
