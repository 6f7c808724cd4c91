#include "src/overlay/tournament/tournament_screen.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/character_info.h"
#include "src/overlay/tournament/tournament_control.h"
#include "src/ui/fieldlayout/field_layout_rules.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

// Draw order: the bracket under the announcement and the champion, the pause menu on top;
// all below the screen fade, so that the screen comes up out of the dark.
constexpr uint8_t kScreenPriorities[] = {9, 98, 98, 100};
constexpr const char* kScreenProjects[] = {TournamentScreen::kBracketProject, TournamentScreen::kControllerProject,
                                           TournamentScreen::kResultProject, TournamentScreen::kPauseProject};
constexpr const char* kScreenResultLayers[] = {"bg", "Charactor", "username", "Systemfont"};
constexpr uint32_t kScreenUserLayer = 2;
constexpr const char* kScreenNodeNames[] = {"pos1_1", "pos1_2", "pos1_3", "pos1_4", "pos2_1",
                                            "pos2_2", "pos3_1", "pos3_2", "pos3_3"};
constexpr uint8_t kScreenFirstMatchNode = 8;
constexpr uint8_t kScreenThirdNode = 15;
constexpr int32_t kScreenNoPicture = -1;
constexpr const char* kScreenPauseItems[] = {"pause_tournament_gamecontinue", "pause_tournament_end"};
constexpr uint16_t kScreenPanelIds = 200;
// The trophy's star stands at the end of its growing animation.
constexpr float kScreenTrophyFrames = 40.0f;

std::string ScreenName(const char* format, unsigned value) {
    char name[48];
    std::snprintf(name, sizeof name, format, value);
    return name;
}

// A group cast is shown or hidden with everything below it (a hidden group alone would still
// draw its children).
void SetScreenCastTree(rk::ui::LayerController* layer, const std::string& name, bool visible) {
    Orvanite::Cast* cast = layer != nullptr ? layer->FindCastDeep(name) : nullptr;
    if (cast == nullptr) return;
    struct Walk {
        static void Show(Orvanite::Cast* c, bool shown) {
            c->SetHidden(!shown);
            c->GetTransform().display = shown ? 1 : 0;
            for (Orvanite::Cast* child : c->GetChildren()) Show(child, shown);
        }
    };
    Walk::Show(cast, visible);
}

// A cast shown or hidden as the layer shows it, texts included.
void SetScreenCastVisible(rk::ui::LayerController* layer, const std::string& name, bool visible) {
    if (layer != nullptr) (void)layer->SetCastVisible(name, visible);
}

const char* ScreenNodeName(uint8_t node) {
    return node >= kScreenFirstMatchNode && node < kScreenFirstMatchNode + 9 ? kScreenNodeNames[node - kScreenFirstMatchNode]
                                                                              : nullptr;
}

}  // namespace

TournamentScreen::TournamentScreen(rk::game::GameManager* game) : game_(game) {
    if (game_ == nullptr) return;
    for (uint32_t part = 0; part < kPartCount; ++part) {
        if (rk::ui::GetProjectResource(kScreenProjects[part]) == nullptr) continue;
        auto* object = new (game_->GetAllocator()) rk::game::GameObject(game_->GetAllocator());
        if (object == nullptr) continue;
        game_->AddGameObject(object);
        layouts_[part].object = rk::game::GameObjectHandle(object);
    }
}

TournamentScreen::~TournamentScreen() {
    for (Layout& layout : layouts_) {
        if (rk::game::GameObject* object = layout.object.Get()) object->Kill();
    }
}

bool TournamentScreen::IsBuilt() const { return built_; }

// A layout object is made into its sprite once the game has taken it in (the game adds the
// objects asked for during a step after that step).
void TournamentScreen::Prepare() {
    bool pending = false;
    for (uint32_t part = 0; part < kPartCount; ++part) {
        Layout& layout = layouts_[part];
        if (layout.tried) continue;
        rk::game::GameObject* object = layout.object.Get();
        if (object == nullptr) {
            layout.tried = true;
            continue;
        }
        if (!object->IsAdded()) {
            pending = true;
            continue;
        }
        layout.tried = true;
        layout.sprite = layers::MakeSprite(object, kScreenProjects[part], kScreenPriorities[part]);
        // The pause menu's texts are made once its panels are copied (BuildPause).
        if (part != kPause) StartComposition(static_cast<Part>(part));
    }
    if (!pending) Build();
}

void TournamentScreen::StartComposition(Part part) {
    Layout& layout = layouts_[part];
    rk::game::GameObject* object = layout.object.Get();
    if (object == nullptr || layout.sprite == nullptr) return;
    layout.composition = layers::MakeComposition(object, layout.sprite);
    if (layout.composition != nullptr) layout.composition->StartElements();
}

rk::ui::LayerController* TournamentScreen::MakeLayer(Part part, const char* layer, bool visible) {
    return layers::MakeLayer(layouts_[part].sprite, nullptr, layer, nextLayerId_++, visible);
}

void TournamentScreen::Build() {
    built_ = true;
    BuildBracket();
    BuildController();
    BuildResult();
    BuildPause();
}

void TournamentScreen::BuildBracket() {
    if (layouts_[kBracket].sprite == nullptr) return;
    bracketLayer_ = MakeLayer(kBracket, "bracket", false);
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
        lineLayers_[slot] = MakeLayer(kBracket, ScreenName("chara_icon_line%u", slot + 1u).c_str(), false);
        slotLayers_[slot] = MakeLayer(kBracket, ScreenName("chara_icon_pos%u", slot + 1u).c_str(), false);
        // A pose holds while the layer runs an animation of no tracks of its own.
        layers::Play(lineLayers_[slot], "idle");
        layers::Play(slotLayers_[slot], "idle");
    }
    nodeLayer_ = MakeLayer(kBracket, "lay_chara_icon", false);
    plateLayer_ = MakeLayer(kBracket, "lay_chara_plate", false);
    versusLayer_ = MakeLayer(kBracket, "icon_vs", false);
    arrowLayer_ = MakeLayer(kBracket, "arrow", false);
    layers::Play(arrowLayer_, "loop");
    for (const char* node : kScreenNodeNames) {
        SetScreenCastTree(nodeLayer_, node, false);
        SetScreenCastTree(plateLayer_, std::string("plate_") + node, false);
    }
    SetScreenCastTree(bracketLayer_, "trophy", false);
    rk::ui::GOCUIComposition* composition = layouts_[kBracket].composition;
    SetCompositionTextKey(composition, "bracket", "sysf_tournament1", "arcade_tournament");
    SetCompositionTextKey(composition, "bracket", "sysf_text_third1", "ingame_tournament_3rd");
}

void TournamentScreen::BuildController() {
    if (layouts_[kController].sprite == nullptr) return;
    controllerLayer_ = MakeLayer(kController, "entry_controller", false);
    sideLayers_[0] = MakeLayer(kController, "chara_1", false);
    sideLayers_[1] = MakeLayer(kController, "chara_2", false);
    questionLayer_ = MakeLayer(kController, "question", false);
}

void TournamentScreen::BuildResult() {
    if (layouts_[kResult].sprite == nullptr) return;
    for (uint32_t i = 0; i < resultLayers_.size(); ++i) resultLayers_[i] = MakeLayer(kResult, kScreenResultLayers[i], false);
    SetCompositionTextKey(layouts_[kResult].composition, "Charactor", "sysf_congratulations", "result_congratulations");
}

// The two-item window of the pause menu: a copy of the panel layer at each item's place.
void TournamentScreen::BuildPause() {
    rk::ui::GOCSprite* sprite = layouts_[kPause].sprite;
    if (sprite == nullptr) return;
    pauseIndex_ = MakeLayer(kPause, "pause_index_2", false);
    SetScreenCastVisible(pauseIndex_, "player_L", false);
    SetScreenCastVisible(pauseIndex_, "player_R", false);
    rk::ui::LayerController* panel = MakeLayer(kPause, "pause_panel", false);
    if (panel == nullptr || pauseIndex_ == nullptr) {
        StartComposition(kPause);
        return;
    }
    for (uint32_t i = 0; i < pausePanels_.size(); ++i) {
        rk::ui::LayerController* copy = sprite->DuplicateLayerOf(panel, static_cast<uint16_t>(kScreenPanelIds + i));
        if (copy == nullptr) continue;
        const std::string name = ScreenName("pause_panel%u", i);
        copy->SetDuplicatedLayerName(name.c_str());
        if (Orvanite::Layer* index = pauseIndex_->GetLayer()) {
            copy->SetFollowCastFrom(index->FindCast(ScreenName("lay_panel_%u", i + 1).c_str()));
        }
        layers::SetVisible(copy, false);
        pausePanels_[i] = copy;
    }
    StartComposition(kPause);
    for (uint32_t i = 0; i < pausePanels_.size(); ++i) {
        const std::string name = ScreenName("pause_panel%u", i);
        layers::SetTextPreferIn(layouts_[kPause].composition, name, "sysf_font_on", kScreenPauseItems[i]);
        layers::SetTextPreferIn(layouts_[kPause].composition, name, "sysf_font_off", kScreenPauseItems[i]);
    }
}

void TournamentScreen::SetText(Part part, const char* group, const char* element, const std::string& key,
                               std::string* shown) {
    if (*shown == key) return;
    *shown = key;
    SetCompositionTextKey(layouts_[part].composition, group, element, key);
}

void TournamentScreen::Draw(const TournamentControl& control, const TournamentBracket& bracket,
                            const TournamentQuestionView& question) {
    if (!built_) Prepare();
    if (!built_) return;
    DrawBracket(control, bracket);
    DrawController(control);
    DrawQuestion(question);
    DrawChampion(control, bracket);
    DrawPause(control);
}

void TournamentScreen::DrawBracket(const TournamentControl& control, const TournamentBracket& bracket) {
    if (bracketLayer_ == nullptr) return;
    const bool shown = control.BracketVisible();
    if (shown != bracketShown_) {
        bracketShown_ = shown;
        for (rk::ui::LayerController* layer : {bracketLayer_, nodeLayer_, plateLayer_}) layers::SetVisible(layer, shown);
        for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
            layers::SetVisible(slotLayers_[slot], shown);
            layers::SetVisible(lineLayers_[slot], shown);
        }
        if (shown) layers::PlaySequence(bracketLayer_, "in", "loop");
    }
    if (!shown) return;
    const int8_t third = control.ThirdArea() ? 1 : 0;
    if (third != thirdShown_) {
        thirdShown_ = third;
        bracketLayer_->ApplyAnimationAtFrame(third != 0 ? "on_third" : "off_third", 0.0f);
    }
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) DrawSlot(control, slot);
    for (uint8_t node = kScreenFirstMatchNode; node < nodes_.size(); ++node) DrawNode(control, bracket, node);
    DrawVersus(control);
    const bool arrows = control.ArrowsVisible();
    layers::SetVisible(arrowLayer_, arrows);
    if (arrows && arrowLayer_ != nullptr) {
        rk::ui::LayerController::Vector3 at{0.0f, 0.0f, 0.0f};
        if (slotLayers_[control.ArrowSlot() % kTournamentSlotCount] != nullptr &&
            slotLayers_[control.ArrowSlot() % kTournamentSlotCount]->GetCastWorldPosition(
                ScreenName("pos%u", control.ArrowSlot() % kTournamentSlotCount + 1u), &at)) {
            arrowLayer_->SetCastPosition("arrow_root", at);
        }
        SetScreenCastVisible(arrowLayer_, "arrow_l01", control.ArrowLeft());
        SetScreenCastVisible(arrowLayer_, "arrow_r01", control.ArrowRight());
    }
}

void TournamentScreen::DrawSlot(const TournamentControl& control, uint8_t slot) {
    const TournamentControl::SlotView& view = control.Slot(slot);
    SlotShown& shown = slots_[slot];
    rk::ui::LayerController* layer = slotLayers_[slot];
    const unsigned n = slot + 1u;
    const int32_t picture =
        view.entrant == TournamentControl::kNoEntrant ? kScreenNoPicture : CharacterInfo::PortraitCrop(view.character, view.variant != 0);
    if (picture != shown.picture) {
        shown.picture = picture;
        const std::string image = ScreenName("pos%u_img", n);
        SetScreenCastVisible(layer, image, picture != kScreenNoPicture);
        if (layer != nullptr && picture != kScreenNoPicture) layer->SetCastCropIndex(image, 0, picture);
    }
    const std::string label = view.entrant == TournamentControl::kNoEntrant || !view.revealed ? std::string() : view.label;
    if (label != shown.label) {
        shown.label = label;
        SetScreenCastVisible(layer, ScreenName("sysf_cursor%up", n).c_str(), !label.empty());
        if (!label.empty()) {
            SetCompositionTextKey(layouts_[kBracket].composition, ScreenName("chara_icon_pos%u", n),
                                  ScreenName("sysf_cursor%up", n), label);
        }
    }
    // The place's look: open for an entrant, dimmed where nobody may stand or the entrant lost.
    const uint8_t look = view.noEntry ? 1 : view.lost ? 2 : 0;
    if (look != shown.look && layer != nullptr) {
        shown.look = look;
        layer->ApplyAnimationAtFrame(look == 1 ? "typ_no_entry" : look == 2 ? "typ_lose" : "typ_entry", 0.0f);
    }
    const bool cursor = view.highlight || (control.ArrowsVisible() && control.ArrowSlot() == slot);
    if (cursor != shown.cursor) {
        shown.cursor = cursor;
        SetScreenCastVisible(layer, ScreenName("pos%u_cursor", n).c_str(), cursor);
    }
    rk::ui::LayerController* line = lineLayers_[slot];
    if (line != nullptr && (view.lineFrame != shown.line || view.lost != shown.lost)) {
        shown.line = view.lineFrame;
        shown.lost = view.lost;
        line->ApplyAnimationAtFrame("length", view.lineFrame);
        line->ApplyAnimationAtFrame(view.lost ? "typ_lose" : "typ_normal", 0.0f);
    }
}

void TournamentScreen::DrawNode(const TournamentControl& control, const TournamentBracket& bracket, uint8_t node) {
    const char* name = ScreenNodeName(node);
    if (name == nullptr) return;
    const TournamentControl::NodeView& view = control.Node(node);
    NodeShown& shown = nodes_[node];
    int32_t picture = view.visible ? CharacterInfo::PortraitCrop(view.character, view.variant != 0) : kScreenNoPicture;
    // The two sides of the match for third place stand in its area while it is played; once
    // it is decided only its winner stays there.
    if (picture == kScreenNoPicture && node >= kScreenThirdNode && control.ThirdArea() && !bracket.thirdPlaceDone) {
        const uint8_t slot = bracket.thirdPlace.children[(node - kScreenThirdNode) & 1];
        const uint8_t entrant = slot < kTournamentSlotCount ? bracket.slots[slot].entrant : TournamentControl::kNoEntrant;
        if (entrant < kTournamentSlotCount) {
            const TournamentEntrant& side = bracket.entrants[entrant];
            picture = CharacterInfo::PortraitCrop(side.character, side.variant != 0);
        }
    }
    if (picture != shown.picture) {
        shown.picture = picture;
        SetScreenCastTree(nodeLayer_, name, picture != kScreenNoPicture);
        if (nodeLayer_ != nullptr && picture != kScreenNoPicture) {
            nodeLayer_->SetCastCropIndex(std::string(name) + "_img", 0, picture);
        }
    }
    const bool plate = view.plateShown;
    const std::string plateName = std::string("plate_") + name;
    if (plate != shown.plate) {
        shown.plate = plate;
        SetScreenCastTree(plateLayer_, plateName, plate);
    }
    if (!plate || (view.counts[0] == shown.counts[0] && view.counts[1] == shown.counts[1] && view.sets == shown.sets)) return;
    shown.counts[0] = view.counts[0];
    shown.counts[1] = view.counts[1];
    shown.sets = view.sets;
    const std::string element = std::string("sysf_count_") + name;
    const rk::ui::GOCUIComposition* composition = layouts_[kBracket].composition;
    const std::string first = std::to_string(view.counts[0]);
    const std::string second = std::to_string(view.counts[1]);
    if (view.sets) {
        SetCompositionTextVariableInGroup(composition, "lay_chara_plate", element, "tournament_set_1P", first);
        SetCompositionTextKeyWithVariable(composition, "lay_chara_plate", element, "ingame_tournament_SET",
                                          "tournament_set_2P", second);
    } else {
        SetCompositionTextVariableInGroup(composition, "lay_chara_plate", element, "TOURNAMENT_WIN_NUM", first);
        SetCompositionTextKeyWithVariable(composition, "lay_chara_plate", element, "ingame_tournament_WIN",
                                          "TOURNAMENT_LOSE_NUM", second);
    }
}

void TournamentScreen::DrawVersus(const TournamentControl& control) {
    const bool shown = control.VersusVisible();
    if (shown != versusShown_) {
        versusShown_ = shown;
        layers::SetVisible(versusLayer_, shown);
        if (shown) layers::PlaySequence(versusLayer_, "in", "loop");
    }
    if (!shown || versusLayer_ == nullptr) return;
    const uint8_t at = control.ThirdArea() && control.GetState() != TournamentControl::kVersusBuildUp &&
                               control.Node(control.VersusNode()).visible
                           ? kScreenThirdNode
                           : control.VersusNode();
    if (at == versusAt_) return;
    versusAt_ = at;
    const std::string pose =
        at >= kScreenThirdNode ? std::string("pos_third") : ScreenName("pos_%u", at - kScreenFirstMatchNode + 1u);
    versusLayer_->ApplyAnimationAtFrame(pose, 0.0f);
}

void TournamentScreen::DrawController(const TournamentControl& control) {
    if (controllerLayer_ == nullptr) return;
    const bool shown = control.ControllerScreenVisible();
    if (shown != controllerShown_) {
        controllerShown_ = shown;
        layers::SetVisible(controllerLayer_, shown);
        for (rk::ui::LayerController* side : sideLayers_) layers::SetVisible(side, shown);
        if (shown) {
            layers::PlaySequence(controllerLayer_, "in", "loop");
        }
    }
    if (!shown) return;
    if (control.GetState() == TournamentControl::kAnnounceEnd && control.Counter() == TournamentControl::kAnnounceHoldFrames) {
        layers::Play(controllerLayer_, "out");
    }
    const std::string& kind = control.AnnouncementKind();
    const char* title = kind == "typ_final" ? "ingame_tournament_final"
                        : kind == "typ_semi" ? "ingame_tournament_semi"
                        : kind == "typ_third" ? "ingame_tournament_third"
                                              : nullptr;
    // A match of the first round is named by its number; the others by their kind.
    const int32_t announced = title == nullptr ? control.AnnouncedIndex() : -1;
    const rk::ui::GOCUIComposition* composition = layouts_[kController].composition;
    if (kind != announcement_ || announced != announcedIndex_) {
        announcement_ = kind;
        announcedIndex_ = announced;
        if (title == nullptr) {
            SetCompositionTextKeyWithVariable(composition, "entry_controller", "sysf_normal", "ingame_tournament_match",
                                              "TOURNAMENT_match_NUM", std::to_string(announced + 1));
        } else {
            SetCompositionTextKey(composition, "entry_controller", "sysf_normal", title);
        }
    }
    // The person asked for a controller is the side waiting on the loop mark.
    std::string prompt;
    for (uint8_t side = 0; side < 2; ++side) {
        const TournamentControl::SideView& view = control.Side(side);
        if (view.mark == "loop" && view.comNumber == 0 && prompt.empty()) prompt = std::to_string(view.entrant + 1u);
    }
    if (prompt != prompt_) {
        prompt_ = prompt;
        SetScreenCastTree(controllerLayer_, "null_text", !prompt.empty());
        if (!prompt.empty()) {
            SetCompositionTextKeyWithVariable(composition, "entry_controller", "sysf_text", "ingame_tournament_controller_keyboard",
                                              "TOURNAMENT_player_number", prompt);
        }
    }
    for (uint8_t side = 0; side < 2; ++side) {
        const TournamentControl::SideView& view = control.Side(side);
        rk::ui::LayerController* layer = sideLayers_[side];
        if (layer == nullptr) continue;
        const unsigned n = side + 1u;
        const int32_t picture =
            view.entrant == TournamentControl::kNoEntrant ? kScreenNoPicture : CharacterInfo::PortraitCrop(view.character, view.variant != 0);
        if (picture != sidePictures_[side]) {
            sidePictures_[side] = picture;
            const std::string image = ScreenName("side%u_img", n);
            SetScreenCastVisible(layer, image, picture != kScreenNoPicture);
            if (picture != kScreenNoPicture) layer->SetCastCropIndex(image, 0, picture);
        }
        if (view.label != sideLabels_[side]) {
            sideLabels_[side] = view.label;
            if (!view.label.empty()) {
                SetCompositionTextKey(composition, ScreenName("chara_%u", n), side == 0 ? "sysf_player_L" : "sysf_player_R",
                                      view.label);
            }
        }
        if (static_cast<int8_t>(view.controllerIcon) != sideIcons_[side]) {
            sideIcons_[side] = static_cast<int8_t>(view.controllerIcon);
            layer->SetCastCropIndex(ScreenName("img_controller_icon%u", n), 0, view.controllerIcon);
        }
        if (view.mark != sideMarks_[side]) {
            sideMarks_[side] = view.mark;
            if (!view.mark.empty()) layers::Play(layer, view.mark);
        }
    }
}

void TournamentScreen::DrawQuestion(const TournamentQuestionView& question) {
    if (questionLayer_ == nullptr) return;
    if (question.open != questionShown_) {
        questionShown_ = question.open;
        layers::SetVisible(questionLayer_, question.open);
        if (question.open) layers::PlaySequence(questionLayer_, "in", "loop");
    }
    if (!question.open) return;
    const char* elements[] = {"sysf_question", "sysf_answer1", "sysf_answer2"};
    const char* keys[] = {question.message, question.answers[0], question.answers[1]};
    for (uint32_t i = 0; i < 3; ++i) {
        if (keys[i] != nullptr) SetText(kController, "question", elements[i], keys[i], &questionTexts_[i]);
    }
    if (static_cast<int8_t>(question.cursor) == questionCursor_) return;
    questionCursor_ = static_cast<int8_t>(question.cursor);
    SetScreenCastVisible(questionLayer_, "q_answer1_focus", question.cursor == 0);
    SetScreenCastVisible(questionLayer_, "q_answer1_rest", question.cursor != 0);
    SetScreenCastVisible(questionLayer_, "q_answer2_focus", question.cursor == 1);
    SetScreenCastVisible(questionLayer_, "q_answer2_rest", question.cursor != 1);
}

void TournamentScreen::DrawChampion(const TournamentControl& control, const TournamentBracket& bracket) {
    const bool shown = control.ChampionVisible();
    if (shown == championShown_) return;
    championShown_ = shown;
    if (!shown) {
        for (rk::ui::LayerController* layer : resultLayers_) layers::Play(layer, "out");
        return;
    }
    const uint8_t slot = control.ChampionSlot();
    const uint8_t entrant = slot < kTournamentSlotCount ? bracket.slots[slot].entrant : 0;
    const TournamentEntrant& who = bracket.entrants[entrant % kTournamentSlotCount];
    for (rk::ui::LayerController* layer : resultLayers_) {
        layers::SetVisible(layer, true);
        layers::PlaySequence(layer, "in", "loop");
    }
    const std::string seat = ScreenName("typ_%up", entrant % kTournamentSlotCount + 1u);
    for (uint32_t i : {0u, 2u}) {
        if (resultLayers_[i] != nullptr) resultLayers_[i]->ApplyAnimationAtFrame(seat, 0.0f);
    }
    if (rk::ui::LayerController* pictures = resultLayers_[1]) {
        const int32_t picture = CharacterInfo::PortraitCrop(who.character, who.variant != 0);
        for (unsigned n = 1; n <= 3; ++n) pictures->SetCastCropIndex(ScreenName("chr_img%02u", n), 0, picture);
    }
    SetCompositionTextKey(layouts_[kResult].composition, "Systemfont", "sysf_username",
                          TournamentControl::EntrantLabel(entrant, who.comNumber));
    DrawChampionIcon(control);
    if (bracketLayer_ != nullptr) {
        SetScreenCastTree(bracketLayer_, "trophy", true);
        bracketLayer_->ApplyAnimationAtFrame("eff_trophy", kScreenTrophyFrames);
    }
}

// The champion's player icon beside the name: its picture, background and frame, each among
// the icon parts the name plate carries (a part it lacks stays hidden).
namespace {

// Whether a shown cast of the layer covers the point (its screen rectangle, edges included).
bool ScreenCastCovers(rk::ui::LayerController* layer, const char* cast, float x, float y) {
    if (layer == nullptr || !layers::IsVisible(layer)) return false;
    Orvanite::Cast* found = layer->FindCastDeep(cast);
    std::array<rk::ui::UIPoint, 4> corners{};
    if (found == nullptr || !rk::ui::GetCastQuad(*found, &corners)) return false;
    rk::ui::UIRect bounds;
    for (const rk::ui::UIPoint& corner : corners) bounds.Add(corner);
    return bounds.Contains({x, y});
}

}  // namespace

int8_t TournamentScreen::SlotAt(float x, float y) const {
    if (!bracketShown_) return -1;
    // Each place's plate, "base1" to "base8".
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
        const std::string plate = ScreenName("base%u", slot + 1u);
        if (ScreenCastCovers(slotLayers_[slot], plate.c_str(), x, y)) return static_cast<int8_t>(slot);
    }
    return -1;
}

int8_t TournamentScreen::PauseItemAt(float x, float y) const {
    if (!pauseShown_) return -1;
    for (uint32_t i = 0; i < pausePanels_.size(); ++i) {
        if (ScreenCastCovers(pausePanels_[i], "panel_off", x, y)) return static_cast<int8_t>(i);
    }
    return -1;
}

int8_t TournamentScreen::AnswerAt(float x, float y) const {
    if (!questionShown_) return -1;
    constexpr const char* kAnswerCasts[2] = {"q_answer1_rest", "q_answer2_rest"};
    for (int8_t answer = 0; answer < 2; ++answer) {
        if (ScreenCastCovers(questionLayer_, kAnswerCasts[answer], x, y)) return answer;
    }
    return -1;
}

void TournamentScreen::DrawChampionIcon(const TournamentControl& control) {
    rk::ui::LayerController* plate = resultLayers_[kScreenUserLayer];
    if (plate == nullptr) return;
    using fieldlayout::PlayerIconPart;
    const TournamentControl::ChampionIconParts& icon = control.ChampionIcon();
    const struct {
        const char* cast;
        PlayerIconPart part;
        uint8_t value;
    } parts[] = {{"icon_chara", PlayerIconPart::kCharacter, icon.picture},
                 {"icon_bg", PlayerIconPart::kBackground, icon.background},
                 {"icon_frame", PlayerIconPart::kFrame, icon.frame}};
    for (const auto& part : parts) {
        const int32_t crop = fieldlayout::PlayerIconCrop(part.part, part.value);
        if (crop >= 0) (void)plate->SetCastCropIndex(part.cast, 0, crop);
        layers::SetCastVisible(plate, part.cast, crop >= 0);
    }
}

void TournamentScreen::DrawPause(const TournamentControl& control) {
    if (pauseIndex_ == nullptr) return;
    const bool open = control.IsPauseOpen();
    if (open != pauseShown_) {
        pauseShown_ = open;
        pauseSelection_ = -1;
        layers::SetVisible(pauseIndex_, open);
        for (rk::ui::LayerController* panel : pausePanels_) layers::SetVisible(panel, open);
        if (open) layers::PlaySequence(pauseIndex_, "in", "loop");
    }
    if (!open || static_cast<int8_t>(control.PauseSelection()) == pauseSelection_) return;
    pauseSelection_ = static_cast<int8_t>(control.PauseSelection());
    for (uint32_t i = 0; i < pausePanels_.size(); ++i) {
        layers::Play(pausePanels_[i], static_cast<int8_t>(i) == pauseSelection_ ? "loop_on" : "loop_off");
    }
}

}  // namespace app::ui
