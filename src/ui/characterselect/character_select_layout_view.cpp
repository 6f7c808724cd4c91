#include "src/ui/characterselect/character_select_layout_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/ui/characterselect/character_select_step_selector.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "src/ui/characterselect/ui_character_select_team.h"
#include "src/game/character_info.h"
#include "src/ui/outgameobject/resource_lookup.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/outgameobject/obj_return.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kBackLayer = "bg";
constexpr const char* kBackdrop = "img_back";
constexpr const char* kInfoLayer = "chara_info";
constexpr const char* kTimerLayer = "timer";
constexpr const char* kReturnLayer = "return";
constexpr const char* kGridLayer = "chara_icon";
constexpr const char* kTeamBackLayer = "team_bg";
constexpr const char* kTeamItemLayer = "chara_icon";
constexpr const char* kIn = "in";
constexpr const char* kOut = "out";
constexpr const char* kLoop = "loop";
constexpr const char* kReturnShape = "img_return";
constexpr const char* kTeamMarks[] = {"spade", "heart", "clover", "dia"};
constexpr uint32_t kTeams = 4;
// The panels' places of the scene of each panel layout.
constexpr uint32_t kPlaces[] = {1, 2, 4, 8};
constexpr uint32_t kTeamRows = 4;
// A style chip's crops: at rest, lit.
constexpr int32_t kChipRest = 0;
constexpr int32_t kChipLit = 1;
constexpr uint32_t kControlTypes = 9;
// The timer counts down from the online limit.
constexpr float kTimerSeconds = UICharacterSelect::kOnlineSeconds;

using Name = std::array<char, 32>;

Name Format(const char* format, uint32_t value) {
    Name name{};
    std::snprintf(name.data(), name.size(), format, value);
    return name;
}

Name Format2(const char* format, uint32_t a, uint32_t b) {
    Name name{};
    std::snprintf(name.data(), name.size(), format, a, b);
    return name;
}

void ShowCast(rk::ui::LayerController* layer, const char* cast, bool shown) {
    if (layer != nullptr) (void)layer->SetCastVisible(cast, shown);
}

void SetCrop(rk::ui::LayerController* layer, const char* cast, int32_t crop) {
    if (layer != nullptr) (void)layer->SetCastCropIndex(cast, 0, crop);
}

// Puts `cast` where `anchor` stands; both are children of one parent in the layer.
void MoveOnto(rk::ui::LayerController* layer, const char* cast, const char* anchor) {
    if (layer == nullptr) return;
    Orvanite::Cast* at = layer->FindCastDeep(anchor);
    if (at == nullptr) return;
    const auto& position = at->GetTransform().position;
    (void)layer->SetCastPosition(cast, {position[0], position[1], position[2]});
}

bool IsChoosingStyle(UICharacterSelectPlayer::State state) {
    return state == UICharacterSelectPlayer::StateStyleIn || state == UICharacterSelectPlayer::StateStyleSelect;
}

bool IsChoosingControl(UICharacterSelectPlayer::State state) {
    return state == UICharacterSelectPlayer::StateControlIn || state == UICharacterSelectPlayer::StateControlSelect;
}

bool IsDecided(UICharacterSelectPlayer::State state) {
    return state == UICharacterSelectPlayer::StateComplete || state == UICharacterSelectPlayer::StateDone;
}

// 0 nothing, 1 the style chooser, 2 the control chooser.
int8_t ChooserOf(UICharacterSelectPlayer::State state) {
    if (IsChoosingStyle(state)) return 1;
    if (IsChoosingControl(state)) return 2;
    return 0;
}

bool IsInGame(const rk::game::GameObject* object) { return object != nullptr && object->GetManager() != nullptr; }

// A cast the layout marks hidden keeps its children from drawing as well, as showing and
// hiding it later does.
void HideMarkedCasts(Orvanite::Cast* cast) {
    if (cast->IsHidden()) cast->GetTransform().display = 0;
    for (Orvanite::Cast* child : cast->GetChildren()) HideMarkedCasts(child);
}

void HideMarkedCasts(rk::ui::LayerController* layer) {
    Orvanite::Layer* shown = layer != nullptr ? layer->GetLayer() : nullptr;
    if (shown == nullptr) return;
    for (Orvanite::Cast* root : shown->GetRootCasts()) HideMarkedCasts(root);
}

std::unique_ptr<OrvaniteScenePlayer> MakePlayer(rk::game::GameObject* owner, const char* project, const char* scene,
                                                uint8_t priority) {
    rk::ui::ResOrvaniteProject* resource = owner != nullptr ? rk::ui::GetProjectResource(project) : nullptr;
    if (resource == nullptr) return nullptr;
    auto player = std::make_unique<OrvaniteScenePlayer>(owner, resource, scene, true);
    if (player->GetScene() == nullptr) return nullptr;
    player->CreateCompositionForScene(scene, true);
    player->SetDrawPriority(priority);
    return player;
}

}  // namespace

std::unique_ptr<CharacterSelectLayoutView> CharacterSelectLayoutView::Create(UICharacterSelect* screen) {
    if (screen == nullptr || rk::ui::GetProjectResource(kBaseProject) == nullptr) return nullptr;
    std::unique_ptr<CharacterSelectLayoutView> view(new CharacterSelectLayoutView());
    view->BuildBase(screen);
    if (view->base_ == nullptr) return nullptr;
    return view;
}

// An object added while the game steps joins it at the end of the step; its sprite and hit
// shapes are made once it has.
void CharacterSelectLayoutView::BuildAdded(const UICharacterSelect& screen) {
    if (!gridBuilt_ && IsInGame(screen.GetGrid())) {
        gridBuilt_ = true;
        BuildGrid(screen.GetGrid(), screen);
    }
    if (!teamBuilt_ && IsInGame(screen.GetTeam())) {
        teamBuilt_ = true;
        BuildTeam(screen.GetTeam());
    }
    if (!choosersBuilt_ && IsInGame(screen.GetStyleSelector()) && IsInGame(screen.GetControlSelector())) {
        choosersBuilt_ = true;
        BuildChooserShapes(screen);
    }
    auto* button = static_cast<ObjReturn*>(returnButton_.Get());
    if (!returnBound_ && IsInGame(button)) {
        returnBound_ = true;
        BindReturnButton(button);
    }
}

void CharacterSelectLayoutView::SetReturnButton(ObjReturn* button) { returnButton_ = rk::game::GameObjectHandle(button); }

CharacterSelectLayoutView::~CharacterSelectLayoutView() = default;

rk::ui::GOCUIComposition* CharacterSelectLayoutView::BaseComposition() const {
    return base_ != nullptr ? base_->GetComposition() : nullptr;
}

void CharacterSelectLayoutView::BuildBase(UICharacterSelect* screen) {
    const uint32_t layout = std::min<uint32_t>(screen->GetPanelLayout(), std::size(kScenes) - 1);
    base_ = MakePlayer(screen, kBaseProject, kScenes[layout], kBasePriority);
    if (base_ == nullptr) return;
    infoLayer_ = base_->GetLayerController(kInfoLayer);
    timerLayer_ = base_->GetLayerController(kTimerLayer);
    returnLayer_ = base_->GetLayerController(kReturnLayer);
    backLayer_ = base_->GetLayerController(kBackLayer);
    layers::Play(backLayer_, kIn);
    layers::Play(infoLayer_, kIn);
    layers::SetVisible(timerLayer_, screen->GetContext().IsOnline());
    playerCount_ = std::min<uint32_t>(screen->GetContext().playerCount, kMaxSelectPlayers);
    // The places the scene has beyond the players stay empty.
    for (uint32_t place = playerCount_; place < kPlaces[layout]; ++place) ShowCast(infoLayer_, Format("%up", place + 1).data(), false);
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const Name place = Format("%up", p + 1);
        panels_[p].layer = layers::MakeRefCastLayer(base_->GetSprite(), infoLayer_, place.data(), static_cast<uint16_t>(100 + p));
        HideMarkedCasts(panels_[p].layer);
        layers::Play(panels_[p].layer, kIn);
        const Name label = Format("sysf_pl%02u", p + 1);
        std::array<char, 32> number{};
        FormatPlayerNumberLabel(number.data(), static_cast<uint32_t>(number.size()), p);
        layers::SetTextIn(BaseComposition(), place.data(), label.data(), number.data());
    }
}

void CharacterSelectLayoutView::BuildGrid(UICharacterSelectIcon* grid, const UICharacterSelect& screen) {
    icon_ = MakePlayer(grid, kIconProject, kIconProject, kIconPriority);
    if (icon_ == nullptr) return;
    gridLayer_ = icon_->GetLayerController(kGridLayer);
    HideMarkedCasts(gridLayer_);
    layers::Play(gridLayer_, kIn);
    for (uint32_t cell = 0; cell < UICharacterSelectIcon::kCellCount; ++cell) {
        const uint8_t id = UICharacterSelectIcon::kCells[cell];
        const Name emblem = Format("chara_%02u", cell);
        if (id < kCharacterCount) {
            SetCrop(gridLayer_, emblem.data(), static_cast<int32_t>(screen.GetContext().GridPictureOf(id)));
            SetCrop(gridLayer_, Format("group_%02u", cell).data(), UICharacterSelectIcon::GroupColourOf(id));
            ShowCast(gridLayer_, Format("voice_%02u", cell).data(), screen.GetContext().IsVoiceChangeAvailable(id));
        } else {
            ShowCast(gridLayer_, Format("icon_%02u", cell).data(), false);
        }
    }
    gridCollider_ = layers::MakeCollider(grid);
    for (uint32_t cell = 0; cell < UICharacterSelectIcon::kCellCount; ++cell) {
        (void)layers::AddCastShape(gridCollider_, gridLayer_, Format("bg_unlock_%02u", cell).data(), cell);
    }
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const GameState::PlayerSetup* setup = screen.GetContext().setups[p];
        const bool computer = setup != nullptr && IsComputer(*setup);
        layers::SetText(icon_->GetComposition(), Format("sysf_pl%02u", p + 1).data(),
                        computer ? "charasel_tag_com" : Format("charasel_tag_%02u", p + 1).data());
    }
}

void CharacterSelectLayoutView::BuildTeam(UICharacterSelectTeam* team) {
    team_ = MakePlayer(team, kTeamProject, kTeamProject, kTeamPriority);
    if (team_ == nullptr) return;
    teamBackLayer_ = team_->GetLayerController(kTeamBackLayer);
    teamItemLayer_ = team_->GetLayerController(kTeamItemLayer);
    HideMarkedCasts(teamItemLayer_);
    layers::SetVisible(teamBackLayer_, false);
    layers::SetVisible(teamItemLayer_, false);
    for (uint32_t row = std::min(playerCount_, kTeamRows); row < kTeamRows; ++row) {
        ShowCast(teamBackLayer_, Format("sysf_row_%u", row + 1).data(), false);
    }
    teamCollider_ = layers::MakeCollider(team);
    for (uint32_t t = 0; t < kTeams; ++t) (void)layers::AddCastShape(teamCollider_, teamBackLayer_, kTeamMarks[t], t + 1);
}

// The style chips and the control type's words and arrows of every panel; a selector takes a
// pointer only for the panel its first input serves.
void CharacterSelectLayoutView::BuildChooserShapes(const UICharacterSelect& screen) {
    styleCollider_ = layers::MakeCollider(screen.GetStyleSelector());
    controlCollider_ = layers::MakeCollider(screen.GetControlSelector());
    for (uint32_t p = 0; p < playerCount_; ++p) {
        rk::ui::LayerController* layer = panels_[p].layer;
        (void)layers::AddCastShape(styleCollider_, layer, "gumo",
                                   CharacterSelectStepSelector::PointerShape(p, UICharacterSelectStyle::kPartBlob));
        (void)layers::AddCastShape(styleCollider_, layer, "klot",
                                   CharacterSelectStepSelector::PointerShape(p, UICharacterSelectStyle::kPartFourBlock));
        (void)layers::AddCastShape(controlCollider_, layer, "sysf_control_type",
                                   CharacterSelectStepSelector::PointerShape(p, UICharacterSelectControl::kPartDecide));
        (void)layers::AddCastShape(controlCollider_, layer, "l",
                                   CharacterSelectStepSelector::PointerShape(p, UICharacterSelectControl::kPartLeft));
        (void)layers::AddCastShape(controlCollider_, layer, "r",
                                   CharacterSelectStepSelector::PointerShape(p, UICharacterSelectControl::kPartRight));
    }
}

void CharacterSelectLayoutView::BindReturnButton(ObjReturn* button) {
    if (button == nullptr || base_ == nullptr || returnLayer_ == nullptr) return;
    button->Bind(base_->GetSprite(), returnLayer_);
    rk::ui::GOCUICollider* collider = layers::MakeCollider(button);
    (void)layers::AddCastShape(collider, returnLayer_, kReturnShape, 0);
    layers::SetColliderEnabled(collider, button->IsInputEnabled());
}

// The grid takes the pointer in the character phase, the team window while teams are chosen.
void CharacterSelectLayoutView::EnablePointers(const UICharacterSelect& screen) {
    const bool grid = screen.GetState() == UICharacterSelect::StateSelect;
    if (grid != gridPointers_) {
        gridPointers_ = grid;
        layers::SetColliderEnabled(gridCollider_, grid);
        layers::SetColliderEnabled(styleCollider_, grid);
        layers::SetColliderEnabled(controlCollider_, grid);
    }
    const UICharacterSelectTeam* team = screen.GetTeam();
    const bool teams = team != nullptr && team->GetState() == UICharacterSelectTeam::StateTeamChoose;
    if (teams != teamPointers_) {
        teamPointers_ = teams;
        layers::SetColliderEnabled(teamCollider_, teams);
    }
}

void CharacterSelectLayoutView::ShowPanelWords(uint32_t player, const UICharacterSelectPlayer& panel) {
    PanelShown& shown = panels_[player];
    const Name place = Format("%up", player + 1);
    const uint8_t character = panel.GetCharacter();
    if (character != shown.character) {
        shown.character = character;
        if (character < kCharacterCount) {
            SetCrop(shown.layer, "chara", character);
            layers::SetTextIn(BaseComposition(), place.data(), "sysf_name", Format("chara_name_%02u", character).data());
        }
    }
    const auto style = static_cast<int8_t>(panel.GetStyle());
    if (style != shown.style) {
        shown.style = style;
        layers::SetTextIn(BaseComposition(), place.data(), "sysf_gumoklot",
                          style != 0 ? "charasel_style_klot" : "charasel_style_blob");
        SetCrop(shown.layer, "gumo", style == 0 ? kChipLit : kChipRest);
        SetCrop(shown.layer, "klot", style != 0 ? kChipLit : kChipRest);
    }
    const auto control = static_cast<int8_t>(panel.GetControlType() % kControlTypes);
    if (control != shown.control) {
        shown.control = control;
        layers::SetTextIn(BaseComposition(), place.data(), "sysf_control_type",
                          Format("charasel_control_%02u", static_cast<uint32_t>(control)).data());
    }
}

void CharacterSelectLayoutView::ShowPanel(uint32_t player, const UICharacterSelectPlayer& panel) {
    PanelShown& shown = panels_[player];
    if (shown.layer == nullptr) return;
    ShowPanelWords(player, panel);
    const int8_t chooser = ChooserOf(panel.GetState());
    if (chooser != shown.choosing) {
        shown.choosing = chooser;
        ShowCast(shown.layer, "style_select", chooser == 1);
        ShowCast(shown.layer, "control_select", chooser == 2);
    }
    ShowCast(shown.layer, "ok01", IsDecided(panel.GetState()));
    ShowCast(shown.layer, "voice_change01", panel.IsVoiceChangeOn());
    const auto colorIcon = static_cast<int8_t>(panel.IsColorIconOn() ? 1 : 0);
    if (colorIcon != shown.colorIcon) {
        shown.colorIcon = colorIcon;
        ShowCast(shown.layer, "color_icon", colorIcon != 0);
    }
    ShowSpecialty(player, panel);
    ShowPortrait(player, panel);
}

// The portraits come in their own pack; without it the panels keep their placeholders.
void CharacterSelectLayoutView::ShowPortrait(uint32_t player, const UICharacterSelectPlayer& panel) {
    PanelShown& shown = panels_[player];
    const uint8_t character = panel.GetCharacter();
    const auto portrait = static_cast<int16_t>(character * 2 + (panel.IsVoiceChangeOn() ? 1 : 0));
    if (character >= kCharacterCount || portrait == shown.portrait || base_ == nullptr) return;
    shown.portrait = portrait;
    std::string key;
    if (GetPackfileResource(kPortraitPack) == nullptr ||
        !CharacterInfo::FormatCharacterImageKey(&key, character, panel.IsVoiceChangeOn(), false)) {
        return;
    }
    char entry[64];
    std::snprintf(entry, sizeof(entry), "uiMIRVEK_dummy_charaselect_1p2p_chr_img%02u", player + 1);
    (void)base_->ReplaceListTexture(entry, GetTextureResource(key.c_str()), kPortraitList);
}

// The party game names the character's item leaning beside its mark; the mixed game shows
// the character's emblem, the endless game the leaning's mark alone.
void CharacterSelectLayoutView::ShowSpecialty(uint32_t player, const UICharacterSelectPlayer& panel) {
    PanelShown& shown = panels_[player];
    const UICharacterSelectPlayer::Specialty specialty = panel.GetSpecialty();
    const uint8_t character = panel.GetCharacter();
    if (specialty == UICharacterSelectPlayer::kSpecialtyOff || character >= kCharacterCount ||
        character == shown.specialtyCharacter) {
        return;
    }
    const bool firstTime = shown.specialtyCharacter == kNoCharacter;
    shown.specialtyCharacter = character;
    const bool mix = specialty == UICharacterSelectPlayer::kSpecialtyMix;
    const bool words = specialty == UICharacterSelectPlayer::kSpecialtyParty;
    SetCrop(shown.layer, mix ? "spec_mix" : "spec_party", character);
    if (words) {
        layers::SetTextIn(BaseComposition(), Format("%up", player + 1).data(), "sysf_spec_party",
                          UICharacterSelectPlayer::PartyTextKey(character));
    }
    if (!firstTime) return;
    ShowCast(shown.layer, "spec", true);
    ShowCast(shown.layer, mix ? "spec_mix" : "spec_party", true);
    ShowCast(shown.layer, "sysf_spec_party", words);
}

void CharacterSelectLayoutView::ShowInfo(const UICharacterSelect& screen) {
    const int32_t character = screen.GetInfoCharacter();
    if (character == infoCharacter_ || character < 0 || character >= static_cast<int32_t>(kCharacterCount)) return;
    infoCharacter_ = character;
    layers::SetTextIn(BaseComposition(), "cnt_chara_info", "sysf_name",
                      Format("chara_name_%02u", static_cast<uint32_t>(character)).data());
    layers::SetTextIn(BaseComposition(), "cnt_chara_info", "sysf_text",
                      Format("character_profile%02u", static_cast<uint32_t>(character)).data());
}

void CharacterSelectLayoutView::ShowTimer(const UICharacterSelect& screen) {
    if (screen.GetContext().IsOnline()) SetTimerText(kTimerSeconds - screen.GetTimer());
}

// The whole seconds left, never below 0; written only when they change.
void CharacterSelectLayoutView::SetTimerText(float secondsLeft) {
    const auto left = static_cast<int32_t>(std::max(0.0f, secondsLeft));
    if (left == timerShown_) return;
    timerShown_ = left;
    layers::SetLiteralPreferIn(BaseComposition(), "cnt_timer", "sysf_count_timer", std::to_string(left));
}

void CharacterSelectLayoutView::ShowGrid(const UICharacterSelectIcon& grid) {
    if (gridLayer_ == nullptr) return;
    for (uint32_t cell = 0; cell < UICharacterSelectIcon::kCellCount; ++cell) {
        ShowCast(gridLayer_, Format("lock_%02u", cell).data(), !grid.IsCellSelectable(cell));
    }
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const Name cursor = Format("cursor_chara_sel_%02u", p + 1);
        const int32_t cell = grid.GetCursorCell(p);
        const bool chosen = grid.IsChosenMarkShown(p);
        const bool moving = grid.GetUser(p).hasCursor && cell >= 0 && !grid.IsDecided(p);
        ShowCast(gridLayer_, cursor.data(), moving || chosen);
        // The chosen mark is the cursor's tag alone.
        ShowCast(gridLayer_, Format("sel_base_%02u", p + 1).data(), moving);
        if (moving || chosen) MoveOnto(gridLayer_, cursor.data(), Format("icon_%02u", static_cast<uint32_t>(cell)).data());
    }
}

void CharacterSelectLayoutView::ShowTeams(const UICharacterSelect& screen, const UICharacterSelectTeam& team) {
    const bool open = team.GetState() != UICharacterSelectTeam::StateTeamIdle;
    if (open != teamShown_) {
        teamShown_ = open;
        layers::SetVisible(teamBackLayer_, open);
        layers::SetVisible(teamItemLayer_, open);
        if (open) {
            layers::PlaySequence(teamBackLayer_, kIn, kLoop);
            layers::PlaySequence(teamItemLayer_, kIn, kLoop);
        }
    }
    if (!open) return;
    const uint32_t rows = std::min(playerCount_, kTeamRows);
    for (uint32_t p = 0; p < rows; ++p) {
        const UICharacterSelectPlayer* panel = screen.GetPanel(p);
        const uint32_t team_of_p = team.GetTeam(p);
        for (uint32_t t = 0; t < kTeams; ++t) {
            const Name item = Format2("item_%u_%u", p, t);
            ShowCast(teamItemLayer_, item.data(), team_of_p == t + 1);
            if (panel != nullptr && panel->GetCharacter() < kCharacterCount) {
                SetCrop(teamItemLayer_, Format2("chara_%u_%u", p, t).data(), panel->GetCharacter());
            }
        }
        const Name cursor = Format("cursor_chara_sel_%02u", p + 1);
        const bool decided = team.IsDecided(p);
        ShowCast(teamItemLayer_, cursor.data(), team.IsUserActive(p) || decided);
        ShowCast(teamItemLayer_, Format("ok_%02u", p + 1).data(), decided);
        if (team_of_p >= 1 && team_of_p <= kTeams) {
            MoveOnto(teamItemLayer_, cursor.data(), Format2("item_%u_%u", p, team_of_p - 1).data());
        }
    }
}

void CharacterSelectLayoutView::ShowOut(const UICharacterSelect& screen) {
    if (leaving_ || screen.GetState() != UICharacterSelect::StateOut) return;
    leaving_ = true;
    layers::Play(infoLayer_, kOut);
}

// The screen's own backdrop stands in until the stage behind it draws.
void CharacterSelectLayoutView::ShowBackdrop(const UICharacterSelect& screen) {
    if (stageShown_) return;
    const Gumo::P2P::PreGameSettingBg* task = screen.GetStageBackground();
    const Gumo::P2P::StageBg* stage = task != nullptr ? task->GetBackground() : nullptr;
    if (stage == nullptr || stage->GetScenePlayer() == nullptr) return;
    stageShown_ = true;
    ShowCast(backLayer_, kBackdrop, false);
}

void CharacterSelectLayoutView::Update(const UICharacterSelect& screen) {
    BuildAdded(screen);
    ShowBackdrop(screen);
    for (uint32_t p = 0; p < playerCount_; ++p) {
        if (const UICharacterSelectPlayer* panel = screen.GetPanel(p)) ShowPanel(p, *panel);
    }
    ShowInfo(screen);
    ShowTimer(screen);
    if (const UICharacterSelectIcon* grid = screen.GetGrid()) ShowGrid(*grid);
    if (const UICharacterSelectTeam* team = screen.GetTeam(); team != nullptr && team_ != nullptr) ShowTeams(screen, *team);
    ShowOut(screen);
    EnablePointers(screen);
}

}  // namespace app::ui
