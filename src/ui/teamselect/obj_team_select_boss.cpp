#include "src/ui/teamselect/obj_team_select_boss.h"

#include <array>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/graphic/draw_list.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/system/random.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgame_context.h"
#include "src/ui/teamselect/obj_team_select_boss_panel.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_boss_agreement.h"
#include "src/ui/teamselect/team_select_fade_in.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_select_timer.h"
#include "src/ui/teamselect/team_setup.h"
#include "src/ui/teamselect/team_select_routines.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kBossScreenClass("ObjTeamSelectBoss", sizeof(ObjTeamSelectBoss), &ObjTeamSelectBoss::Create);

constexpr uint8_t kBossScreenPriority = 35;
constexpr uint8_t kBossSyncStart = 49;
constexpr uint8_t kBossSyncDecided = 51;
constexpr uint8_t kBossSyncAgreed = 53;
constexpr uint32_t kRandomRange = 0x7FFFFFFF;

net::BaseMatching* BossMatching() {
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    if (network == nullptr || !network->IsInternetSession()) return nullptr;
    return network->GetMatching();
}

bool BossSync(uint8_t code) {
    net::BaseMatching* matching = BossMatching();
    return matching == nullptr || matching->AgreeShareValue(code);
}

void ClearBossSlot() {
    if (net::BaseMatching* matching = BossMatching()) matching->ClearLocalShareData();
}

template <typename T>
T* BossChild(rk::game::GameObject* parent, const rk::game::GameObjectClass* record) {
    if (parent->GetManager() == nullptr) return nullptr;
    auto* child = static_cast<T*>(rk::game::GameObjectClass::Instantiate(record));
    if (child != nullptr) parent->AddChild(child);
    return child;
}

}  // namespace

rk::game::GameObject* ObjTeamSelectBoss::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjTeamSelectBoss(allocator); }

const rk::game::GameObjectClass* ObjTeamSelectBoss::GetStaticClass() { return &kBossScreenClass; }

ObjTeamSelectBoss::ObjTeamSelectBoss(qel::fnd::IAllocator* allocator) : ObjTeamSelectBase(allocator) {
    SetLayer(kTeamSelectLayer);
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ObjTeamSelectBoss::~ObjTeamSelectBoss() = default;

void ObjTeamSelectBoss::Configure(const TeamSelectSetup& setup) {
    GetNameString().Assign("ObjTeamSelectBoss");
    localPlayer_ = setup.localPlayer;
    playerCount_ = setup.playerCount != 0 ? setup.playerCount : 1;
    firstTeam_ = OutgameContext::Current().teamSelectSingle;
    TeamSelectContextSetup contextSetup;
    contextSetup.humanCount = playerCount_;
    contextSetup.kind = TeamSelectKind::kOnlineBoss;
    contextSetup.localPlayer = localPlayer_;
    contextSetup.firstTeam = firstTeam_;
    contextSetup.online = 1;
    context_.Setup(contextSetup);
}

void ObjTeamSelectBoss::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectBase::OnAddedToGame(manager);
    rk::ui::GOCSprite* sprite = layers::MakeSprite(this, kProject, kBossScreenPriority);
    composition_ = layers::MakeComposition(this, sprite);
    teamSelect_ = layers::MakeLayer(sprite, nullptr, "team_select", referenceId_++, false);
    own_ = teamSelect_ != nullptr ? teamSelect_->GetRefCastLayer("ref_team_select_1", referenceId_) : nullptr;
    ++referenceId_;
    rk::ui::LayerController* timerRoot = layers::MakeLayer(sprite, nullptr, "timer", referenceId_++, true);
    timerLayer_ = timerRoot != nullptr ? timerRoot->GetRefCastLayer("timer", referenceId_) : nullptr;
    ++referenceId_;
    if (auto* panel = BossChild<ObjTeamSelectBossPanel>(this, ObjTeamSelectBossPanel::GetStaticClass())) {
        BossPanelSetupDesc desc;
        desc.composition = composition_;
        desc.plateHolder = teamSelect_;
        desc.mainLayer = own_;
        desc.humanCount = playerCount_;
        desc.ownPlayer = localPlayer_;
        desc.ownTeam = firstTeam_;
        desc.referenceBase = referenceId_;
        panel->Configure(desc);
        manager->AddGameObject(panel);
        panel_ = rk::game::GameObjectHandle(panel);
        context_.panels.push_back(panel_);
    }
    if (auto* timer = BossChild<ObjTeamSelectTimer>(this, ObjTeamSelectTimer::GetStaticClass())) {
        timer->Configure({timerLayer_, localPlayer_});
        manager->AddGameObject(timer);
        timer_ = rk::game::GameObjectHandle(timer);
    }
    if (auto* input = BossChild<ObjTeamSelectInput>(this, ObjTeamSelectInput::GetStaticClass())) {
        input->Configure(&context_);
        manager->AddGameObject(input);
        context_.input = rk::game::GameObjectHandle(input);
    }
    for (uint32_t p = 0; p < playerCount_; ++p) {
        auto* user = BossChild<ObjTeamSelectUser>(this, ObjTeamSelectUser::GetStaticClass());
        if (user == nullptr) continue;
        TeamSelectUserSetup setup;
        setup.context = &context_;
        setup.player = static_cast<int16_t>(p);
        setup.device = p == localPlayer_ ? 0 : -1;
        setup.initialTeam = p == localPlayer_ ? firstTeam_ : 0;
        user->Configure(setup);
        manager->AddGameObject(user);
        context_.users.push_back(rk::game::GameObjectHandle(user));
    }
    if (net::BaseMatching* matching = BossMatching()) ListenForTeamRecords(matching);
    state_ = next_ = State::kWaitStart;
    Enter(State::kWaitStart);
}

ObjTeamSelectBossPanel* ObjTeamSelectBoss::GetPanel() const {
    rk::game::GameObject* object = panel_.Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectBossPanel*>(object) : nullptr;
}

ObjTeamSelectTimer* ObjTeamSelectBoss::GetTimer() const {
    rk::game::GameObject* object = timer_.Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectTimer*>(object) : nullptr;
}

bool ObjTeamSelectBoss::PanelSettled() const {
    const ObjTeamSelectBossPanel* panel = GetPanel();
    return panel == nullptr || panel->IsSettled();
}

void ObjTeamSelectBoss::Close() {
    if (ObjTeamSelectBossPanel* panel = GetPanel()) panel->KillWithPlates();
    if (ObjTeamSelectTimer* timer = GetTimer()) timer->Kill();
    Kill();
}

void ObjTeamSelectBoss::SetUsersActive(bool active) {
    for (ObjTeamSelectUser* user : context_.GetUsers()) user->SetActive(active);
}

void ObjTeamSelectBoss::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

// Every machine's offer read; false while one is missing. Without a matching object there is
// nobody to agree with: the value is 0 and the boss words stay.
bool ObjTeamSelectBoss::StepAgreement() {
    net::BaseMatching* matching = BossMatching();
    if (matching == nullptr) {
        GameState::TeamTable table = *GetTeamDataTable();
        table.word = 0;
        SetTeamDataTable(&table);
        return true;
    }
    std::vector<const uint8_t*> slots;
    for (uint32_t p = 0; p < playerCount_; ++p) slots.push_back(matching->GetPlayerShareData(static_cast<int32_t>(p)));
    BossAgreement agreement;
    // The list is the room owner's: the host's player number as the matching object knows it.
    if (!ReadBossAgreement(slots, matching->GetHostPlayerNo(), &agreement)) return false;
    ApplyBossAgreement(agreement);
    return true;
}

void ObjTeamSelectBoss::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kWaitStart:
            ClearBossSlot();
            secondHold_ = 0;
            return;
        case State::kFadeIn:
            if (ObjTeamSelectBossPanel* panel = GetPanel()) panel->Open();
            if (ObjTeamSelectTimer* timer = GetTimer()) {
                timer->Activate();
                timer->StartCount();
            }
            PlayLayerAnimations(teamSelect_, "in", "loop");
            return;
        case State::kSelect:
            SetUsersActive(true);
            if (ObjTeamSelectBossPanel* panel = GetPanel()) panel->SetTouchEnabled(1);
            return;
        case State::kAllDecided:
            ClearBossSlot();
            SetUsersActive(false);
            if (ObjTeamSelectBossPanel* panel = GetPanel()) panel->SetTouchEnabled(0);
            if (const ObjTeamSelectUser* own = context_.FindUser(localPlayer_); own != nullptr && !own->Entries().empty()) {
                OutgameContext::Current().teamSelectSingle = static_cast<uint8_t>(own->Entries()[0].team);
            }
            return;
        case State::kAgree:
            if (net::BaseMatching* matching = BossMatching()) {
                ClearBossSlot();
                // The room's boss list comes with the boss parameters; none is offered here.
                WriteBossOffer(matching->GetLocalShareData(), static_cast<uint32_t>(GlobalRandom(kRandomRange)), {},
                               matching->IsHost());
            }
            return;
        case State::kWaitAgreed:
            ClearBossSlot();
            return;
        case State::kFadeOut:
            SetUsersActive(false);
            if (ObjTeamSelectBossPanel* panel = GetPanel()) {
                panel->SetTouchEnabled(0);
                panel->Close();
            }
            if (ObjTeamSelectTimer* timer = GetTimer()) timer->Deactivate();
            PlayLayerAnimation(teamSelect_, "out");
            return;
        case State::kEnd:
            finished_ = true;
            context_.ApplyTeamsToPlayers();
            return;
        default:
            return;
    }
}

void ObjTeamSelectBoss::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kWaitStart:
            if (BossSync(kBossSyncStart)) Request(State::kWaitPanel);
            return;
        case State::kWaitPanel:
            if (!PanelSettled()) return;
            if (composition_ != nullptr) composition_->StartElements();
            Request(State::kFadeIn);
            return;
        case State::kFadeIn:
            if (StepTeamSelectFadeIn() && PanelSettled()) Request(State::kSelect);
            return;
        case State::kSelect:
            if (context_.AllUsersDone()) {
                result_ = kResultDecided;
                Request(State::kAllDecided);
            } else if (context_.SomeUserWantsBack()) {
                result_ = kResultBack;
                Request(State::kFadeOut);
            }
            return;
        case State::kAllDecided:
            if (BossSync(kBossSyncDecided)) Request(State::kAgree);
            return;
        case State::kAgree:
            if (StepAgreement()) Request(State::kWaitAgreed);
            return;
        case State::kWaitAgreed:
            if (BossSync(kBossSyncAgreed) && PanelSettled()) Request(State::kWaitVoice);
            return;
        case State::kWaitVoice:
            if (const ObjTeamSelectBossPanel* panel = GetPanel(); panel == nullptr || panel->IsVoiceFinished()) {
                Request(State::kFadeOut);
            }
            return;
        case State::kFadeOut:
            if (layers::IsEnded(teamSelect_)) Request(State::kEnd);
            return;
        case State::kEnd:
            return;
    }
}

}  // namespace app::ui::teamselect
