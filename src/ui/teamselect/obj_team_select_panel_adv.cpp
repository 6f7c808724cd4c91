#include "src/ui/teamselect/obj_team_select_panel_adv.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kAdvPanelClass("ObjTeamSelectPanelAdv", sizeof(ObjTeamSelectPanelAdv), &ObjTeamSelectPanelAdv::Create);

constexpr const char* kAdvArrowCasts[2] = {"ref_arrow_1", "ref_arrow_2"};
constexpr const char* kAdvGroup = "ref_team_select_2";
constexpr uint32_t kAdvIconSlotBase = 4;


}  // namespace

rk::game::GameObject* ObjTeamSelectPanelAdv::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectPanelAdv(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectPanelAdv::GetStaticClass() { return &kAdvPanelClass; }

ObjTeamSelectPanelAdv::ObjTeamSelectPanelAdv(qel::fnd::IAllocator* allocator) : ObjTeamSelectPanelBase(allocator) {}

ObjTeamSelectPanelAdv::~ObjTeamSelectPanelAdv() = default;

void ObjTeamSelectPanelAdv::Configure(const PanelSetupDesc& desc) {
    composition_ = desc.composition;
    layer_ = desc.layer;
    referenceId_ = desc.referenceBase;
    GetNameString().Assign("ObjTeamSelectPanelAdv");
    layers::ApplyPattern(layer_, "control_select_in");
    const TeamData& opponent = GetTeamDataTable()->skillBattleTeams[kAdventureOpponentRecord];
    uint32_t characters = 0;
    for (const TeamData::MemberHead& head : opponent.heads) characters += head.characterId < kCharacterIdCount ? 1 : 0;
    single_ = characters <= 1;
}

void ObjTeamSelectPanelAdv::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectPanelBase::OnAddedToGame(manager);
    layers::ApplyPattern(layer_, Input::IsPlayerUsingKeyboard(-1) ? "PRM_keyboard" : "PRM_gamepad");
    layers::ApplyPattern(layer_, "PRM_2p");
    layers::ApplyPattern(layer_, single_ ? "PRM_2p_boss_1p" : "PRM_2p_boss_3p");
    CastItemIcons(layer_, referenceId_, icons_);
    // The opponent's arrows never show; their ids are kept as the other panels keep them.
    for (const char* cast : kAdvArrowCasts) {
        layers::SetVisible(TakeRefCast(layer_, cast, referenceId_), false);
    }
    layers::SetVisible(TakeRefCast(layer_, "ref_mark_ok", referenceId_), false);
    state_ = next_ = State::kHidden;
    Enter(State::kHidden);
}

void ObjTeamSelectPanelAdv::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ObjTeamSelectPanelAdv::Open() {
    openRequested_ = true;
    settled_ = false;
}

void ObjTeamSelectPanelAdv::Close() { openRequested_ = false; }

void ObjTeamSelectPanelAdv::Draw() {
    const TeamData& team = GetTeamDataTable()->skillBattleTeams[kAdventureOpponentRecord];
    const DrawTarget target{composition_, layer_, kAdvGroup, 1};
    ShowStyle(target, team);
    layers::SetCastVisible(layer_, "sysf_difficulty_1p", false);
    ShowTeamEffects(target, team);
    ShowCharacters(target, team);
    for (uint32_t i = 0; i < kIconCount; ++i) {
        ShowItemBonus(icons_[i], team, i);
        if (icons_[i] != nullptr) (void)icons_[i]->SetCastCropIndex("rpl_item_icon_5", 0, static_cast<int32_t>(kAdvIconSlotBase + i));
    }
    if (composition_ != nullptr) {
        rk::ui::UIElement* found = composition_->FindElementIn(kAdvGroup, "sysf_team");
        if (auto* text = dynamic_cast<rk::ui::UITextElement*>(found)) text->SetText("ADV_skillbattle_index_com");
    }
    ShowSkills(target, team);
    ShowStatus(target, team);
}

void ObjTeamSelectPanelAdv::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kHidden:
        case State::kShown:
        case State::kClosed:
            settled_ = true;
            return;
        case State::kOpening:
            settled_ = false;
            Draw();
            BringIn(layer_);
            BringInAll(icons_);
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(layer_, "out");
            PlayOut(icons_);
            return;
    }
}

void ObjTeamSelectPanelAdv::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsOnLoop(layer_)) Request(State::kShown);
            return;
        case State::kShown:
            if (!openRequested_) Request(State::kClosing);
            return;
        case State::kClosing:
            if (layers::IsEnded(layer_)) Request(State::kClosed);
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
