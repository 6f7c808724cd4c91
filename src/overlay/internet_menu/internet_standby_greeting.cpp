#include "src/overlay/internet_menu/internet_standby_greeting.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/game/unlock_data_manager.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kStandbyGreetingClass("InternetStandbyGreeting", sizeof(InternetStandbyGreeting),
                                                      &InternetStandbyGreeting::Create);

constexpr int32_t kGreetingShortPageEntries = 5;
constexpr uint32_t kGreetingUnlockPairs = 5;
constexpr const char* kGreetingTabRow = "greeting_btn_pos";
constexpr const char* kGreetingArrows = "greeting_tmb_arrow";

std::string GreetingTabLayerName(int32_t tab) {
    char name[24];
    std::snprintf(name, sizeof name, "greeting_btn_%02d", static_cast<int>(tab));
    return name;
}

std::string GreetingTabLabel(int32_t tab) {
    if (tab == 0) return "tab_history";
    char key[24];
    std::snprintf(key, sizeof key, "tab_No%02d", static_cast<int>(tab));
    return key;
}

// The last page's five greetings in one row, wrapping left and right.
GreetingNavEntry GreetingShortRowEntry(int32_t item) {
    const auto left = static_cast<int8_t>((item + kGreetingShortPageEntries - 1) % kGreetingShortPageEntries);
    const auto right = static_cast<int8_t>((item + 1) % kGreetingShortPageEntries);
    return {static_cast<int8_t>(item), static_cast<int8_t>(item), left, right};
}

}  // namespace

rk::game::GameObject* InternetStandbyGreeting::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetStandbyGreeting(allocator);
}

const rk::game::GameObjectClass* InternetStandbyGreeting::GetStaticClass() { return &kStandbyGreetingClass; }

InternetStandbyGreeting::InternetStandbyGreeting(qel::fnd::IAllocator* allocator) : InternetStandbySelector(allocator) {
    history_.fill(kNoGreeting);
}

void InternetStandbyGreeting::SetHistory(const GreetingHistory& history) {
    history_ = history;
    historyGiven_ = true;
}

void InternetStandbyGreeting::SetOpenPages(uint32_t pages) {
    openPages_ = pages;
    pagesGiven_ = true;
}

// The saved history and the character unlocks, unless the owner gave its own.
void InternetStandbyGreeting::LoadGameState() {
    if (!historyGiven_) {
        if (const SaveNetworkBlock* block = GetPrimarySaveSecond()) {
            (void)LoadGreetingHistory(reinterpret_cast<const uint8_t*>(block), sizeof *block, &history_);
        }
    }
    if (!pagesGiven_) {
        std::array<bool, kGreetingUnlockPairs> unlocked{};
        if (game::UnlockDataManager* unlocks = game::UnlockDataManager::GetInstance()) {
            for (uint32_t pair = 0; pair < kGreetingUnlockPairs; ++pair) unlocked[pair] = unlocks->IsUnlocked(kFirstPageUnlock + pair);
        }
        openPages_ = OpenGreetingPages(unlocked);
    }
}

void InternetStandbyGreeting::OnAddedToGame(rk::game::GameManager* manager) {
    LoadGameState();
    historyTable_ = BuildGreetingHistoryTable(history_);
    page_ = GreetingHistoryLength(history_) == 0 ? 1 : 0;
    InternetStandbySelector::OnAddedToGame(manager);
}

void InternetStandbyGreeting::MakeExtras(uint16_t firstId) {
    uint16_t id = firstId;
    tabRow_ = layers::MakeLayer(Sprite(), kScene, kGreetingTabRow, id++, false);
    for (int32_t tab = 0; tab < kGreetingPageCount; ++tab) {
        tabs_[static_cast<size_t>(tab)] = layers::MakeLayer(Sprite(), kScene, GreetingTabLayerName(tab).c_str(), id++, false);
    }
    arrows_ = layers::MakeLayer(Sprite(), kScene, kGreetingArrows, id++, false);
}

void InternetStandbyGreeting::OnBuilt() {
    for (int32_t tab = 0; tab < kGreetingPageCount; ++tab) {
        const std::string element = "sysf_" + GreetingTabLayerName(tab);
        layers::SetText(Composition(), element.c_str(), GreetingTabLabel(tab).c_str());
    }
}

void InternetStandbyGreeting::ShowExtras(bool shown) {
    layers::SetVisible(tabRow_, shown);
    for (rk::ui::LayerController* tab : tabs_) layers::SetVisible(tab, shown);
    layers::SetVisible(arrows_, shown);
}

bool InternetStandbyGreeting::AreExtrasEnded() const { return layers::IsEnded(tabRow_) && layers::IsEnded(arrows_); }

void InternetStandbyGreeting::PlayOnExtras(const char* animation) {
    layers::Play(tabRow_, animation);
    layers::Play(arrows_, animation);
}

int32_t InternetStandbyGreeting::NumberAt(int32_t slot) const { return GreetingOnPage(page_, slot, history_); }

GreetingNavEntry InternetStandbyGreeting::Neighbours(int32_t item) const {
    if (page_ == 0) return historyTable_[static_cast<size_t>(item)];
    if (page_ == kLastGreetingPage) return GreetingShortRowEntry(item);
    return GreetingGridTable()[static_cast<size_t>(item)];
}

int32_t InternetStandbyGreeting::EntryCount() const {
    if (page_ == 0) return static_cast<int32_t>(GreetingHistoryLength(history_));
    return page_ == kLastGreetingPage ? kGreetingShortPageEntries : kSlots;
}

// An empty history entry's page never opens, so it is refused like a locked one.
bool InternetStandbyGreeting::MayChoose() const { return IsPageOpen(GreetingPageOf(NumberAt(cursor_))); }

void InternetStandbyGreeting::TakeChoice() {
    chosen_ = NumberAt(cursor_);
    RecordGreeting(&history_, static_cast<uint8_t>(chosen_));
    historyTable_ = BuildGreetingHistoryTable(history_);
    if (historyGiven_) return;
    if (SaveNetworkBlock* block = GetPrimarySaveSecond()) {
        (void)StoreGreetingHistory(history_, reinterpret_cast<uint8_t*>(block), sizeof *block);
    }
}

void InternetStandbyGreeting::RefreshTabs() {
    for (int32_t tab = 0; tab < kGreetingPageCount; ++tab) {
        rk::ui::LayerController* layer = tabs_[static_cast<size_t>(tab)];
        const bool lit = tab == page_;
        const char* look = IsPageOpen(tab) ? (lit ? "on" : "off") : (lit ? "noDLC_on" : "noDLC_off");
        if (!layers::IsCurrent(layer, look)) layers::Play(layer, look);
    }
}

void InternetStandbyGreeting::RefreshSlots() {
    RefreshTabs();
    std::string key;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const int32_t number = NumberAt(slot);
        if (number < 0) {
            layers::SetVisible(Icon(slot), false);
            continue;
        }
        PlayIconLook(slot, slot == cursor_, !IsPageOpen(GreetingPageOf(number)));
        (void)FormatGreetingKey(&key, number);
        layers::SetText(Composition(), IconTextName(slot).c_str(), key.c_str());
    }
}

void InternetStandbyGreeting::StepPage(int32_t step) {
    page_ = StepGreetingPage(page_, step, history_);
    BeginPageChange();
}

// The tabs turn to their page at once; the arrows only on a press.
void InternetStandbyGreeting::PointAtExtra(int32_t item, int32_t mode) {
    if (item == kPreviousPageItem || item == kNextPageItem) {
        if (mode == kPointerPress) StepPage(item == kPreviousPageItem ? -1 : 1);
        return;
    }
    const int32_t tab = item - kFirstTabItem;
    if (tab < 0 || tab >= kGreetingPageCount || tab == page_) return;
    page_ = tab;
    BeginPageChange();
}

}  // namespace app::ui
