#include "src/overlay/internet_menu/obj_internet_score_ranking_menu.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/app_time.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/layout_text_helpers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kChoicePriority = 40;
constexpr const char* kChoiceProject = "lay_topmenu";
constexpr const char* kChoiceScene = "lay_topmenu";
constexpr const char* kChoiceTopLayer = "lay_tokoton";
constexpr const char* kChoiceMessageLayer = "lay_mess_panel";
constexpr const char* kChoiceMessagePanel = "mess_panel00";
constexpr const char* kChoiceMessageElement = "sysf_mess";
constexpr const char* kChoiceMessageKey = "ranking_TOP";
constexpr const char* kChoicePanelPose = "PRM_tokoton_ranking";
// The header: the score ranking's title, no sub line, the plain kind.
constexpr uint32_t kChoiceHeaderMain = 23;
constexpr uint32_t kChoiceBackground = 4;
constexpr int32_t kChoiceFooterLabel = 0;
constexpr int32_t kChoiceRowLength = 3;

constexpr const char* kChoiceActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                     "MenuDown",    "MenuLeft", "MenuRight"};

struct ChoicePanel {
    const char* layer;
    const char* hitCast;
    int32_t mode;
};
constexpr ChoicePanel kChoicePanels[ObjInternetScoreRankingMenu::kPanelCount] = {
    {"panel01", "fever_panel_shadow", 6},    {"panel02", "gumo_panel_shadow", 5},
    {"panel03", "chibi_panel_shadow", 4},    {"panel04", "line_panel_shadow", 8},
    {"panel05", "marathon_panel_shadow", 7}, {"panel06", "ultra_panel_shadow", 9},
};

bool IsChoicePanel(int32_t panel) { return panel >= 0 && panel < ObjInternetScoreRankingMenu::kPanelCount; }

const rk::game::GameObjectClass kChoiceClass("ObjInternetScoreRankingMenu", sizeof(ObjInternetScoreRankingMenu),
                                             &ObjInternetScoreRankingMenu::Create);

}  // namespace

rk::game::GameObject* ObjInternetScoreRankingMenu::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInternetScoreRankingMenu(allocator);
}

const rk::game::GameObjectClass* ObjInternetScoreRankingMenu::GetStaticClass() { return &kChoiceClass; }

ObjInternetScoreRankingMenu::ObjInternetScoreRankingMenu(qel::fnd::IAllocator* allocator)
    : TopMenuScreen(allocator, false) {}

ObjInternetScoreRankingMenu::~ObjInternetScoreRankingMenu() = default;

int32_t ObjInternetScoreRankingMenu::GetPanelMode(int32_t panel) {
    return IsChoicePanel(panel) ? kChoicePanels[panel].mode : OnlineMenuState::kDefaultScoreRankingWord;
}

void ObjInternetScoreRankingMenu::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    AddHeader(kChoiceHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindCount);
    screen_widgets::ChangeFooterLabel(manager, kChoiceFooterLabel);
    MsgMenuBgDrawBg background(kChoiceBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kChoiceActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kChoiceProject, kChoicePriority);
    tokoton_ = layers::MakeLayer(sprite_, kChoiceScene, kChoiceTopLayer, 0, true);
    messageLayer_ = layers::MakeLayer(sprite_, kChoiceScene, kChoiceMessageLayer, 1, true);
    layers::PlaySequence(tokoton_, entry_.returning != 0 ? "back" : "in", "loop");
    selection_ = IsChoicePanel(entry_.selection) ? entry_.selection : 0;
    for (int32_t i = 0; i < kPanelCount; ++i) {
        panels_[i] = layers::MakeRefCastLayer(sprite_, tokoton_, kChoicePanels[i].layer, static_cast<uint16_t>(2 + i));
        layers::ApplyPattern(panels_[i], kChoicePanelPose);
        layers::SetVisible(panels_[i], true);
        PlayLayerIn(panels_[i], i == selection_);
    }
    messagePanel_ = layers::MakeRefCastLayer(sprite_, messageLayer_, kChoiceMessagePanel, 8);
    layers::SetVisible(messagePanel_, true);
    PlayLayerIn(messagePanel_, false);
    composition_ = layers::MakeComposition(this, sprite_);
    PackedDateTime today = UnpackDateTime(GetPackedDateTime());
    if (todayMonth_ != 0) {
        today.month = todayMonth_;
        today.day = todayDay_;
    }
    if (composition_ != nullptr) {
        SetCompositionTextKeyWithVariable(composition_, kChoiceMessagePanel, kChoiceMessageElement, kChoiceMessageKey, "rank_rate_month",
                                          std::to_string(today.month));
        SetCompositionTextKeyWithVariable(composition_, kChoiceMessagePanel, kChoiceMessageElement, kChoiceMessageKey, "rank_rate_date",
                                          std::to_string(today.day));
        composition_->StartElements();
    }
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kPanelCount; ++i) {
        layers::AddCastShape(collider_, panels_[i], kChoicePanels[i].hitCast, static_cast<uint32_t>(i));
    }
    state_ = State::kIntro;
}

void ObjInternetScoreRankingMenu::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void ObjInternetScoreRankingMenu::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kIntro:
            if (!AdvanceOpening(tokoton_)) return;
            state_ = State::kSelect;
            layers::SetInputEnabled(input_, true);
            layers::SetColliderEnabled(collider_, true);
            screen_widgets::SetReturnButtonInput(GetManager(), true);
            return;
        case State::kSelect:
            StepSelect(pressedSlots);
            return;
        case State::kDecided:
            if (!layers::IsEnded(tokoton_)) return;
            OnlineMenuState::SetScoreRankingWord(GetPanelMode(selection_));
            MainMenuSeq::RequestScreen(kScoreRankingId);
            state_ = State::kIdle;
            return;
        case State::kIdle:
            return;
    }
}

void ObjInternetScoreRankingMenu::StepSelect(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.decide) {
        Decide();
        return;
    }
    if (keys.back) {
        Back();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const int32_t column = selection_ % kChoiceRowLength;
        const int32_t rowStart = selection_ - column;
        int32_t next = selection_;
        if (slot == action::kUp || slot == action::kDown) {
            next = selection_ < kChoiceRowLength ? selection_ + kChoiceRowLength : selection_ - kChoiceRowLength;
        } else if (slot == action::kLeft) {
            next = rowStart + (column + kChoiceRowLength - 1) % kChoiceRowLength;
        } else {
            next = rowStart + (column + 1) % kChoiceRowLength;
        }
        MoveTo(next);
        return true;
    });
}

void ObjInternetScoreRankingMenu::MoveTo(int32_t panel) {
    if (!IsChoicePanel(panel) || panel == selection_) return;
    PlayLayerActOut(panels_[selection_]);
    selection_ = panel;
    PlayLayerActIn(panels_[selection_]);
    PlayMenuCue(sounds_, kCueCursor);
}

void ObjInternetScoreRankingMenu::Decide() {
    layers::Play(panels_[selection_], "press");
    layers::Play(tokoton_, "next");
    PlayMenuCue(sounds_, kCueDecide);
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
    screen_widgets::SetReturnButtonInput(GetManager(), false);
    PlayHeaderOut();
    layers::Play(messagePanel_, "out");
    state_ = State::kDecided;
}

void ObjInternetScoreRankingMenu::Back() {
    screen_widgets::PressReturnButton(GetManager(), false);
    PlayMenuCue(sounds_, kCueCancel);
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
    screen_widgets::SetReturnButtonInput(GetManager(), false);
    PlayHeaderOut();
    layers::Play(messagePanel_, "out");
    state_ = State::kIdle;
    // Without the layout the exit has nothing to play: it ends at once.
    if (tokoton_ == nullptr || !tokoton_->PlayAnimationWithCallback("out", [this](rk::ui::LayerController*, const char*) {
            FinishBack();
        })) {
        FinishBack();
    }
}

void ObjInternetScoreRankingMenu::FinishBack() {
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
    MenuSelectionState::SetMode(0);
}

void ObjInternetScoreRankingMenu::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kSelect) return;
    const EntryPointer::Step step =
        EntryPointer{kPanelCount}.Read(messageId, shape, static_cast<uint32_t>(selection_));
    const auto panel = static_cast<int32_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        MoveTo(panel);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (IsChoicePanel(panel)) selection_ = panel;
    Decide();
}

}  // namespace app::ui
