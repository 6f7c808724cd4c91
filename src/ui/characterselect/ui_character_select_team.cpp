#include "src/ui/characterselect/ui_character_select_team.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kTeamClass("UICharacterSelectTeam", sizeof(UICharacterSelectTeam),
                                           &UICharacterSelectTeam::Create);
namespace button = Input::button;
constexpr int32_t kTeamNoStartContext = 1;

}  // namespace

rk::game::GameObject* UICharacterSelectTeam::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UICharacterSelectTeam(allocator);
}

const rk::game::GameObjectClass* UICharacterSelectTeam::GetStaticClass() { return &kTeamClass; }

UICharacterSelectTeam::UICharacterSelectTeam(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kCharacterSelectLayer);
    SetOwnPhaseMask(0x1);
    for (auto& stack : stacks_) stack.reserve(kMaxSelectPlayers);
}

void UICharacterSelectTeam::SetSetup(CharacterSelectContext* context, CharacterSelectRecord* records) {
    context_ = context;
    records_ = records;
}

uint32_t UICharacterSelectTeam::Players() const {
    return context_->playerCount < kMaxRecordPlayers ? context_->playerCount : kMaxRecordPlayers;
}

void UICharacterSelectTeam::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    if (context_ == nullptr) return;
    inputCount_ = context_->IsOnline() ? 1 : CountHumanPlayers(*context_);
    for (uint32_t p = 0; p < Players(); ++p) {
        const int32_t input = context_->HumanInputOf(p);
        users_[p] = User{static_cast<int8_t>(input >= 0 ? input : static_cast<int32_t>(p)), false, false};
    }
    ChangeState(StateTeamIdle);
}

bool UICharacterSelectTeam::AllTeamsEqual() const {
    for (uint32_t p = 1; p < Players(); ++p) {
        if (teams_[p] != teams_[0]) return false;
    }
    return true;
}

uint32_t UICharacterSelectTeam::UndecidedCount() const {
    uint32_t count = 0;
    for (uint32_t p = 0; p < Players(); ++p) count += decided_[p] == 0 ? 1 : 0;
    return count;
}

void UICharacterSelectTeam::ChangeState(State next) {
    state_ = next;
    EnterState();
}

void UICharacterSelectTeam::EnterState() {
    switch (state_) {
        case StateTeamIdle:
            inputEnabled_.fill(false);
            flags_ &= static_cast<uint8_t>(~(kFlagOpen | kFlagBackingOut));
            break;
        case StateTeamIn:
            teams_ = {1, 2, 3, 4};
            decided_.fill(0);
            flags_ &= static_cast<uint8_t>(~(kFlagAllDecided | kFlagOwnTeams));
            for (auto& stack : stacks_) stack.clear();
            break;
        case StateTeamChoose: EnterChoose(); break;
        case StateTeamFinish: Finish(); break;
    }
}

void UICharacterSelectTeam::GiveUser(uint32_t player, int8_t owner) {
    users_[player].owner = owner;
    users_[player].active = true;
    users_[player].hasCursor = true;
    if (owner == 0) SetReturnButtonEnabled(Manager(), !context_->IsOnline());
}

void UICharacterSelectTeam::EnterChoose() {
    inputEnabled_.fill(true);
    for (uint32_t p = 0; p < Players(); ++p) users_[p].active = false;
    if (!context_->IsOnline()) {
        for (uint32_t p = 0; p < Players(); ++p) {
            const int32_t input = context_->HumanInputOf(p);
            if (input >= 0) GiveUser(p, static_cast<int8_t>(input));
        }
        return;
    }
    const uint32_t local = GetLocalPlayerIndex();
    if (local < Players() && !context_->IsSpectatingInternetSession()) {
        GiveUser(local, 0);
        SetReturnButtonEnabled(Manager(), false);
    }
    for (uint32_t p = 0; p < Players(); ++p) {
        if (p == local || records_ == nullptr) continue;
        if (IsValidTeam(records_[p].team) && records_[p].team != p + 1) teams_[p] = records_[p].team;
        if ((records_[p].flags & record_flag::kTeamDecided) != 0) DecideTeam(p, false);
    }
}

void UICharacterSelectTeam::MoveTeam(uint32_t player, uint32_t team, bool byHand) {
    if ((flags_ & kFlagOwnTeams) != 0 || !IsValidTeam(team)) return;
    const bool changed = teams_[player] != team;
    teams_[player] = team;
    if (records_ != nullptr) records_[player].team = static_cast<uint8_t>(team);
    const int8_t owner = users_[player].owner;
    const bool moved = owner >= 0 && owner < 32 && (movedMask_ & (1u << static_cast<uint32_t>(owner))) != 0;
    if (changed && byHand && moved) context_->Cue("se_sys05_cursor");
}

void UICharacterSelectTeam::TryDecide(uint32_t player) {
    if ((flags_ & kFlagOpen) == 0) return;
    if (UndecidedCount() == 1 && decided_[player] == 0 && AllTeamsEqual()) {
        context_->Cue("se_sys09_bubu");
        return;
    }
    DecideTeam(player, true);
    context_->Cue("se_sys02_decide");
}

void UICharacterSelectTeam::DecideTeam(uint32_t player, bool byInput) {
    decided_[player] = 1;
    if (records_ != nullptr) records_[player].flags |= record_flag::kTeamDecided;
    if (UndecidedCount() == 0) flags_ |= kFlagAllDecided;
    users_[player].hasCursor = false;
    if (context_->IsOnline() && !IsLocalPlayer(player)) return;
    users_[player].active = false;
    const int8_t owner = users_[player].owner;
    if (owner >= 0 && owner < static_cast<int8_t>(kMaxSelectPlayers)) stacks_[static_cast<uint32_t>(owner)].push_back(player);
    if (byInput && owner == static_cast<int8_t>(context_->firstActivePad)) HandOn(player, owner);
}

void UICharacterSelectTeam::HandOn(uint32_t player, int8_t owner) {
    if (context_->IsOnline() || Players() == 0) {
        SetReturnButtonEnabled(Manager(), true);
        return;
    }
    for (uint32_t next = player + 1; next < Players(); ++next) {
        if (context_->IsHumanPlayer(next)) continue;
        GiveUser(next, owner);
        return;
    }
    SetReturnButtonEnabled(Manager(), true);
}

void UICharacterSelectTeam::Cancel(int32_t owner) {
    if (owner < 0 || owner >= static_cast<int32_t>(kMaxSelectPlayers)) return;
    std::vector<uint32_t>& stack = stacks_[static_cast<uint32_t>(owner)];
    if (!stack.empty()) {
        const int32_t active = ActiveUserOf(owner);
        if (active >= 0) {
            decided_[static_cast<uint32_t>(active)] = 0;
            users_[static_cast<uint32_t>(active)].hasCursor = false;
            users_[static_cast<uint32_t>(active)].active = false;
        }
        context_->Cue("se_sys03_cancel");
        SendReturnButtonPlayAnim(Manager(), false);
        const uint32_t back = stack.back();
        stack.pop_back();
        if (!context_->IsSpectatingInternetSession()) GiveUser(back, static_cast<int8_t>(owner));
        decided_[back] = 0;
        flags_ &= static_cast<uint8_t>(~kFlagAllDecided);
        if (records_ != nullptr) records_[back].flags &= static_cast<uint8_t>(~record_flag::kTeamDecided);
        return;
    }
    if (users_[0].owner == owner && !context_->IsOnline()) {
        MsgCharacterSelectFinishTeamSelect finish({{0, 0, 0, 0}, 1});
        flags_ |= kFlagBackingOut;
        SendToScreen(Manager(), finish);
        context_->Cue("se_sys03_cancel");
        SendReturnButtonPlayAnim(Manager(), false);
    }
}

void UICharacterSelectTeam::Start(int32_t owner) {
    if (ActiveUserOf(owner) < 0) return;
    if (AllTeamsEqual()) {
        context_->Cue("se_sys09_bubu");
        return;
    }
    if (GetGameState()->playContext == kTeamNoStartContext) return;
    MsgCharacterSelectDecideAllPlayer all({0});
    SendToScreen(Manager(), all);
    context_->Cue("se_sys02_decide");
}

void UICharacterSelectTeam::ChangePhase(uint8_t phase) {
    if (phase == kPhaseTeams) {
        SetReturnButtonEnabled(Manager(), false);
        flags_ |= kFlagOpen;
        SendFooterTouchListener(this, Manager(), true);
        return;
    }
    inputEnabled_.fill(false);
    if ((flags_ & kFlagOpen) != 0) SendFooterTouchListener(this, Manager(), false);
    flags_ &= static_cast<uint8_t>(~kFlagOpen);
    movedMask_ = 0;
}

void UICharacterSelectTeam::Finish() {
    inputEnabled_.fill(false);
    MsgCharacterSelectFinishTeamSelect finish({{0, 0, 0, 0}, 0});
    for (uint32_t p = 0; p < Players(); ++p) {
        const uint32_t team = (flags_ & kFlagOwnTeams) != 0 ? (p % kTeamCount) + 1 : teams_[p];
        if (records_ != nullptr) records_[p].team = static_cast<uint8_t>(team);
        finish.payload.teams[p] = team;
    }
    SendToScreen(Manager(), finish);
}

void UICharacterSelectTeam::ReadInput(uint32_t input) {
    CommonInput& in = *context_->input;
    const int32_t owner = context_->IsOnline() ? 0 : static_cast<int32_t>(input);
    const int32_t user = ActiveUserOf(owner);
    const bool left = in.IsPressed(input, button::kLeft);
    const bool right = in.IsPressed(input, button::kRight);
    if (left || right || (in.GetTrigger(input) & (button::kUp | button::kDown)) != 0) {
        movedMask_ |= 1u << static_cast<uint32_t>(owner);
        if (user < 0 || !(left || right)) return;
        const auto player = static_cast<uint32_t>(user);
        const uint32_t column = teams_[player] - 1;
        MoveTeam(player, ((column + (right ? 1 : kTeamCount - 1)) % kTeamCount) + 1, true);
        return;
    }
    if (in.IsPressed(input, button::kCancel)) {
        Cancel(owner);
    } else if (in.IsPressed(input, button::kStart)) {
        Start(owner);
    } else if (in.IsPressed(input, button::kDecide) && user >= 0) {
        TryDecide(static_cast<uint32_t>(user));
    }
}

void UICharacterSelectTeam::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (context_ == nullptr) return;
    if (context_->session != nullptr) context_->session->CheckConnection();
    switch (state_) {
        case StateTeamIdle:
            if ((flags_ & kFlagOpen) != 0) ChangeState(StateTeamIn);
            return;
        case StateTeamIn: ChangeState(StateTeamChoose); return;
        case StateTeamChoose:
            if ((flags_ & kFlagBackingOut) != 0) {
                ChangeState(StateTeamIdle);
                return;
            }
            if ((flags_ & kFlagAllDecided) != 0) {
                ChangeState(StateTeamFinish);
                return;
            }
            if (context_->input == nullptr) return;
            for (uint32_t input = 0; input < inputCount_ && input < kMaxSelectPlayers; ++input) {
                if (inputEnabled_[input]) ReadInput(input);
            }
            return;
        case StateTeamFinish: return;
    }
}

bool UICharacterSelectTeam::OnFooterButton(uint32_t footerButton) {
    // While the team window listens, the footer's buttons are its own, taken or not.
    if (context_ == nullptr || !inputEnabled_[0] || (flags_ & kFlagAllDecided) != 0) return true;
    const auto owner = static_cast<int32_t>(context_->firstActivePad);
    switch (footerButton) {
        case screen_widgets::kFooterBack: Cancel(owner); return true;
        case screen_widgets::kFooterDecide:
            if (ActiveUserOf(owner) >= 0) TryDecide(static_cast<uint32_t>(ActiveUserOf(owner)));
            return true;
        case screen_widgets::kFooterStart: Start(owner); return true;
        default: return false;
    }
}

bool UICharacterSelectTeam::DispatchMessage(rk::fnd::Message& message) {
    if (context_ == nullptr) return GameObject::DispatchMessage(message);
    switch (message.GetId()) {
        case MsgCharacterSelectDecideAllPlayer::kId: inputEnabled_.fill(false); return true;
        case MsgCharacterSelectCancelTeam::kId: {
            const uint32_t player = MessageAs<MsgCharacterSelectCancelTeam>(message).payload.player;
            if (player < Players()) {
                users_[player].hasCursor = true;
                decided_[player] = 0;
                flags_ &= static_cast<uint8_t>(~kFlagAllDecided);
            }
            return true;
        }
        case MsgCharacterSelectChangeState::kId:
            ChangePhase(MessageAs<MsgCharacterSelectChangeState>(message).payload.phase);
            return true;
        case MsgCharacterSelectDecideTeam::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectDecideTeam>(message).payload;
            if (payload.player >= Players()) return true;
            if (context_->IsOnline() && payload.allAlikeAllowed != 0 && AllTeamsEqual()) {
                flags_ |= kFlagOwnTeams;
                teams_[payload.player] = payload.player + 1;
            }
            DecideTeam(payload.player, false);
            return true;
        }
        case MsgCharacterSelectSelectTeam::kId: {
            // A team outside one to four from a peer is refused: it would name no column.
            const auto& payload = MessageAs<MsgCharacterSelectSelectTeam>(message).payload;
            if (payload.player < Players() && IsValidTeam(payload.value)) teams_[payload.player] = payload.value;
            return true;
        }
        case MsgObjReturnTellButtonWasTouched::kId:
            if (inputEnabled_[0]) Cancel(0);
            return true;
        case rk::ui::UIPointerMessage::kEntered:
        case rk::ui::UIPointerMessage::kTapped: {
            uint32_t team = 0;
            if (ReadPointerShape(message, &team)) OnPointer(message.GetId(), team);
            return true;
        }
        default: return GameObject::DispatchMessage(message);
    }
}

void UICharacterSelectTeam::OnPointer(uint32_t messageId, uint32_t team) {
    const int32_t input = context_ != nullptr ? context_->keyboardMouseInput : -1;
    if (!IsValidTeam(team) || input < 0 || static_cast<uint32_t>(input) >= inputEnabled_.size() || !inputEnabled_[static_cast<uint32_t>(input)] ||
        state_ != StateTeamChoose) {
        return;
    }
    const int32_t user = ActiveUserOf(input);
    if (user < 0) return;
    const auto player = static_cast<uint32_t>(user);
    if (messageId == rk::ui::UIPointerMessage::kTapped) {
        if (teams_[player] == team) TryDecide(player);
        return;
    }
    movedMask_ |= 1u << static_cast<uint32_t>(input);
    MoveTeam(player, team, true);
}

}  // namespace app::ui
