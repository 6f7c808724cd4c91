#include "src/overlay/adventure/adventure_map.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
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
    if (UIAdventureIndex* index = GetIndex()) index->Show();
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
    if (message.GetId() == MsgIsEnableLatestStageSkip::kId) {
        static_cast<MsgIsEnableLatestStageSkip&>(message).enabled = JumpToLatestStage(true);
        return true;
    }
    return rk::game::GameObject::ProcessMessage(message);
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
    if ((keys & (F::kKeyLeft | F::kKeyUp)) != 0) MoveCursor(-1);
    if ((keys & (F::kKeyRight | F::kKeyDown)) != 0) MoveCursor(1);
    if ((keys & F::kKeyAreaBack) != 0) ChangeChapter(-1);
    if ((keys & F::kKeyAreaAdvance) != 0) ChangeChapter(1);
    if ((keys & F::kKeyShortcut) != 0 && GetShortcut() != nullptr) {
        OpenShortcut();
        return;
    }
    if ((keys & F::kKeyLatestStage) != 0) (void)JumpToLatestStage(false);
    if ((keys & F::kKeyStageInfo) != 0) {
        PlayMapCue(kCueInfo);
        if (UIAdventureField* field = GetField()) field->ToggleStageInfo();
    }
    if ((keys & F::kKeyDecide) != 0 && cursor_.chapter != 0) {
        PlayMapCue(app::ui::kCueDecide);
        if (UIAdventureField* field = GetField()) field->PlayCursorPress();
        Finish(false);
        return;
    }
    if ((keys & F::kKeyBack) != 0) {
        PlayMapCue(app::ui::kCueCancel);
        Finish(true);
    }
}

// The stage list opens over the map at the cursor's stage; the map's keys rest meanwhile.
void AdventureMap::OpenShortcut() {
    PlayMapCue(kCueInfo);
    UIAdventureField* field = GetField();
    if (field != nullptr) {
        field->ShowStageInfo(false);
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
    if (field != nullptr) field->ShowStageInfo(true);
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
    if (UIAdventureField* field = GetField()) field->SetCursor(stage.slot);
    ShowStageInfo();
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
    }
}

void AdventureMap::ShowStageInfo() {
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
    field->SetStageInfo(info);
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
    // The session goes back to the game state before the map mode leaves.
    book_.reset();
    book_ = std::make_unique<PrimaryAdventureBook>();
    state_ = State::kFinish;
}

}  // namespace app::adventure
