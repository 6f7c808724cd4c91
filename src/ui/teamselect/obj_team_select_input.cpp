#include "src/ui/teamselect/obj_team_select_input.h"

#include "engine/framework/game/game_object_class.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/ui/teamselect/obj_team_select_panel_base.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_context.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

const rk::game::GameObjectClass kInputClass("ObjTeamSelectInput", sizeof(ObjTeamSelectInput), &ObjTeamSelectInput::Create);

constexpr size_t kInputQueueCapacity = 64;

net::NetworkManager* InternetManager() {
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    return network != nullptr && network->IsActive() && network->IsInternetMode() ? network : nullptr;
}

// This machine's shared slot while the screen plays online; null otherwise.
uint8_t* LocalSharedSlot(const TeamSelectContext* context) {
    if (context == nullptr || context->online == 0) return nullptr;
    net::NetworkManager* network = InternetManager();
    net::BaseMatching* matching = network != nullptr ? network->GetMatching() : nullptr;
    return matching != nullptr ? matching->GetLocalShareData() : nullptr;
}

void SetSharedFlags(uint8_t* slot, uint8_t set, uint8_t clear) {
    if (slot == nullptr) return;
    slot[shared_slot::kCode] = kSharedSelectionCode;
    slot[shared_slot::kFlags] = static_cast<uint8_t>((slot[shared_slot::kFlags] | set) & ~clear);
}

}  // namespace

rk::game::GameObject* ObjTeamSelectInput::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectInput(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectInput::GetStaticClass() { return &kInputClass; }

ObjTeamSelectInput::ObjTeamSelectInput(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
    SetLayer(kTeamSelectLayer);
    queue_.reserve(kInputQueueCapacity);
}

ObjTeamSelectInput::~ObjTeamSelectInput() = default;

bool ObjTeamSelectInput::IsOffline() const { return context_ == nullptr || context_->online == 0; }

void ObjTeamSelectInput::Post(const TeamSelectEvent& event) { queue_.push_back(event); }

void ObjTeamSelectInput::PostShowArrows(uint32_t player) {
    if (IsOffline()) Post({TeamSelectEvent::ShowArrows, player});
}

void ObjTeamSelectInput::PostHideArrows(uint32_t player) {
    if (IsOffline()) Post({TeamSelectEvent::HideArrows, player});
}

void ObjTeamSelectInput::PostTeam(uint32_t player, uint32_t team) {
    FillSharedSelection(LocalSharedSlot(context_), team);
    if (context_ != nullptr && context_->kind == TeamSelectKind::kAdventure && team == kAdventureTeamIndex) {
        TeamSetup::UseAdventureTeam(player);
    } else {
        TeamSetup::SaveEntry(team, player);
    }
    Post({TeamSelectEvent::ChangeTeam, player, static_cast<uint8_t>(team)});
}

void ObjTeamSelectInput::PostDecide(uint32_t player, uint32_t team) {
    SetSharedFlags(LocalSharedSlot(context_), shared_slot::kFlagDecided, shared_slot::kFlagCancelled);
    Post({TeamSelectEvent::DecideTeam, player, static_cast<uint8_t>(team)});
}

void ObjTeamSelectInput::PostCancel(uint32_t player, uint32_t team) {
    SetSharedFlags(LocalSharedSlot(context_), shared_slot::kFlagCancelled, shared_slot::kFlagDecided);
    Post({TeamSelectEvent::CancelTeam, player, static_cast<uint8_t>(team)});
}

void ObjTeamSelectInput::PostControlType(uint32_t player, uint32_t type, uint8_t right) {
    if (!IsOffline()) return;
    TeamSetup::SetControlType(static_cast<uint8_t>(type), player);
    Post({TeamSelectEvent::ChangeControlType, player, 0, static_cast<uint8_t>(type), right});
}

void ObjTeamSelectInput::PostDecideControlType(uint32_t player, uint32_t type) {
    if (IsOffline()) Post({TeamSelectEvent::DecideControlType, player, 0, static_cast<uint8_t>(type)});
}

void ObjTeamSelectInput::PostCancelControlType(uint32_t player, uint32_t type) {
    if (IsOffline()) Post({TeamSelectEvent::CancelControlType, player, 0, static_cast<uint8_t>(type)});
}

void ObjTeamSelectInput::PostTeamSetting(uint32_t player) {
    if (IsOffline()) Post({TeamSelectEvent::RequestTeamSetting, player});
}

void ObjTeamSelectInput::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) { Step(timing.deltaTime); }

void ObjTeamSelectInput::Step(float seconds) {
    if (timedOut_) return;
    if (net::NetworkManager* network = InternetManager()) {
        onlineSeconds_ += seconds;
        if (onlineSeconds_ >= kOnlineTimeoutSeconds) {
            network->NotifyTimeout();
            timedOut_ = true;
            return;
        }
    }
    PollOtherMachines();
    // Applying an event may post another (a user answering); those wait for the next frame.
    std::vector<TeamSelectEvent> events;
    events.swap(queue_);
    queue_.reserve(kInputQueueCapacity);
    for (const TeamSelectEvent& event : events) Apply(event);
    if (context_ == nullptr || context_->online == 0 || lockSent_) return;
    const std::vector<ObjTeamSelectUser*> users = context_->GetUsers();
    for (const ObjTeamSelectUser* user : users) {
        if (!user->AllEntriesDecided()) return;
    }
    lockSent_ = true;
    SetSharedFlags(LocalSharedSlot(context_), shared_slot::kFlagAllReady, 0);
    Post({TeamSelectEvent::Lock, context_->localPlayer});
}

void ObjTeamSelectInput::PollOtherMachines() {
    if (context_ == nullptr || context_->online == 0) return;
    net::NetworkManager* network = InternetManager();
    net::BaseMatching* matching = network != nullptr ? network->GetMatching() : nullptr;
    if (matching == nullptr) return;
    for (uint32_t p = 0; p < context_->humanCount; ++p) {
        if (p != context_->localPlayer) ApplyRemoteSlot(p, matching->GetPlayerShareData(static_cast<int32_t>(p)));
    }
}

void ObjTeamSelectInput::ApplyRemoteSlot(uint32_t player, const uint8_t* slot) {
    if (context_ == nullptr || slot == nullptr || slot[shared_slot::kCode] != kSharedSelectionCode) return;
    ObjTeamSelectUser* user = context_->FindUser(player);
    if (user == nullptr) return;
    const uint8_t flags = slot[shared_slot::kFlags];
    if (user->AllEntriesDecided()) {
        if (user->IsLocked()) return;
        if ((flags & shared_slot::kFlagCancelled) != 0) Post({TeamSelectEvent::CancelTeam, player});
        else if ((flags & shared_slot::kFlagAllReady) != 0) Post({TeamSelectEvent::Lock, player});
        return;
    }
    const auto team = static_cast<uint8_t>(slot[shared_slot::kStyleAndTeam] >> 4);
    if ((flags & shared_slot::kFlagDecided) != 0) {
        Post({TeamSelectEvent::DecideTeam, player, team});
        return;
    }
    const bool awaited = context_->IsOnlineBoss() && !TeamSetup::IsReceived(player);
    if (awaited || (player < lastTeam_.size() && team != lastTeam_[player])) {
        // The peer's selection is range-checked as it is stored (a character past the last is none).
        StoreSharedSelection(slot, player);
        Post({TeamSelectEvent::ChangeTeam, player, team});
    }
}

void ObjTeamSelectInput::Apply(const TeamSelectEvent& event) {
    if (context_ == nullptr) return;
    ObjTeamSelectUser* user = context_->FindUser(event.player);
    ObjTeamSelectPanelBase* panel = context_->FindPanel(event.player);
    switch (event.kind) {
        case TeamSelectEvent::ShowArrows:
            if (panel != nullptr) panel->ShowArrows(event.player);
            return;
        case TeamSelectEvent::HideArrows:
            if (panel != nullptr) panel->HideArrows(event.player);
            return;
        case TeamSelectEvent::ChangeTeam:
            if (event.player < lastTeam_.size()) lastTeam_[event.player] = event.valueA;
            if (panel != nullptr) panel->SetTeam(event.player, event.valueA);
            return;
        case TeamSelectEvent::DecideTeam:
            if (panel == nullptr || !panel->IsUndecided(event.player)) return;
            if (user != nullptr) user->ApplyDecision(event.player, event.valueA);
            panel->Decide(event.player);
            return;
        case TeamSelectEvent::CancelTeam:
            if (user != nullptr) user->ApplyCancel(event.player);
            if (panel != nullptr) panel->Undecide(event.player, event.valueA);
            return;
        case TeamSelectEvent::ChangeControlType:
            if (user != nullptr) user->ApplyControlType(event.valueB);
            if (panel != nullptr) panel->SelectControlType(event.player, event.valueB, event.valueC);
            return;
        case TeamSelectEvent::DecideControlType:
            if (panel == nullptr || !panel->IsControlTypeUnconfirmed(event.player)) return;
            panel->ConfirmControlType(event.player);
            if (user != nullptr) user->ApplyControlTypeDecision(event.valueB);
            return;
        case TeamSelectEvent::CancelControlType:
            if (user != nullptr) user->ApplyControlTypeCancel();
            if (panel != nullptr) panel->CancelControlType(event.player);
            return;
        case TeamSelectEvent::Lock:
            if (user != nullptr) user->ApplyLock();
            return;
        case TeamSelectEvent::RequestTeamSetting:
            if (user != nullptr) user->ApplyTeamSettingAnswer();
            if (panel != nullptr) panel->ResetDecision(event.player);
            return;
    }
}

}  // namespace app::ui::teamselect
