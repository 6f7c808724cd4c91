#include "src/ui/characterselect/ui_character_select_icon.h"

#include "engine/framework/game/game_object_class.h"
#include "platform/input/dik_key.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/character_info.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kIconClass("UICharacterSelectIcon", sizeof(UICharacterSelectIcon),
                                           &UICharacterSelectIcon::Create);

namespace button = Input::button;
constexpr uint32_t kRandomButton = button::kFaceLeft;
constexpr uint32_t kVoiceChangeButton = button::kFaceTop;
constexpr uint32_t kStrongRequestButton = button::kLeftShoulder;
// The keyboard's key that turns the computer under the cursor strong or back.
constexpr uint32_t kComStrongKey = platform::input::dik::kF2;
constexpr int32_t kNoStartContexts[] = {1, 6};

}  // namespace

const std::array<uint8_t, UICharacterSelectIcon::kCellCount> UICharacterSelectIcon::kCells = {
    0,  6,  3,  2,  24, 17, 16, 14, 13, 12, 5,  1,  7,  10, 9,  15, 4,  11, 18, 19,
    8,  25, 22, 27, 28, 20, 21, 23, 26, 30, 29, 32, 35, 36, 38, 31, 33, 34, 37, 39};

UICharacterSelectIcon::GroupColour UICharacterSelectIcon::GroupColourOf(uint8_t character) {
    switch (CharacterInfo::GetCharacterGroup(character)) {
        case 1: return kGroupGreen;
        case 2: return kGroupBlue;
        case 3: return kGroupYellow;
        case 4: return kGroupPurple;
        default: return kGroupRed;
    }
}

rk::game::GameObject* UICharacterSelectIcon::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UICharacterSelectIcon(allocator);
}

const rk::game::GameObjectClass* UICharacterSelectIcon::GetStaticClass() { return &kIconClass; }

UICharacterSelectIcon::UICharacterSelectIcon(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kCharacterSelectLayer);
    SetOwnPhaseMask(0x1);
    // Reserved once: a stack never holds more than every player.
    for (auto& stack : stacks_) stack.reserve(kMaxSelectPlayers);
    cursorCell_.fill(-1);
    cursorCharacter_.fill(kNoCharacter);
}

void UICharacterSelectIcon::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    if (context_ == nullptr) return;
    playerCount_ = context_->playerCount;
    // Online only this machine's first input plays; the peers' cursors follow their records.
    inputCount_ = context_->eightPlayerContext || context_->IsOnline() ? 1 : CountHumanPlayers(*context_);
    unlockedCount_ = 0;
    for (uint32_t id = 0; id < kCharacterCount; ++id) {
        if (context_->IsUnlocked(id)) unlocked_[unlockedCount_++] = static_cast<uint8_t>(id);
    }
    for (uint32_t cell = 0; cell < kCellCount; ++cell) {
        selectable_[cell] = kCells[cell] < kCharacterCount && context_->IsUnlocked(kCells[cell]);
    }
    for (uint32_t p = 0; p < playerCount_; ++p) {
        users_[p] = User{PadOfPlayer(p), false, false};
        if (context_->IsHumanPlayer(p) && (!context_->eightPlayerContext || p == 0)) {
            MoveToCharacter(p, context_->setups[p]->characterId);
        }
        const uint8_t stored = context_->setups[p] != nullptr ? context_->setups[p]->characterId : kNoCharacter;
        cursorCharacter_[p] = stored;
        MsgCharacterSelectSelectChara select({p, stored});
        SendToScreen(Manager(), select);
    }
}

// Humans take the inputs in player order; a computer owns itself until an input is handed on.
int8_t UICharacterSelectIcon::PadOfPlayer(uint32_t player) const {
    if (!context_->IsHumanPlayer(player)) return static_cast<int8_t>(player);
    if (context_->eightPlayerContext) return 0;
    return static_cast<int8_t>(context_->HumanInputOf(player));
}

int32_t UICharacterSelectIcon::CellOf(uint8_t character) const {
    for (uint32_t cell = 0; cell < kCellCount; ++cell) {
        if (kCells[cell] == character) return static_cast<int32_t>(cell);
    }
    return -1;
}

bool UICharacterSelectIcon::IsAnyRandomRunning() const {
    for (uint32_t p = 0; p < playerCount_; ++p) {
        if (random_[p].running) return true;
    }
    return false;
}

bool UICharacterSelectIcon::AllDecided() const {
    for (uint32_t p = 0; p < playerCount_; ++p) {
        if (decided_[p] == 0) return false;
    }
    return true;
}

void UICharacterSelectIcon::EnableInputs(bool on) { inputEnabled_.fill(on); }

void UICharacterSelectIcon::ShowCursor(uint32_t player) {
    users_[player].hasCursor = true;
    chosen_[player] = false;
    if (cursorCell_[player] < 0) MoveToCharacter(player, cursorCharacter_[player]);
}

void UICharacterSelectIcon::HideCursor(uint32_t player) { users_[player].hasCursor = false; }

void UICharacterSelectIcon::Undecide(uint32_t player) {
    decided_[player] = 0;
    chosen_[player] = false;
}

void UICharacterSelectIcon::MoveToCharacter(uint32_t player, uint8_t character) {
    const int32_t cell = CellOf(character);
    if (cell < 0) return;
    cursorCell_[player] = cell;
    cursorCharacter_[player] = character;
}

// Gives a user to an input: active, with its cursor, undecided.
void UICharacterSelectIcon::GiveUser(uint32_t player, int8_t owner) {
    User& user = users_[player];
    user.owner = context_->eightPlayerContext ? 0 : owner;
    user.active = true;
    ShowCursor(player);
    Undecide(player);
    if (user.owner == 0) SetReturnButtonEnabled(Manager(), !context_->IsOnline());
}

void UICharacterSelectIcon::StartUser(uint32_t player, int8_t owner, bool isComputer) {
    User& user = users_[player];
    if (user.owner == owner && user.active) return;
    if (!isComputer) {
        user.owner = owner;
        user.active = true;
    } else if (owner != static_cast<int8_t>(player)) {
        user.active = true;
    }
    if (user.active) {
        ShowCursor(player);
        if (context_->eightPlayerContext) user.owner = 0;
        if (user.owner == 0) SetReturnButtonEnabled(Manager(), !context_->IsOnline());
    }
    Undecide(player);
}

void UICharacterSelectIcon::PlaceCursor(uint32_t player, int32_t cell, bool moved) {
    if (cell < 0 || cell == cursorCell_[player]) return;
    cursorCell_[player] = cell;
    cursorCharacter_[player] = kCells[static_cast<uint32_t>(cell)];
    MsgCharacterSelectSelectChara select({player, cursorCharacter_[player]});
    SendToScreen(Manager(), select);
    if (moved) context_->Cue("se_sys05_cursor");
}

// One step in a direction, wrapping within the row or column and passing over the cells that
// cannot be chosen; the cursor stays when nothing else in that line can be.
void UICharacterSelectIcon::MoveCursor(uint32_t player, int32_t dx, int32_t dy) {
    const int32_t start = cursorCell_[player] < 0 ? 0 : cursorCell_[player];
    int32_t column = start % static_cast<int32_t>(kColumns);
    int32_t row = start / static_cast<int32_t>(kColumns);
    const int32_t steps = dx != 0 ? static_cast<int32_t>(kColumns) : static_cast<int32_t>(kRows);
    for (int32_t i = 1; i < steps; ++i) {
        column = (column + dx + static_cast<int32_t>(kColumns)) % static_cast<int32_t>(kColumns);
        row = (row + dy + static_cast<int32_t>(kRows)) % static_cast<int32_t>(kRows);
        const int32_t cell = row * static_cast<int32_t>(kColumns) + column;
        if (selectable_[static_cast<uint32_t>(cell)]) {
            PlaceCursor(player, cell, true);
            return;
        }
    }
}

void UICharacterSelectIcon::Decide(uint32_t player, bool strongRequest) {
    if (context_->IsOnline() && !IsLocalPlayer(player)) return;
    const int32_t cell = cursorCell_[player];
    if (cell < 0 || !selectable_[static_cast<uint32_t>(cell)]) return;
    const int8_t owner = users_[player].owner;
    users_[player].active = false;
    if (owner >= 0) movedMask_ &= ~(1u << static_cast<uint32_t>(owner));
    MsgCharacterSelectDecideChara decide({player, static_cast<uint8_t>(strongRequest ? 1 : 0)});
    SendToScreen(Manager(), decide);
    context_->Cue("se_sys02_decide");
}

void UICharacterSelectIcon::StartRandom(uint32_t player) {
    random_[player] = RandomSelect{0.0f, 0.0f, true};
    users_[player].active = false;
    MsgCharacterSelectStartRandomSelect start({player});
    SendToScreen(Manager(), start);
    context_->Cue("se_sys02_decide");
    if (users_[player].owner >= 0) movedMask_ |= 1u << static_cast<uint32_t>(users_[player].owner);
}

void UICharacterSelectIcon::VoiceChange(uint32_t player) {
    if (!context_->IsVoiceChangeAvailable(cursorCharacter_[player])) return;
    MsgCharacterSelectVoiceChange change({player});
    SendToScreen(Manager(), change);
    context_->Cue("se_sys02_decide");
}

void UICharacterSelectIcon::StartAll() {
    const int32_t playContext = GetGameState()->playContext;
    for (int32_t refused : kNoStartContexts) {
        if (playContext == refused) return;
    }
    MsgCharacterSelectDecideAllPlayer all({0});
    SendToScreen(Manager(), all);
    context_->Cue("se_sys02_decide");
}

void UICharacterSelectIcon::Cancel(int32_t owner) {
    if (owner < 0 || owner >= static_cast<int32_t>(kMaxSelectPlayers)) return;
    const int32_t active = ActiveUserOf(owner);
    if (active < 0) {
        for (uint32_t p = 0; p < playerCount_; ++p) {
            if (users_[p].owner == owner && decided_[p] == 0) return;
        }
    }
    movedMask_ &= ~(1u << static_cast<uint32_t>(owner));
    std::vector<uint32_t>& stack = stacks_[static_cast<uint32_t>(owner)];
    if (!stack.empty()) {
        if (active >= 0) {
            HideCursor(static_cast<uint32_t>(active));
            users_[static_cast<uint32_t>(active)].active = false;
        }
        const uint32_t back = stack.back();
        stack.pop_back();
        const User& user = users_[back];
        if (!(user.owner == owner && user.active)) GiveUser(back, static_cast<int8_t>(owner));
        Undecide(back);
        MsgCharacterSelectCancelChara cancel({static_cast<uint32_t>(owner), back});
        SendToScreen(Manager(), cancel);
        context_->Cue("se_sys03_cancel");
        SendReturnButtonPlayAnim(Manager(), false);
        return;
    }
    if (users_[0].owner == owner && !context_->IsOnline()) {
        MsgCharacterSelectForceFinish finish({});
        SendToScreen(Manager(), finish);
        context_->Cue("se_sys03_cancel");
        SendReturnButtonPlayAnim(Manager(), false);
    }
}

void UICharacterSelectIcon::Complete(uint32_t player) {
    if (player >= playerCount_) return;
    const int8_t owner = users_[player].owner;
    if (owner >= 0 && owner < static_cast<int8_t>(kMaxSelectPlayers)) stacks_[static_cast<uint32_t>(owner)].push_back(player);
    decided_[player] = 1;
    HideCursor(player);
    chosen_[player] = cursorCell_[player] >= 0;
    if (AllDecided()) {
        EnableInputs(false);
        return;
    }
    if (owner != static_cast<int8_t>(context_->firstActivePad) || locked_) return;
    if (context_->IsOnline() || playerCount_ == 0) {
        SetReturnButtonEnabled(Manager(), true);
        return;
    }
    for (uint32_t next = player + 1; next < playerCount_; ++next) {
        if (context_->IsHumanPlayer(next) && !context_->eightPlayerContext) continue;
        GiveUser(next, owner);
        if (cursorCharacter_[next] != kNoCharacter) MoveToCharacter(next, cursorCharacter_[next]);
        return;
    }
    SetReturnButtonEnabled(Manager(), true);
}

void UICharacterSelectIcon::ChangePhase(uint8_t phase) {
    for (uint32_t p = 0; p < playerCount_; ++p) HideCursor(p);
    chosen_.fill(false);
    if (phase != kPhaseCharacters) {
        EnableInputs(false);
        return;
    }
    EnableInputs(true);
    locked_ = false;
    movedMask_ = 0;
    if (context_->IsOnline()) return;
    for (uint32_t p = 0; p < playerCount_; ++p) users_[p] = User{PadOfPlayer(p), false, false};
    for (auto& stack : stacks_) stack.clear();
}

void UICharacterSelectIcon::StepRandom(float dt) {
    for (uint32_t p = 0; p < playerCount_; ++p) {
        RandomSelect& random = random_[p];
        if (!random.running) continue;
        random.elapsed += dt;
        random.step += dt;
        if (random.elapsed >= kRandomSeconds) {
            random.running = false;
            Decide(p, false);
        } else if (random.step >= kRandomStepSeconds && unlockedCount_ > 0) {
            // Over an empty list there is nothing to draw: the cursor stays where it is.
            const uint8_t pick = unlocked_[context_->NextRandom(unlockedCount_)];
            const int32_t cell = CellOf(pick);
            PlaceCursor(p, cell, false);
        }
    }
}

void UICharacterSelectIcon::ReadInput(uint32_t input) {
    CommonInput& in = *context_->input;
    const int32_t owner = context_->IsOnline() ? 0 : static_cast<int32_t>(input);
    const int32_t user = ActiveUserOf(owner);
    const uint32_t repeat = in.GetRepeat(input);
    if ((repeat & button::kDirections) != 0) {
        movedMask_ |= 1u << static_cast<uint32_t>(owner);
        if (user < 0) return;
        const auto player = static_cast<uint32_t>(user);
        if ((repeat & button::kLeft) != 0) MoveCursor(player, -1, 0);
        else if ((repeat & button::kRight) != 0) MoveCursor(player, 1, 0);
        else if ((repeat & button::kUp) != 0) MoveCursor(player, 0, -1);
        else MoveCursor(player, 0, 1);
        return;
    }
    if (in.IsPressed(input, button::kCancel)) {
        Cancel(owner);
        return;
    }
    if (user < 0) return;
    const auto player = static_cast<uint32_t>(user);
    if (in.IsPressed(input, button::kDecide)) {
        Decide(player, in.IsHold(input, kStrongRequestButton));
    } else if (in.IsPressed(input, kRandomButton)) {
        StartRandom(player);
    } else if (in.IsPressed(input, kVoiceChangeButton)) {
        VoiceChange(player);
    } else if (in.IsPressed(input, button::kStart)) {
        StartAll();
    } else if (static_cast<int32_t>(input) == context_->keyboardMouseInput && context_->IsKeyPressed(kComStrongKey)) {
        MsgCharacterSelectCommandComStrong strong({player});
        SendToScreen(Manager(), strong);
    }
}

void UICharacterSelectIcon::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    if (context_ == nullptr) return;
    StepRandom(timing.deltaTime);
    if (context_->input == nullptr) return;
    for (uint32_t input = 0; input < inputCount_ && input < kMaxSelectPlayers; ++input) {
        if (inputEnabled_[input]) ReadInput(input);
    }
}

bool UICharacterSelectIcon::OnFooterButton(uint32_t footerButton) {
    // While the grid listens, the footer's buttons are its own, taken or not.
    if (context_ == nullptr || !inputEnabled_[0]) return true;
    const int32_t owner = static_cast<int32_t>(context_->firstActivePad);
    if (footerButton == screen_widgets::kFooterBack) {
        Cancel(owner);
        return true;
    }
    const int32_t user = ActiveUserOf(owner);
    if (user < 0) return true;
    const auto player = static_cast<uint32_t>(user);
    switch (footerButton) {
        case screen_widgets::kFooterDecide: Decide(player, false); return true;
        case screen_widgets::kFooterVoiceChange: VoiceChange(player); return true;
        case screen_widgets::kFooterRandom: StartRandom(player); return true;
        case screen_widgets::kFooterStart: StartAll(); return true;
        default: return false;
    }
}

bool UICharacterSelectIcon::DispatchMessage(rk::fnd::Message& message) {
    if (context_ == nullptr) return GameObject::DispatchMessage(message);
    switch (message.GetId()) {
        case MsgCharacterSelectCompleteOnePlayer::kId:
            Complete(MessageAs<MsgCharacterSelectCompleteOnePlayer>(message).payload.player);
            return true;
        case MsgCharacterSelectChangeState::kId:
            ChangePhase(MessageAs<MsgCharacterSelectChangeState>(message).payload.phase);
            return true;
        case MsgCharacterSelectDecideAllPlayer::kId:
            locked_ = true;
            EnableInputs(false);
            for (uint32_t p = 0; p < playerCount_; ++p) users_[p].active = false;
            return true;
        case MsgCharacterSelectSelectChara::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectSelectChara>(message).payload;
            if (context_->IsOnline() && payload.player < playerCount_ && !IsLocalPlayer(payload.player)) {
                MoveToCharacter(payload.player, payload.value);
            }
            return true;
        }
        case MsgCharacterSelectStartCharaSelect::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectStartCharaSelect>(message).payload;
            if (payload.player >= playerCount_) return true;
            User& user = users_[payload.player];
            if (context_->IsOnline()) {
                user.owner = IsLocalPlayer(payload.player) ? 0 : kRemoteOwner;
                if (!user.active) {
                    user.active = true;
                    ShowCursor(payload.player);
                }
                Undecide(payload.player);
                MoveToCharacter(payload.player, payload.character);
            } else if (!context_->eightPlayerContext || user.owner == static_cast<int8_t>(context_->firstActivePad)) {
                StartUser(payload.player, user.owner, payload.isComputer != 0);
            }
            return true;
        }
        case MsgObjReturnTellButtonWasTouched::kId:
            if (inputEnabled_[0]) Cancel(0);
            return true;
        case rk::ui::UIPointerMessage::kEntered:
        case rk::ui::UIPointerMessage::kTapped: {
            uint32_t cell = 0;
            if (ReadPointerShape(message, &cell)) OnPointer(message.GetId(), cell);
            return true;
        }
        default: return GameObject::DispatchMessage(message);
    }
}

void UICharacterSelectIcon::OnPointer(uint32_t messageId, uint32_t cell) {
    const int32_t input = context_ != nullptr ? context_->keyboardMouseInput : -1;
    if (cell >= kCellCount || input < 0 || static_cast<uint32_t>(input) >= inputCount_ || !inputEnabled_[static_cast<uint32_t>(input)] || locked_) {
        return;
    }
    const int32_t user = ActiveUserOf(input);
    if (user < 0) return;
    const auto player = static_cast<uint32_t>(user);
    if (messageId == rk::ui::UIPointerMessage::kTapped) {
        if (cursorCell_[player] == static_cast<int32_t>(cell)) Decide(player, false);
        return;
    }
    movedMask_ |= 1u << static_cast<uint32_t>(input);
    if (selectable_[cell]) PlaceCursor(player, static_cast<int32_t>(cell), true);
}

}  // namespace app::ui
