#include "src/ui/teamselect/obj_team_select_online_player_plate.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/game/state/game_state.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_select_routines.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kPlateClass("ObjTeamSelectOnlinePlayerPlate", sizeof(ObjTeamSelectOnlinePlayerPlate),
                                            &ObjTeamSelectOnlinePlayerPlate::Create);

constexpr uint32_t kPatternPlayers = 4;
// The casts the loading display stands in for.
constexpr const char* kPlateTeamCasts[] = {"sysf_gumoklot_1p",     "style_1p",           "sysf_team_lv",        "sysf_lv",
                                           "sysf_sp_skill_name_1", "sysf_sp_skill_name_2", "sysf_sp_skill_name_3"};

rk::ui::UITextElement* PlateText(rk::ui::GOCUIComposition* composition, const char* group, const char* element) {
    if (composition == nullptr) return nullptr;
    return dynamic_cast<rk::ui::UITextElement*>(composition->FindElementIn(group, element));
}

}  // namespace

rk::game::GameObject* ObjTeamSelectOnlinePlayerPlate::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectOnlinePlayerPlate(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectOnlinePlayerPlate::GetStaticClass() { return &kPlateClass; }

ObjTeamSelectOnlinePlayerPlate::ObjTeamSelectOnlinePlayerPlate(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kTeamSelectLayer);
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ObjTeamSelectOnlinePlayerPlate::~ObjTeamSelectOnlinePlayerPlate() = default;

void ObjTeamSelectOnlinePlayerPlate::Configure(const PlateSetupDesc& desc) {
    composition_ = desc.composition;
    holder_ = desc.holder;
    player_ = desc.player;
    slot_ = desc.slot;
    referenceId_ = desc.referenceBase;
    computer_ = desc.computer != 0;
    std::snprintf(group_, sizeof group_, "ref_plate_player_%up", static_cast<unsigned>(slot_ + 1u));
    if (player_ < GameState::kTeamCount) {
        GetNameString().Assign(TeamSelectNumbered("ObjTeamSelectOnlinePlayerPlate%02u", player_ + 1u).c_str());
    } else {
        GetNameString().Assign("ObjTeamSelectOnlinePlayerPlate");
    }
}

const char* ObjTeamSelectOnlinePlayerPlate::Group() const { return group_; }

void ObjTeamSelectOnlinePlayerPlate::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    const std::string playerPattern = TeamSelectNumbered("PRM_%up", player_ + 1u);
    if (slot_ < kSlotCount && holder_ != nullptr) {
        plate_ = holder_->GetRefCastLayer(group_, referenceId_);
        if (plate_ != nullptr) ++referenceId_;
    }
    if (plate_ != nullptr && !computer_) {
        layers::Play(plate_, "loop");
        if (player_ < kPatternPlayers) layers::ApplyPattern(plate_, playerPattern);
        layers::ApplyPattern(plate_, "PRM_filter_off");
    }
    layers::SetVisible(plate_, false);
    for (uint32_t i = 0; i < loading_.size(); ++i) {
        loading_[i] = plate_ != nullptr ? plate_->GetRefCastLayer(TeamSelectNumbered("loading_%u", i + 1), referenceId_) : nullptr;
        ++referenceId_;
        layers::Play(loading_[i], "loop");
        if (player_ < kPatternPlayers) layers::ApplyPattern(loading_[i], playerPattern);
        layers::SetVisible(loading_[i], false);
    }
    okMark_ = plate_ != nullptr ? plate_->GetRefCastLayer("ref_mark_ok", referenceId_) : nullptr;
    ++referenceId_;
    layers::Play(okMark_, "loop");
    layers::SetVisible(okMark_, false);
    state_ = next_ = State::kHidden;
    settled_ = true;
}

void ObjTeamSelectOnlinePlayerPlate::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ObjTeamSelectOnlinePlayerPlate::Open() {
    if (computer_) return;
    openRequested_ = true;
}

void ObjTeamSelectOnlinePlayerPlate::Close() {
    if (!computer_) openRequested_ = false;
}

void ObjTeamSelectOnlinePlayerPlate::Decide() {
    if (computer_) return;
    settled_ = false;
    decided_ = true;
}

void ObjTeamSelectOnlinePlayerPlate::Undecide() {
    if (computer_ || !decided_) return;
    settled_ = false;
    decided_ = false;
}

void ObjTeamSelectOnlinePlayerPlate::Redraw() {
    if (!computer_) refreshRequested_ = true;
}

bool ObjTeamSelectOnlinePlayerPlate::IsVoiceFinished() const {
    const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    return !voicePlayed_ || sound == nullptr || !sound->IsSePlaying(voice_);
}

void ObjTeamSelectOnlinePlayerPlate::Draw() {
    ++draws_;
    SetCompositionPlayerName(player_, composition_, group_, "sysf_user_name_2p");
    const TeamData* team = player_ < GameState::kTeamCount ? &GetTeamDataTable()->teams[player_] : nullptr;
    if (team == nullptr || ReceivedOf(*team) == 0) {
        for (rk::ui::LayerController* loading : loading_) layers::PlaySequence(loading, "in", "loop");
        for (const char* cast : kPlateTeamCasts) layers::SetCastVisible(plate_, cast, false);
        // The loading marks stand where the members will show.
        for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
            layers::SetCastVisible(plate_, TeamSelectNumbered("rpl_character_%u", m + 1).c_str(), false);
        }
        loadingShown_ = true;
        return;
    }
    if (loadingShown_) {
        loadingShown_ = false;
        ++loadingOuts_;
        for (rk::ui::LayerController* loading : loading_) layers::Play(loading, "out");
        for (const char* cast : kPlateTeamCasts) layers::SetCastVisible(plate_, cast, true);
    }
    const uint8_t style = StyleOf(*team);
    if (style <= 1) {
        layers::ApplyPattern(plate_, style == 0 ? "PRM_style_gumo" : "PRM_style_klot");
        if (rk::ui::UITextElement* text = PlateText(composition_, group_, "sysf_gumoklot_1p")) {
            text->SetText(style == 0 ? "teamsettings_style_gumo" : "teamsettings_style_klot");
        }
    }
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        const uint8_t id = team->heads[m].characterId;
        const std::string cast = TeamSelectNumbered("rpl_character_%u", m + 1);
        layers::SetCastVisible(plate_, cast.c_str(), id < kCharacterIdCount);
        if (plate_ == nullptr || id >= kCharacterIdCount) continue;
        const bool skin = (team->heads[m].flags & kMemberSecondVoiceFlag) != 0;
        (void)SetBossCharacterImage(composition_, id, m, slot_, skin);
        (void)plate_->SetCastCropIndex(cast, 0, static_cast<int32_t>(slot_));
    }
    layers::ApplyPattern(plate_, "PRM_special_skill_3");
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        rk::ui::UITextElement* text = PlateText(composition_, group_, TeamSelectNumbered("sysf_sp_skill_name_%u", m + 1).c_str());
        if (text == nullptr) continue;
        std::string key;
        if (Ability::FormatSkillNameKey(&key, team->extras[m].style)) text->SetText(key);
        else text->SetLiteralText("");
    }
    if (rk::ui::UITextElement* level = PlateText(composition_, group_, "sysf_lv")) {
        level->SetLiteralText(std::to_string(static_cast<int8_t>(team->teamLevel)));
    }
}

void ObjTeamSelectOnlinePlayerPlate::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kHidden:
        case State::kShown:
        case State::kDecided:
        case State::kClosed:
            settled_ = true;
            return;
        case State::kOpening:
            settled_ = false;
            Draw();
            layers::PlaySequence(plate_, "in", "loop");
            return;
        case State::kDeciding: {
            settled_ = false;
            const TeamData& team = GetTeamDataTable()->teams[player_ < GameState::kTeamCount ? player_ : 0];
            voice_ = PlayPlateVoice(team.heads[0].characterId, (team.heads[0].flags & 1) != 0);
            voicePlayed_ = true;
            layers::Play(okMark_, "in");
            return;
        }
        case State::kUndeciding:
            settled_ = false;
            layers::Play(okMark_, "out");
            return;
        case State::kClosing:
            openRequested_ = false;
            settled_ = false;
            layers::Play(plate_, "out");
            if (decided_) layers::Play(okMark_, "out");
            return;
    }
}

void ObjTeamSelectOnlinePlayerPlate::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsTeamSelectLayerAt(plate_, "loop")) Request(State::kShown);
            return;
        case State::kShown:
            if (refreshRequested_) {
                Draw();
                refreshRequested_ = false;
            }
            if (!openRequested_) Request(State::kClosing);
            if (decided_) Request(State::kDeciding);
            return;
        case State::kDeciding:
        case State::kDecided:
        case State::kUndeciding:
        case State::kClosing:
            if (const State next = NextMarkedState(state_, okMark_, plate_, decided_, openRequested_); next != state_) {
                Request(next);
            }
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
