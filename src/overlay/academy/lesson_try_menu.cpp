#include "src/overlay/academy/lesson_try_menu.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/academy/guide_grid.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/academy/lesson_progress.h"
#include "src/overlay/academy/try_problem_tables.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace rules = Academy::try_menu;

constexpr uint8_t kTryMenuPriority = 40;
constexpr const char* kTryMenuProject = "ui_lesson_try";
constexpr const char* kTryMenuScene = "ui_lesson_try";
constexpr uint32_t kTryMenuBackground = 5;
// The screen header: the lessons' title with the family's sub line.
constexpr uint32_t kTryMenuHeaderBlob = 12;
constexpr uint32_t kTryMenuHeaderBlock = 13;
constexpr uint32_t kTryMenuLessonScene = 13;
constexpr uint8_t kTryMenuFadeScreen = 0;
constexpr uint16_t kTryMenuFadeFrames = 16;

constexpr uint32_t kTryDecide = 0;
constexpr uint32_t kTryBack = 1;
constexpr uint32_t kTryUp = 2;
constexpr uint32_t kTryDown = 3;
constexpr uint32_t kTryLeft = 4;
constexpr uint32_t kTryRight = 5;
constexpr const char* kTryMenuActions[] = {"MenuAdvance", "MenuBack", "MenuUp", "MenuDown", "MenuLeft", "MenuRight"};
constexpr uint32_t kTryMenuActionCount = 6;

bool TryPressed(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

std::string TryMenuNumbered(const char* format, int32_t value) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

const rk::game::GameObjectClass kTryMenuClass("LessonTryMenu", sizeof(LessonTryMenu), &LessonTryMenu::Create);

class LessonTryMenuScreen final : public CommonMenuTask {
public:
    LessonTryMenuScreen(TaskBase* parent, rk::game::GameObject* object) : CommonMenuTask(parent), object_(object) {
        if (object != nullptr) TaskBase::AddChildObject(this, object);
    }
    void Update() override {}
    [[nodiscard]] bool CanLeave() override { return true; }

private:
    rk::game::GameObjectHandle object_;
};

CommonMenuTask* CreateLessonTryMenuScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                          const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = LessonTryMenu::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new LessonTryMenuScreen(parent, screen);
}

}  // namespace

rk::game::GameObject* LessonTryMenu::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) LessonTryMenu(allocator);
}

const rk::game::GameObjectClass* LessonTryMenu::GetStaticClass() { return &kTryMenuClass; }

LessonTryMenu::LessonTryMenu(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

LessonTryMenu::~LessonTryMenu() = default;

void LessonTryMenu::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    const Academy::LessonPlayState state = Academy::ReadLessonPlayState();
    blob_ = state.family != Academy::kFamilyBlock;
    returning_ = state.lessonType == Academy::kLessonTypeTry && state.result != 0;
    MsgMenuBgDrawBg background(kTryMenuBackground);
    manager->SendMessageToLayer(kLayer, background);
    if (auto* header = static_cast<UIIndex*>(UIIndex::Create(GetAllocator()))) {
        header->Setup(blob_ ? kTryMenuHeaderBlob : kTryMenuHeaderBlock, UIIndex::kSubIndexCount, UIIndex::kKindCount, {});
        manager->AddGameObject(header);
        AddChild(header);
    }
    input_ = layers::MakeInput(this, kTryMenuActions, kTryMenuActionCount, true);
    sprite_ = layers::MakeSprite(this, kTryMenuProject, kTryMenuPriority);
    panelLayer_ = layers::MakeLayer(sprite_, kTryMenuScene, "try_panel", 0, true);
    infoLayer_ = layers::MakeLayer(sprite_, kTryMenuScene, "info_panel", 1, true);
    for (int32_t i = 0; i < rules::kTabCount; ++i) {
        tabs_[i] = layers::MakeRefCastLayer(sprite_, panelLayer_, TryMenuNumbered("tab%d", i).c_str(),
                                            static_cast<uint16_t>(2 + i));
    }
    for (int32_t i = 0; i < rules::kPageSize; ++i) {
        items_[i] = layers::MakeRefCastLayer(sprite_, panelLayer_, TryMenuNumbered("try_list%02d", i).c_str(),
                                             static_cast<uint16_t>(8 + i));
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(panelLayer_, "in");
    layers::Play(infoLayer_, "in");
    const int32_t problem = returning_ ? state.number : 0;
    tab_ = rules::TabOfProblem(problem);
    position_ = problem - rules::TabStart(tab_);
    ShowTab(tab_);
    if (returning_) {
        tabMode_ = false;
        PlaceCursor();
        ShowResultMarks();
    }
    screen_widgets::SetReturnButtonInput(manager, true);
}

uint8_t LessonTryMenu::RankOf(int32_t problem) const {
    const uint8_t* ranks = GetSaveLessonBlock();
    if (ranks == nullptr || problem < 0 || problem >= Academy::kTryProblemCount) return 0;
    return ranks[(blob_ ? 0 : Academy::kTryProblemCount) + problem];
}

void LessonTryMenu::ShowTab(int32_t tab) {
    tab_ = tab;
    const int32_t items = rules::ItemsOnTab(tab);
    for (int32_t i = 0; i < rules::kTabCount; ++i) layers::Play(tabs_[i], i == tab ? "on" : "off");
    for (int32_t i = 0; i < rules::kPageSize; ++i) {
        rk::ui::LayerController* item = items_[i];
        layers::SetVisible(item, i < items);
        if (i >= items || item == nullptr) continue;
        const int32_t problem = rules::TabStart(tab) + i;
        // Each panel's words are found under the reference cast that shows its copy.
        layers::SetLiteralPreferIn(composition_, TryMenuNumbered("try_list%02d", i), "sysf_try_num",
                                   TryMenuNumbered("%03d", problem + 1));
        layers::ApplyPattern(item, TryMenuNumbered("PRM_rank%d", rules::RankPattern(RankOf(problem), blob_)));
        layers::Play(item, "off");
    }
    PlaceCursor();
    WriteInfo();
}

void LessonTryMenu::PlaceCursor() {
    for (int32_t i = 0; i < rules::ItemsOnTab(tab_); ++i) layers::Play(items_[i], !tabMode_ && i == position_ ? "on" : "off");
}

void LessonTryMenu::WriteInfo() {
    const int32_t problem = GetProblem();
    layers::SetText(composition_, "sysf_try_name", rules::TitleKey(blob_, problem).c_str());
    layers::SetText(composition_, "sysf_try_conditions", rules::ConditionKey(blob_, problem).c_str());
    layers::SetLiteralPreferIn(composition_, {}, "sysf_try_number", TryMenuNumbered("%03d", problem + 1));
    const uint8_t level = Academy::TryProblemLevel(blob_ ? Academy::kFamilyBlob : Academy::kFamilyBlock, problem);
    layers::ApplyPattern(infoLayer_, TryMenuNumbered("PRM_level%d", level));
}

void LessonTryMenu::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void LessonTryMenu::Step(uint32_t pressedSlots) {
    if (leaving_) {
        if (layers::IsEnded(panelLayer_)) {
            leaving_ = false;
            MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
        }
        return;
    }
    if (chosen_) {
        if (!ScreenFade::StepToWhite(kTryMenuFadeScreen, kTryMenuFadeFrames)) return;
        chosen_ = false;
        MainMenuSeq::RequestScreen(kLessonMatchScreen);
        return;
    }
    if (ScreenFade::GetBrightness(kTryMenuFadeScreen) != 0.0f) {
        (void)ScreenFade::StepToNormal(kTryMenuFadeScreen, kTryMenuFadeFrames);
        return;
    }
    if (tabMode_) {
        if (TryPressed(pressedSlots, kTryLeft) || TryPressed(pressedSlots, kTryRight)) {
            ChangeTab(TryPressed(pressedSlots, kTryRight));
        } else if (TryPressed(pressedSlots, kTryDown)) {
            EnterGrid(0);
        } else if (TryPressed(pressedSlots, kTryUp)) {
            EnterGrid((rules::ItemsOnTab(tab_) - 1) / rules::kColumns * rules::kColumns);
        } else if (TryPressed(pressedSlots, kTryBack)) {
            PlayMenuCue(sounds_, kCueCancel);
            layers::Play(panelLayer_, "out");
            layers::Play(infoLayer_, "out");
            layers::SetInputEnabled(input_, false);
            screen_widgets::SetReturnButtonInput(GetManager(), false);
            leaving_ = true;
        }
        return;
    }
    const rules::Links links = rules::LinksOf(position_, rules::ItemsOnTab(tab_));
    if (TryPressed(pressedSlots, kTryUp)) MoveInGrid(links.up);
    else if (TryPressed(pressedSlots, kTryDown)) MoveInGrid(links.down);
    else if (TryPressed(pressedSlots, kTryLeft)) MoveInGrid(links.left);
    else if (TryPressed(pressedSlots, kTryRight)) MoveInGrid(links.right);
    else if (TryPressed(pressedSlots, kTryDecide)) Choose();
    else if (TryPressed(pressedSlots, kTryBack)) BackToTabs();
}

void LessonTryMenu::MoveInGrid(int32_t link) {
    if (link == rules::kNoLink) return;
    if (link >= rules::kToTabs) {
        BackToTabs();
        return;
    }
    position_ = link;
    PlaceCursor();
    WriteInfo();
    PlayMenuCue(sounds_, kCueCursor);
}

void LessonTryMenu::ChangeTab(bool right) {
    const int32_t tab = right ? (tab_ + 1) % rules::kTabCount : (tab_ + rules::kTabCount - 1) % rules::kTabCount;
    position_ = 0;
    ShowTab(tab);
    PlayMenuCue(sounds_, kCueCursor);
}

void LessonTryMenu::EnterGrid(int32_t position) {
    tabMode_ = false;
    position_ = position;
    PlaceCursor();
    WriteInfo();
    PlayMenuCue(sounds_, kCueCursor);
}

void LessonTryMenu::BackToTabs() {
    tabMode_ = true;
    position_ = 0;
    PlaceCursor();
    WriteInfo();
    PlayMenuCue(sounds_, kCueCursor);
}

void LessonTryMenu::Choose() {
    // While the lesson scene is not part of the program a problem cannot start.
    if (!SceneSequence::IsSceneReady(kTryMenuLessonScene)) {
        PlayMenuCue(sounds_, kCueRefuse);
        return;
    }
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(items_[position_], "press");
    Academy::LessonPlayState state = Academy::ReadLessonPlayState();
    state.family = blob_ ? Academy::kFamilyBlob : Academy::kFamilyBlock;
    state.lessonType = Academy::kLessonTypeTry;
    state.number = static_cast<uint8_t>(GetProblem());
    state.result = 0;
    state.rankAtStart = RankOf(GetProblem());
    Academy::WriteLessonPlayState(state);
    layers::SetInputEnabled(input_, false);
    chosen_ = true;
}

// The panels of the tab whose ranks are new since they were last shown play their marks,
// and the ranks are taken as seen.
void LessonTryMenu::ShowResultMarks() {
    const Academy::LessonPlayState state = Academy::ReadLessonPlayState();
    LessonProgress progress = LessonProgress::ForPrimaryUser();
    for (int32_t i = 0; i < rules::ItemsOnTab(tab_); ++i) {
        const int32_t problem = rules::TabStart(tab_) + i;
        const uint8_t rank = RankOf(problem);
        const rules::ResultMark mark = rules::ResultMarkFor(rank, problem == state.number ? state.rankAtStart : 0);
        if (mark.animation == nullptr || !progress.AwardLessonRank(problem)) continue;
        layers::Play(items_[i], mark.animation);
        layers::SetCastVisible(items_[i], "img_guide", mark.guideImage);
    }
    Academy::LessonPlayState seen = state;
    seen.result = 0;
    Academy::WriteLessonPlayState(seen);
}

void RegisterLessonTryMenu() { (void)MainMenuSeq::SetScreenCreator(LessonTryMenu::kMenuId, &CreateLessonTryMenuScreen); }

}  // namespace app::ui
