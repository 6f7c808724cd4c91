#include "src/ui/characterselect/character_select_step_selector.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kStyleClass("UICharacterSelectStyle", sizeof(UICharacterSelectStyle),
                                            &UICharacterSelectStyle::Create);
const rk::game::GameObjectClass kControlClass("UICharacterSelectControl", sizeof(UICharacterSelectControl),
                                              &UICharacterSelectControl::Create);
namespace button = Input::button;
constexpr int32_t kStepNoStartContext = 1;

}  // namespace

CharacterSelectStepSelector::CharacterSelectStepSelector(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kCharacterSelectLayer);
    SetOwnPhaseMask(0x1);
}

void CharacterSelectStepSelector::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    if (context_ == nullptr) return;
    const uint32_t humans = context_->eightPlayerContext || context_->IsOnline() ? 1 : CountHumanPlayers(*context_);
    entryCount_ = humans < kMaxSelectPlayers ? humans : kMaxSelectPlayers;
    for (uint32_t i = 0; i < entryCount_; ++i) entries_[i] = Entry{i, i, 0, false};
}

void CharacterSelectStepSelector::StartFor(uint32_t player, uint8_t style) {
    if (context_->IsOnline()) {
        if (IsLocalPlayer(player) && entryCount_ > 0) EnableEntry(entries_[0], player, style);
        return;
    }
    const int32_t pad = context_->HumanInputOf(player);
    if (pad >= 0 && static_cast<uint32_t>(pad) < entryCount_) {
        EnableEntry(entries_[static_cast<uint32_t>(pad)], player, style);
        return;
    }
    for (uint32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].input == 0 && !entries_[i].enabled) EnableEntry(entries_[i], player, style);
    }
}

void CharacterSelectStepSelector::EnableEntry(Entry& entry, uint32_t player, uint8_t style) {
    entry.panel = player;
    entry.style = style;
    entry.enabled = true;
    if (entry.input == context_->TouchInput()) SetReturnButtonEnabled(Manager(), true);
}

void CharacterSelectStepSelector::CloseEntry(Entry& entry) { entry.enabled = false; }

void CharacterSelectStepSelector::DisableAll() {
    for (uint32_t i = 0; i < entryCount_; ++i) entries_[i].enabled = false;
}

void CharacterSelectStepSelector::EndEntry(Entry& entry, rk::fnd::Message& message, bool cancelled) {
    SendToScreen(Manager(), message);
    CloseEntry(entry);
    context_->Cue(cancelled ? kCueCancel : kCueDecide);
    if (cancelled) SendReturnButtonPlayAnim(Manager(), false);
}

void CharacterSelectStepSelector::CancelFirstInputEntries() {
    for (uint32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].enabled && entries_[i].input == 0) OnCancel(entries_[i]);
    }
}

void CharacterSelectStepSelector::ReadEntry(Entry& entry) {
    CommonInput& in = *context_->input;
    if (in.IsPressed(entry.input, button::kLeft) || in.IsPressed(entry.input, button::kRight)) {
        OnLeftRight(entry, in.IsPressed(entry.input, button::kRight));
    }
    if (!entry.enabled) return;
    if (in.IsPressed(entry.input, button::kDecide)) {
        OnDecide(entry);
    } else if (in.IsPressed(entry.input, button::kCancel)) {
        OnCancel(entry);
    } else if (in.IsPressed(entry.input, button::kStart)) {
        OnStart(entry);
    }
}

void CharacterSelectStepSelector::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (context_ == nullptr || context_->input == nullptr) return;
    for (uint32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].enabled) ReadEntry(entries_[i]);
    }
}

// --- Style -------------------------------------------------------------------------------------

rk::game::GameObject* UICharacterSelectStyle::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UICharacterSelectStyle(allocator);
}

const rk::game::GameObjectClass* UICharacterSelectStyle::GetStaticClass() { return &kStyleClass; }

void UICharacterSelectStyle::EnableEntry(Entry& entry, uint32_t player, uint8_t style) {
    CharacterSelectStepSelector::EnableEntry(entry, player, style);
    if (entry.input == context_->firstActivePad) SendFooterTouchListener(this, Manager(), true);
}

void UICharacterSelectStyle::CloseEntry(Entry& entry) {
    CharacterSelectStepSelector::CloseEntry(entry);
    if (entry.input == context_->firstActivePad) SendFooterTouchListener(this, Manager(), false);
}

void UICharacterSelectStyle::OnLeftRight(Entry& entry, bool right) {
    const uint8_t style = right ? 1 : 0;
    if (style == entry.style) return;
    entry.style = style;
    MsgCharacterSelectSelectStyle select({entry.panel, style});
    SendToScreen(Manager(), select);
    context_->Cue(kCueCursor);
}

void UICharacterSelectStyle::OnDecide(Entry& entry) {
    MsgCharacterSelectDecideStyle decide({entry.panel});
    EndEntry(entry, decide, false);
}

void UICharacterSelectStyle::OnCancel(Entry& entry) {
    MsgCharacterSelectCancelStyle cancel({entry.panel});
    EndEntry(entry, cancel, true);
}

void UICharacterSelectStyle::OnStart(Entry& entry) {
    if (GetGameState()->playContext == kStepNoStartContext) return;
    MsgCharacterSelectDecideAllPlayer all({0});
    EndEntry(entry, all, false);
}

void UICharacterSelectStyle::OnPointerPart(Entry& entry, bool tapped, uint32_t part) {
    if (part != kPartBlob && part != kPartFourBlock) return;
    const bool fourBlock = part == kPartFourBlock;
    if (!tapped) {
        OnLeftRight(entry, fourBlock);
    } else if (entry.style == (fourBlock ? 1 : 0)) {
        OnDecide(entry);
    }
}

bool UICharacterSelectStyle::OnFooterButton(uint32_t footerButton) {
    // While the selector listens, the footer's buttons are its own, taken or not.
    if (context_ == nullptr || context_->firstActivePad >= entryCount_) return true;
    Entry& entry = entries_[context_->firstActivePad];
    if (!entry.enabled) return true;
    switch (footerButton) {
        case screen_widgets::kFooterBack: OnCancel(entry); return true;
        case screen_widgets::kFooterDecide: OnDecide(entry); return true;
        case screen_widgets::kFooterStart: OnStart(entry); return true;
        default: return false;
    }
}

bool UICharacterSelectStyle::DispatchMessage(rk::fnd::Message& message) {
    if (context_ == nullptr) return GameObject::DispatchMessage(message);
    if (DispatchPointer(message)) return true;
    switch (message.GetId()) {
        case MsgCharacterSelectDecideAllPlayer::kId: DisableAll(); return true;
        case MsgCharacterSelectStartStyleSelect::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectStartStyleSelect>(message).payload;
            StartFor(payload.player, payload.value);
            return true;
        }
        case MsgObjReturnTellButtonWasTouched::kId: CancelFirstInputEntries(); return true;
        default: return GameObject::DispatchMessage(message);
    }
}

// --- Pointer ------------------------------------------------------------------------------------

void CharacterSelectStepSelector::OnPointer(uint32_t messageId, uint32_t shape) {
    const uint32_t panel = shape / kPointerParts;
    for (uint32_t i = 0; i < entryCount_; ++i) {
        Entry& entry = entries_[i];
        if (entry.enabled && entry.input == context_->TouchInput() && entry.panel == panel) {
            OnPointerPart(entry, messageId == rk::ui::UIPointerMessage::kTapped, shape % kPointerParts);
            return;
        }
    }
}

bool CharacterSelectStepSelector::DispatchPointer(const rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return false;
    OnPointer(message.GetId(), shape);
    return true;
}

// --- Control type ------------------------------------------------------------------------------

rk::game::GameObject* UICharacterSelectControl::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UICharacterSelectControl(allocator);
}

const rk::game::GameObjectClass* UICharacterSelectControl::GetStaticClass() { return &kControlClass; }

void UICharacterSelectControl::OnLeftRight(Entry& entry, bool right) {
    MsgCharacterSelectSelectControl select({entry.panel, static_cast<uint8_t>(right ? 1 : 0)});
    SendToScreen(Manager(), select);
    context_->Cue(kCueCursor);
}

void UICharacterSelectControl::OnDecide(Entry& entry) {
    MsgCharacterSelectDecideControl decide({entry.panel});
    EndEntry(entry, decide, false);
}

void UICharacterSelectControl::OnCancel(Entry& entry) {
    MsgCharacterSelectCancelControl cancel({entry.panel});
    EndEntry(entry, cancel, true);
}

void UICharacterSelectControl::OnPointerPart(Entry& entry, bool tapped, uint32_t part) {
    if (!tapped) return;
    if (part == kPartDecide) {
        OnDecide(entry);
    } else if (part == kPartLeft || part == kPartRight) {
        OnLeftRight(entry, part == kPartRight);
    }
}

bool UICharacterSelectControl::DispatchMessage(rk::fnd::Message& message) {
    if (context_ == nullptr) return GameObject::DispatchMessage(message);
    if (DispatchPointer(message)) return true;
    switch (message.GetId()) {
        case MsgCharacterSelectStartControlSelect::kId:
            StartFor(MessageAs<MsgCharacterSelectStartControlSelect>(message).payload.player, 0);
            return true;
        case MsgObjReturnTellButtonWasTouched::kId: CancelFirstInputEntries(); return true;
        default: return GameObject::DispatchMessage(message);
    }
}

}  // namespace app::ui
