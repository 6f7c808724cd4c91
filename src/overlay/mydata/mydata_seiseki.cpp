#include "src/overlay/mydata/mydata_seiseki.h"

#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/system/trophy_system.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kSeisekiPriority = 40;
// The records' layout is packed with the player-data menu's.
constexpr const char* kSeisekiProject = "ui_seiseki";
constexpr const char* kSeisekiScene = "ui_seiseki";
constexpr const char* kSeisekiTabTitle = "sysf_tab_base";
constexpr uint32_t kSeisekiBackground = 3;
// The trophy categories the screen has the trophy system look at again before it shows them.
constexpr uint32_t kSeisekiFirstTrophyCategory = 1;
constexpr uint32_t kSeisekiLastTrophyCategory = 22;

constexpr const char* kSeisekiActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                         "MenuDown",    "MenuLeft", "MenuRight"};

using SeisekiLayer = MydataScreenLayer;
constexpr SeisekiLayer kSeisekiLayers[] = {
    {"seiseki_back", true},  {"setting_panel", true}, {"info_panel", true},   {"tab_Seiseki", false},
    {"tab_Trophy0", false}, {"tab_Trophy1", false},  {"tab_Trophy2", false},
};
static_assert(std::size(kSeisekiLayers) == 7);

const rk::game::GameObjectClass kSeisekiClass("MydataSeisekiObj", sizeof(MydataSeisekiObj), &MydataSeisekiObj::Create);

MydataDirection SeisekiDirection(uint32_t slot) {
    switch (slot) {
        case action::kUp: return MydataDirection::kUp;
        case action::kDown: return MydataDirection::kDown;
        case action::kLeft: return MydataDirection::kLeft;
        default: return MydataDirection::kRight;
    }
}

CommonMenuTask* CreateRecordsScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                    const MenuScreenSetup& /*setup*/) {
    return AddMydataScreen(parent, manager, &MydataSeisekiObj::Create);
}

}  // namespace

rk::game::GameObject* MydataSeisekiObj::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataSeisekiObj(allocator);
}

const rk::game::GameObjectClass* MydataSeisekiObj::GetStaticClass() { return &kSeisekiClass; }

MydataSeisekiObj::MydataSeisekiObj(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

// A network error pending as the screen goes ends the player-data area's broadcast hold.
MydataSeisekiObj::~MydataSeisekiObj() {
    (void)MydataMenuTask::ReleaseBroadcastManagerOnError(false);
    StopScreenSounds(sounds_);
}

void MydataSeisekiObj::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    // Trophies already earned are unlocked before the screen shows them.
    if (trophies_ == nullptr) {
        if (TrophySystem* system = TrophySystem::GetInstance()) {
            for (uint32_t category = kSeisekiFirstTrophyCategory; category <= kSeisekiLastTrophyCategory; ++category) {
                system->CheckTrophies(category);
            }
        }
    }
    MsgMenuBgDrawBg background(kSeisekiBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kSeisekiActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kSeisekiProject, kSeisekiPriority);
    MakeMydataScreenLayers(sprite_, kSeisekiScene, kSeisekiLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer("seiseki_back"), "in");
    BuildTabs();
}

// The screen always opens on the records tab with the cursor on the tab row.
void MydataSeisekiObj::BuildTabs() {
    if (records_ == nullptr) records_ = &programRecords_;
    if (trophies_ == nullptr) trophies_ = &programTrophies_;
    auto records = std::make_unique<MydataSeiseki_SeisekiTab>(state_, *this, *records_);
    records->SetDefaultTexts();
    tabs_[0] = std::move(records);
    for (int32_t category = 0; category < 3; ++category) {
        tabs_[static_cast<size_t>(category) + 1] =
            std::make_unique<MydataSeiseki_TrophyTab>(state_, *this, *trophies_, category);
    }
    current_ = 0;
    trophiesLoaded_ = trophies_->UnlockFlags() != nullptr;
    SetText(kSeisekiTabTitle, GetCurrentTab().TitleKey());
    GetCurrentTab().Show();
}

void MydataSeisekiObj::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void MydataSeisekiObj::Step(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (leaving_) return;
    if (state_.tabRow) StepTabRow(keys, pressedSlots);
    else StepItems(keys, pressedSlots);
    if (leaving_) return;
    if (state_.backRequest) {
        state_.backRequest = false;
        ReturnToTabRow();
    }
    // Trophy flags that could not be read yet are asked for again until they come.
    if (!trophiesLoaded_ && trophies_->UnlockFlags() != nullptr) {
        trophiesLoaded_ = true;
        if (current_ != 0) static_cast<MydataSeiseki_TrophyTab&>(GetCurrentTab()).RefreshTrophyIcons();
    }
}

void MydataSeisekiObj::StepTabRow(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) {
        Leave();
        return;
    }
    const bool down = action::Pressed(pressedSlots, action::kDown);
    if (keys.decide || down) {
        Cue(keys.decide ? kCueDecide : kCueCursor);
        state_.tabRow = false;
        GetCurrentTab().Focus();
        return;
    }
    if (action::Pressed(pressedSlots, action::kRight)) SwitchTab(1);
    else if (action::Pressed(pressedSlots, action::kLeft)) SwitchTab(-1);
}

// Decide on a record or a trophy changes nothing.
void MydataSeisekiObj::StepItems(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) {
        Cue(kCueCancel);
        ReturnToTabRow();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        Mydata_TabBase& tab = GetCurrentTab();
        const int32_t next = tab.Neighbour(state_.cursor, SeisekiDirection(slot));
        if (next < 0) return false;
        if (!tab.SetCursor(next)) return false;
        // Leaving upward sounds as a move, once.
        Cue(kCueCursor);
        return true;
    });
}

void MydataSeisekiObj::SwitchTab(int32_t step) {
    GetCurrentTab().Leave();
    current_ = (current_ + kTabCount + static_cast<uint32_t>(step)) % kTabCount;
    state_.cursor = 0;
    SetText(kSeisekiTabTitle, GetCurrentTab().TitleKey());
    GetCurrentTab().Show();
    Cue(kCueCursor);
}

void MydataSeisekiObj::ReturnToTabRow() {
    state_.tabRow = true;
    GetCurrentTab().Unfocus();
}

void MydataSeisekiObj::Leave() {
    leaving_ = true;
    Cue(kCueCancel);
    GetCurrentTab().Leave();
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

// The items take keys only; pointer hits on them are not laid out.
void MydataSeisekiObj::HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) {}

rk::ui::LayerController* MydataSeisekiObj::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kSeisekiLayers, layers_, name);
}

void MydataSeisekiObj::SetText(const char* element, const char* key) { layers::SetText(composition_, element, key); }

void MydataSeisekiObj::SetLiteral(const char* element, std::string_view text) {
    layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void MydataSeisekiObj::SetTextVariable(const char* element, const char* variable, std::string_view value) {
    SetMydataTextVariable(composition_, element, variable, value);
}

void MydataSeisekiObj::SetTextVariableKey(const char* element, const char* variable, const char* key) {
    SetMydataTextVariableKey(composition_, element, variable, key);
}

void MydataSeisekiObj::SetCastVisible(const char* layer, const char* cast, bool visible) {
    layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void MydataSeisekiObj::SetCastPattern(const char* layer, const char* cast, int32_t pattern) {
    if (rk::ui::LayerController* controller = FindLayer(layer)) (void)controller->SetCastCropIndex(cast, 0, pattern);
}

void MydataSeisekiObj::SetLayerVisible(const char* layer, bool visible) { layers::SetVisible(FindLayer(layer), visible); }

void MydataSeisekiObj::Play(const char* layer, const char* animation) { layers::Play(FindLayer(layer), animation); }

void MydataSeisekiObj::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

void RegisterRecordsScreen() { (void)MainMenuSeq::SetScreenCreator(MydataSeisekiObj::kMenuId, &CreateRecordsScreen); }

}  // namespace app::ui
