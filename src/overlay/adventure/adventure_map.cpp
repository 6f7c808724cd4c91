#include "src/overlay/adventure/adventure_map.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/overlay/adventure/adventure_messages.h"
#include "src/overlay/adventure/adventure_params.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/game_config.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"
#include "src/overlay/adventure/adventure_shortcut_items.h"
#include "src/overlay/adventure/adventure_unlock_news.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/system/trophy_system.h"
#include "src/system/win/input_win.h"
#include "src/ui/adventure/ui_adventure_area_intro.h"
#include "src/ui/adventure/ui_adventure_field.h"
#include "src/ui/adventure/ui_adventure_index.h"
#include "src/ui/adventure/ui_adventure_shortcut.h"
#include "src/ui/adventure/ui_unlock.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::adventure {
namespace {

using app::ui::UIAdventureAreaIntro;
using app::ui::UIAdventureField;
using app::ui::UIAdventureIndex;
using app::ui::UIAdventureShortcut;
using app::ui::UIUnlock;

// The map's flags in the story's progress block (at 424 of the main record): bit n, the banner
// of area n has been shown.
constexpr size_t kMapFlagsOffset = 424 + 2600;
constexpr int32_t kAreaCount = 6;

bool SaveUnlockNews() {
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks != nullptr && unlocks->Save();
}

// The header's area keys as the map's collider reports them.
constexpr uint32_t kAreaKeyBack = 0;
constexpr uint32_t kAreaKeyAdvance = 1;
// The device the last input came from: the keyboard (and mouse) or a pad.
constexpr uint32_t kKeyboardDevice = 1;

// The key that a button of the field's help guide stands for.
uint32_t HelpButtonKey(uint32_t button) {
    switch (button) {
        case MsgInputHelpTouch::kButtonShortcut: return UIAdventureField::kKeyShortcut;
        case MsgInputHelpTouch::kButtonLatestStage: return UIAdventureField::kKeyLatestStage;
        case MsgInputHelpTouch::kButtonBack: return UIAdventureField::kKeyBack;
        case MsgInputHelpTouch::kButtonDecide: return UIAdventureField::kKeyDecide;
        default: return 0;
    }
}

constexpr const char* kCueAreaChange = "se_adv04_map_area_change";
constexpr const char* kCueInfo = "se_sys00_decide2";

const rk::game::GameObjectClass kMapClass("AdventureMap", sizeof(AdventureMap), &AdventureMap::Create);

void PlayMapCue(const char* cue) {
    app::ui::MenuSoundCounts counts;
    (void)app::ui::PlayMenuCue(counts, cue);
}

}  // namespace

rk::game::GameObject* AdventureMap::Create(qel::fnd::IAllocator* allocator) { return new (allocator) AdventureMap(allocator); }

const rk::game::GameObjectClass* AdventureMap::GetStaticClass() { return &kMapClass; }

AdventureMap::AdventureMap(qel::fnd::IAllocator* allocator)
    : GameObject(allocator), book_(std::make_unique<PrimaryAdventureBook>()) {
    SetLayer(kAdventureScreenLayer);
    SetOwnPhaseMask(kAdventureUpdatePhase);
}

AdventureMap::~AdventureMap() = default;

AdventureBook& AdventureMap::Book() { return book_->Book(); }

UIAdventureField* AdventureMap::GetField() const { return static_cast<UIAdventureField*>(field_.Get()); }

UIAdventureIndex* AdventureMap::GetIndex() const { return static_cast<UIAdventureIndex*>(index_.Get()); }

UIAdventureShortcut* AdventureMap::GetShortcut() const { return static_cast<UIAdventureShortcut*>(shortcut_.Get()); }

UIUnlock* AdventureMap::GetUnlock() const { return static_cast<UIUnlock*>(unlock_.Get()); }

UIAdventureAreaIntro* AdventureMap::GetAreaIntro() const { return static_cast<UIAdventureAreaIntro*>(areaIntro_.Get()); }

bool AdventureMap::IsAnnouncing() const {
    const UIUnlock* unlock = GetUnlock();
    const UIAdventureAreaIntro* intro = GetAreaIntro();
    return (unlock != nullptr && !unlock->IsSaved()) ||
           (intro != nullptr && intro->GetState() != UIAdventureAreaIntro::State::kWait);
}

// What became available since the last visit is announced as the map opens.
void AdventureMap::AnnounceNews() {
    UIUnlock* unlock = GetUnlock();
    if (unlock == nullptr) return;
    unlock->SetSaver(&SaveUnlockNews);
    unlock->SetNewsFinder([this](bool force) { return FindUnlockNews(PrimaryUnlockNewsSources(Book()), force); });
    unlock->CheckNewUnlocks(false);
}

// The first visit to an area other than the first shows its banner.
void AdventureMap::IntroduceArea(int32_t area) {
    UIAdventureAreaIntro* intro = GetAreaIntro();
    SaveMainBlock* save = GetPrimarySaveMain();
    if (intro == nullptr || save == nullptr || area <= 0 || area >= kAreaCount) return;
    uint8_t& flags = reinterpret_cast<uint8_t*>(save)[kMapFlagsOffset];
    if ((flags & (1u << area)) != 0) return;
    flags = static_cast<uint8_t>(flags | (1u << area));
    const AdventureBook& book = Book();
    intro->Show(book.common != nullptr ? book.common->areaIntroTime : 3.0f, area);
}

void AdventureMap::MakeScreens(rk::game::GameManager* manager) {
    if (manager == nullptr) return;
    const auto make = [&](rk::game::GameObject* object, rk::game::GameObjectHandle* handle) {
        if (object == nullptr) return;
        manager->AddGameObject(object);
        AddChild(object);
        *handle = rk::game::GameObjectHandle(object);
    };
    make(UIAdventureField::Create(manager->GetAllocator()), &field_);
    make(UIAdventureIndex::Create(manager->GetAllocator()), &index_);
    make(UIAdventureShortcut::Create(manager->GetAllocator()), &shortcut_);
    make(UIAdventureAreaIntro::Create(manager->GetAllocator()), &areaIntro_);
    make(UIUnlock::Create(manager->GetAllocator()), &unlock_);
}

void AdventureMap::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MakeScreens(manager);
    AdventureBook& book = Book();
    // What the story's progress has earned is unlocked before the map opens stages by it,
    // shows it and announces it.
    RefreshStoryUnlocks(book, app::game::UnlockDataManager::GetInstance(), GetPrimarySaveProfile());
    OpenReachedStages(book);
    // The list shows the stages as they are when the map is built.
    if (UIAdventureShortcut* shortcut = GetShortcut()) shortcut->SetItems(BuildShortcutItems(book));
    if (UIAdventureIndex* index = GetIndex()) {
        index->Show();
        collider_ = app::ui::menu_layers::MakeCollider(this);
        (void)index->AddKeyHitShapes(collider_, kAreaKeyBack);
    }
    // The map opens where the player left it, or on the newest stage.
    const MapPosition last = ReadMapPosition();
    MapStage start;
    const std::vector<MapStage> stages = ListMapStages(book);
    for (const MapStage& stage : stages) {
        if (stage.chapter == last.chapter && stage.stageNo == last.stageNo && stage.stageType == last.stageType &&
            IsOpened(stage)) {
            start = stage;
        }
    }
    if (start.chapter == 0 && !FindLatestStage(book, last, &start) && !stages.empty()) start = stages.front();
    if (start.chapter != 0) PutCursor(start);
    AnnounceNews();
}

bool AdventureMap::ProcessMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgIsEnableLatestStageSkip::kId:
            static_cast<MsgIsEnableLatestStageSkip&>(message).enabled = JumpToLatestStage(true);
            return true;
        // The field's clicks: a help button does what its key does, a point moves the cursor
        // there or plays the cursor's stage.
        case MsgInputHelpTouch::kId:
            if (state_ == State::kNavigate) Navigate(HelpButtonKey(static_cast<MsgInputHelpTouch&>(message).button));
            return true;
        case MsgTouchMoveRequest::kId: {
            const auto& move = static_cast<MsgTouchMoveRequest&>(message);
            if (state_ == State::kNavigate && !IsAnnouncing() && !move.isJoint) MoveCursorToSlot(move.index);
            return true;
        }
        case MsgTouchDecideStage::kId:
            if (state_ == State::kNavigate && !IsAnnouncing()) DecideStage();
            return true;
        // The guide names the buttons of the device in use.
        case app::input::MsgChangeLastInputDevice::kId:
            if (UIAdventureField* field = GetField()) {
                field->SetHelpGuide(UIAdventureField::kHelpAskMap,
                                    static_cast<app::input::MsgChangeLastInputDevice&>(message).GetDevice() == kKeyboardDevice);
            }
            return true;
        default:
            if (HandlePointerMessage(message)) return true;
            return rk::game::GameObject::ProcessMessage(message);
    }
}

// A click on one of the header's area keys changes the chapter as the area keys do.
bool AdventureMap::HandlePointerMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!app::ui::ReadPointerShape(message, &shape)) return false;
    const UIAdventureField* field = GetField();
    if (message.GetId() != rk::ui::UIPointerMessage::kTapped || state_ != State::kNavigate || IsAnnouncing() ||
        field == nullptr || !field->IsTouchInputActive()) {
        return true;
    }
    if (shape == kAreaKeyBack) ChangeChapter(-1);
    else if (shape == kAreaKeyAdvance) ChangeChapter(1);
    return true;
}

void AdventureMap::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    const UIAdventureField* field = GetField();
    Step(field != nullptr ? field->PressedKeys() : 0);
}

void AdventureMap::Step(uint32_t keys) {
    switch (state_) {
        case State::kNavigate: Navigate(keys); return;
        case State::kShortcut: WaitShortcut(); return;
        case State::kFinish: {
            if (rk::game::GameManager* manager = GetManager()) {
                MsgAdventureMapFinishMapMode finished(cancelled_);
                manager->SendMessageToLayer(kAdventureModeLayer, finished);
            }
            state_ = State::kDone;
            return;
        }
        case State::kDone: return;
    }
}

bool AdventureMap::IsOpened(const MapStage& stage) {
    return (GetStageProgress(Book(), stage.chapter, stage.stageNo, stage.stageType).flags & kProgressOpened) != 0;
}

void AdventureMap::Navigate(uint32_t keys) {
    using F = UIAdventureField;
    if (IsAnnouncing()) return;
    UIAdventureField* field = GetField();
    if (!active_ && field != nullptr && field->IsReady() && field->OpenHelp()) {
        active_ = true;
        SetTouchEnabled(true);
    }
    if (active_) {
        if ((keys & (F::kKeyLeft | F::kKeyUp)) != 0) MoveCursor(-1);
        if ((keys & (F::kKeyRight | F::kKeyDown)) != 0) MoveCursor(1);
        if ((keys & F::kKeyAreaBack) != 0) ChangeChapter(-1);
        if ((keys & F::kKeyAreaAdvance) != 0) ChangeChapter(1);
    }
    if ((keys & F::kKeyShortcut) != 0 && GetShortcut() != nullptr) {
        OpenShortcut();
        return;
    }
    if ((keys & F::kKeyLatestStage) != 0) (void)JumpToLatestStage(false);
    if ((keys & F::kKeyStageInfo) != 0) {
        PlayMapCue(kCueInfo);
        if (field != nullptr) field->ToggleStageInfo();
    }
    if (active_ && (keys & F::kKeyDecide) != 0 && cursor_.chapter != 0) {
        DecideStage();
        return;
    }
    if ((keys & F::kKeyBack) != 0) {
        PlayMapCue(app::ui::kCueCancel);
        Finish(true);
    }
}

void AdventureMap::DecideStage() {
    if (cursor_.chapter == 0) return;
    PlayMapCue(app::ui::kCueDecide);
    if (UIAdventureField* field = GetField()) field->PlayCursorPress();
    Finish(false);
}

// The pointer works on the field and on the header's area keys together.
void AdventureMap::SetTouchEnabled(bool enabled) {
    if (UIAdventureField* field = GetField()) field->SetTouchEnabled(enabled);
    app::ui::menu_layers::SetColliderEnabled(collider_, enabled);
}

// A clicked point of the shown chapter takes the cursor when its stage is open.
void AdventureMap::MoveCursorToSlot(int32_t slot) {
    for (const MapStage& stage : ListMapStages(Book())) {
        if (stage.chapter != shownChapter_ || stage.slot != slot) continue;
        if (!IsOpened(stage) || stage == cursor_) break;
        PlayMapCue(app::ui::kCueCursor);
        PutCursor(stage);
        return;
    }
    PlayMapCue(app::ui::kCueRefuse);
}

// The stage list opens over the map at the cursor's stage; the map's keys and the pointer
// rest meanwhile.
void AdventureMap::OpenShortcut() {
    PlayMapCue(kCueInfo);
    UIAdventureField* field = GetField();
    SetTouchEnabled(false);
    if (field != nullptr) {
        field->HideStageInfo();
        field->SetInputEnabled(false);
    }
    GetShortcut()->Open(FindShortcutStartItem(Book()));
    state_ = State::kShortcut;
}

// A stage chosen in the list is played at once; a cancel goes back to the map as it was.
void AdventureMap::WaitShortcut() {
    UIAdventureShortcut* shortcut = GetShortcut();
    if (shortcut != nullptr && !shortcut->IsClosed()) return;
    UIAdventureField* field = GetField();
    if (field != nullptr) field->SetInputEnabled(true);
    if (active_) SetTouchEnabled(true);
    state_ = State::kNavigate;
    if (shortcut != nullptr && shortcut->GetResult() == UIAdventureShortcut::kResultChosen &&
        ChooseShortcutItem(Book(), shortcut->GetCursorItem())) {
        const StageNumbers chosen = GetCurrentStageNumbers(Book());
        for (const MapStage& stage : ListMapStages(Book())) {
            if (stage.chapter == chosen.chapter && stage.stageNo == chosen.stageNo && stage.stageType == chosen.stageType) {
                PutCursor(stage);
            }
        }
        Finish(false);
        return;
    }
    if (field != nullptr) field->ShowStageInfo();
}

// The cursor steps to the next open stage of the chapter shown, in slot order.
void AdventureMap::MoveCursor(int32_t step) {
    const std::vector<MapStage> stages = ListMapStages(Book());
    std::vector<MapStage> open;
    for (const MapStage& stage : stages) {
        if (stage.chapter == shownChapter_ && IsOpened(stage)) open.push_back(stage);
    }
    for (size_t i = 0; i < open.size(); ++i) {
        if (!(open[i] == cursor_)) continue;
        const int64_t next = static_cast<int64_t>(i) + step;
        if (next < 0 || next >= static_cast<int64_t>(open.size())) {
            PlayMapCue(app::ui::kCueRefuse);
            return;
        }
        PlayMapCue(app::ui::kCueCursor);
        PutCursor(open[static_cast<size_t>(next)]);
        return;
    }
}

// The nearest chapter from `from` on in the step's direction with an open stage; 0 for none.
int32_t AdventureMap::FindOpenChapter(int32_t from, int32_t step) {
    const std::vector<MapStage> stages = ListMapStages(Book());
    for (int32_t chapter = from; chapter >= 1 && chapter <= kChapterCount; chapter += step) {
        for (const MapStage& stage : stages) {
            if (stage.chapter == chapter && IsOpened(stage)) return chapter;
        }
    }
    return 0;
}

AdventureMap::HeaderAreas AdventureMap::GetHeaderAreas() {
    HeaderAreas areas;
    if (shownChapter_ == 0) return areas;
    AdventureBook& book = Book();
    areas.middle = GetStageArea(book, shownChapter_);
    if (const int32_t before = FindOpenChapter(shownChapter_ - 1, -1); before != 0) areas.left = GetStageArea(book, before);
    if (const int32_t after = FindOpenChapter(shownChapter_ + 1, 1); after != 0) areas.right = GetStageArea(book, after);
    return areas;
}

// Another chapter with an open stage: the cursor lands on its newest open stage.
void AdventureMap::ChangeChapter(int32_t step) {
    const std::vector<MapStage> stages = ListMapStages(Book());
    for (int32_t chapter = shownChapter_ + step; chapter >= 1 && chapter <= kChapterCount; chapter += step) {
        const MapStage* newest = nullptr;
        for (const MapStage& stage : stages) {
            if (stage.chapter == chapter && IsOpened(stage)) newest = &stage;
        }
        if (newest == nullptr) continue;
        PlayMapCue(kCueAreaChange);
        PutCursor(*newest);
        return;
    }
    PlayMapCue(app::ui::kCueRefuse);
}

bool AdventureMap::JumpToLatestStage(bool silent) {
    MapStage target;
    const MapPosition here{cursor_.chapter, cursor_.stageNo, cursor_.stageType};
    const bool found = FindLatestStage(Book(), here, &target);
    if (!found || target == cursor_) {
        if (!silent) PlayMapCue(app::ui::kCueRefuse);
        return false;
    }
    if (silent) return true;
    PlayMapCue(target.chapter != shownChapter_ ? kCueAreaChange : app::ui::kCueCursor);
    PutCursor(target);
    return true;
}

void AdventureMap::PutCursor(const MapStage& stage) {
    cursor_ = stage;
    SetCurrentStage(Book(), stage.chapter, stage.stageNo, stage.stageType);
    if (stage.chapter != shownChapter_) {
        shownChapter_ = stage.chapter;
        ShowChapter();
    }
    UIAdventureField* field = GetField();
    if (field != nullptr) field->SetCursor(stage.slot);
    RefreshStageInfo();
    // Whether the jump to the newest stage is on offer depends on where the cursor stands.
    if (field != nullptr && field->IsHelpShown()) field->SetHelpGuide(UIAdventureField::kHelpAskMap);
}

void AdventureMap::ShowChapter() {
    UIAdventureField* field = GetField();
    if (field == nullptr) return;
    AdventureBook& book = Book();
    std::string title;
    (void)FormatScenarioTitleKey(&title, shownChapter_, 0, 0);
    const int32_t area = book.common != nullptr ? book.common->chapterParam[shownChapter_ - 1].areaId : 0;
    field->SetHeader(title.c_str(), GetAreaNameKey(area));
    if (UIAdventureIndex* index = GetIndex()) {
        const HeaderAreas areas = GetHeaderAreas();
        index->SetAreas(areas.middle, areas.left, areas.right);
    }
    IntroduceArea(GetStageArea(book, shownChapter_));
    for (int32_t slot = 0; slot < UIAdventureField::kPointCount; ++slot) field->SetPoint(slot, UIAdventureField::PointState::kHidden, 0);
    for (const MapStage& stage : ListMapStages(book)) {
        if (stage.chapter != shownChapter_) continue;
        const uint16_t flags = GetStageProgress(book, stage.chapter, stage.stageNo, stage.stageType).flags;
        UIAdventureField::PointState state = UIAdventureField::PointState::kClosed;
        if ((flags & kProgressOpened) != 0) state = UIAdventureField::PointState::kOpen;
        if ((flags & kProgressCleared) != 0) state = UIAdventureField::PointState::kCleared;
        field->SetPoint(stage.slot, state, (flags & kProgressBestRankMask) >> 1);
        field->SetPointStage(stage.slot, {stage.chapter, stage.stageNo, stage.stageType});
    }
    // The field shows the chapter's area: its links to the map parameters follow it.
    field->SetupArea({GetStageArea(book, shownChapter_), {cursor_.chapter, cursor_.stageNo, cursor_.stageType}, -1});
}

void AdventureMap::RefreshStageInfo() {
    UIAdventureField* field = GetField();
    if (field == nullptr) return;
    AdventureBook& book = Book();
    const AdventureStage& stage = GetCurrentStage(book);
    const uint16_t flags = GetCurrentStageProgress(book).flags;
    UIAdventureField::StageInfo info;
    std::string label;
    (void)FormatStageLabel(&label, cursor_.stageNo, cursor_.stageType, false, false);
    char text[32];
    std::snprintf(text, sizeof(text), "%d-%s", cursor_.chapter, label.c_str());
    info.label = text;
    info.modeKey = GetModeNameKey(stage.gameKind);
    std::snprintf(text, sizeof(text), "chara_name_%02d", stage.comChara);
    info.rivalKey = text;
    info.recordKey = GetBestRecordLabelKey(stage.rankType);
    FormatStageBestRecord(&info.record, book, cursor_.chapter, cursor_.stageNo, cursor_.stageType);
    info.stars = (flags & kProgressBestRankMask) >> 1;
    info.cleared = (flags & kProgressCleared) != 0;
    // A shown panel comes back with the new stage once its texts are laid out; one the player
    // hid stays hidden.
    field->RefreshStageInfo(info, field->IsStageInfoShown());
}

// The choice is written for the dialogue and the match, and the place for the next visit.
void AdventureMap::Finish(bool cancelled) {
    cancelled_ = cancelled;
    AdventureBook& book = Book();
    if (!cancelled && cursor_.chapter != 0) {
        GetCurrentStageProgress(book).flags |= kProgressChosen;
        if (book.session != nullptr) {
            book.session->demoKind = 0;
            book.session->demoPart = 0;
        }
    }
    if (cursor_.chapter != 0) WriteMapPosition({cursor_.chapter, cursor_.stageNo, cursor_.stageType});
    (void)WritePrimaryMainRecord();
    if (UIAdventureField* field = GetField()) field->SetInputEnabled(false);
    SetTouchEnabled(false);
    // The session goes back to the game state before the map mode leaves.
    book_.reset();
    book_ = std::make_unique<PrimaryAdventureBook>();
    state_ = State::kFinish;
}

}  // namespace app::adventure
