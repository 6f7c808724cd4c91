#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/internet_menu/internet_standby_selector.h"

namespace app::ui {

// The standby rooms' greeting selector: 155 greetings in pages of up to fifteen behind twelve
// tabs, the first tab the player's fifteen most recent ones (passed over while it is empty),
// the character pages locked until their characters are; the page keys, the tabs and the two
// arrows turn the pages. A chosen greeting goes to the front of the saved history. By
// default the history and the locks are the running game's; a test hands its own.
class InternetStandbyGreeting final : public InternetStandbySelector {
public:
    static constexpr int32_t kFirstTabItem = 15;
    static constexpr int32_t kPreviousPageItem = 27;
    static constexpr int32_t kNextPageItem = 28;
    // The unlocks that open the character pages, a pair of pages each.
    static constexpr uint32_t kFirstPageUnlock = 47;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetStandbyGreeting(qel::fnd::IAllocator* allocator);

    // Before it is added: the history and the open pages to use instead of the game's.
    void SetHistory(const GreetingHistory& history);
    void SetOpenPages(uint32_t pages);

    void OnAddedToGame(rk::game::GameManager* manager) override;

    // The greeting decided, -1 before.
    [[nodiscard]] int32_t GetSelectedGreeting() const { return chosen_; }
    [[nodiscard]] int32_t GetPage() const { return page_; }
    [[nodiscard]] const GreetingHistory& GetHistory() const { return history_; }
    [[nodiscard]] bool IsPageOpen(int32_t page) const { return page >= 0 && page < 32 && ((openPages_ >> page) & 1u) != 0; }

private:
    [[nodiscard]] GreetingNavEntry Neighbours(int32_t item) const override;
    [[nodiscard]] int32_t EntryCount() const override;
    [[nodiscard]] bool MayChoose() const override;
    void TakeChoice() override;
    void RefreshSlots() override;
    void StepPage(int32_t step) override;
    void PointAtExtra(int32_t item, int32_t mode) override;
    void MakeExtras(uint16_t firstId) override;
    void OnBuilt() override;
    void ShowExtras(bool shown) override;
    [[nodiscard]] bool AreExtrasEnded() const override;
    void PlayOnExtras(const char* animation) override;
    [[nodiscard]] int32_t NumberAt(int32_t slot) const;
    void RefreshTabs();
    void LoadGameState();

    int32_t page_ = 0;
    uint32_t openPages_ = 0x3;
    bool historyGiven_ = false;
    bool pagesGiven_ = false;
    GreetingHistory history_{};
    GreetingNavTable historyTable_{};
    int32_t chosen_ = -1;
    std::array<rk::ui::LayerController*, kGreetingPageCount> tabs_{};
    rk::ui::LayerController* tabRow_ = nullptr;
    rk::ui::LayerController* arrows_ = nullptr;
};

}  // namespace app::ui
