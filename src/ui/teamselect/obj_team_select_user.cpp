#include "src/ui/teamselect/obj_team_select_user.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/framework/game/input_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_panel_base.h"
#include "src/ui/teamselect/team_select_context.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kUserClass("ObjTeamSelectUser", sizeof(ObjTeamSelectUser), &ObjTeamSelectUser::Create);

constexpr const char* kUserActions[ObjTeamSelectUser::kSlotCount] = {
    "MenuAdvance", "MenuBack", "MenuUp", "MenuDown", "MenuRight", "MenuLeft", "MenuTeamSetting", "CharacterSelectLB"};
constexpr uint32_t kFooterBack = 0;
constexpr uint32_t kFooterDecide = 1;
constexpr uint32_t kFooterTeamSetting = 25;
constexpr uint32_t kLastControlType = kControlTypeCount - 1;
constexpr int32_t kNoPlayerValue = -1;
constexpr uint32_t kInputPlayers = 4;

bool Has(uint32_t mask, uint32_t slot) { return (mask & (1u << slot)) != 0; }

}  // namespace

rk::game::GameObject* ObjTeamSelectUser::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectUser(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectUser::GetStaticClass() { return &kUserClass; }

ObjTeamSelectUser::ObjTeamSelectUser(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
    SetLayer(kTeamSelectLayer);
}

ObjTeamSelectUser::~ObjTeamSelectUser() {
    // The footer outlives the screen: it must not call a user that is gone.
    if (footerListener_ && GetManager() != nullptr) UnregisterFooterTouchListener(GetManager(), this);
    auto* inputManager = GetManager() != nullptr
                             ? static_cast<rk::game::InputManager*>(GetManager()->GetService(rk::game::InputManager::GetStaticClass()))
                             : nullptr;
    if (inputManager != nullptr) {
        for (uint32_t p = 0; p < kInputPlayers; ++p) inputManager->SetPlayerValue(static_cast<int32_t>(p), static_cast<uint32_t>(kNoPlayerValue));
    }
}

void ObjTeamSelectUser::Configure(const TeamSelectUserSetup& setup) {
    context_ = setup.context;
    player_ = setup.player;
    device_ = setup.device;
    adventureSlot_ = setup.adventureSlot != 0;
    twoStep_ = setup.twoStep != 0;
    shownTeam_ = chosenTeam_ = setup.initialTeam;
    if (twoStep_ && player_ == 0) shownControlType_ = chosenControlType_ = setup.controlType;
    entries_.clear();
    if (context_ == nullptr) return;
    if (adventureSlot_) {
        if (!context_->entries.empty()) entries_.push_back({setup.initialTeam, 0, static_cast<uint8_t>(context_->entries[0].player)});
    } else {
        for (const TeamSelectEntry& entry : context_->entries) {
            const bool mine = device_ >= 0 ? entry.device == device_ : entry.player == static_cast<uint32_t>(player_);
            if (mine) entries_.push_back({0, 0, static_cast<uint8_t>(entry.player)});
        }
    }
    if (!entries_.empty()) entries_[0].team = setup.initialTeam;
    current_ = 0;
}

void ObjTeamSelectUser::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    if (device_ >= 0) {
        input_ = layers::MakeInput(this, kUserActions, kSlotCount, false);
        uint32_t pad = 0;
        int32_t sub = 0;
        const uint32_t humans = context_ != nullptr ? context_->humanCount : 1;
        if (Input::MapPlayerToPad(static_cast<uint32_t>(device_), humans, &pad, &sub)) {
            if (input_ != nullptr && input_->GetReceiver() != nullptr) input_->GetReceiver()->SetPlayer(static_cast<uint8_t>(pad));
            RegisterFooterTouchListener(manager, this);
            footerListener_ = true;
        }
    }
    state_ = next_ = State::kIdle;
}

void ObjTeamSelectUser::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    TeamSelectKeys keys;
    const rk::game::InputReceiver* receiver = input_ != nullptr ? input_->GetReceiver() : nullptr;
    if (receiver != nullptr && receiver->IsEnabled()) {
        for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
            const uint8_t value = receiver->GetActionValue(static_cast<int32_t>(slot));
            if ((value & rk::game::kActionPressed) != 0) keys.pressed |= 1u << slot;
            if ((value & rk::game::kActionRepeat) != 0) keys.repeated |= 1u << slot;
            if ((value & rk::game::kActionDown) != 0) keys.held |= 1u << slot;
        }
    }
    Step(keys);
}

bool ObjTeamSelectUser::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgTeamSelectTimeUp::kId: {
            const auto& up = static_cast<const MsgTeamSelectTimeUp&>(message);
            const TeamSelectUserEntry* entry = CurrentEntry();
            if (IsOnline() && entry != nullptr && entry->player == up.value.player && entry->decided == 0) timeUp_ = true;
            return true;
        }
        case MsgTeamSelectTouchPanel::kId: {
            const auto& touch = static_cast<const MsgTeamSelectTouchPanel&>(message);
            const TeamSelectUserEntry* entry = CurrentEntry();
            if (!footerListener_ || entry == nullptr || entry->player != touch.value.player) return true;
            const uint32_t part = touch.value.part;
            if (part <= 2 && entry->decided == 0) touch_ |= 1u << part;
            if (part >= 3 && part <= 5 && entry->controlTypeConfirmed == 0) touch_ |= 1u << part;
            return true;
        }
        case MsgObjReturnTellButtonWasTouched::kId:
            if (HoldsPlayer(0)) backRequested_ = true;
            return true;
        default:
            return GameObject::DispatchMessage(message);
    }
}

bool ObjTeamSelectUser::OnFooterButton(uint32_t button) {
    const TeamSelectUserEntry* entry = CurrentEntry();
    if (button == kFooterBack) {
        backRequested_ = true;
        return true;
    }
    if (button == kFooterDecide && entry != nullptr) {
        if (entry->decided == 0) touch_ |= kTouchDecide;
        else if (entry->controlTypeConfirmed == 0) touch_ |= kTouchDecideControl;
        return true;
    }
    if (button == kFooterTeamSetting && context_ != nullptr && context_->IsNormalKind() && entry != nullptr && entry->player == 0) {
        Request(State::kTeamSetting);
        return true;
    }
    return false;
}

TeamSelectUserEntry* ObjTeamSelectUser::CurrentEntry() { return current_ < entries_.size() ? &entries_[current_] : nullptr; }

TeamSelectUserEntry* ObjTeamSelectUser::FindEntry(uint32_t player) {
    for (TeamSelectUserEntry& entry : entries_) {
        if (entry.player == player) return &entry;
    }
    return nullptr;
}

bool ObjTeamSelectUser::HoldsPlayer(uint32_t player) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const TeamSelectUserEntry& e) { return e.player == player; });
}

bool ObjTeamSelectUser::AllEntriesDecided() const {
    return std::all_of(entries_.begin(), entries_.end(), [](const TeamSelectUserEntry& e) { return e.decided != 0; });
}

bool ObjTeamSelectUser::IsDone() const {
    if (!AllEntriesDecided()) return false;
    if (twoStep_ && !IsFirstPad() &&
        !std::all_of(entries_.begin(), entries_.end(), [](const TeamSelectUserEntry& e) { return e.controlTypeConfirmed != 0; })) {
        return false;
    }
    return !IsOnline() || locked_;
}

bool ObjTeamSelectUser::IsOnline() const { return context_ != nullptr && context_->online != 0; }

bool ObjTeamSelectUser::IsFirstPad() const {
    if (IsOnline() || GetManager() == nullptr) return false;
    const auto* inputManager =
        static_cast<const rk::game::InputManager*>(GetManager()->GetService(rk::game::InputManager::GetStaticClass()));
    return player_ >= 0 && FindFirstActivePad(inputManager) == static_cast<uint8_t>(player_);
}

uint32_t ObjTeamSelectUser::TeamCount() const { return adventureSlot_ ? kSavedTeamSlots + 1 : kSavedTeamSlots; }

bool ObjTeamSelectUser::EverythingDone() const {
    if (!IsDone()) return false;
    if (context_ == nullptr) return true;
    for (const ObjTeamSelectUser* user : context_->GetUsers()) {
        if (!user->IsDone()) return false;
    }
    return true;
}

void ObjTeamSelectUser::ApplyDecision(uint32_t /*player*/, uint32_t team) {
    TeamSelectUserEntry* entry = CurrentEntry();
    if (entry == nullptr) return;
    entry->team = team;
    entry->decided = 1;
    decisionApplied_ = true;
}

void ObjTeamSelectUser::ApplyCancel(uint32_t player) {
    cancelAnswered_ = true;
    if (EverythingDone()) return;
    TeamSelectUserEntry* entry = FindEntry(player);
    if (entry != nullptr && entry->decided != 0) {
        entry->decided = 0;
        return;
    }
    if (!IsOnline()) wantsBack_ = true;
}

void ObjTeamSelectUser::ApplyControlTypeDecision(uint32_t type) {
    TeamSelectUserEntry* entry = CurrentEntry();
    if (entry == nullptr) return;
    entry->controlType = type;
    entry->controlTypeConfirmed = 1;
    decisionApplied_ = true;
}

void ObjTeamSelectUser::ApplyControlTypeCancel() {
    cancelAnswered_ = true;
    if (TeamSelectUserEntry* entry = CurrentEntry()) entry->controlTypeConfirmed = 0;
}

void ObjTeamSelectUser::ApplyTeamSettingAnswer() {
    teamSettingAnswered_ = true;
    if (!EverythingDone()) teamSettingRequested_ = true;
}

void ObjTeamSelectUser::SelectCurrentEntry() {
    for (uint8_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].decided != 0) continue;
        current_ = i;
        shownTeam_ = chosenTeam_ = entries_[i].team;
        if (!IsOnline() && context_ != nullptr && context_->GetInput() != nullptr) {
            context_->GetInput()->PostShowArrows(entries_[i].player);
        }
        return;
    }
}

void ObjTeamSelectUser::SendReturnPlay() {
    if (!HoldsPlayer(0) || GetManager() == nullptr) return;
    MsgObjReturnPlayAnim play(false);
    GetManager()->SendMessageToLayer(kTeamSelectLayer, play);
}

void ObjTeamSelectUser::Enter(State state) {
    state_ = next_ = state;
    ObjTeamSelectInput* input = context_ != nullptr ? context_->GetInput() : nullptr;
    TeamSelectUserEntry* entry = CurrentEntry();
    switch (state) {
        case State::kChooseTeam:
            if (shownTeam_ != chosenTeam_) {
                if (ObjTeamSelectPanelBase* panel = context_ != nullptr ? context_->FindPanel(static_cast<uint32_t>(player_)) : nullptr) {
                    panel->SetTeam(static_cast<uint32_t>(player_), static_cast<uint8_t>(chosenTeam_));
                }
                shownTeam_ = chosenTeam_;
            }
            layers::SetInputEnabled(input_, true);
            if (context_ != nullptr && context_->IsOnlineBoss() && device_ >= 0 && input != nullptr && entry != nullptr) {
                input->PostTeam(entry->player, chosenTeam_);
            }
            touch_ = 0;
            return;
        case State::kDecideTeamFirstPad:
        case State::kDecideTeam: {
            ObjTeamSelectPanelBase* panel = context_ != nullptr && entry != nullptr ? context_->FindPanel(entry->player) : nullptr;
            decisionApplied_ = false;
            decisionHeard_ = false;
            if (panel != nullptr && panel->IsUndecided(entry->player) && input != nullptr) {
                input->PostDecide(entry->player, entry->team);
            } else {
                decisionApplied_ = true;
            }
            touch_ = 0;
            timeUp_ = false;
            return;
        }
        case State::kChooseControlType:
            layers::SetInputEnabled(input_, true);
            decisionApplied_ = true;
            touch_ = 0;
            return;
        case State::kDecideControlType: {
            ObjTeamSelectPanelBase* panel = context_ != nullptr && entry != nullptr ? context_->FindPanel(entry->player) : nullptr;
            decisionApplied_ = false;
            decisionHeard_ = false;
            if (panel != nullptr && panel->IsControlTypeUnconfirmed(entry->player) && input != nullptr) {
                input->PostDecideControlType(entry->player, entry->controlType);
            } else {
                decisionApplied_ = true;
            }
            touch_ = 0;
            return;
        }
        case State::kCancel:
            EnterCancel(false);
            return;
        case State::kCancelFirstPad:
            EnterCancel(true);
            return;
        case State::kWaitOthers:
            layers::SetInputEnabled(input_, true);
            backRequested_ = false;
            return;
        case State::kTeamSetting:
            teamSettingAnswered_ = false;
            if (input != nullptr && entry != nullptr) input->PostTeamSetting(entry->player);
            else teamSettingAnswered_ = true;
            if (context_ != nullptr) context_->PlayCue(kCueDecide);
            return;
        case State::kDone:
            layers::SetInputEnabled(input_, false);
            return;
        default:
            return;
    }
}

void ObjTeamSelectUser::EnterCancel(bool firstPadForm) {
    cancelAnswered_ = false;
    ObjTeamSelectInput* input = context_ != nullptr ? context_->GetInput() : nullptr;
    TeamSelectUserEntry* entry = CurrentEntry();
    const auto refuse = [&] {
        cancelAnswered_ = true;
        if (context_ != nullptr) context_->PlayCue(kCueRefuse);
    };
    if (input == nullptr || entry == nullptr) {
        cancelAnswered_ = true;
        return;
    }
    if (!firstPadForm && IsOnline()) {
        if (entry->decided == 0 || locked_) {
            refuse();
            return;
        }
        input->PostCancel(entry->player, entry->team);
        context_->PlayCue(kCueCancel);
        return;
    }
    if (!firstPadForm && adventureSlot_) {
        refuse();
        return;
    }
    if (entries_.size() == 1) {
        if (!firstPadForm && entry->controlTypeConfirmed != 0) {
            input->PostCancelControlType(entry->player, entry->controlType);
            context_->PlayCue(kCueCancel);
            return;
        }
        if (entry->decided == 0 && entry->player != 0) {
            refuse();
            return;
        }
        input->PostCancel(entry->player, entry->team);
        if (entry->decided != 0) context_->PlayCue(kCueCancel);
        return;
    }
    // Several entries: the last one decided is withdrawn (with nothing decided, player 0's
    // entry asks to leave).
    input->PostHideArrows(entry->player);
    uint8_t last = 0;
    for (uint8_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].decided != 0) last = i;
    }
    current_ = last;
    input->PostCancel(entries_[last].player, entries_[last].team);
    context_->PlayCue(kCueCancel);
}

void ObjTeamSelectUser::Exit(State state) {
    switch (state) {
        case State::kChooseTeam:
        case State::kChooseControlType:
            layers::SetInputEnabled(input_, false);
            return;
        case State::kDecideTeamFirstPad:
        case State::kDecideTeam:
        case State::kCancel:
        case State::kCancelFirstPad:
            SelectCurrentEntry();
            return;
        case State::kWaitOthers:
            backRequested_ = false;
            return;
        default:
            return;
    }
}

void ObjTeamSelectUser::StepChooseTeam(const TeamSelectKeys& keys) {
    if (!active_) {
        Request(State::kIdle);
        return;
    }
    TeamSelectUserEntry* entry = CurrentEntry();
    if (timeUp_ || Has(keys.pressed, kAdvance) || (touch_ & kTouchDecide) != 0) {
        Request(IsFirstPad() ? State::kDecideTeamFirstPad : State::kDecideTeam);
        return;
    }
    if (Has(keys.pressed, kBack) || backRequested_) {
        backRequested_ = false;
        Request(IsFirstPad() ? State::kCancelFirstPad : State::kCancel);
        return;
    }
    if (context_ != nullptr && context_->IsNormalKind() && Has(keys.pressed, kTeamSetting) && entry != nullptr && entry->player == 0) {
        Request(State::kTeamSetting);
        return;
    }
    if (EverythingDone()) {
        Request(State::kDone);
        return;
    }
    if (shownTeam_ != chosenTeam_) {
        shownTeam_ = chosenTeam_;
        touch_ = 0;
        return;
    }
    const uint32_t count = TeamCount();
    uint32_t next = chosenTeam_;
    if (Has(keys.pressed, kUp) || (touch_ & kTouchUp) != 0) next = chosenTeam_ == 0 ? count - 1 : chosenTeam_ - 1;
    else if (Has(keys.repeated, kUp)) next = chosenTeam_ >= 1 ? chosenTeam_ - 1 : chosenTeam_;
    else if (Has(keys.pressed, kDown) || (touch_ & kTouchDown) != 0) next = chosenTeam_ + 1 >= count ? 0 : chosenTeam_ + 1;
    else if (Has(keys.repeated, kDown)) next = chosenTeam_ + 1 < count ? chosenTeam_ + 1 : chosenTeam_;
    touch_ = 0;
    if (next == chosenTeam_ || entry == nullptr) return;
    chosenTeam_ = next;
    entry->team = next;
    if (context_ != nullptr) {
        if (ObjTeamSelectInput* input = context_->GetInput()) input->PostTeam(entry->player, next);
        context_->PlayCue(kCueCursor);
    }
}

void ObjTeamSelectUser::StepChooseControlType(const TeamSelectKeys& keys) {
    TeamSelectUserEntry* entry = CurrentEntry();
    if (Has(keys.pressed, kAdvance) || (touch_ & kTouchDecideControl) != 0) {
        Request(State::kDecideControlType);
        return;
    }
    if (Has(keys.pressed, kBack) || backRequested_) {
        backRequested_ = false;
        Request(State::kCancel);
        return;
    }
    if (context_ != nullptr && context_->IsNormalKind() && Has(keys.pressed, kTeamSetting)) {
        Request(State::kTeamSetting);
        return;
    }
    if (shownControlType_ != chosenControlType_) shownControlType_ = chosenControlType_;
    uint32_t next = chosenControlType_;
    uint8_t right = 0;
    if (Has(keys.pressed, kLeft) || (touch_ & kTouchLeft) != 0) {
        next = chosenControlType_ == 0 ? kLastControlType : chosenControlType_ - 1;
    } else if (Has(keys.repeated, kLeft)) {
        next = chosenControlType_ >= 1 ? chosenControlType_ - 1 : chosenControlType_;
    } else if (Has(keys.pressed, kRight) || (touch_ & kTouchRight) != 0) {
        next = chosenControlType_ + 1 > kLastControlType ? 0 : chosenControlType_ + 1;
        right = 1;
    } else if (Has(keys.repeated, kRight)) {
        next = chosenControlType_ < kLastControlType ? chosenControlType_ + 1 : chosenControlType_;
        right = 1;
    }
    touch_ = 0;
    if (next == chosenControlType_ || entry == nullptr) return;
    chosenControlType_ = next;
    entry->controlType = next;
    if (context_ != nullptr) {
        if (ObjTeamSelectInput* input = context_->GetInput()) input->PostControlType(entry->player, next, right);
        context_->PlayCue(kCueCursor);
    }
}

void ObjTeamSelectUser::StepAfterDecision() {
    if (!decisionApplied_) return;
    if (!decisionHeard_) {
        decisionHeard_ = true;
        if (context_ != nullptr) context_->PlayCue(kCueDecide);
    }
    if (EverythingDone()) {
        Request(State::kDone);
        return;
    }
    if (state_ == State::kDecideControlType) {
        Request(State::kWaitOthers);
        return;
    }
    if (state_ == State::kDecideTeamFirstPad) {
        Request(entries_.size() == 1 ? State::kWaitOthers : State::kChooseTeam);
        return;
    }
    if (IsOnline()) Request(State::kWaitOthers);
    else if (twoStep_) Request(State::kChooseControlType);
    else Request(State::kChooseTeam);
}

void ObjTeamSelectUser::StepAfterCancel() {
    if (!cancelAnswered_) return;
    if (!wantsBack_) SendReturnPlay();
    const TeamSelectUserEntry* entry = CurrentEntry();
    const bool decided = entry != nullptr && entry->decided != 0;
    if (twoStep_) Request(decided ? State::kChooseControlType : State::kChooseTeam);
    else if (IsOnline() && decided) Request(State::kWaitOthers);
    else Request(State::kChooseTeam);
}

void ObjTeamSelectUser::Step(const TeamSelectKeys& keys) {
    if (next_ != state_) {
        const State leaving = state_;
        Exit(leaving);
        Enter(next_);
    }
    switch (state_) {
        case State::kIdle:
            if (active_) Request(State::kChooseTeam);
            return;
        case State::kChooseTeam:
            StepChooseTeam(keys);
            return;
        case State::kDecideTeamFirstPad:
        case State::kDecideTeam:
        case State::kDecideControlType:
            StepAfterDecision();
            return;
        case State::kChooseControlType:
            StepChooseControlType(keys);
            return;
        case State::kCancel:
        case State::kCancelFirstPad:
            StepAfterCancel();
            return;
        case State::kWaitOthers:
            if (Has(keys.pressed, kBack) || backRequested_) Request(IsFirstPad() ? State::kCancelFirstPad : State::kCancel);
            return;
        case State::kTeamSetting:
            if (teamSettingAnswered_) state_ = next_ = State::kStopped;
            return;
        case State::kDone:
        case State::kStopped:
            return;
    }
}

}  // namespace app::ui::teamselect
